#include "kit/list_document.h"


#include "platform/font_provider.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/pdf_document.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_table.h"
#include "platform/release_elsewhere.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "kit/document_page.h"
#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

constexpr qreal gapAboveAndBelowFrame = 5;
constexpr qreal listUnlimitedWidth = 1.0e6;

// Crimson Text's semi-bold face comes in a file of its own, whose family is named after the weight.

[[noreturn]] void failListDocument(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// What the document loads before it draws a page; any of it missing fails the build rather than printing a list
// without its letterhead or in a stranger's font.
LetterheadAssets loadAssets(const ListLayout &layout)
{
    const CommonParticulars common = systemSettings().common();
    LetterheadAssets assets = LetterheadAssets::load();
    if (assets.leftLogo.isNull())
        failListDocument(QStringLiteral("Unable to load asset: ") + common.leftLogo);
    if (assets.rightLogo.isNull())
        failListDocument(QStringLiteral("Unable to load asset: ") + common.rightLogo);
    if (!fontProvider().resolve(FontProvider::algerian).loaded())
        failListDocument(QStringLiteral("Unable to load asset: assets/fonts/Algerian_Regular.ttf"));
    if (layout.needsCrimsonText) {
        const FontProvider::Resolved crimsonText = fontProvider().resolve(FontProvider::crimsonText);
        if (!crimsonText.loaded())
            failListDocument(QStringLiteral("Failed to load font: ") + FontProvider::crimsonText);
    }
    return assets;
}

// The page's table: its rows, and the total lines below them.
struct PageRows
{
    QList<QStringList> rows;
    QList<QStringList> totalLines;
};

// Widths by content: each column's share is its widest text on the page, so the table fills the frame in the
// proportions of what it holds. Given shares are kept as they are: the frame is narrower than their sum on a
// portrait page, and they are scaled to it.
QList<PdfColumn> columnsFor(const ListLayout &layout, const PageRows &page, PdfContext &context)
{
    QList<PdfColumn> columns;
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        const ListColumn &column = layout.columns.at(i);
        qreal share = column.share;
        if (share <= 0) {
            const PdfTextStyle headingStyle =
                column.headingSize > 0 ? layout.headingStyle.withSize(column.headingSize) : layout.headingStyle;
            share = context.naturalWidth(column.heading, headingStyle);
            for (const QStringList &cells : page.rows)
                share = qMax(share, context.naturalWidth(cells.value(i), layout.cellStyle));
            for (const QStringList &cells : page.totalLines)
                share = qMax(share, context.naturalWidth(cells.value(i), layout.headingStyle));
            share = qMax<qreal>(qMin(share, listUnlimitedWidth), 1) + 2 * layout.cellPadding;
        }
        if (column.headingAlign != Qt::Alignment())
            columns.append(PdfColumn{PdfWidth::flex(share), column.headingAlign,
                                     column.cellAlign != Qt::Alignment() ? column.cellAlign : Qt::Alignment(Qt::AlignHCenter),
                                     column.headingSize});
        else
            columns.append(PdfColumn{PdfWidth::flex(share), Qt::AlignHCenter, column.cellAlign, column.headingSize});
    }
    return columns;
}

// What the frame holds (the title, the table with the total lines under it, the blocks above and below it), with
// the page's table as given.
PdfBlock frameContent(const ListLayout &layout, const PageRows &page, const PdfBlock &above, const PdfBlock &below,
                      const PdfTable &table)
{
    if (layout.spacing) {
        QList<PdfBlock> inside;
        PdfTextStyle titleStyle = layout.titleStyle;
        titleStyle.align = Qt::AlignHCenter;
        // The title and the table each at their own distance from the frame.
        const ListSpacing &room = *layout.spacing;
        inside.append(PdfBlock::text(layout.documentTitle, titleStyle).padded(QMarginsF(0, room.titleTop, 0, 0)));
        const QMarginsF aroundTable(room.tableSide, 0, room.tableSide, 0);
        if (!above.isEmpty())
            inside.append(above.padded(aroundTable));
        inside.append(PdfBlock::table(table).padded(QMarginsF(room.tableSide, room.tableAbove, room.tableSide,
                                                              page.totalLines.isEmpty() && below.isEmpty() ? room.tableBelow : 0)));
        if (!page.totalLines.isEmpty()) {
            PdfTable totals = table;
            totals.header = page.totalLines;
            totals.rows.clear();
            inside.append(PdfBlock::table(totals).padded(
                QMarginsF(room.tableSide, 0, room.tableSide, below.isEmpty() ? room.tableBelow : 0)));
        }
        if (!below.isEmpty())
            inside.append(below.padded(QMarginsF(room.tableSide, 0, room.tableSide, room.tableBelow)));
        return PdfBlock::column(inside);
    }
    QList<PdfBlock> tables{PdfBlock::table(table)};
    if (!page.totalLines.isEmpty()) {
        // The total lines in the table's columns, set as the headings are.
        PdfTable totals = table;
        totals.header = page.totalLines;
        totals.rows.clear();
        tables.append(PdfBlock::table(totals));
    }
    PdfBlock placed = PdfBlock::column(tables);
    // A table of its own width stands in the middle of the frame.
    if (layout.tableWidth > 0)
        placed = placed.sized(layout.tableWidth).aligned(Qt::AlignHCenter);

    QList<PdfBlock> inside;
    if (layout.titleInFrame) {
        PdfTextStyle titleStyle = layout.titleStyle;
        titleStyle.align = Qt::AlignHCenter;
        inside.append(PdfBlock::text(layout.documentTitle, titleStyle).padded(5));
    }
    if (!above.isEmpty())
        inside.append(above);
    inside.append(placed.padded(layout.tableMargins));
    if (!below.isEmpty())
        inside.append(below);
    return PdfBlock::column(inside).padded(layout.framePadding);
}

// The page's frame of a fixed height, `width` wide, within the `room` the page leaves it between the letterhead and
// the footer (boxHeightWithin: shorter where the room is, taller where its content needs it and the room has it).
// Rows that would run past its bottom (a later Letter page of many rows) are set closer, their cells' room above
// and below the text made smaller, so they stay in the frame.
PdfBlock pageFrame(const ListLayout &layout, const PageRows &page, const PdfBlock &above, const PdfBlock &below,
                   qreal fixedHeight, qreal room, qreal width, PdfContext &context)
{
    PdfTable table;
    table.columns = columnsFor(layout, page, context);
    QStringList headings;
    for (const ListColumn &column : layout.columns)
        headings.append(column.heading);
    table.header = {headings};
    table.rows = page.rows;
    // Every cell centred both ways: a heading that wraps keeps its neighbours in the middle of the row.
    table.headerStyle = layout.headingStyle.withAlign(Qt::AlignVCenter);
    table.cellStyle = layout.cellStyle.withAlign(Qt::AlignVCenter);
    table.padding = layout.cellPadding;
    table.borderWidth = layout.cellBorder;
    const auto content = [&](const PdfTable &t) { return frameContent(layout, page, above, below, t); };
    const qreal height = boxHeightWithin(fixedHeight, room, table, content, width, context);
    table = fittedToHeight(table, content, height, width, context);
    if (layout.spacing)
        return content(table).sized(-1, height).framed(1);
    return content(table).sized(-1, height).outlined(layout.frameBorder, layout.frameColour, layout.frameRadius);
}

// A total line: the label in the column before the first summed one, each sum in its own column.
QStringList listTotalLine(const ListLayout &layout, const QString &label, const QList<ExactAmount> &sums)
{
    const ListTotals &totals = *layout.totals;
    QStringList cells;
    qsizetype firstSummed = layout.columns.size();
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        const qsizetype summed = totals.columns.indexOf(layout.columns.at(i).key);
        if (summed >= 0 && !layout.columns.at(i).key.isEmpty()) {
            firstSummed = qMin(firstSummed, i);
            cells.append(LineArithmetic::amountText(sums.value(summed)));
        } else {
            cells.append(QString());
        }
    }
    if (firstSummed > 0 && firstSummed < cells.size())
        cells[firstSummed - 1] = label;
    return cells;
}

// Everything the build needs, as values: safe to hand to another thread.
struct ListJob
{
    ListLayout layout;
    QJsonArray records;
    PdfPageSetup setup;
    QDateTime printedAt;
    LetterheadAssets assets;
    PdfFontTable fonts;

    QByteArray run(PdfBuildControl &control) const;
};

QByteArray ListJob::run(PdfBuildControl &control) const
{
    if (layout.ofRecords) {
        ListJob whole = *this;
        whole.layout = layout.ofRecords(layout, records);
        whole.layout.ofRecords = {};
        return whole.run(control);
    }
    const QList<int> pages = layout.pageRowCounts(int(records.size()));
    if (pages.isEmpty())
        return PdfDocument::pagelessPdf();
    // A step per page laid out here, and one per page painted when the file is written.
    control.addSteps(int(pages.size()));
    control.foreseeSteps(int(pages.size()));

    // The sums of the whole list first: a page may show them (a hook's whole-list total) before the last page.
    const QStringList summed = layout.totals ? layout.totals->columns : QStringList();
    QList<ExactAmount> grand(summed.size());
    for (const QJsonValue &record : records)
        for (qsizetype k = 0; k < summed.size(); ++k)
            grand[k].add(listExactAmount(record.toObject(), summed.at(k)));

    PdfDocument doc(setup, fonts);
    doc.setTitle(layout.documentTitle);
    const QRectF content(QPointF(0, 0), setup.contentSize());
    int start = 0;
    int serialNumber = 1;  // counts every row drawn, over all pages, from 1 on each build
    for (qsizetype page = 0; page < pages.size(); ++page) {
        if (control.isCancelled())
            return {};
        ListPage info;
        info.number = int(page) + 1;
        info.pageCount = int(pages.size());
        info.firstSerial = serialNumber;
        info.pageTotals = QList<ExactAmount>(summed.size());
        info.grandTotals = grand;
        PageRows rows;
        for (int index = start; index < start + pages.at(page); ++index) {
            const QJsonObject record = records.at(index).toObject();
            QStringList cells;
            for (const ListColumn &column : layout.columns)
                cells.append(listCell(column, record, serialNumber));
            for (qsizetype k = 0; k < summed.size(); ++k)
                info.pageTotals[k].add(listExactAmount(record, summed.at(k)));
            rows.rows.append(cells);
            info.records.append(record);
            ++serialNumber;
        }
        const bool first = page == 0;
        const bool last = page == pages.size() - 1;
        if (layout.totals && layout.totals->perPage)
            rows.totalLines.append(listTotalLine(layout, layout.totals->pageLabel, info.pageTotals));
        if (layout.totals && layout.totals->grand && last)
            rows.totalLines.append(listTotalLine(layout, layout.totals->grandLabel, grand));

        QList<PdfBlock> blocks;
        if (first)
            blocks.append(createHeader(assets, layout.letterhead));
        const PdfBlock overFrame = layout.aboveFrame ? layout.aboveFrame(info) : PdfBlock();
        blocks.append(overFrame.isEmpty() ? PdfBlock::space(0, gapAboveAndBelowFrame) : overFrame);
        const PdfBlock above = layout.aboveTable ? layout.aboveTable(info) : PdfBlock();
        const PdfBlock below = layout.belowTable ? layout.belowTable(info) : PdfBlock();
        QList<PdfBlock> under;
        if (layout.footer) {
            under.append(PdfBlock::space(0, gapAboveAndBelowFrame));
            under.append(_buildFooter(*layout.footer, info.number, info.pageCount, printedAt)
                             .padded(QMarginsF(0, 0, layout.footerInset, 0))
                             .aligned(Qt::AlignRight));
        }
        const qreal room = content.height() - PdfBlock::column(blocks).measure(doc.context(), content.width()).height()
                           - PdfBlock::column(under).measure(doc.context(), content.width()).height();
        blocks.append(pageFrame(layout, rows, above, below, layout.frameHeight(setup, first), room, content.width(),
                                doc.context()));
        blocks.append(under);
        if (!first)
            doc.newPage();
        doc.place(PdfBlock::column(blocks), content);
        start += pages.at(page);
        control.advance();
    }
    const QByteArray pdf = doc.toPdf(&control);
    if (control.isCancelled())
        return {};
    if (pdf.isEmpty())
        failListDocument(PdfPreview::buildFailedText);
    return pdf;
}

} // namespace

ListColumn ListColumn::serial(const QString &heading, qreal share)
{
    return {heading, QString(), Serial, share};
}

ListColumn ListColumn::text(const QString &heading, const QString &key, qreal share)
{
    return {heading, key, Text, share};
}

ListColumn ListColumn::date(const QString &heading, const QString &key, qreal share)
{
    return {heading, key, Date, share};
}

ListColumn ListColumn::writtenDate(const QString &heading, const QString &key, qreal share)
{
    ListColumn column = date(heading, key, share);
    column.dayRule = Formatting::DayRule::AsWritten;
    return column;
}

ListColumn ListColumn::amount(const QString &heading, const QString &key, qreal share)
{
    return {heading, key, Amount, share};
}

ListColumn ListColumn::custom(const QString &heading, Cell cell, qreal share)
{
    return {heading, QString(), Custom, share, std::move(cell)};
}

PdfPageSetup ListLayout::pageSetupFor(const PdfPageSetup &selected) const
{
    if (alwaysA4Landscape)
        return PdfPageSetup::a4(QPageLayout::Landscape);
    // The lists that follow the preview are laid out in the format's natural orientation.
    PdfPageSetup setup = selected;
    setup.orientation = QPageLayout::Portrait;
    return setup;
}

qreal ListLayout::frameHeight(const PdfPageSetup &setup, bool firstPage) const
{
    const qreal inner = setup.pageSizePoints().height() - setup.margins.top() - setup.margins.bottom();
    return frameFactor * (inner + (firstPage ? firstPageAddend : laterPageAddend));
}

QList<int> ListLayout::pageRowCounts(int recordCount) const
{
    QList<int> counts;
    int start = 0;
    while (start < recordCount) {
        const int count = qMin(start == 0 ? firstPageRows : laterPageRows, recordCount - start);
        counts.append(count);
        start += count;
    }
    return counts;
}

double listAmount(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    failListDocument(QStringLiteral("Invalid amount: ") + jsonText(value));
}

ExactAmount listExactAmount(const QJsonObject &record, const QString &key)
{
    listAmount(record, key); // refuses what is no amount
    return LineArithmetic::exactOf(record.value(key));
}

QString listCell(const ListColumn &column, const QJsonObject &record, int serial)
{
    switch (column.kind) {
    case ListColumn::Serial:
        return QString::number(serial);
    case ListColumn::Text:
        return rowText(record, column.key);
    case ListColumn::Date: {
        const QJsonValue value = record.value(column.key);
        if (value.isUndefined() || value.isNull())
            return {};
        const std::optional<QDate> day =
            value.isString() ? Formatting::dayOf(value.toString(), column.dayRule) : std::nullopt;
        if (!day)
            failListDocument(QStringLiteral("Invalid date format: ") + jsonText(value));
        return Formatting::displayDate(*day);
    }
    case ListColumn::Amount: {
        const QJsonValue value = record.value(column.key);
        if (value.isUndefined() || value.isNull())
            return {};
        return LineArithmetic::amountText(listExactAmount(record, column.key));
    }
    case ListColumn::Custom:
        return column.cell ? column.cell(record, serial) : QString();
    }
    return {};
}

PdfBuildJob prepareListDocument(const ListLayout &layout, const QJsonArray &records, const PdfPageSetup &selected,
                                const QDateTime &printedAt)
{
    auto job = std::make_shared<ListJob>();
    job->assets = loadAssets(layout);
    job->layout = layout;
    // Without Crimson Text's own files there is no semi-bold face: the provider's stand-in serif sets the cells.
    if (job->layout.cellStyle.family == ListStyles::crimsonSemiBold && !QFontDatabase::hasFamily(ListStyles::crimsonSemiBold))
        job->layout.cellStyle.family = FontProvider::crimsonText;
    job->records = records;
    job->setup = layout.pageSetupFor(selected);
    job->printedAt = printedAt;
    job->fonts = PdfFontTable::from(fontProvider());
    for (const PdfTextStyle &style : {job->layout.titleStyle, job->layout.headingStyle, job->layout.cellStyle})
        job->fonts.include(style.family);
    job->fonts.include(job->assets.displayFamily);
    return [job](PdfBuildControl &control) { return job->run(control); };
}

QByteArray buildListDocument(const ListLayout &layout, const QJsonArray &records, const PdfPageSetup &selected,
                             const QDateTime &printedAt)
{
    PdfBuildControl control;
    return prepareListDocument(layout, records, selected, printedAt)(control);
}

ListDocument::ListDocument(const ListLayout &layout, QJsonArray records, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_records(std::move(records))
{
    createLayout();
}

ListDocument::~ListDocument()
{
    ReleaseElsewhere::destroy(std::exchange(m_records, QJsonArray()));
}

QByteArray ListDocument::_generatePdfWithCopies(const PdfPageSetup &setup) const
{
    return buildListDocument(m_layout, m_records, setup);
}

void ListDocument::createLayout()
{
    PdfPreviewOptions options;
    options.initial = m_layout.startsByRegion ? PdfPageSetup::startingHere() : PdfPageSetup::a4();
    options.allowLandscape = false;  // the preview offers the formats; each list decides its orientation
    options.fileName = m_layout.fileName;
    options.documentName = m_layout.jobName.isEmpty() ? m_layout.documentTitle : m_layout.jobName;
    // The records are copied into the job: the build in its thread never reads this screen.
    m_preview = new PdfPreview(PdfPreview::WorkerBuild([this](const PdfPageSetup &setup) {
                                   return prepareListDocument(m_layout, m_records, setup);
                               }),
                               options);

    m_title = fillDocumentPage(this, m_layout.pageTitle, m_preview).title;
}

namespace ListStyles {

PdfTextStyle crimson(qreal size, bool bold, const QString &family)
{
    PdfTextStyle style;
    style.family = family.isEmpty() ? FontProvider::crimsonText : family;
    style.size = size;
    style.bold = bold;
    return style;
}

std::function<ListLayout(ListLayout layout, const QJsonArray &records)>
totalOnEveryPage(std::function<QString(const QJsonArray &records)> totalOf, PdfTextStyle style)
{
    return [totalOf = std::move(totalOf), style](ListLayout whole, const QJsonArray &records) {
        const PdfBlock totalLine = totalBelowTable(totalOf(records), style);
        whole.belowTable = [totalLine](const ListPage &) { return totalLine; };
        return whole;
    };
}

PdfBlock totalBelowTable(const QString &amount, const PdfTextStyle &style, qreal boxWidth, qreal rightPadding)
{
    PdfTextStyle amountStyle = style;
    amountStyle.align = Qt::AlignRight | Qt::AlignBottom;
    return PdfBlock::row({PdfBlock::space(0).expanded(), PdfBlock::text(QStringLiteral("Total :"), style),
                          PdfBlock::space(10),
                          PdfBlock::text(amount, amountStyle)
                              .padded(QMarginsF(5, 5, rightPadding, 5))
                              .sized(boxWidth)
                              .framed(1)})
        .padded(QMarginsF(0, 0, 15, 0));
}

PdfBlock totalBoxes(const QString &label, const QList<TotalBox> &boxes, const PdfTextStyle &style)
{
    PdfTextStyle amountStyle = style;
    amountStyle.align = Qt::AlignRight | Qt::AlignVCenter;
    QList<PdfBlock> line{PdfBlock::text(label, style), PdfBlock::space(15)};
    for (const TotalBox &box : boxes)
        line << PdfBlock::text(box.text, amountStyle).padded(QMarginsF(0, 4, 3, 4)).sized(box.width, 15).framed(0.5);
    return PdfBlock::row(line);
}

PdfTextStyle builderDefault(qreal size, bool bold)
{
    PdfTextStyle style;
    style.size = size;
    style.bold = bold;
    return style;
}

} // namespace ListStyles

namespace ListLooks {

ListLayout crimsonRegular(ListLayout layout)
{
    layout.letterhead = LetterheadSize::Regular;
    layout.needsCrimsonText = true;
    layout.titleStyle = ListStyles::crimson(14, true);
    layout.headingStyle = ListStyles::crimson(8, true);
    layout.cellStyle = ListStyles::crimson(8, false, ListStyles::crimsonSemiBold);
    layout.frameFactor = 0.6;
    layout.firstPageAddend = 280;
    layout.laterPageAddend = 395;
    return layout;
}

ListLayout builderSmaller(ListLayout layout)
{
    layout.letterhead = LetterheadSize::Smaller;
    layout.needsCrimsonText = false;
    layout.titleStyle = ListStyles::builderDefault(10, true);
    layout.headingStyle = ListStyles::builderDefault(6, true);
    layout.cellStyle = ListStyles::builderDefault(6, false);
    layout.frameFactor = 0.6;
    layout.firstPageAddend = 290;
    layout.laterPageAddend = 405;
    return layout;
}

} // namespace ListLooks
