#include "daily_work/daily_work_tables.h"

#include "daily_work/daily_work_rules.h"
#include "daily_work/daily_work_status.h"
#include "kit/line_table.h"
#include "kit/text_formatters.h"
#include "records/record_keys.h"

#include <QVBoxLayout>

#include <algorithm>

// The product tables of the daily work status page, one description per machine type, and the rows shown in them.

namespace DailyWork {

namespace {
using Cell = ProductTable::Cell;
using Column = ProductTable::Column;

Column gsmColumn(bool upperCase = false)
{
    return Column{.heading = QStringLiteral("GSM"), .key = RecordKeys::gsm, .upperCase = upperCase};
}

Column itemGroupColumn(bool onlyWithItems = false)
{
    return Column{.heading = QStringLiteral("Item Group"), .key = RecordKeys::itemGroup, .onlyWithItems = onlyWithItems};
}

Column itemNameColumn(bool onlyWithItems = false)
{
    return Column{.heading = QStringLiteral("Item Name"), .key = RecordKeys::itemName, .onlyWithItems = onlyWithItems};
}

Column conesColumn()
{
    return Column{.heading = QStringLiteral("Produced Cones"),
                  .key = DailyWorkStatus::conesKey,
                  .width = 130,
                  .cell = Cell::Digits,
                  .most = 5};
}
} // namespace

bool ProductTable::hasOptionalColumns() const
{
    return std::any_of(columns.begin(), columns.end(), [](const Column &column) { return column.onlyWithItems; });
}

QList<ProductTable::Column> ProductTable::columnsShown(bool withItems) const
{
    QList<Column> shown;
    for (const Column &column : columns)
        if (withItems || !column.onlyWithItems)
            shown << column;
    return shown;
}

const QList<ProductTable> &productTables()
{
    static const QList<ProductTable> tables{
        ProductTable{.machineType = winding,
                     .columns = {gsmColumn(),
                                 Column{.heading = QStringLiteral("S.No"), .key = DailyWorkStatus::reelKey},
                                 Column{.heading = QStringLiteral("Weight"),
                                        .key = DailyWorkStatus::weightKey,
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
                                        .key = DailyWorkStatus::packsKey,
                                        .width = 100,
                                        .cell = Cell::Digits,
                                        .most = 5}},
                     .packsFollowCones = true,
                     .firstRowStays = true},
    };
    return tables;
}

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
    const auto put = [&line, table](const QString &key, const QString &text) {
        const int column = table->columnOf(key);
        if (column >= 0)
            line[column] = text;
    };
    put(Keys::gsm, row.gsm.value_or(QString()));
    put(DailyWorkStatus::reelKey, row.reelSerial.value_or(QString()));
    put(DailyWorkStatus::weightKey, row.weight);
    put(Keys::itemGroup, row.itemGroup.value_or(QString()));
    put(Keys::itemName, row.itemName.value_or(QString()));
    put(DailyWorkStatus::conesKey, row.producedCones);
    put(DailyWorkStatus::packsKey, row.packs);
    return line;
}
} // namespace

LineTable *DailyWorkStatus::makeTable(const DailyWork::ProductTable &description, bool withItems)
{
    QList<LineColumn> columns;
    for (const DailyWork::ProductTable::Column &column : description.columnsShown(withItems)) {
        if (column.cell == DailyWork::ProductTable::Cell::Digits) {
            // Digits only, as typed: a separator or a letter never stays in a count.
            columns << LineColumn::edited(column.heading, column.key, column.width,
                                          formatters(NumericTextFormatter(), LengthLimitingTextFormatter(column.most)),
                                          Qt::ImhDigitsOnly);
            continue;
        }
        columns << LineColumn::suggested(
            column.heading, column.key, column.width,
            [this, &description, key = column.key](int row, const QString &typed) {
                return m_day.suggestionsOf(description, key, row, typed);
            },
            column.upperCase ? formatters(UpperCaseTextFormatter(), CapitalizeInputFormatter())
                             : formatters(CapitalizeInputFormatter()));
    }
    columns << LineColumn::removeAndAddColumn(QStringLiteral("Action"), 110);

    auto *table = new LineTable(columns, this);
    const auto offersAdd = [this](int row) {
        return row == m_day.size() - 1 && DailyWork::offersAdd(m_machineTypeValue, m_printingOption, m_day.at(row));
    };
    table->setAddOfferedOn(offersAdd);
    if (description.firstRowStays) {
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
    connect(table, &LineTable::suggestionChosen, this,
            [this, table, &description](int row, int column, const QString &text) {
                takeSuggestion(description, row, table->columns().at(column).key, text);
            });
    connect(table, &LineTable::cellEdited, this, [this, table, &description](int row, int column, const QString &text) {
        takeEdit(description, row, table->columns().at(column).key, text);
    });
    connect(table, &LineTable::actionPressed, this, [this](int row, const QString &action) { pressAction(row, action); });
    return table;
}

void DailyWorkStatus::buildTables(QVBoxLayout *outer)
{
    for (const DailyWork::ProductTable &description : DailyWork::productTables()) {
        for (const bool withItems : {true, false}) {
            if (!withItems && !description.hasOptionalColumns())
                continue;
            LineTable *table = makeTable(description, withItems);
            m_tables << ShownTable{&description, withItems, table, addLineTable(outer, table, QString())};
        }
    }
    showLayout();
}

int DailyWorkStatus::shownIndex() const
{
    const DailyWork::ProductTable &description = DailyWork::productTableOf(m_machineTypeValue);
    const bool withItems = !description.hasOptionalColumns() || DailyWork::showsItemColumns(m_printingOption);
    for (int index = 0; index < m_tables.size(); ++index)
        if (m_tables.at(index).description == &description && m_tables.at(index).withItems == withItems)
            return index;
    return -1;
}

LineTable *DailyWorkStatus::shownTable() const
{
    const int index = shownIndex();
    return index < 0 ? nullptr : m_tables.at(index).table;
}

void DailyWorkStatus::showRows()
{
    for (const ShownTable &shown : std::as_const(m_tables)) {
        QList<LineTable::Line> lines;
        for (const DailyWork::RowData &row : m_day.rows())
            lines << lineOfRow(shown.table, row);
        shown.table->setLines(lines);
    }
}

// One row written back into every table, so an editor open on the row keeps its place and its typing.
void DailyWorkStatus::showRow(int row)
{
    if (!m_day.holds(row))
        return;
    for (const ShownTable &shown : std::as_const(m_tables)) {
        if (shown.table->rowCount() != m_day.size()) {
            showRows();
            return;
        }
        shown.table->setLine(row, lineOfRow(shown.table, m_day.at(row)));
    }
    // The row before may have lost its add icon to this one, or this one gained it.
    if (row > 0)
        for (const ShownTable &shown : std::as_const(m_tables))
            shown.table->setLine(row - 1, lineOfRow(shown.table, m_day.at(row - 1)));
}
