#include "platform/pdf_table.h"

#include <cmath>

PdfBlock PdfTable::line(const QStringList &cells, const PdfTextStyle &style, const QColor &fill, bool heading) const
{
    QList<PdfBlock> children;
    children.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const PdfColumn &column = columns.at(i);
        PdfTextStyle cellStyle = style;
        const Qt::Alignment align = heading || column.cellAlign == Qt::Alignment() ? column.align : column.cellAlign;
        cellStyle.align = (align & Qt::AlignHorizontal_Mask) | (style.align & Qt::AlignVertical_Mask);
        if (heading && column.headingSize > 0)
            cellStyle.size = column.headingSize;
        const qreal above = verticalPadding < 0 ? padding : verticalPadding;
        PdfBlock cell = PdfBlock::text(cells.value(i), cellStyle).padded(QMarginsF(padding, above, padding, above));
        if (borderWidth > 0 || fill.alpha() > 0)
            cell = cell.framed(borderWidth, fill);
        if (minRowHeight > 0)
            cell = cell.sized(-1, minRowHeight);
        children.append(column.width.kind == PdfWidth::Fixed ? cell.sized(column.width.value)
                                                             : cell.expanded(column.width.value));
    }
    return PdfBlock::row(children);
}

PdfBlock PdfTable::headerBlock() const
{
    QList<PdfBlock> lines;
    for (const QStringList &cells : header)
        lines.append(line(cells, headerStyle, headerFill, true));
    return PdfBlock::column(lines);
}

PdfBlock PdfTable::rowBlock(int row) const
{
    return line(rows.value(row), cellStyle, Qt::transparent, false);
}

PdfBlock PdfTable::block(int from, int to) const
{
    const int end = to < 0 ? int(rows.size()) : qMin(to, int(rows.size()));
    QList<PdfBlock> lines;
    for (const QStringList &cells : header)
        lines.append(line(cells, headerStyle, headerFill, true));
    for (int row = qMax(from, 0); row < end; ++row)
        lines.append(rowBlock(row));
    return PdfBlock::column(lines);
}

int PdfPaging::pageCount(int rowCount) const
{
    if (firstPage <= 0 || laterPages <= 0 || rowCount <= firstPage)
        return 1;
    return 1 + (rowCount - firstPage + laterPages - 1) / laterPages;
}

qreal boxHeightWithin(qreal fixed, qreal room, const PdfTable &table,
                      const std::function<PdfBlock(const PdfTable &)> &build, qreal width, PdfContext &context)
{
    const qreal height = qMin(fixed, room);
    PdfTable tight = table;
    tight.verticalPadding = 0;
    const qreal least = build(tight).measure(context, width).height();
    return least > height ? qMin(least, room) : height;
}

PdfTable fittedToHeight(PdfTable table, const std::function<PdfBlock(const PdfTable &)> &build, qreal height,
                        qreal width, PdfContext &context)
{
    const auto tall = [&](const PdfTable &t) { return build(t).measure(context, width).height(); };
    const qreal given = table.verticalPadding < 0 ? table.padding : table.verticalPadding;
    const qreal natural = tall(table);
    if (natural <= height || given <= 0)
        return table;
    PdfTable tight = table;
    tight.verticalPadding = 0;
    const qreal least = tall(tight);
    if (least >= height)
        return tight;
    // Each line of the table gives up twice what its cells give up above and below: the height falls in a
    // straight line with the padding. Quarter points, rounded down, and one step less while it still overflows.
    qreal padding = std::floor(given * (height - least) / (natural - least) * 4) / 4;
    for (; padding > 0; padding -= 0.25) {
        tight.verticalPadding = padding;
        if (tall(tight) <= height)
            return tight;
    }
    tight.verticalPadding = 0;
    return tight;
}
