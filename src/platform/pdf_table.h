#pragma once

#include "platform/pdf_block.h"

#include <QStringList>

#include <functional>

struct PdfColumn
{
    PdfWidth width = PdfWidth::flex();
    Qt::Alignment align = Qt::AlignLeft;  // of the heading and every cell of the column
    Qt::Alignment cellAlign = {};         // of the cells under the heading, when they sit otherwise
    qreal headingSize = 0;                // the heading's size in points, when not the table's heading style's
};

// A table of text cells. The heading rows stand above the rows on every page the table spans.
struct PdfTable
{
    QList<PdfColumn> columns;
    QList<QStringList> header;
    QList<QStringList> rows;
    PdfTextStyle headerStyle = {.bold = true};
    PdfTextStyle cellStyle = {};
    qreal padding = 3;
    qreal verticalPadding = -1;  // the room above and below a cell's text; below zero: `padding`
    qreal borderWidth = 0.5;  // 0: no lines
    QColor headerFill = Qt::transparent;
    qreal minRowHeight = 0;

    PdfBlock headerBlock() const;
    PdfBlock rowBlock(int row) const;
    // The heading rows and the rows [from, to); to < 0 means to the end.
    PdfBlock block(int from = 0, int to = -1) const;

private:
    PdfBlock line(const QStringList &cells, const PdfTextStyle &style, const QColor &fill, bool heading) const;
};

// The table with its rows fitted to a box of `height` points: where `build(table)` (the box's content with the
// table in it) stands taller than that at `width`, the cells' room above and below their text is made as much
// smaller as it takes (to none at the least), so every row stays inside the box; a table that fits is returned as
// it is. Widths stay, so the columns and their wrapping do not change.
PdfTable fittedToHeight(PdfTable table, const std::function<PdfBlock(const PdfTable &)> &build, qreal height,
                        qreal width, PdfContext &context);
// The height of a box of `fixed` points that holds `build(table)` on a page with `room` points left for it above the
// footer: never taller than the room (a letterhead and a fixed box together taller than the page, Letter's), and
// where the content stands taller than the box even with the cells' room above and below their text taken away,
// as tall as that content, as far as the room goes. The table then fits with fittedToHeight.
qreal boxHeightWithin(qreal fixed, qreal room, const PdfTable &table,
                      const std::function<PdfBlock(const PdfTable &)> &build, qreal width, PdfContext &context);

// How the rows of a table are cut into pages: firstPage rows on the page where the table starts, laterPages on
// each page after it. Zero means as many rows as fit above the footer.
struct PdfPaging
{
    int firstPage = 0;
    int laterPages = 0;

    // The pages rowCount rows need with both counts set (at least one: a table without rows still shows its
    // headings). With a zero count the pages depend on the row heights; ask PdfDocument::pageCount() instead.
    int pageCount(int rowCount) const;
};
