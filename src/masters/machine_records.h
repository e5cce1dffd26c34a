#pragma once

#include "kit/text_formatters.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

using MachineRow = QJsonObject;

namespace MachineRecords {

inline const QString idKey = QStringLiteral("id");
inline const QString dateKey = QStringLiteral("date");
inline const QString nameKey = QStringLiteral("machineName");
inline const QString modelKey = QStringLiteral("machineModel");
inline const QString serialKey = QStringLiteral("machineS_No");
inline const QString typeKey = QStringLiteral("machineType");
inline const QString supNameKey = QStringLiteral("machineSupName");
inline const QString supMobileKey = QStringLiteral("machineSupMobile");
inline const QString rateKey = QStringLiteral("purchaseRate");
inline const QString purchaseDateKey = QStringLiteral("purchaseDate");
inline const QString warrantyDateKey = QStringLiteral("warrantyDate");

// The departments a machine works for. Production screens ask for machines by these exact texts.
QStringList machineTypes();

// The machine list of the entry screen, newest first. A row whose `date` is missing or unreadable is left out
// with a console line, so one bad row cannot empty the whole list (and with it the duplicate tests).
QList<MachineRow> newestFirst(const QJsonArray &records);

// Some loaded machine has this value under the key, letter case aside; blanks count.
bool valueExists(const QList<MachineRow> &machines, const QString &key, const QString &text);

} // namespace MachineRecords

// What the machine entry form holds when SUBMIT is pressed.
struct MachineForm
{
    QString serialNo;
    QString name;
    QString model;
    std::optional<QString> type;
    QString supplierName;
    QString supplierMobile;
    QString purchaseRate;
    QDateTime purchaseDate;
    QDateTime warrantyDate;
};

namespace MachineEntryRules {

inline const QString nameExistsMessage = QStringLiteral("* Machine name already exists");
inline const QString serialExistsMessage = QStringLiteral("* Machine Serial Number already exists");
inline const QString warrantyBeforeMessage = QStringLiteral(" * Warranty Date must be after\nPurchase Date");
inline const QString warrantySameMessage = QStringLiteral("* Warranty Date cannot be the same as\nPurchase Date");

// The first failing check of SUBMIT, in the order the form runs them, or "" when the form may be saved. The
// duplicate checks look at the machines loaded when the screen opened.
QString submitMessage(const MachineForm &form, const QList<MachineRow> &machines);

// The record the form saves, keys in the order the register writes them; `date` is the moment of the save.
QList<std::pair<QString, QString>> recordFields(const MachineForm &form, const QDateTime &date);
QJsonObject record(const MachineForm &form, const QDateTime &date);
// The insert body {"dataToInsert": record}, written with the record's keys in that order.
QByteArray insertBody(const QList<std::pair<QString, QString>> &fields);

} // namespace MachineEntryRules

// The purchase rate takes digits and the punctuation of written prices (!@#$%^&*(),.?":{}|<>) only. An edit that
// would bring in anything else is refused and the field keeps what it had.
class PurchaseRateFormatter : public TextInputFormatter
{
public:
    static bool isAllowed(const QString &text);
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// The values the machine view shows, taken from one row of the register. A key that is absent is none; the
// mobile number is a whole number (0 when absent).
struct MachineDetails
{
    std::optional<QString> date;
    std::optional<QString> machineModel;
    std::optional<QString> machineName;
    std::optional<QString> machineS_No;
    qint64 machineSupMobile = 0;
    std::optional<QString> machineSupName;
    std::optional<QString> purchaseDate;
    std::optional<QString> purchaseRate;
    std::optional<QString> warrantyDate;

    static MachineDetails fromJson(const MachineRow &row);
};
