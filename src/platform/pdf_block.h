#pragma once

#include "platform/font_provider.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <memory>

class PdfContext;
class QPainter;
struct PdfTable;

// How text is set: PdfTextStyle{.size = 20, .bold = true, .align = Qt::AlignHCenter}. The family is one the font
// provider knows ("Crimson Text", the serif of the documents, "Poppins", "Algerian" …) or a system family.
struct PdfTextStyle
{
    QString family = FontProvider::crimsonText;
    qreal size = 10;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = true;
    QColor color = Qt::black;

    PdfTextStyle withSize(qreal points) const;
    PdfTextStyle withBold(bool on = true) const;
    PdfTextStyle withAlign(Qt::Alignment alignment) const;
};

// A width in a row or a table: a fixed number of points, or a share of what the fixed widths leave.
struct PdfWidth
{
    enum Kind { Fixed, Flex };
    Kind kind = Flex;
    qreal value = 1;

    static PdfWidth fixed(qreal points) { return {Fixed, points}; }
    static PdfWidth flex(qreal weight = 1) { return {Flex, weight}; }

    // Fixed widths as given, the rest of total shared by weight (never below zero).
    static QList<qreal> resolve(const QList<PdfWidth> &widths, qreal total);
};

// A piece of page content that knows its size for a given width and paints itself into a box. Blocks are small
// values (shared, immutable): build them with the static functions and wrap them with the modifiers.
class PdfBlock
{
public:
    PdfBlock();  // an empty block: no size, paints nothing

    static PdfBlock text(const QString &text, const PdfTextStyle &style = {});
    // A picture drawn at the given size in points; the file may be a resource (":/assets/morvantil.png").
    static PdfBlock image(const QImage &image, const QSizeF &size);
    static PdfBlock image(const QString &file, const QSizeF &size);
    // Empty space: space(375) between two texts in a row, space(0, 12) between two blocks in a column.
    static PdfBlock space(qreal width, qreal height = 0);
    // A horizontal rule over the whole width.
    static PdfBlock rule(qreal thickness = 0.5, const QColor &color = Qt::black);
    // Children side by side: each takes its natural width, expanded() children share what is left; every child
    // gets the height of the tallest.
    static PdfBlock row(const QList<PdfBlock> &children, qreal gap = 0);
    // Children one below the other, each given the full width.
    static PdfBlock column(const QList<PdfBlock> &children, qreal gap = 0);
    // A whole table in one piece (no page breaks inside); PdfDocument::table cuts long tables into pages.
    static PdfBlock table(const PdfTable &table);

    PdfBlock expanded(qreal flex = 1) const;
    PdfBlock padded(qreal all) const;
    PdfBlock padded(const QMarginsF &margins) const;
    PdfBlock framed(qreal borderWidth = 0.5, const QColor &fill = Qt::transparent) const;
    // A border of its own colour, its corners rounded to the radius (a document's grey rounded frame).
    PdfBlock outlined(qreal borderWidth, const QColor &border, qreal cornerRadius = 0) const;
    // A fixed width and/or height in points (a negative value keeps the natural one).
    PdfBlock sized(qreal width, qreal height = -1) const;
    // Its natural size placed inside the box it is given (AlignHCenter, AlignRight, AlignBottom …).
    PdfBlock aligned(Qt::Alignment alignment) const;
    // Drawn at factor times its size (0.8: a fifth smaller), text staying text: a fixed page whose content is
    // taller than the page is set smaller rather than cut off.
    PdfBlock scaled(qreal factor) const;

    bool isEmpty() const;
    qreal flex() const;

    QSizeF measure(PdfContext &context, qreal maxWidth) const;
    void paint(PdfContext &context, QPainter &painter, const QRectF &box) const;

    struct Node;

private:
    explicit PdfBlock(std::shared_ptr<const Node> node);
    std::shared_ptr<const Node> m_node;
};
