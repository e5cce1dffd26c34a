#pragma once

#include <QString>

// The keys the purchase returns and the raw material issue add to the records (the others are in RecordKeys):
// a purchase return row's number and reason, and the quantity a return records on the purchase row.
namespace ReturnKeys {
inline const QString preturnNo = QStringLiteral("preturnNo");
inline const QString reason = QStringLiteral("reason");
inline const QString returnQty = QStringLiteral("returnQty");
} // namespace ReturnKeys
