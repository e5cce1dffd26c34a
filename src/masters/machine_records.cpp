#include "masters/machine_records.h"

#include "platform/console.h"
#include "platform/json_body.h"
#include "platform/formatting.h"
#include "kit/list_helpers.h"
#include "kit/report_records.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

namespace {

QList<MachineRow> machineRowsOf(const QJsonArray &records)
{
    QList<MachineRow> rows;
    rows.reserve(records.size());
    for (const QJsonValue &value : records)
        rows << value.toObject();
    return rows;
}

std::optional<QString> optionalText(const MachineRow &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return jsonText(value);
}

} // namespace

namespace MachineRecords {

QStringList machineTypes()
{
    return {QStringLiteral("Winding"), QStringLiteral("Finishing"), QStringLiteral("Printing")};
}

QList<MachineRow> newestFirst(const QJsonArray &records)
{
    QList<MachineRow> undated;
    const QList<MachineRow> sorted =
        ReportRecords::ordered(machineRowsOf(records), ReportOrder::newestBy(dateKey), &undated);
    for (const MachineRow &row : std::as_const(undated))
        console(QStringLiteral("Skipped machine %1: its date \"%2\" cannot be read")
                    .arg(rowText(row, nameKey), rowText(row, dateKey)));
    return sorted;
}

bool valueExists(const QList<MachineRow> &machines, const QString &key, const QString &text)
{
    const QString wanted = text.toLower();
    for (const MachineRow &machine : machines)
        if (rowText(machine, key).toLower() == wanted)
            return true;
    return false;
}

} // namespace MachineRecords

namespace MachineEntryRules {

QString submitMessage(const MachineForm &form, const QList<MachineRow> &machines)
{
    using namespace MachineRecords;
    if (valueExists(machines, nameKey, form.name))
        return nameExistsMessage;
    if (valueExists(machines, serialKey, form.serialNo))
        return serialExistsMessage;
    const QList<std::pair<bool, QString>> checks{
        {form.serialNo.isEmpty(), QStringLiteral("* Enter a Machine SerialNo")},
        {form.name.isEmpty(), QStringLiteral("* Enter a Machine Name")},
        {form.model.isEmpty(), QStringLiteral("* Enter a Machine Model")},
        {!form.type.has_value(), QStringLiteral("* Select a Machine")},
        {form.supplierName.isEmpty(), QStringLiteral("* Enter a Machine Supplier Name")},
        {form.supplierMobile.isEmpty(), QStringLiteral("* Enter a Mobile number")},
        {form.supplierMobile.size() != 10, QStringLiteral("* Mobile number should be 10 digits")},
        {form.purchaseRate.isEmpty(), QStringLiteral("* Enter a Purchase Rate")},
        {form.warrantyDate < form.purchaseDate, warrantyBeforeMessage},
        {form.warrantyDate == form.purchaseDate, warrantySameMessage},
    };
    for (const auto &[failed, message] : checks)
        if (failed)
            return message;
    return {};
}

QList<std::pair<QString, QString>> recordFields(const MachineForm &form, const QDateTime &date)
{
    using namespace MachineRecords;
    return {
        {dateKey, Formatting::requestDateTimeIso(date)},
        {nameKey, form.name},
        {modelKey, form.model},
        {serialKey, form.serialNo},
        {typeKey, form.type.value_or(QString())},
        {supNameKey, form.supplierName},
        {supMobileKey, form.supplierMobile},
        {rateKey, form.purchaseRate},
        {purchaseDateKey, Formatting::requestDateTimeIso(form.purchaseDate)},
        {warrantyDateKey, Formatting::requestDateTimeIso(form.warrantyDate)},
    };
}

QJsonObject record(const MachineForm &form, const QDateTime &date)
{
    QJsonObject object;
    for (const auto &[key, value] : recordFields(form, date))
        object.insert(key, value);
    return object;
}

QByteArray insertBody(const QList<std::pair<QString, QString>> &fields)
{
    // In the register's order, not sorted as QJsonObject would.
    JsonBody record;
    for (const auto &[key, value] : fields)
        record.add(key, value);
    return record.wrappedIn(QStringLiteral("dataToInsert")).toJson();
}

} // namespace MachineEntryRules

bool PurchaseRateFormatter::isAllowed(const QString &text)
{
    static const QString punctuation = QStringLiteral("!@#$%^&*(),.?\":{}|<>");
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || punctuation.contains(c);
    });
}

TextEditValue PurchaseRateFormatter::formatEditUpdate(const TextEditValue &oldValue,
                                                      const TextEditValue &newValue) const
{
    return isAllowed(newValue.text) ? newValue : oldValue;
}

MachineDetails MachineDetails::fromJson(const MachineRow &row)
{
    using namespace MachineRecords;
    MachineDetails details;
    details.date = optionalText(row, dateKey);
    details.machineModel = optionalText(row, modelKey);
    details.machineName = optionalText(row, nameKey);
    details.machineS_No = optionalText(row, serialKey);
    const QJsonValue mobile = row.value(supMobileKey);
    details.machineSupMobile = mobile.isString() ? mobile.toString().toLongLong() : mobile.toInteger();
    details.machineSupName = optionalText(row, supNameKey);
    details.purchaseDate = optionalText(row, purchaseDateKey);
    details.purchaseRate = optionalText(row, rateKey);
    details.warrantyDate = optionalText(row, warrantyDateKey);
    return details;
}
