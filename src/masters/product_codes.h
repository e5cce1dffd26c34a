#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

using ProductRow = QJsonObject;

namespace ProductCodes {

// The code the first product of an empty register gets.
inline const QString firstCode = QStringLiteral("PC001");

// The units a product is kept in, in the order the drop-downs offer them.
QStringList units();

// The code after `lastCode` ("PC009" -> "PC010", "PC999" -> "PC1000"); empty when there is no last code, and
// nothing when the digits after "PC" cannot be read as a number (no code may then be given out).
std::optional<QString> nextCode(const QString &lastCode);

// The code a new product is saved under: the next code, or the first code while the register is empty.
QString codeToGive(const QString &nextCode);

// The products in the order received, each product code once (its first record): one code shows one product.
QList<ProductRow> distinctByCode(const QJsonArray &records);

// Another product already has this name, letter case aside.
bool nameExists(const QList<ProductRow> &products, const QString &name);

// Why a new product cannot be saved yet: the first failing check, in the order the creation screen runs them
// (empty name, "0" or "00", no unit, too short, a name already in the list); empty when it may be saved.
// `unit` is empty while none is chosen. Nothing is trimmed: blanks count as letters.
QString creationMessage(const QString &name, const QString &unit, const QList<ProductRow> &products);

inline const QString enterNameMessage = QStringLiteral("* Enter a Product Name");
inline const QString validNameMessage = QStringLiteral("* Enter a Valid Product Name");
inline const QString selectUnitMessage = QStringLiteral("* Select a Product Unit");
inline const QString shortNameMessage = QStringLiteral("* Product Name has at least 3 letters");
inline const QString nameExistsMessage = QStringLiteral("Product name is already Exist");

} // namespace ProductCodes
