#pragma once

#include "font_provider.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <memory>

struct PdfTextStyle;

// What measuring and painting blocks share: the fonts, and a 72 dpi device so that text is measured in points
// exactly as the PDF writer sets it. Text is laid out with design metrics: no hinting, so widths do not depend
// on the device and what was measured is what gets painted.
class PdfContext
{
public:
    explicit PdfContext(FontProvider *fonts = nullptr);

    QFont font(const PdfTextStyle &style);
    // Lines laid out from (0, 0) at the given width; an empty text still has the height of one line.
    std::unique_ptr<QTextLayout> layoutText(const QString &text, const PdfTextStyle &style, qreal width);
    static qreal height(const QTextLayout &layout);
    qreal naturalWidth(const QString &text, const PdfTextStyle &style);

private:
    std::unique_ptr<FontProvider> m_ownFonts;
    FontProvider *m_fonts;
    QImage m_device;
    QHash<QString, QFont> m_fontCache;
};
