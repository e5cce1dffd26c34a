#pragma once

#include "daily_work/daily_work_rules.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace DailyWork {

struct ProductTable;

// The product rows of one day's work and the lists their cells offer: what each cell suggests, and what a choice or
// an edit does to its row, as the machine type's table has it. The daily work page shows it and asks the data server
// where a choice needs more (a product's reels, a reel's weight); the rules here need no window.
class DayRows
{
public:
    // The keys of a row's cells besides the record keys.
    static inline const QString reelKey = QStringLiteral("reelSerial");
    static inline const QString weightKey = QStringLiteral("weight");
    static inline const QString conesKey = QStringLiteral("producedCones");
    static inline const QString packsKey = QStringLiteral("packs");

    DayRows() { add(); }

    const QList<RowData> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool holds(int row) const { return row >= 0 && row < m_rows.size(); }
    const RowData &at(int row) const { return m_rows.at(row); }

    // The lists the cells offer, as the page's look-ups answered them.
    void setProducts(const QJsonArray &records, const QStringList &distinctNames);
    void setGsmList(const QStringList &gsm) { m_gsmList = gsm; }
    void setItemGroups(const QStringList &groups) { m_itemGroups = groups; }
    void setItemNames(const QStringList &names) { m_itemNames = names; }
    bool isProductName(const QString &name) const { return m_productNames.contains(name); }

    // What a cell of `key` offers in `row` for the text typed: the products named "gsm…" (a table whose GSM is a
    // product's), else the gsm list, the item groups or names starting with the text (letter case aside), or the
    // row's reels whose id or serial number holds it.
    QStringList suggestionsOf(const ProductTable &table, const QString &key, int row, const QString &typed) const;

    // What a chosen suggestion needs beyond its row: nothing (a row that is not there took nothing), nothing more
    // (the row took it), the day's production worked out again (an item chosen in a table whose GSM is a product's
    // clears the cones), the look-up of a product's reels, the check and look-up of a reel, or the alert of an item
    // a row above holds (then clearRepeatedItem).
    enum class Choice { Ignored, Taken, ConesCleared, ProductGsm, Reel, RepeatedItem };
    Choice takeSuggestion(const ProductTable &table, int row, const QString &key, const QString &value);
    // What an edit changed beyond its row.
    struct Edit
    {
        bool cones = false;      // the cones: the day's production follows
        bool clearsError = false; // and the table's typed cones clear the error line
    };
    Edit takeEdit(const ProductTable &table, int row, const QString &key, const QString &value);

    // A product's GSM chosen, with its reels (id -> serial number) when their look-up answered: the weight is asked
    // for afresh.
    void takeProductGsm(int row, const QString &gsm, const std::optional<QMap<QString, QString>> &reels);
    // Whether a row above holds the same reel of the same GSM.
    bool reelTakenAbove(int row, const QString &reel) const;
    // The reel ("<id> - <serial number>") taken; false when the row has no GSM to take it for (the reel is dropped).
    bool takeReel(int row, const QString &reel);
    void clearReel(int row);
    // The weight the reel's look-up answered, kept while the row still holds that reel.
    void takeReelWeight(int row, const QString &reel, const QString &weight);
    void clearRepeatedItem(const ProductTable &table, int row);

    // Every row's choices blanked and its counts cleared, as a new date, machine type or option has them.
    void blankChoices();
    void add() { m_rows << RowData{}; }
    // A row deleted; the only row is blanked instead.
    void remove(int row);

private:
    QList<RowData> m_rows;
    QStringList m_productNames;  // distinct, sorted
    QJsonArray m_productRecords; // as received
    QStringList m_itemGroups;    // distinct, sorted
    QStringList m_itemNames;     // distinct, sorted
    QStringList m_gsmList;       // distinct, sorted
};

} // namespace DailyWork
