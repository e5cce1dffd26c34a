#pragma once

#include "core/table.h"

#include <QJsonValue>
#include <QVariant>

// Converts between what clients send and what a column stores. A mobile number sent as the text "9876543210"
// for an integer column is stored as a number and read back as a JSON number.
namespace ValueCodec {

// The SQL value for a JSON value sent for `column`; throws RequestError(400) when it cannot be converted.
QVariant fromJson(const Column &column, const QJsonValue &value);
// The SQL value for a text taken from a path segment or a query parameter.
QVariant fromText(const Column &column, const QString &value);
// What a stored value reads back as.
QJsonValue toJson(const Column &column, const QVariant &stored);

// The local date-time as requests carry it: "yyyy-MM-dd HH:mm:ss.zzz".
QString nowText();

} // namespace ValueCodec
