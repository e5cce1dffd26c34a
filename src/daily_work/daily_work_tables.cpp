/*
 * Describes the columns and cell behaviour for winding, printing and finishing, and builds line
 * tables from those descriptions. DayTables makes its tables once, fills them all from the same
 * day's rows and shows the one that fits the machine type and printing option. The texts a cell
 * offers are read from the rows, while chosen texts, edits and pressed icons leave as signals, so
 * nothing here changes a row. After the rows change, showRows or showRow has to be called for the
 * tables to follow.
 */
#include "daily_work/daily_work_tables.h"

#include "daily_work/daily_work_rules.h"
#include "daily_work/day_rows.h"
#include "kit/line_table.h"
#include "kit/text_formatters.h"
#include "records/record_keys.h"

#include <QVBoxLayout>

#include <algorithm>

// The product tables of the daily work status page, one description per machine type, and the tables that show the
// day's rows in them.

namespace DailyWork {

namespace {
using Cell = ProductTable::Cell;
using Column = ProductTable::Column;

Column gsmColumn(bool upperCase = false)
{
    return Column{.heading = QStringLiteral("GSM"), .key = RecordKeys::gsm, .upperCase = upperCase};
}

// Winding passes true for both item columns, so they depend on the printing option there; printing
// and finishing leave the default and show them under either option.
Column itemGroupColumn(bool onlyWithItems = false)
{
    return Column{.heading = QStringLiteral("Item Group"), .key = RecordKeys::itemGroup, .onlyWithItems = onlyWithItems};
}

Column itemNameColumn(bool onlyWithItems = false)
{
    return Column{.heading = QStringLiteral("Item Name"), .key = RecordKeys::itemName, .onlyWithItems = onlyWithItems};
}

// Five digits at most, so the largest count that can be typed is 99999.
Column conesColumn()
{
    return Column{.heading = QStringLiteral("Produced Cones"),
                  .key = DayRows::conesKey,
                  .width = 130,
                  .cell = Cell::Digits,
                  .most = 5};
}
} // namespace

// Decides whether a description needs a second table without the item columns; where no column is
// optional, the two would be identical.
bool ProductTable::hasOptionalColumns() const
{
    return std::any_of(columns.begin(), columns.end(), [](const Column &column) { return column.onlyWithItems; });
}

// Keeps the declared order. Winding has six columns with items and four without: GSM, S.No, Weight
// and Produced Cones.
QList<ProductTable::Column> ProductTable::columnsShown(bool withItems) const
{
    QList<Column> shown;
    for (const Column &column : columns)
        if (withItems || !column.onlyWithItems)
            shown << column;
    return shown;
}

// Built on the first call and kept for the rest of the program, so the address of a description
// stays valid. DayTables relies on this: it stores such addresses, compares them and captures
// references to them in its callbacks.
const QList<ProductTable> &productTables()
{
    static const QList<ProductTable> tables{
        ProductTable{.machineType = winding,
                     .columns = {gsmColumn(),
                                 Column{.heading = QStringLiteral("S.No"), .key = DayRows::reelKey},
                                 Column{.heading = QStringLiteral("Weight"),
                                        .key = DayRows::weightKey,
                                        .width = 90,
                                        .cell = Cell::Digits,
                                        .most = 3},
                                 itemGroupColumn(true), itemNameColumn(true), conesColumn()},
                     .gsmOfProducts = true},
        ProductTable{.machineType = printing,
                     .columns = {gsmColumn(true), itemGroupColumn(), itemNameColumn(), conesColumn()},
                     .packsFollowCones = true,
                     .conesClearError = true,
                     .repeatClearsItemName = true},
        ProductTable{.machineType = finishing,
                     .columns = {gsmColumn(), itemGroupColumn(), itemNameColumn(), conesColumn(),
                                 Column{.heading = QStringLiteral("Packs"),
                                        .key = DayRows::packsKey,
                                        .width = 100,
                                        .cell = Cell::Digits,
                                        .most = 5}},
                     .packsFollowCones = true,
                     .firstRowStays = true},
    };
    return tables;
}

// An unknown or empty type gets the first entry, so winding has to stay at the head of the list.
const ProductTable &productTableOf(const QString &machineType)
{
    for (const ProductTable &table : productTables())
        if (table.machineType == machineType)
            return table;
    return productTables().first();
}

} // namespace DailyWork

namespace {
namespace Keys = RecordKeys;

// A row as one product table shows it.
LineTable::Line lineOfRow(const LineTable *table, const DailyWork::RowData &row)
{
    LineTable::Line line = table->emptyLine();
    // A value whose key has no column in this table is dropped, as the weight is in the printing
    // table. This lets one list of puts serve every layout.
    const auto put = [&line, table](const QString &key, const QString &text) {
        const int column = table->columnOf(key);
        if (column >= 0)
            line[column] = text;
    };
    // An unset choice and one set to empty text look the same here: both give an empty cell.
    put(Keys::gsm, row.gsm.value_or(QString()));
    put(DailyWork::DayRows::reelKey, row.reelSerial.value_or(QString()));
    put(DailyWork::DayRows::weightKey, row.weight);
    put(Keys::itemGroup, row.itemGroup.value_or(QString()));
    put(Keys::itemName, row.itemName.value_or(QString()));
    put(DailyWork::DayRows::conesKey, row.producedCones);
    put(DailyWork::DayRows::packsKey, row.packs);
    return line;
}
} // namespace

namespace DailyWork {

// The rows are kept by reference, not copied, so the day has to outlive every use of this object.
DayTables::DayTables(const DayRows &day, QVBoxLayout *outer, QWidget *page)
    : QObject(page)
    , m_day(day)
{
    // Gives four tables in this order: winding with items, winding without, printing, finishing. A
    // description without optional columns is entered only with withItems true, which shownIndex
    // counts on.
    for (const ProductTable &description : productTables()) {
        for (const bool withItems : {true, false}) {
            if (!withItems && !description.hasOptionalColumns())
                continue;
            LineTable *table = makeTable(description, withItems, page);
            // No heading: the tables stand in one place, one shown at a time, right under what comes before them.
            auto *view = new LineTableView(table);
            view->setAccessibleName(QString());
            outer->addWidget(view);
            m_tables << Shown{&description, withItems, table, view};
        }
    }
    // No machine type is chosen yet, so the empty type falls back to winding and one table is
    // visible from the start.
    showFor(QString(), WithPrinting);
}

LineTable *DayTables::makeTable(const ProductTable &description, bool withItems, QWidget *page)
{
    QList<LineColumn> columns;
    for (const ProductTable::Column &column : description.columnsShown(withItems)) {
        if (column.cell == ProductTable::Cell::Digits) {
            // Digits only, as typed: a separator or a letter never stays in a count.
            columns << LineColumn::edited(column.heading, column.key, column.width,
                                          formatters(NumericTextFormatter(), LengthLimitingTextFormatter(column.most)),
                                          Qt::ImhDigitsOnly);
            continue;
        }
        // The key is captured by copy because the column belongs to a temporary list that is gone
        // after the loop, while the callback lives on with the table. The description may be
        // captured by reference, since productTables keeps it.
        columns << LineColumn::suggested(
            column.heading, column.key, column.width,
            [this, &description, key = column.key](int row, const QString &typed) {
                return m_day.suggestionsOf(description, key, row, typed);
            },
            column.upperCase ? formatters(UpperCaseTextFormatter(), CapitalizeInputFormatter())
                             : formatters(CapitalizeInputFormatter()));
    }
    columns << LineColumn::removeAndAddColumn(QStringLiteral("Action"), 110);

    auto *table = new LineTable(columns, page);
    // Only the last row can offer the add icon: with three rows, that is row 2. The machine type
    // and printing option are read when the callback runs, not when the table is made, so a later
    // showFor takes effect without rebuilding the table.
    const auto offersAdd = [this](int row) {
        return row == m_day.size() - 1 && DailyWork::offersAdd(m_machineType, m_printingOption, m_day.at(row));
    };
    table->setAddOfferedOn(offersAdd);
    if (description.firstRowStays) {
        // Starts from the declared actions and applies the add rule here as well. The remove icon
        // of row 0 stays in place but disabled, and each action is copied so that the declared
        // list is left as it was.
        table->setActionsOf([offersAdd](int row, const QList<CellAction> &declared) {
            QList<CellAction> offered;
            for (CellAction action : declared) {
                if (action.name == LineTable::addAction && !offersAdd(row))
                    continue;
                if (action.name == LineTable::removeAction && row == 0)
                    action.enabled = false;
                offered << action;
            }
            return offered;
        });
    }
    // The column number is turned into its key before the signal leaves, because the same cell
    // stands at different places: Produced Cones is column 5 in winding with items but column 3
    // without them.
    connect(table, &LineTable::suggestionChosen, this,
            [this, table, &description](int row, int column, const QString &text) {
                Q_EMIT suggestionChosen(&description, row, table->columns().at(column).key, text);
            });
    connect(table, &LineTable::cellEdited, this, [this, table, &description](int row, int column, const QString &text) {
        Q_EMIT cellEdited(&description, row, table->columns().at(column).key, text);
    });
    connect(table, &LineTable::actionPressed, this, &DayTables::actionPressed);
    return table;
}

// Both values are stored first, since shownIndex and the add rule read them. The rows are written
// again last, because which row offers the add icon can change with either value.
void DayTables::showFor(const QString &machineType, int printingOption)
{
    m_machineType = machineType;
    m_printingOption = printingOption;
    const int shown = shownIndex();
    for (int index = 0; index < m_tables.size(); ++index)
        m_tables.at(index).view->setVisible(index == shown);
    showRows();
}

// For a type without optional columns withItems is forced to true, as that is its only entry.
// Printing therefore gives index 2 under either printing option, while winding gives 0 or 1. A
// result of -1 means no table matches, and callers check for it or end up showing none.
int DayTables::shownIndex() const
{
    const ProductTable &description = productTableOf(m_machineType);
    const bool withItems = !description.hasOptionalColumns() || showsItemColumns(m_printingOption);
    for (int index = 0; index < m_tables.size(); ++index)
        if (m_tables.at(index).description == &description && m_tables.at(index).withItems == withItems)
            return index;
    return -1;
}

LineTable *DayTables::shownTable() const
{
    const int index = shownIndex();
    return index < 0 ? nullptr : m_tables.at(index).table;
}

void DayTables::focusLastRow()
{
    if (const int shown = shownIndex(); shown >= 0)
        m_tables.at(shown).view->focusCell(m_day.size() - 1, 0);
}

// Hidden tables are filled too, which keeps their row counts equal to the day's, as showRow
// expects.
void DayTables::showRows()
{
    for (const Shown &shown : std::as_const(m_tables)) {
        QList<LineTable::Line> lines;
        for (const RowData &row : m_day.rows())
            lines << lineOfRow(shown.table, row);
        shown.table->setLines(lines);
    }
}

void DayTables::showRow(int row)
{
    if (!m_day.holds(row))
        return;
    for (const Shown &shown : std::as_const(m_tables)) {
        // A different count means rows were added or removed since the last writing, so replacing
        // one line is not enough. Writing everything anew also covers the row before, hence the
        // return.
        if (shown.table->rowCount() != m_day.size()) {
            showRows();
            return;
        }
        shown.table->setLine(row, lineOfRow(shown.table, m_day.at(row)));
    }
    // The row before may have lost its add icon to this one, or this one gained it.
    if (row > 0)
        for (const Shown &shown : std::as_const(m_tables))
            shown.table->setLine(row - 1, lineOfRow(shown.table, m_day.at(row - 1)));
}

} // namespace DailyWork
