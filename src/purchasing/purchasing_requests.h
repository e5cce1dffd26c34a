#pragma once

#include "purchasing/purchasing_rules.h"
#include "shell/record_requests.h"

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
// The new supplier through "supplier_data".
QCoro::Task<RequestOutcome> registerSupplier(PurchasingRules::Supplier supplier, QDateTime opened);
// The records of a list, objects only.
QList<QJsonObject> objectsOf(const QJsonArray &records);

} // namespace PurchasingRequests
