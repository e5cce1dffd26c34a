/*
 * Describes the on-screen view of one saved invoice and leaves the drawing and the fetching of
 * item rows to RecordView. The particulars are copied out of a report row, turned into a
 * RecordViewDescription before the base is built, and kept for later callers. One column
 * definition serves both the table on screen and the plain text lines, so a change to the columns
 * reaches both.
 */
#include "sales_invoicing/sales_invoice_view.h"

#include "platform/icons.h"
#include "records/record_keys.h"
#include "records/sales_invoice_line.h"
#include "kit/report_records.h"
#include "shell/theme.h"

#include <QLabel>

#include <utility>

SalesInvoiceParticulars SalesInvoiceParticulars::fromRow(const Row &row)
{
    const SalesInvoiceLine line = SalesInvoiceLine::fromRow(row);
    return {
        .invoiceNo = line.invoiceNo,
        .custName = line.custName,
        .custCode = line.custCode,
        .custAddress = line.custAddress,
        .grandTotal = line.grandTotal,
        .date = line.date,
        .pincode = line.pincode,
        .orderNo = line.shownOrderNo(),
        .transportNo = line.transportNo,
        .custMobile = line.custMobile,
    };
}

namespace {

// The serial column takes the first heading and width, so the item key at a place pairs with
// heading and width place + 1: key 0 is Item Group, 200 wide. Headings and widths therefore need
// one entry more than the keys, in the same order. A column added among the first six keys also
// moves the alignment limit of 6, where "amt" now stands.
QList<RecordColumn> salesViewColumns()
{
    static const QList<int> widths{70, 200, 200, 90, 90, 90, 90, 90, 90, 90};
    QList<RecordColumn> columns{sized(RecordColumn::serial(SalesView::headings.first()), widths.first())};
    for (int place = 0; place < SalesView::itemKeys.size(); ++place) {
        // The key is copied into the lambda, since the column reads its cells after this loop has
        // ended.
        RecordColumn column = sized(RecordColumn::computed(SalesView::headings.at(place + 1),
                                                           [key = SalesView::itemKeys.at(place)](const Row &row) {
                                                               return jsonText(row.value(key));
                                                           }),
                                    widths.at(place + 1));
        // The three amounts stand at the right of their cells.
        if (place >= 6)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << column;
    }
    return columns;
}

} // namespace

// describe runs before the base exists, which works because it is static and uses only its
// argument. It also reads the invoice before the move into m_invoice.
SalesView::SalesView(SalesInvoiceParticulars invoice, QWidget *parent)
    : RecordView(describe(invoice), parent)
    , m_invoice(std::move(invoice))
{
}

RecordViewDescription SalesView::describe(const SalesInvoiceParticulars &invoice)
{
    // Shortens the field list below, where each label is paired with a text already at hand, so
    // the customer's details need no look-up.
    const auto field = [](const QString &label, const QString &value) { return ViewField::given(label, value); };
    return {
        .route = QString::fromLatin1(route),
        .title = {.text = QStringLiteral("Sales Report"), .glyph = Icons::tag, .iconSize = 30},
        .date = ReportRecords::dayCell(Row{{RecordKeys::date, invoice.date}}),
        .numbers = {{QStringLiteral("Invoice No"), invoice.invoiceNo}, {QStringLiteral("Order No"), invoice.orderNo}},
        .numberLook = {.wrapValues = true},
        .lookUps = {ViewLookUp::by(SalesInvoiceLookUps::rowsPath, SalesInvoiceLookUps::invoiceKey, invoice.invoiceNo)},
        .fieldsHeading = {QStringLiteral("Customer Details"), 18},
        .fields = {{field(QStringLiteral("Customer Code"), invoice.custCode),
                    field(QStringLiteral("Customer Name"), invoice.custName),
                    field(QStringLiteral("Customer Address"), invoice.custAddress),
                    field(QStringLiteral("Customer Pin code"), invoice.pincode),
                    field(QStringLiteral("Customer Mobile"), invoice.custMobile),
                    field(QStringLiteral("Transport No"), invoice.transportNo)}},
        .fieldWidth = 180,
        .lines = {{.heading = {QStringLiteral("Product Detailss"), 18},
                   .columns = salesViewColumns(),
                   .emptyText = QStringLiteral("No Data Available"),
                   .stretch = 1,
                   .scrollsAcross = true}},
        // The user may type here; nothing reads it, so nothing typed goes anywhere.
        .grandTotal = ViewGrandTotal{.value = invoice.grandTotal, .hints = Qt::ImhFormattedNumbersOnly},
        .backColour = Theme::raisedButton,
    };
}

// Needs no widget: the texts come straight from the column definitions, so they can be had for
// records that are not on screen.
QList<QStringList> SalesView::itemLines(const QJsonArray &records)
{
    return recordLines(records, salesViewColumns());
}

// Reads the label rather than the stored particulars, so the result is the day as displayed and
// not the raw date text.
QString SalesView::dateText() const
{
    return dateLabel()->text();
}
