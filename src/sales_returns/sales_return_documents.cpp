#include "sales_returns/sales_return_documents.h"

#include "platform/pdf_print.h"
#include "kit/line_arithmetic.h"
#include "records/record_keys.h"

namespace SalesReturnDocuments {

const ListLayout &returnListLayout()
{
    using namespace ListStyles;
    static const ListLayout list = [] {
        ListLayout layout = ListLooks::crimsonRegular({
            .pageTitle = QStringLiteral("Sales Return PDF"),
            .documentTitle = QStringLiteral("Sales Return Report"),
            .columns = {ListColumn::serial(QStringLiteral("S.No")),
                        ListColumn::writtenDate(QStringLiteral("Date"), RecordKeys::date),
                        ListColumn::text(QStringLiteral("Invoice Number"), RecordKeys::invoiceNo),
                        ListColumn::text(QStringLiteral("Customer/Company Name"), RecordKeys::custName),
                        ListColumn::text(QStringLiteral("Total"), RecordKeys::grandTotal).alignedCells(Qt::AlignRight)},
            .firstPageRows = 18,
            .laterPageRows = 21,
            .footer = FooterKind::Portrait,
            .fileName = QStringLiteral("document.pdf"),
            .jobName = defaultPrintJobName,
        });
        layout.titleStyle = crimson(12, true);
        // The title 10 points below the frame's top, the table 16 points in from its sides and 10 from what is above
        // and below it.
        layout.tableMargins = QMarginsF(11, 5, 11, 10);
        layout.cellBorder = 1;
        // The total of every return listed, on every page, added up once in the build's thread. A grand total that is
        // no number fails the build (listAmount throws), so no page shows a total that leaves a return out.
        layout.ofRecords = totalOnEveryPage(
            [](const QJsonArray &returns) {
                LineArithmetic::Paise total = 0;
                for (const QJsonValue &row : returns)
                    total += LineArithmetic::paiseOf(listExactAmount(row.toObject(), RecordKeys::grandTotal));
                return LineArithmetic::amountText(total);
            },
            crimson(8, true, crimsonSemiBold));
        return layout;
    }();
    return list;
}

const ListLayout &damageListLayout()
{
    static const ListLayout layout = [] {
        ListLayout list = ListLooks::crimsonRegular({
            .pageTitle = QStringLiteral("Damage Report PDF"),
            .documentTitle = QStringLiteral("Damage Report"),
            .columns = {ListColumn::serial(QStringLiteral("S.No")),
                        ListColumn::text(QStringLiteral("Item Group"), RecordKeys::itemGroup),
                        ListColumn::text(QStringLiteral("Item Name"), RecordKeys::itemName),
                        ListColumn::text(QStringLiteral("Available Quantity"), RecordKeys::qty)},
            .firstPageRows = 18,
            .laterPageRows = 22,
            .footer = FooterKind::Portrait,
            .fileName = QStringLiteral("document.pdf"),
            .jobName = defaultPrintJobName,
        });
        // The title 5 points below the frame's top, the table 16 points in from its sides, 10 above its foot.
        list.framePadding = 0;
        list.tableMargins = QMarginsF(16, 0, 16, 10);
        list.cellBorder = 1;
        return list;
    }();
    return layout;
}

} // namespace SalesReturnDocuments

SalesReturnReportPDF::SalesReturnReportPDF(QJsonArray returns, QWidget *parent)
    : ListDocument(SalesReturnDocuments::returnListLayout(), std::move(returns), parent)
{
}
