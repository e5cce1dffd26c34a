/*
 * Keeps the product rows of one day and the rules for what their cells offer and accept. A chosen
 * text goes to takeSuggestion, which either stores it or only reports what kind of choice it was:
 * a product GSM and a reel are left for takeProductGsm and takeReel to store. Typed counts go
 * through takeEdit. The methods that change a single row ignore a row number that is no longer
 * held.
 */
#include "daily_work/day_rows.h"

#include "daily_work/daily_work_tables.h"
#include "records/record_keys.h"
#include "records/row_values.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {
namespace DayKeys = RecordKeys;

// Case is ignored, and while nothing is typed the whole list is offered.
QStringList dayRowsStartingWith(const QStringList &list, const QString &typed)
{
    QStringList offered;
    for (const QString &entry : list) {
        if (entry.toLower().startsWith(typed.toLower()))
            offered << entry;
    }
    return offered;
}
} // namespace

namespace DailyWork {

void DayRows::setProducts(const QJsonArray &records, const QStringList &distinctNames)
{
    m_productRecords = records;
    m_productNames = distinctNames;
}

QStringList DayRows::suggestionsOf(const ProductTable &table, const QString &key, int row, const QString &typed) const
{
    // What is typed does not narrow this list: every product whose name begins with "gsm", in
    // whatever case, is offered.
    if (key == DayKeys::gsm && table.gsmOfProducts) {
        QStringList offered;
        for (const QJsonValue &record : m_productRecords) {
            const QString name = jsonText(record.toObject().value(DayKeys::prodName));
            if (name.toLower().startsWith(QLatin1String("gsm")))
                offered << name;
        }
        return offered;
    }
    if (key == DayKeys::gsm)
        return dayRowsStartingWith(m_gsmList, typed);
    if (key == DayKeys::itemGroup)
        return dayRowsStartingWith(m_itemGroups, typed);
    if (key == DayKeys::itemName)
        return dayRowsStartingWith(m_itemNames, typed);
    if (key == reelKey && holds(row)) {
        QStringList offered;
        const QMap<QString, QString> &reels = m_rows.at(row).serialNumbers;
        // The typed text may occur anywhere in either part. A reel with key 7 and value AB12 is
        // found by "7" or "b1" and offered as "7 - AB12", the form takeReel splits again.
        for (auto it = reels.begin(); it != reels.end(); ++it) {
            if (it.key().toLower().contains(typed.toLower()) || it.value().toLower().contains(typed.toLower()))
                offered << it.key() + QStringLiteral(" - ") + it.value();
        }
        return offered;
    }
    return {};
}

DayRows::Choice DayRows::takeSuggestion(const ProductTable &table, int row, const QString &key, const QString &value)
{
    if (!holds(row))
        return Choice::Ignored;
    RowData &data = m_rows[row];
    if (key == DayKeys::gsm && table.gsmOfProducts) {
        // The row is still unchanged when ProductGsm is returned; a value outside the product
        // names unsets the GSM instead.
        if (m_productNames.contains(value))
            return Choice::ProductGsm;
        data.gsm.reset();
        return Choice::Taken;
    }
    if (key == reelKey)
        return Choice::Reel;
    if (key == DayKeys::itemName) {
        data.itemName = value;
        if (table.gsmOfProducts) {
            data.producedCones.clear();
            return Choice::ConesCleared;
        }
        // Only rows above are compared, and GSM, group and name must all match; two unset values
        // count as equal. The name is already stored by now, so a repeated item stays in the row
        // until clearRepeatedItem is called.
        for (int before = 0; before < row; ++before) {
            const RowData &earlier = m_rows.at(before);
            if (earlier.gsm == data.gsm && earlier.itemGroup == data.itemGroup && earlier.itemName == value)
                return Choice::RepeatedItem;
        }
        return Choice::Taken;
    }
    if (key == DayKeys::gsm)
        data.gsm = m_gsmList.contains(value) ? std::optional<QString>(value) : std::nullopt;
    if (key == DayKeys::itemGroup) {
        // A known group drops the item name, which was chosen before it. An unknown one unsets the
        // group and leaves the name.
        if (m_itemGroups.contains(value)) {
            data.itemGroup = value;
            data.itemName.reset();
        } else {
            data.itemGroup.reset();
        }
    }
    return Choice::Taken;
}

DayRows::Edit DayRows::takeEdit(const ProductTable &table, int row, const QString &key, const QString &value)
{
    Edit edit;
    if (!holds(row))
        return edit;
    RowData &data = m_rows[row];
    if (key == weightKey)
        data.weight = value;
    if (key == packsKey)
        data.packs = value;
    // Typed cones overwrite the packs where the table says so, but typed packs never change the
    // cones.
    if (key == conesKey) {
        data.producedCones = value;
        if (table.packsFollowCones)
            data.packs = packsOf(value);
        edit.cones = true;
        edit.clearsError = table.conesClearError;
    }
    return edit;
}

void DayRows::takeProductGsm(int row, const QString &gsm, const std::optional<QMap<QString, QString>> &reels)
{
    if (!holds(row))
        return;
    // Without a reel map the row keeps the one it had.
    if (reels)
        m_rows[row].serialNumbers = *reels;
    m_rows[row].gsm = gsm;
    m_rows[row].weight.clear();
}

// The same reel text counts as taken only when the GSM matches too.
bool DayRows::reelTakenAbove(int row, const QString &reel) const
{
    for (int before = 0; before < row && before < m_rows.size(); ++before) {
        if (m_rows.at(before).gsm == m_rows.at(row).gsm && m_rows.at(before).reelSerial == reel)
            return true;
    }
    return false;
}

bool DayRows::takeReel(int row, const QString &reel)
{
    if (!holds(row))
        return false;
    RowData &data = m_rows[row];
    data.reelSerial = reel;
    // Splits at the first separator only: "7 - AB - 3" gives the id "7" and the number "AB - 3".
    data.serialId = reel.section(QStringLiteral(" - "), 0, 0);
    data.serialNo = reel.section(QStringLiteral(" - "), 1);
    data.weight.clear();
    // A reel can't stand without a GSM, so the choice is undone and false tells the caller.
    if (!data.gsm) {
        data.reelSerial.reset();
        return false;
    }
    return true;
}

void DayRows::clearReel(int row)
{
    if (!holds(row))
        return;
    m_rows[row].reelSerial = QString();
    m_rows[row].weight.clear();
}

void DayRows::takeReelWeight(int row, const QString &reel, const QString &weight)
{
    // The weight is stored only if the row still has the reel it was asked for, so a late answer
    // can't land on another reel.
    if (holds(row) && m_rows.at(row).reelSerial == reel)
        m_rows[row].weight = weight;
}

void DayRows::clearRepeatedItem(const ProductTable &table, int row)
{
    if (!holds(row))
        return;
    RowData &again = m_rows[row];
    // Sets empty text rather than unsetting the values. Both show as an empty cell, but they are
    // not equal when rows are compared.
    again.gsm = again.itemGroup = QString();
    if (table.repeatClearsItemName)
        again.itemName = QString();
    again.producedCones.clear();
}

void DayRows::blankChoices()
{
    for (RowData &row : m_rows) {
        row.gsm = row.reelSerial = row.itemGroup = row.itemName = QString();
        row.weight.clear();
        row.producedCones.clear();
    }
}

void DayRows::remove(int row)
{
    if (!holds(row))
        return;
    // The last remaining row is emptied instead of removed, so there is still a row to type in.
    if (m_rows.size() > 1) {
        m_rows.removeAt(row);
        return;
    }
    RowData &only = m_rows[0];
    only.gsm.reset();
    only.reelSerial.reset();
    only.itemGroup.reset();
    only.itemName.reset();
    only.weight.clear();
    only.producedCones.clear();
}

} // namespace DailyWork
