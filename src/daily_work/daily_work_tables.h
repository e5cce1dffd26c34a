#pragma once

#include "daily_work/daily_work_rules.h"

#include <QList>
#include <QObject>
#include <QString>

class LineTable;
class LineTableView;
class QVBoxLayout;
class QWidget;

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

class DayRows;

// The product tables of a day's work on the page: a line table of every description (winding's twice, with its
// item columns and without them), each holding the day's rows, of which the one of the machine type and printing
// option chosen is shown. What their cells offer comes from the rows; what a cell takes, and an icon pressed, is
// told for the page to take.
class DayTables : public QObject
{
    Q_OBJECT
public:
    // Adds the tables to `outer`, made under `page`.
    DayTables(const DayRows &day, QVBoxLayout *outer, QWidget *page);

    // The machine type and printing option chosen: which table shows, and where the add icon is offered.
    void showFor(const QString &machineType, int printingOption);
    LineTable *shownTable() const;
    // The rows written into every table anew; one row written back, so an editor open on it keeps its typing.
    void showRows();
    void showRow(int row);
    // The focus in the first cell of the last row of the table on show.
    void focusLastRow();

Q_SIGNALS:
    void suggestionChosen(const DailyWork::ProductTable *table, int row, const QString &key, const QString &value);
    void cellEdited(const DailyWork::ProductTable *table, int row, const QString &key, const QString &value);
    void actionPressed(int row, const QString &action);

private:
    struct Shown
    {
        const ProductTable *description = nullptr;
        bool withItems = true;
        LineTable *table = nullptr;
        LineTableView *view = nullptr;
    };
    LineTable *makeTable(const ProductTable &description, bool withItems, QWidget *page);
    int shownIndex() const;

    const DayRows &m_day;
    QString m_machineType;
    int m_printingOption = WithPrinting;
    QList<Shown> m_tables;
};

} // namespace DailyWork
