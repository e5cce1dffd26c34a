#include "balances/balance_documents.h"

#include "platform/pdf_print.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <stdexcept>



namespace {

namespace Keys = RecordKeys;

// An amount printed as it arrived; the invoice and cheque amounts must be there as text.
ListColumn requiredAmount(const QString &heading, const QString &key)
{
    return ListColumn::custom(heading,
                              [key](const QJsonObject &row, int) {
                                  const QJsonValue value = row.value(key);
                                  if (!value.isString())
                                      throw std::runtime_error(
                                          QStringLiteral("\"%1\" of a balance row is not a text").arg(key).toStdString());
                                  return value.toString();
                              })
        .alignedCells(Qt::AlignRight);
}

ListColumn shownAmount(const QString &heading, const QString &key)
{
    return ListColumn::text(heading, key).alignedCells(Qt::AlignRight);
}

// "name - (code)"; a part the row lacks is left empty.
ListColumn partyDetails(const QString &heading, const QString &nameKey, const QString &codeKey)
{
    return ListColumn::custom(heading, [nameKey, codeKey](const QJsonObject &row, int) {
        return jsonText(row.value(nameKey)) + QStringLiteral(" - (") + jsonText(row.value(codeKey)) + QStringLiteral(")");
    });
}

QList<ListColumn> printedColumnsOf(BalanceBook book)
{
    QList<ListColumn> columns{ListColumn::serial(QStringLiteral("S.No")),
                              ListColumn::writtenDate(QStringLiteral("Date"), Keys::date),
                              ListColumn::text(QStringLiteral("Invoice No"), Keys::invoiceNo)};
    if (book == BalanceBook::Sales) {
        columns << ListColumn::text(QStringLiteral("Cheque No"), Keys::chequeNo)
                << partyDetails(QStringLiteral("Customer Details"), Keys::custName, Keys::custCode)
                << requiredAmount(QStringLiteral("Invoice\nAmount"), Keys::grandTotal)
                << requiredAmount(QStringLiteral("Cheque\nAmount"), Keys::chequeAmt)
                << shownAmount(QStringLiteral("Deduction\nAmount"), Keys::deductionAmt)
                << shownAmount(QStringLiteral("Received\nAmount"), Keys::receivedAmt)
                << shownAmount(QStringLiteral("Debit"), Keys::debit) << shownAmount(QStringLiteral("Credit"), Keys::credit);
        return columns;
    }
    // No payment type chosen is stored as null.
    columns << ListColumn::custom(QStringLiteral("Payment"),
                                  [](const QJsonObject &row, int) {
                                      const QString type = jsonText(row.value(Keys::payType));
                                      return type.isEmpty() ? QStringLiteral("-") : type;
                                  })
            << ListColumn::text(QStringLiteral("Transaction Id"), Keys::transId)
            << partyDetails(QStringLiteral("supplier Details"), Keys::supName, Keys::supCode)
            << requiredAmount(QStringLiteral("Invoice\nAmount"), Keys::grandTotal)
            << requiredAmount(QStringLiteral("Cheque\nAmount"), Keys::chequeAmt)
            << shownAmount(QStringLiteral("Debit"), Keys::debit) << shownAmount(QStringLiteral("Credit"), Keys::credit);
    return columns;
}

// The boxes of the total line, each total in its own width.
QList<ListStyles::TotalBox> boxesOf(BalanceBook book, const BalanceReportRules::Totals &totals)
{
    if (book == BalanceBook::Sales)
        return {{totals.amount(Keys::grandTotal), 55}, {totals.amount(Keys::chequeAmt), 53},
                {totals.amount(Keys::deductionAmt), 61}, {totals.amount(Keys::receivedAmt), 56},
                {totals.amount(Keys::debit), 44},        {totals.amount(Keys::credit), 45}};
    return {{totals.amount(Keys::grandTotal), 78}, {totals.amount(Keys::chequeAmt), 75},
            {totals.amount(Keys::debit), 60}, {totals.amount(Keys::credit), 65}};
}

// "(CREDIT BALANCE)" at the left of a box of 150 by 15 points, the amount at its right.
PdfBlock balanceBox(const BalanceReportRules::Totals &totals, const PdfTextStyle &style)
{
    const PdfTextStyle right = style.withAlign(Qt::AlignRight | Qt::AlignVCenter);
    return PdfBlock::row({PdfBlock::text(QStringLiteral("(") + totals.balanceType + QStringLiteral(")"), style),
                          PdfBlock::space(0).expanded(), PdfBlock::text(totals.balanceAmount, right)})
        .padded(QMarginsF(3, 4, 3, 4))
        .sized(150, 15)
        .framed(0.5);
}

} // namespace

namespace BalanceDocuments {

ListLayout layoutFor(BalanceBook book, const BalanceReportRules::Totals &totals)
{
    const PdfTextStyle cell = ListStyles::crimson(8, false, ListStyles::crimsonSemiBold);
    ListLayout layout{
        .pageTitle = QStringLiteral("balance Sheet PDF"),
        .documentTitle = QStringLiteral("Balance Sheet Report"),
        .columns = printedColumnsOf(book),
        .firstPageRows = 10,
        .laterPageRows = 12,
        .alwaysA4Landscape = true,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::Landscape,
        .needsCrimsonText = true,
        .titleStyle = ListStyles::crimson(14, true),
        .headingStyle = ListStyles::crimson(8, true),
        .cellStyle = cell,
        .frameFactor = 0.5,
        .firstPageAddend = 300,
        .laterPageAddend = 440,
        .fileName = book == BalanceBook::Sales ? QStringLiteral("balance_sheet_report.pdf")
                                               : QStringLiteral("purchase_balance_report.pdf"),
        .jobName = defaultPrintJobName,
    };
    // The totals of every row handed over, the same on every page.
    const PdfBlock line = PdfBlock::row({balanceBox(totals, cell), PdfBlock::space(0).expanded(),
                                         ListStyles::totalBoxes(QStringLiteral("Grand Total"), boxesOf(book, totals), cell)})
                              .padded(QMarginsF(15, 5, 15, 0));
    layout.belowTable = [line](const ListPage &) { return line; };
    return layout;
}

const ListLayout &layoutOf(BalanceBook book)
{
    // The totals of every row stand on every page: they are added up once, in the build's thread.
    const auto ofRows = [](BalanceBook book) {
        ListLayout layout = layoutFor(book, BalanceReportRules::Totals{});
        layout.ofRecords = [book](ListLayout whole, const QJsonArray &rows) {
            whole.belowTable = layoutFor(book, BalanceReportRules::totalsOf(book, rows)).belowTable;
            return whole;
        };
        return layout;
    };
    static const ListLayout sales = ofRows(BalanceBook::Sales);
    static const ListLayout purchase = ofRows(BalanceBook::Purchase);
    return book == BalanceBook::Sales ? sales : purchase;
}

} // namespace BalanceDocuments

BalanceListDocument::BalanceListDocument(BalanceBook book, QJsonArray data, QWidget *parent)
    : ListDocument(BalanceDocuments::layoutOf(book), std::move(data), parent)
{
}
