#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One record of a data server list.
using Row = QJsonObject;

// A JSON value as the screens show it: texts as they are, whole numbers without a fraction, other numbers as
// the shortest text that reads back the same, null or missing as "".
QString jsonText(const QJsonValue &value);

// The row's value under the key as text, "" when the key is missing.
QString rowText(const Row &row, const QString &key);

// Finds the finished stock row of an item before it is inserted or updated.
bool stockRowMatches(const Row &row, const QString &itemGroup, const QString &itemName);
