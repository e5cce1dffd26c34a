#pragma once

#include "purchasing/purchasing_rules.h"
#include "kit/multi_row_save.h"
#include "records/record_requests.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The requests both purchasing entries send about suppliers.
namespace PurchasingRequests {

// The snack bar of a save that stopped.
inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

// The codes "fetch_supCode/" knows; nothing when the list cannot be read ("Error: " and why on the console).
QCoro::Task<std::optional<QStringList>> knownSupplierCodes();
// The new supplier through "supplier_data", as the first write of the save that orders or buys from it: sent once
// under its one key, whatever number the rows end up under.
MultiRowSave::Write supplierRegistration(const PurchasingRules::Supplier &supplier, const QDateTime &opened);
// The records of a list, objects only.
QList<QJsonObject> objectsOf(const QJsonArray &records);

} // namespace PurchasingRequests
