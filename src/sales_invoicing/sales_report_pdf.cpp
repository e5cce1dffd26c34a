/*
 * Lays out the printed sales list and works out its total. One layout serves every SaleReportPDF:
 * it names the columns, the styles and the page measures, and holds a callback for what depends on
 * the rows. That callback runs calculateTotal on the rows of the document at hand, so the shared
 * layout never keeps any document's data.
 */
#include "sales_invoicing/sales_report_pdf.h"

#include "platform/formatting.h"
#include "records/record_keys.h"
#include "kit/list_helpers.h"

#include <QJsonObject>
#include <QJsonValue>

namespace SaleReportPdfRules {

LineArithmetic::Paise calculateTotal(const QJsonArray &rows)
{
    // Adding whole paise keeps the sum free of binary rounding: 300.50 and 99.95 are added as
    // 30050 + 9995 = 40045. No rows give 0.
    LineArithmetic::Paise sum = 0;
    for (const QJsonValue &row : rows)
        sum += LineArithmetic::paiseOf(row.toObject().value(RecordKeys::grandTotal));
    return sum;
}

const ListLayout &listLayout()
{
    // This has to stand before the layout, whose cell style and total style both use it.
    static const QString cellFont = ListStyles::crimsonSemiBold;
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid. The designated initialisers must follow the order in which ListLayout declares its
    // fields, or the code doesn't compile.
    static const ListLayout layout{
        .pageTitle = QStringLiteral("Sales Report PDF"),
        .documentTitle = QStringLiteral("Sales Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ListColumn::date(QStringLiteral("Date"), RecordKeys::date),
                    ListColumn::text(QStringLiteral("Invoice Number"), RecordKeys::invoiceNo),
                    ListColumn::text(QStringLiteral("Customer Code"), RecordKeys::custCode),
                    ListColumn::text(QStringLiteral("Customer/Company Name"), RecordKeys::custName),
                    // As stored, not rewritten with two decimals, at the right of the cell.
                    ListColumn::text(QStringLiteral("Grand Total"), RecordKeys::grandTotal)
                        .alignedCells(Qt::AlignRight)},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .letterhead = LetterheadSize::SmallerName,
        .footer = FooterKind::Portrait,
        .needsCrimsonText = true,
        .titleStyle = ListStyles::crimson(12, true),
        .headingStyle = ListStyles::crimson(8, true),
        .cellStyle = ListStyles::crimson(8, false, cellFont),
        .frameFactor = 0.6,
        .firstPageAddend = 280,
        .laterPageAddend = 395,
        .fileName = QStringLiteral("sales_report.pdf"),
        // The same total, of every row listed, stands on every page.
        .ofRecords = ListStyles::totalOnEveryPage(
            [](const QJsonArray &rows) { return LineArithmetic::amountText(calculateTotal(rows)); },
            ListStyles::crimson(8, true, cellFont)),
    };
    return layout;
}

} // namespace SaleReportPdfRules

// The rows are moved into the base class, which receives them together with the shared layout.
SaleReportPDF::SaleReportPDF(QJsonArray rows, QWidget *parent)
    : ListDocument(SaleReportPdfRules::listLayout(), std::move(rows), parent)
{
}
