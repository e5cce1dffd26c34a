/*
 * Builds the description that the RecordView base turns into a page setting one sales return
 * beside the invoice it was made against. Two look-ups feed the page: the return's rows are read
 * first, and the invoice's rows follow from the invoice number found there. Both item tables share
 * one column builder, and the total lines are functions run on the answers of both look-ups
 * together. The same column builder also turns rows into plain text lines, which the printed
 * return uses for its tables.
 */
#include "sales_returns/sales_return_individual_report.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/report_records.h"
#include "shell/theme.h"

#include <utility>

namespace {

// The values are positions in the lookUps list that describe fills, the return's rows first and
// the invoice's second. Changing the order in one place alone would show sold items under the
// returned heading and the reverse.
enum SalesReturnLookUp { returnedRows, soldRows };

// A value the record lacks shows as the word null.
QString textOrNull(const Row &row, const QString &key)
{
    // Only an absent key gives the word; a key that is present goes through jsonText whatever its
    // value.
    return row.contains(key) ? jsonText(row.value(key)) : QStringLiteral("null");
}

QList<RecordColumn> itemColumns(const QStringList &headings)
{
    // Eight widths and eight headings stand against seven keys, because the serial column reads no
    // key. The key at place 0 therefore takes heading 1 and width 1, and fewer than eight headings
    // would be read past the end.
    const QList<int> widths{70, 200, 200, 120, 120, 120, 120, 120};
    const QStringList keys{RecordKeys::itemGroup, RecordKeys::itemName, RecordKeys::qty,   RecordKeys::rate,
                           RecordKeys::amt,       RecordKeys::amtGST,   RecordKeys::total};
    QList<RecordColumn> columns{sized(RecordColumn::serial(headings.first()), widths.first())};
    for (int place = 0; place < keys.size(); ++place) {
        // The lambda holds its own copy of the key, since the local list is gone when a cell is
        // computed. Places 4, 5 and 6 are amt, amtGST and total.
        RecordColumn column = sized(RecordColumn::computed(headings.at(place + 1),
                                                           [key = keys.at(place)](const Row &row) {
                                                               return textOrNull(row, key);
                                                           }),
                                    widths.at(place + 1));
        // The three amounts stand at the right.
        if (place >= 4)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << column;
    }
    return columns;
}

ViewLines itemTable(const QString &heading, SalesReturnLookUp lookUp, const QStringList &headings)
{
    // Both tables and the totals under them stay above the fold; more lines scroll inside a table.
    constexpr int tableHeight = 90;
    return ViewLines{.heading = {heading, 18},
                     .lookUp = lookUp,
                     .columns = itemColumns(headings),
                     .minimumHeight = tableHeight,
                     .maximumHeight = tableHeight,
                     .accessibleName = heading};
}

// A totals line under a table, made from the totals of both lists; nothing when either failed or the invoice has
// no items (the page then shows neither).
ViewTotal totalLine(int afterLines, const QString &name,
                    std::function<QString(LineArithmetic::Paise sales, LineArithmetic::Paise returned)> text)
{
    return ViewTotal{.afterLines = afterLines,
                     .lookUps = {returnedRows, soldRows},
                     .shown = [text = std::move(text)](const QList<ViewEntries> &answers) -> ViewTotalShown {
                         // The answers are read in the order of the lookUps given just above, so 0
                         // is the return and 1 the invoice.
                         const ViewEntries &returned = answers.at(0);
                         const ViewEntries &sold = answers.at(1);
                         if (!returned.ok() || !sold.ok() || sold.records.isEmpty())
                             return {};
                         // A list for which totalOf gives no value counts as 0, so a return
                         // without a total leaves the grand total equal to the sales total.
                         return {text(SalesReturnLoad::totalOf(sold.records).value_or(0),
                                      SalesReturnLoad::totalOf(returned.records).value_or(0))};
                     },
                     .accessibleName = name};
}

QString shortestRupees(LineArithmetic::Paise amount)
{
    return Formatting::shortestDouble(LineArithmetic::rupeesOf(amount));
}

} // namespace

SalesReturnIndividualReport::SalesReturnIndividualReport(SalesReturnLine line, QWidget *parent)
    : RecordView(describe(line), parent)
{
}

RecordViewDescription SalesReturnIndividualReport::describe(const SalesReturnLine &line)
{
    // The report line carries no invoice number, so this look-up runs after the return's rows and
    // takes its key from their invoiceNo.
    ViewLookUp sold = SalesReturnLoad::invoiceRows();
    sold.after = returnedRows;
    sold.fromKey = RecordKeys::invoiceNo;
    const auto customer = [](const QString &label, const QString &key) {
        return ViewField::looked(soldRows, label, key);
    };
    return {
        .route = QString::fromLatin1(route),
        .title = {.text = QStringLiteral("Sales Return Report"), .glyph = Icons::tag, .iconSize = 30},
        .date = ReportRecords::writtenDayCell(Row{{RecordKeys::date, line.date}}),
        .numbers = {{QStringLiteral("Sales Return No"), line.salRetNo}},
        .lookUps = {SalesReturnLoad::returnRows(line.salRetNo), sold},
        .fieldsHeading = {QStringLiteral("Customer Details"), 18},
        // The address, pincode and mobile are the invoice's first item's.
        .fields = {{ViewField::given(QStringLiteral("Customer Code"), line.custCode),
                    ViewField::given(QStringLiteral("Customer Name"), line.custName),
                    customer(QStringLiteral("Customer Address"), RecordKeys::custAddress),
                    customer(QStringLiteral("Customer Pincode"), RecordKeys::pincode),
                    ViewField::lookedWith(soldRows, QStringLiteral("Customer Mobile"),
                                          [](const Row &first) { return textOrNull(first, RecordKeys::custMobile); })}},
        .fieldWidth = 160,
        .lines = {itemTable(QStringLiteral("Product Details"), soldRows, soldHeadings),
                  itemTable(QStringLiteral("Return Product Details"), returnedRows, returnedHeadings)},
        .totals = {totalLine(0, QStringLiteral("Sales Total"),
                             [](LineArithmetic::Paise sales, LineArithmetic::Paise) {
                                 return QStringLiteral("Total    ") + shortestRupees(sales);
                             }),
                   totalLine(1, QStringLiteral("Return Total"),
                             [](LineArithmetic::Paise, LineArithmetic::Paise returned) {
                                 return QStringLiteral("Total  ") + shortestRupees(returned);
                             }),
                   totalLine(1, QStringLiteral("Grand Total"), &SalesReturnIndividualReport::grandTotalLine)},
        // An invoice without items leaves the header alone on the page.
        .oneStateOf = soldRows,
        .fieldsInOneState = true,
        .backColour = Theme::raisedButton,
    };
}

QList<QStringList> SalesReturnIndividualReport::itemLines(const QJsonArray &rows)
{
    // The headings only caption the columns and the cells come from the keys, so returned rows can
    // pass through here as well as sold ones.
    return recordLines(rows, itemColumns(soldHeadings));
}

QString SalesReturnIndividualReport::grandTotalLine(LineArithmetic::Paise sales, LineArithmetic::Paise returned)
{
    // The subtraction is done in whole paise: sales of 150000 less a return of 20050 leaves
    // 129950, written as 1299.50. A return above the sales gives a negative figure.
    return QStringLiteral("Grand Total: ") + LineArithmetic::amountText(sales - returned);
}
