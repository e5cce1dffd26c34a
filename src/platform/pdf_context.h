#pragma once

#include "platform/font_provider.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <memory>
#include <optional>

struct PdfTextStyle;

// The families a document may name, resolved to the families to put in a QFont. Taken from the font provider on
// the window's thread (the provider loads font files and is not for other threads); a document built in a worker
// thread looks its fonts up here. A family the provider does not know is used as the system names it.
class PdfFontTable
{
public:
    PdfFontTable() = default;
    // Loads every family the provider knows.
    static PdfFontTable from(FontProvider &fonts);
    // Resolves a family of the system (one the provider ships nothing for) now, on the window's thread.
    void include(const QString &family);

    QString family(const QString &requested) const;

private:
    QHash<QString, QString> m_families;
    QString m_fallback;
};

// A text set in one style, laid out once: lines from (0, 0), left aligned (a painter places each line for its
// alignment in the box it gets), with the widest line's width and the height of all lines.
struct PdfTextShape
{
    QTextLayout layout;
    qreal width = 0;
    qreal height = 0;
};

// What measuring and painting blocks share: the fonts, the text already laid out, and a 72 dpi device so that
// text is measured in points exactly as the PDF writer sets it. Text is laid out with design metrics: no hinting,
// so widths do not depend on the device and what was measured is what gets painted.
//
// A document measures a cell for the widths of its columns, again for the height of its row and once more to
// paint it: each text is laid out once per width it is set at, and the layout is reused for the rest of the build.
// One context belongs to one thread.
class PdfContext
{
public:
    explicit PdfContext(FontProvider *fonts = nullptr);
    explicit PdfContext(PdfFontTable fonts);
    ~PdfContext();

    QFont font(const PdfTextStyle &style);
    // The text on one line per paragraph (its natural width), or wrapped at wrapWidth; cached for the build.
    const PdfTextShape &shape(const QString &text, const PdfTextStyle &style, qreal wrapWidth = -1);
    qreal naturalWidth(const QString &text, const PdfTextStyle &style);
    // The height of the lines of a layout; an empty text still has the height of one line.
    static qreal height(const QTextLayout &layout);

    // The font of the text painted last, if any: a face the document already carries.
    void notePainted(const QFont &font) { m_lastPainted = font; }
    const std::optional<QFont> &lastPainted() const { return m_lastPainted; }

    // Layouts made and reused since the context was made (for the benchmarks and tests).
    int layoutsMade() const { return m_layoutsMade; }
    int layoutsReused() const { return m_layoutsReused; }

    struct FontKey
    {
        QString family;  // shared with the style: copying it allocates nothing
        qreal size = 0;
        quint8 faces = 0;
        bool operator==(const FontKey &other) const = default;
    };
    struct ShapeKey
    {
        QString text;
        FontKey font;
        qreal wrapWidth = -1;
        bool operator==(const ShapeKey &other) const = default;
    };

private:
    void setUpDevice();
    void layOut(QTextLayout &layout, const PdfTextStyle &style, qreal width, bool wrap) const;

    PdfFontTable m_fonts;
    QImage m_device;
    QHash<FontKey, QFont> m_fontCache;
    QHash<ShapeKey, std::shared_ptr<const PdfTextShape>> m_shapes;
    std::optional<QFont> m_lastPainted;
    int m_layoutsMade = 0;
    int m_layoutsReused = 0;
};

size_t qHash(const PdfContext::FontKey &key, size_t seed = 0) noexcept;
size_t qHash(const PdfContext::ShapeKey &key, size_t seed = 0) noexcept;
