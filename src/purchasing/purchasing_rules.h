#pragma once

#include "platform/json_body.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules the purchase order entry and the purchase entry share: supplier codes, the product suggestions, the
// supplier they register, and the checks of the supplier block at SAVE.
// The labels of the supplier block, the same on both purchasing entries.
struct SupplierLabels
{
    static inline const QString codeLabel = QStringLiteral("Supplier Code");
    static inline const QString nameLabel = QStringLiteral("Supplier/Company Name");
    static inline const QString addressLabel = QStringLiteral("Supplier Address");
    static inline const QString pincodeLabel = QStringLiteral("Pincode");
    static inline const QString mobileLabel = QStringLiteral("Supplier Mobile");
};

namespace PurchasingRules {

// The Supplier Mobile of both entries takes up to this many digits; SAVE then asks for ten.
inline constexpr int mobileMostLength = 15;

// The next supplier code after the codes given: "S" and three digits, one more than the largest code of exactly
// that form ("S007" and "S012" give "S013"; "S1", "S0001" and "SX12" do not count; none gives "S001").
QString nextSupplierCode(const QStringList &codes);

// A product of the suggestion list: "AB-1 - GSM 120 X" is the code "AB-1" and the name "GSM 120 X" (split at the
// first " - ", both trimmed); a text without the separator is no product.
struct Product
{
    QString code;
    QString name;
    bool operator==(const Product &) const = default;
};
std::optional<Product> productOfSuggestion(const QString &suggestion);

// The paper reels: a product whose name starts with "GSM", in capitals.
bool isReel(const QString &prodName);

// The supplier suggestions for a typed name: the names of the register's suppliers whose name or code holds the
// text (letter case aside), each name once, in the register's order; none for an empty text. Each is shown as
// "<name> (<code>)", the code of the first supplier of that name.
QStringList supplierNames(const QList<QJsonObject> &suppliers, const QString &typed);
QString supplierShown(const QList<QJsonObject> &suppliers, const QString &name);
// The first supplier of the register with exactly this name (letter case counts).
std::optional<QJsonObject> registeredSupplier(const QList<QJsonObject> &suppliers, const QString &name);
QStringList supplierCodes(const QList<QJsonObject> &suppliers);

// The supplier block as SAVE reads it.
struct Supplier
{
    QString supName;
    QString supCode;
    QString supAddress;
    QString pincode;
    QString supMobile;
};
// The first failing check of the supplier block, in the order SAVE runs them; "" when all pass.
QString supplierRefusal(const Supplier &supplier);
// The code a new supplier is registered under: its own unless another desk registered it meanwhile (it is among
// `known`), then the next free one after every known code.
QString codeToRegister(const QString &supCode, const QStringList &known);
// The supplier record of "supplier_data": keys in the register's order, `date` the moment the screen opened.
JsonBody supplierRecord(const Supplier &supplier, const QDateTime &opened);

} // namespace PurchasingRules
