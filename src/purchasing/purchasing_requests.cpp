#include "purchasing/purchasing_requests.h"

#include "platform/console.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

namespace PurchasingRequests {

QCoro::Task<std::optional<QStringList>> knownSupplierCodes()
{
    const RequestOutcome read = co_await Records::list(QStringLiteral("fetch_supCode/"), {},
                                                       QStringLiteral("the supplier codes"));
    if (!read.ok()) {
        console(read.failure);
        co_return std::nullopt;
    }
    QStringList codes;
    for (const QJsonValue &record : read.records)
        codes << jsonText(record.toObject().value(RecordKeys::supCode));
    co_return codes;
}

MultiRowSave::Write supplierRegistration(const PurchasingRules::Supplier &supplier, const QDateTime &opened)
{
    const WriteTexts texts{QStringLiteral("TableData inserted successfully"), QStringLiteral("Failed to Table insert data")};
    MultiRowSave::Write write = MultiRowSave::rowInsert(QStringLiteral("supplier_data"),
                                                        PurchasingRules::supplierRecord(supplier, opened),
                                                        QStringLiteral("dataToInsertSup"), MultiRowSave::wholeDocument, texts);
    write.part = QStringLiteral("the new supplier");
    write.underNumber = false;
    return write;
}

QList<QJsonObject> objectsOf(const QJsonArray &records)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &record : records)
        objects << record.toObject();
    return objects;
}

} // namespace PurchasingRequests
