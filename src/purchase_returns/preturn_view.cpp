/*
 * Describes the read-only page of one purchase return and leaves the loading and drawing to
 * RecordView. The constructor hands over a description made from the return row: two look-ups, the
 * supplier fields, two tables and two totals. The purchase look-up waits for the return look-up
 * and takes its invoice number from there. Both tables share one set of columns, which also turns
 * rows into plain text lines.
 */
#include "purchase_returns/preturn_view.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "purchase_returns/purchase_return_rules.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

namespace {

// One width for each of tableHeadings, in the same order, starting with the serial number.
const QList<int> tableWidths{60, 180, 180, 150, 140, 100, 100, 100};

// A look-up failure reads as the exceptions that carried it, each message after "Exception: ": a refused status
// shows "Error: Exception: Failed to load unit entries: Exception: Error loading unit entries: 404".
const LookUpRefusal exceptionRefusal{QStringLiteral("Exception: Failed to load unit entries: "),
                                     QStringLiteral("Exception: Error loading unit entries: ")};

// Builds the serial column first and then one computed column for each key.
QList<RecordColumn> preturnColumns()
{
    namespace Keys = RecordKeys;
    QList<RecordColumn> columns{sized(RecordColumn::serial(preturnView::tableHeadings.first()), tableWidths.first())};
    // The order has to match tableHeadings after its first entry: prodCode at place 0 takes
    // heading 1 and width 1. A further key needs a heading and a width at the same place, or at()
    // runs out of range.
    const QStringList keys{Keys::prodCode, Keys::prodName, Keys::qty, Keys::rate, Keys::amt, Keys::amtGST, Keys::total};
    for (int place = 0; place < keys.size(); ++place)
        columns << sized(RecordColumn::computed(preturnView::tableHeadings.at(place + 1),
                                                [key = keys.at(place)](const Row &row) {
                                                    // A row without the key shows the word "null"
                                                    // instead of an empty cell. The key is captured by
                                                    // value because the column outlives this list.
                                                    return row.contains(key) ? jsonText(row.value(key))
                                                                             : QStringLiteral("null");
                                                }),
                         tableWidths.at(place + 1));
    return columns;
}

} // namespace

preturnView::preturnView(const PurchaseReturnRow &returned, QWidget *parent)
    : RecordView(describe(returned), parent)
{
}

// Static and free of widgets, so the whole page can be described from a row before the view
// exists; the constructor passes the result to its base.
RecordViewDescription preturnView::describe(const PurchaseReturnRow &returned)
{
    // These are positions in .lookUps below, and the tables, the totals, .after and .oneStateOf
    // refer to them. Changing the order of one means changing the other.
    enum { returnRows, purchaseRows };
    const auto field = [](const QString &label, const QString &value, const QString &prefix = {}) {
        return ViewField::given(label, value, prefix);
    };
    ViewLookUp returnLookUp = ViewLookUp::by(QStringLiteral("get_preturn_view"), RecordKeys::preturnNo,
                                             returned.preturnNo, exceptionRefusal);
    // An empty string accepts the answer, and any other text is the refusal shown. No rows are
    // refused because the purchase look-up needs an invoice number from them; a total that cannot
    // be read is refused with the text that failed.
    returnLookUp.refuses = [](const ViewEntries &answer) {
        QString bad;
        if (answer.records.isEmpty())
            return exceptionRefusal.failed + QStringLiteral("the return has no rows");
        if (!PurchaseReturnRules::summedTotals(answer.records, &bad))
            return exceptionRefusal.failed + QStringLiteral("Invalid double: ") + bad;
        return QString();
    };
    // The purchase of the return's supplier: another supplier's bill may have the number.
    QList<std::pair<QString, QString>> supplier;
    // Without a supplier code the purchase is looked up by the invoice number alone.
    if (!returned.supCode.isEmpty())
        supplier.append({RecordKeys::supCode, returned.supCode});
    const ViewLookUp purchaseLookUp{.path = QStringLiteral("purchase_view"),
                                    .query = supplier,
                                    .refusal = exceptionRefusal,
                                    .after = returnRows,
                                    .fromKey = RecordKeys::invoiceNo};
    // The heading also selects the source: "Purchase Details" takes the purchase's rows and any
    // other heading the return's. A new wording has to be changed here and in .lines together.
    const auto line = [](const QString &heading) {
        return ViewLines{.heading = {heading},
                         .lookUp = heading == QStringLiteral("Purchase Details") ? purchaseRows : returnRows,
                         .columns = preturnColumns(),
                         .minimumHeight = 96,
                         // The tables scroll their rows inside a few lines' height, so the totals and BACK stay on
                         // the page.
                         .maximumHeight = 112,
                         .accessibleName = heading};
    };
    // Wraps a text function into a total that waits on both look-ups. The answers arrive in the
    // order of .lookUps, so 0 is the return and 1 the purchase.
    const auto total = [](const QString &name,
                          std::function<QString(const ExactAmount &returned, const ExactAmount &purchased)> text) {
        return ViewTotal{.afterLines = 1,
                         .lookUps = {returnRows, purchaseRows},
                         .shown = [text](const QList<ViewEntries> &answers) -> ViewTotalShown {
                             // If either answer failed, the total has nothing to show, because a
                             // sum from one side alone would mislead.
                             if (!answers.at(0).ok() || !answers.at(1).ok())
                                 return {};
                             const ExactAmount returnTotal =
                                 PurchaseReturnRules::summedTotals(answers.at(0).records).value_or(ExactAmount());
                             return {text(returnTotal, PurchaseReturnRules::purchaseTotal(answers.at(1).records))};
                         },
                         .accessibleName = name};
    };
    // The order of .lines and .totals is relied on by the header's accessors: table 0 is the
    // purchase and 1 the return, total 0 is the return's and 1 the grand total.
    return {
        .route = QString::fromLatin1(route),
        .title = {.text = QStringLiteral("Purchase Return Report"), .glyph = Icons::cart},
        .date = PurchaseReturnRules::viewDate(returned.date),
        .numbers = {{QStringLiteral("Return Number"), returned.preturnNo}},
        .numberLook = {.width = 110, .fixedWidth = false, .datePoints = 13},
        .lookUps = {returnLookUp, purchaseLookUp},
        .fieldsHeading = {QStringLiteral(" Supplier Details")},
        .fields = {{field(QStringLiteral("Supplier Code"), returned.supCode),
                    field(QStringLiteral("Supplier Name"), returned.supName),
                    field(QStringLiteral("Supplier Address"), returned.supAddress),
                    field(QStringLiteral("Supplier Pincode"), returned.pincode),
                    field(QStringLiteral("Supplier Mobile"), returned.supMobile, QStringLiteral("+91"))}},
        .fieldWidth = 180,
        .lines = {line(QStringLiteral("Purchase Details")), line(QStringLiteral("Return Product Details"))},
        .totals = {total(QStringLiteral("Total"),
                         [](const ExactAmount &returnTotal, const ExactAmount &) {
                             return QStringLiteral("Total:  ") + PurchaseReturnRules::returnTotalText(returnTotal);
                         }),
                   total(QStringLiteral("Grand Total"),
                         [](const ExactAmount &returnTotal, const ExactAmount &purchaseTotal) {
                             // remainingText takes the purchase first and the return second, the
                             // reverse of this function's own parameters.
                             return QStringLiteral("Grand Total: ")
                                    + PurchaseReturnRules::remainingText(purchaseTotal, returnTotal);
                         })},
        // A purchase without rows shows neither table nor totals.
        .oneStateOf = purchaseRows,
        .backColour = QColor(Qt::darkGreen),
    };
}

// Uses the same columns as the tables on the page, so the lines carry the same texts, "null" for a
// missing key included.
QList<QStringList> preturnView::tableLines(const QJsonArray &rows)
{
    return recordLines(rows, preturnColumns());
}
