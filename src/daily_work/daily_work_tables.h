#pragma once

#include <QList>
#include <QString>

namespace DailyWork {

// The product table of one machine type: its columns, and what its cells do beyond taking what is typed. The page
// shows the table of the machine type chosen (winding's before any is chosen); winding shows its item columns only
// with printing.
struct ProductTable
{
    enum class Cell {
        Suggested, // one of the offered texts
        Digits,    // digits only, up to `most` of them
    };
    struct Column
    {
        QString heading;
        QString key;
        int width = 150;
        Cell cell = Cell::Suggested;
        int most = 0;
        bool upperCase = false;     // typed upper case before capitalised
        bool onlyWithItems = false; // shown only while the printing option shows the item columns
    };

    QString machineType;
    QList<Column> columns;
    // The GSM is one of the products named "gsm…": choosing it brings the reels of that product, choosing a reel
    // its weight. Otherwise the GSM is one of the gsm list and an item's name may come only once in the rows.
    bool gsmOfProducts = false;
    // Typed cones give the packs.
    bool packsFollowCones = false;
    // Typed cones clear the error line.
    bool conesClearError = false;
    // A repeated item clears its name too, not only its group and GSM.
    bool repeatClearsItemName = false;
    // The first row stays: its remove icon is greyed, and the add icon shows only where a row may be added.
    bool firstRowStays = false;

    bool hasOptionalColumns() const;
    // The columns shown with or without the item columns.
    QList<Column> columnsShown(bool withItems) const;
};

// Winding, printing and finishing, in that order.
const QList<ProductTable> &productTables();
// The table of a machine type; winding's for any other.
const ProductTable &productTableOf(const QString &machineType);

} // namespace DailyWork
