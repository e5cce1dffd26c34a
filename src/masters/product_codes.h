#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

using ProductRow = QJsonObject;

namespace ProductCodes {

// The code the first product of an empty register gets.
inline const QString firstCode = QStringLiteral("PC001");

// The code after `lastCode` ("PC009" -> "PC010", "PC999" -> "PC1000"); empty when there is no last code, and
// nothing when the digits after "PC" cannot be read as a number (no code may then be given out).
std::optional<QString> nextCode(const QString &lastCode);

// The products in the order received, each product code once (its first record): one code shows one product.
QList<ProductRow> distinctByCode(const QJsonArray &records);

// Another product already has this name, letter case aside.
bool nameExists(const QList<ProductRow> &products, const QString &name);

} // namespace ProductCodes
