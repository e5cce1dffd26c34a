#include "sales_returns/sales_return_loader.h"

#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

namespace SalesReturnLoad {

namespace {
const QString returnRowsPath = QStringLiteral("get_sales_returns_individual_report");
const QString customerPath = QStringLiteral("sales_customer_details_get_view");
const QString invoiceRowsPath = QStringLiteral("sales_item_view");
const QString invalidTotal = QStringLiteral("Invalid double");
} // namespace

ViewLookUp returnRows(const QString &salRetNo)
{
    ViewLookUp asked = ViewLookUp::by(returnRowsPath, RecordKeys::salRetNo, salRetNo);
    asked.refuses = [salRetNo](const ViewEntries &answer) {
        if (answer.records.isEmpty())
            return kUnitEntriesRefusal.failed + QStringLiteral("no rows of the sales return \"%1\"").arg(salRetNo);
        return totalOf(answer.records) ? QString() : kUnitEntriesRefusal.failed + invalidTotal;
    };
    return asked;
}

ViewLookUp invoiceRows()
{
    return {.path = invoiceRowsPath,
            .refuses = [](const ViewEntries &answer) {
                return totalOf(answer.records) ? QString() : kUnitEntriesRefusal.failed + invalidTotal;
            }};
}

std::optional<LineArithmetic::Paise> totalOf(const QJsonArray &rows)
{
    LineArithmetic::Paise sum = 0;
    for (const QJsonValue &row : rows) {
        const QJsonValue total = row.toObject().value(RecordKeys::total);
        bool isNumber = total.isDouble();
        if (total.isString())
            total.toString().trimmed().toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;
        sum += LineArithmetic::paiseOf(total);
    }
    return sum;
}

QCoro::Task<Loaded> load(QString salRetNo, std::optional<QString> custCode)
{
    Loaded loaded;
    const ViewEntries returned = co_await lookedUp(returnRows(salRetNo));
    if (!returned.ok()) {
        loaded.failure = returned.failure;
        co_return loaded;
    }
    loaded.returned = returned.records;
    loaded.invoiceNo = lookedFieldText(returned, RecordKeys::invoiceNo);
    loaded.returnTotal = totalOf(loaded.returned).value_or(0);

    if (custCode) {
        const LookUpRefusal customerRefusal{QStringLiteral("Failed to customer details get: "),
                                            QStringLiteral("Error loading customer details get: ")};
        const ViewEntries customer =
            co_await fetchViewEntries(customerPath, RecordKeys::custCode, *custCode, customerRefusal);
        if (!customer.ok()) {
            loaded.failure = customer.failure;
            co_return loaded;
        }
        if (!customer.records.isEmpty())
            loaded.customer = customer.records.first().toObject();
    }

    QList<std::pair<QString, QString>> invoice{{RecordKeys::invoiceNo, loaded.invoiceNo}};
    const ViewEntries sold = co_await lookedUp(invoiceRows(), std::move(invoice));
    if (!sold.ok()) {
        loaded.failure = sold.failure;
        co_return loaded;
    }
    loaded.sold = sold.records;
    loaded.salesTotal = totalOf(loaded.sold).value_or(0);
    if (!custCode && !loaded.sold.isEmpty())
        loaded.customer = loaded.sold.first().toObject();
    co_return loaded;
}

} // namespace SalesReturnLoad
