/*
 * Holds the rules of the daily work status page and, at the end, of the production entry, as
 * functions that keep no state and ask nothing of the server or the clerk. Typed text becomes
 * numbers through wholeOf, and the refusal functions return the message to show, or an empty text
 * when nothing stands in the way. For a save, saveRefusal checks the header and rows, dayRow and
 * dayRowBody build the stored record, and updatesOf lists the stock requests that belong to the
 * row. The machine type steers most of this, and several functions treat a type that is neither
 * printing nor finishing as winding.
 */
#include "daily_work/daily_work_rules.h"

#include "platform/formatting.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace DailyWork {

namespace {
const QString fillAllFields = QStringLiteral("* Fill All fields in Table");

// A choice never made and one made with empty text both count as unset here; dayRowBody is where
// the two are told apart.
bool isSet(const std::optional<QString> &choice)
{
    return choice.has_value() && !choice->isEmpty();
}

QString valueOr(const std::optional<QString> &choice)
{
    return choice.value_or(QString());
}
} // namespace

// Empty text, letters, decimals such as "12.5" and numbers too large for the type read as 0, so
// callers can add and subtract without checks. A minus sign is accepted, so the result can be
// negative.
qlonglong wholeOf(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

qlonglong totalProduction(const QList<RowData> &rows)
{
    qlonglong total = 0;
    for (const RowData &row : rows) {
        if (!row.producedCones.isEmpty())
            total += wholeOf(row.producedCones);
    }
    return total;
}

// A pack is 500 cones and the division drops the rest: 1250 cones make 2 packs.
QString packsOf(const QString &cones)
{
    return QString::number(wholeOf(cones) / 500);
}

// An empty quantity gives an empty amount and no verdict, which differs from a quantity below the
// threshold, where the amount is "0" and the verdict false.
ExtraProduction extraProduction(const QString &machineType, const QString &productionQty)
{
    if (productionQty.isEmpty())
        return {QString(), std::nullopt};
    const qlonglong q = wholeOf(productionQty);
    qlonglong amount = 0;
    // Winding earns a flat 40 from 22000 cones on, however far above that the quantity goes.
    if (machineType == winding) {
        amount = q >= 22000 ? 40 : 0;
        return {QString::number(amount), q >= 22000};
    }
    if (machineType == printing || machineType == finishing) {
        // The threshold itself earns 20 and each further full 500 adds 20: 13500 gives 20, 13999
        // still 20, 14000 gives 40 and 15000 gives 80. The division must come before the
        // multiplication, or part steps would be paid as well.
        if (q >= 13500)
            amount = (q - 13500) / 500 * 20 + 20;
        return {QString::number(amount), q >= 13500};
    }
    return {QStringLiteral("0"), false};
}

bool showsItemColumns(int printingOption)
{
    return printingOption != WithoutPrinting;
}

// The two boxes exclude each other and one of them is always on: clicking the box that is already
// on switches to the other one, and clicking the other selects it.
int optionAfterClick(int printingOption, bool withPrintingClicked)
{
    if (withPrintingClicked)
        return printingOption == WithPrinting ? WithoutPrinting : WithPrinting;
    return printingOption == WithoutPrinting ? WithPrinting : WithoutPrinting;
}

// Decides whether a row may be saved. Printing needs the item but not the packs, finishing needs
// both, and what is left falls under the winding rule.
bool rowComplete(const QString &machineType, int printingOption, const RowData &row)
{
    if (!isSet(row.gsm) || row.producedCones.isEmpty())
        return false;
    if (machineType == printing)
        return isSet(row.itemGroup) && isSet(row.itemName);
    if (machineType == finishing)
        return isSet(row.itemGroup) && isSet(row.itemName) && !row.packs.isEmpty();
    // Winding: the reel and the weight left on it always; the item only where its columns are shown.
    if (!isSet(row.reelSerial) || row.weight.isEmpty())
        return false;
    return !showsItemColumns(printingOption) || (isSet(row.itemGroup) && isSet(row.itemName));
}

// Looser or stricter than rowComplete depending on the machine: printing and finishing ask for
// packs and not for cones, and winding doesn't wait for the weight. A row that offers the add
// button can therefore still be refused at saving.
bool offersAdd(const QString &machineType, int printingOption, const RowData &row)
{
    const bool item = isSet(row.itemGroup) && isSet(row.itemName);
    if (machineType == printing || machineType == finishing)
        return isSet(row.gsm) && item && !row.packs.isEmpty();
    return isSet(row.gsm) && isSet(row.reelSerial) && !row.producedCones.isEmpty()
           && (!showsItemColumns(printingOption) || item);
}

// An index outside the rows gives no refusal. The row is compared only with the one directly above
// it, and two unset choices count as equal. For winding the reel is part of the comparison, so the
// same gsm and item on another reel may follow.
QString addRefusal(const QString &machineType, const QList<RowData> &rows, int index)
{
    if (index < 0 || index >= rows.size())
        return QString();
    const RowData &row = rows.at(index);
    const bool isWinding = machineType != printing && machineType != finishing;
    if (index > 0) {
        const RowData &before = rows.at(index - 1);
        const bool same = before.gsm == row.gsm && before.itemGroup == row.itemGroup && before.itemName == row.itemName
                          && (!isWinding || before.reelSerial == row.reelSerial);
        if (same)
            return QStringLiteral("Already Exist the Products");
    }
    if (isWinding && row.producedCones == QLatin1String("0"))
        return QStringLiteral("Value cannot be 0");
    // Printing and finishing are refused only when cones and packs are both "0"; one of them at
    // "0" passes.
    if (!isWinding && row.producedCones == QLatin1String("0") && row.packs == QLatin1String("0"))
        return QStringLiteral("Quantity cannot be 0");
    return QString();
}

// The checks run in a fixed order and the first failure is the one told, so the clerk is led
// through the header before the rows are looked at.
QString saveRefusal(const DayHeader &header, const QList<RowData> &rows)
{
    if (header.machineType.isEmpty())
        return QStringLiteral("* Select a Machine Type");
    if (header.shiftType.isEmpty())
        return QStringLiteral("* Select a Shift Type");
    if (header.machineName.isEmpty())
        return QStringLiteral("* Select a Machine Name");
    if (header.productionQty.isEmpty())
        return fillAllFields;
    for (const RowData &row : rows) {
        if (!rowComplete(header.machineType, header.printingOption, row))
            return fillAllFields;
        // The weight left on the reel is sent as a number: one that reads as none would set the reel to nothing.
        if (header.machineType == winding && !ReelWeightChange::weightOf(row.weight))
            return QStringLiteral("* Enter a valid Weight");
    }
    return QString();
}

Persons personsOf(const QString &machineType, const QJsonObject &record)
{
    namespace Keys = RecordKeys;
    const auto text = [&record](const QString &key) { return jsonText(record.value(key)); };
    // The result is filled by position, three names and then the three codes. The same emp_code1
    // therefore lands as the operator's code for winding and as the first assistant's code
    // otherwise, and changing the order here would swap people without a compile error.
    if (machineType == winding)
        return {text(Keys::opOneName), text(QStringLiteral("assOne")), text(QStringLiteral("asstwo")),
                text(Keys::emp_code1), text(QStringLiteral("emp_code2")), text(QStringLiteral("emp_code3"))};
    // Printing and finishing: the two persons' codes travel as the assistants' codes, no operator code.
    return {text(Keys::opOneName), text(QStringLiteral("assOne")), QString(),
            QString(), text(Keys::emp_code1), text(QStringLiteral("emp_code2"))};
}

// One record whose value is missing or not a string voids the whole list, and the unset result
// lets the caller tell that from an empty list. Otherwise "b", "A", "b" becomes "A", "b"; the sort
// goes by character code, so capitals come before small letters.
std::optional<QStringList> distinctTexts(const QJsonArray &records, const QString &key)
{
    QStringList texts;
    for (const QJsonValue &record : records) {
        const QJsonValue value = record.toObject().value(key);
        if (!value.isString())
            return std::nullopt;
        if (!texts.contains(value.toString()))
            texts << value.toString();
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Unlike distinctTexts, this keeps the order of the records and does not give up on a value that
// isn't a string.
QStringList machineNamesOf(const QJsonArray &machines)
{
    QStringList names;
    for (const QJsonValue &machine : machines) {
        const QString name = jsonText(machine.toObject().value(RecordKeys::machineName));
        if (!names.contains(name))
            names << name;
    }
    return names;
}

DailyWorkStatusRow dayRow(const DayHeader &header, const RowData &row, const QDateTime &builtAt)
{
    // Reel fields are filled for winding only, so a reel, weight or id still held by the row does
    // not reach the record of another machine type.
    const bool isWinding = header.machineType == winding;
    return DailyWorkStatusRow{
        .machineType = header.machineType,
        .shiftType = header.shiftType,
        .person1 = header.person1,
        .person2 = header.person2,
        .person3 = header.person3,
        .op_code = header.opCode,
        .ass_code1 = header.assCode1,
        .ass_code2 = header.assCode2,
        .machineName = header.machineName,
        .productionQty = header.productionQty,
        .extraproduction = header.extraProduction,
        .createDate = header.selectedDate.toString(QStringLiteral("yyyy-MM-dd")),
        .fromDate = Formatting::requestDateTime(header.fromDate),
        .toDate = Formatting::requestDateTime(builtAt),
        .gsm = valueOr(row.gsm),
        .finish_reel = isWinding ? valueOr(row.reelSerial) : QString(),
        .finish_weight = isWinding ? row.weight : QString(),
        .itemGroup = valueOr(row.itemGroup),
        .itemName = valueOr(row.itemName),
        .num_of_production = row.producedCones,
        .sNo_id = isWinding ? row.serialId : QString(),
        .id_sNo = isWinding ? valueOr(row.reelSerial) : QString(),
    };
}

// The record can only hold text, so valueOr has turned unset choices into empty text by now. The
// row is consulted again to send those choices as JSON null, while a choice set to empty text
// stays text.
JsonBody dayRowBody(const DailyWorkStatusRow &record, const RowData &row)
{
    namespace Keys = RecordKeys;
    JsonBody body = record.toBody();
    const auto nullWhenUnset = [&body](const QString &key, const std::optional<QString> &choice) {
        if (!choice)
            body.add(key, QJsonValue(QJsonValue::Null));
    };
    nullWhenUnset(Keys::gsm, row.gsm);
    nullWhenUnset(Keys::itemGroup, row.itemGroup);
    nullWhenUnset(Keys::itemName, row.itemName);
    if (record.machineType == winding) {
        nullWhenUnset(Keys::finish_reel, row.reelSerial);
        nullWhenUnset(Keys::id_sNo, row.reelSerial);
    } else {
        // Other machines have no reel, so both reel keys go as null whatever the row holds.
        for (const QString &key : {Keys::finish_reel, Keys::id_sNo})
            body.add(key, QJsonValue(QJsonValue::Null));
    }
    return body;
}

// Gives two requests for each row, chosen by machine type, each with the text to tell when it
// succeeds. Both carry the same moment, taken once from at.
QList<StockUpdate> updatesOf(const QString &machineType, int printingOption, const RowData &row, const QDateTime &at)
{
    const QString date = Formatting::requestDateTime(at);
    const QString printed = QStringLiteral("Printing Update successful");
    PrintedConeChange cones{.gsm = valueOr(row.gsm), .itemGroup = valueOr(row.itemGroup),
                            .itemName = valueOr(row.itemName), .numofcones = row.producedCones,
                            .status = PrintedConeChange::withPrinting, .date = date};
    // Winding reports its cones under the status the printing option asks for, and the weight left
    // on the reel goes with them. That weight has to be one saveRefusal accepts, since it is sent
    // as a number.
    if (machineType == winding) {
        if (printingOption == WithoutPrinting)
            cones.status = PrintedConeChange::withoutPrinting;
        const ReelWeightChange reel{.prodName = valueOr(row.gsm), .id = row.serialId, .sNo = row.serialNo,
                                    .totalweight = row.weight, .modifyDate = date};
        return {{QStringLiteral("updateproductiondailywork"), cones.toBody(),
                 QStringLiteral("Update winding production successfully")},
                {QStringLiteral("updateRawMaterial_daily_work"), reel.toBody(),
                 QStringLiteral("Raw material Update successful")}};
    }
    // Printing moves cones from one stock to the other, so the same count is sent twice: 1000
    // cones go once with the status withPrinting and once with withoutPrinting. Neither body names
    // the item.
    if (machineType == printing) {
        PrintedConeChange taken = cones;
        taken.status = PrintedConeChange::withoutPrinting;
        return {{QStringLiteral("updateprinting_production"), cones.withoutItemBody(), printed},
                {QStringLiteral("updatewithoutprinting_production"), taken.withoutItemBody(), printed}};
    }
    // Finishing sends its packs and cones as output, and the same cones once more against the
    // printed stock, where the status stays withPrinting.
    const FinishingOutput output{.qty = row.packs, .totalcones = row.producedCones, .itemGroup = valueOr(row.itemGroup),
                                 .itemName = valueOr(row.itemName), .date = date};
    return {{QStringLiteral("update_finishing_dailywork"), output.toBody(),
             QStringLiteral("Update finishing production successfully")},
            {QStringLiteral("updatewithprinting_production"), cones.toBody(), printed}};
}

// Builds the lines to log for one failed update. Status 0 means no HTTP answer came, so the error
// text takes the place of the number. The reel update also quotes the response body, and the
// printed-cone update does so only on 400, giving "Failed to update. Status code: 400. " and then
// the body.
QStringList failedUpdateLines(const QString &path, int status, const QString &error, const QByteArray &body)
{
    QString line = QStringLiteral("Failed to update. Status code: ") + (status == 0 ? error : QString::number(status));
    if (path == QLatin1String("updateRawMaterial_daily_work"))
        line += QStringLiteral(", Response body: ") + QString::fromUtf8(body);
    else if (path == QLatin1String("updateprinting_production") && status == 400)
        line += QStringLiteral(". ") + QString::fromUtf8(body);
    // A refused printed-cone addition is told and left; any other failure is the pass's own.
    if (path == QLatin1String("updateprinting_production") && status != 0)
        return {line};
    return {line, path == QLatin1String("update_finishing_dailywork") ? QStringLiteral("Failed to finisghing update")
                                                                       : QStringLiteral("Failed to update")};
}

// A status other than 0 and 200 is told by its number. With 0 there was no answer, and with 200
// the trouble lies in what was answered, so the failure text is used for both, less its
// seven-character "Error: " prefix: "Error: timed out" ends as "Failed to load unit entries: timed
// out".
QString unitEntriesFailure(int status, const QString &failure)
{
    const QString cause = status != 0 && status != 200
                              ? QStringLiteral("Error loading unit entries: ") + QString::number(status)
                              : (failure.startsWith(QLatin1String("Error: ")) ? failure.mid(7) : failure);
    return QStringLiteral("Failed to load unit entries: ") + cause;
}

QString shownCreateDate(const QString &createDate)
{
    if (const std::optional<QDate> day = Formatting::parsedDay(createDate))
        return Formatting::displayDate(*day);
    // Text that parsedDay refuses may still begin with a plain day, so its first ten characters
    // are tried alone. If they aren't a valid day either, the text is shown as it came.
    const QDate day = QDate::fromString(createDate.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("dd-MM-yyyy")) : createDate;
}

} // namespace DailyWork

namespace ProductionRules {

// 1250 cones with 100 damaged give 1150 and 2 packs. Damage above the total gives a negative
// quantity, which saveRefusal below turns down.
Quantity quantityOf(const QString &totalCones, const QString &damage)
{
    const qlonglong qty = DailyWork::wholeOf(totalCones) - DailyWork::wholeOf(damage);
    return {QString::number(qty), QString::number(qty / 500)};
}

QString saveRefusal(const QString &machineName, const QString &itemGroup, const QString &itemName, const QString &qty)
{
    if (machineName.isEmpty())
        return QStringLiteral("* Select a Machine name");
    if (itemGroup.isEmpty())
        return QStringLiteral("* Select a Item Group");
    if (itemName.isEmpty())
        return QStringLiteral("* Select a Item Name");
    if (qty.isEmpty())
        return QStringLiteral("* Enter a Quantity");
    bool ok = false;
    const qlonglong value = qty.trimmed().toLongLong(&ok);
    // Unreadable text, zero and negative numbers get the same message.
    if (!ok || value <= 0)
        return QStringLiteral("* Enter a valid Quantity");
    return QString();
}

// Matches without regard to case and keeps the order and any repeats of the records. Nothing typed
// is a prefix of everything, so the full list is offered.
QStringList startingWith(const QJsonArray &records, const QString &key, const QString &typed)
{
    QStringList offered;
    const QString prefix = typed.toLower();
    for (const QJsonValue &record : records) {
        const QString text = jsonText(record.toObject().value(key));
        if (text.toLower().startsWith(prefix))
            offered << text;
    }
    return offered;
}

} // namespace ProductionRules

