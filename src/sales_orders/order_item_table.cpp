/*
 * Holds the item rows of an order and keeps the line table in step with them. The functions in
 * OrderLineRules take rows and options and return a result without touching the table;
 * OrderItemTable owns the rows and applies them. A user's change follows one path: a signal from
 * the table, the change in m_rows, the touched flag, the affected lines shown again, then
 * rowsChanged(). Line numbers of the table are indexes into m_rows, so an append or a removal has
 * to be made in both. setRows() and clearTableValues() replace contents without emitting
 * rowsChanged().
 */
#include "sales_orders/order_item_table.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "sales_orders/item_lines.h"
#include "kit/list_helpers.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"

#include <QPointer>
#include <QWidget>

namespace OrderLineRules {

Options editOptions()
{
    Options options;
    options.compareWithAllEarlierRows = false;
    options.quantityMaxLength = 10;
    // A new row starts with the very text that addRefusal() turns down, so it cannot be followed
    // by another while the quantity is still "0".
    options.newRowQuantity = QStringLiteral("0");
    options.groupStartsWith = false;
    options.firstRowFixed = true;
    options.nameClearsQuantity = true;
    return options;
}

RowData newRow(const Options &options)
{
    return RowData{std::nullopt, std::nullopt, options.newRowQuantity};
}

RowData chosen(RowData line, int column, const QString &text, const QStringList &groups, const Options &options)
{
    if (column == ItemLines::Group) {
        // A known group empties the name and quantity that went with the former one. A text that
        // is not in the list unsets the group only and leaves the other two as they were.
        if (groups.contains(text)) {
            line.itemGroup = text;
            line.itemName.reset();
            line.quantity.clear();
        } else {
            line.itemGroup.reset();
        }
    } else {
        // Any column other than Group is taken as the name, and the text is not checked against a
        // list.
        line.itemName = text;
        if (options.nameClearsQuantity)
            line.quantity.clear();
    }
    return line;
}

QStringList groupSuggestions(const QStringList &groups, const QString &typed, const Options &options)
{
    if (!options.groupStartsWith)
        return ItemLines::containing(groups, typed);
    QStringList out;
    for (const QString &group : groups) {
        if (optionStartsWithFilter(group, typed))
            out << group;
    }
    return out;
}

QString addRefusal(const QList<RowData> &rows, const Options &options)
{
    if (rows.isEmpty())
        return {};
    const qsizetype last = rows.size() - 1;
    const RowData &row = rows.at(last);
    // With four rows, last is 3: the loop starts at 0 when all earlier rows count, and at 2 when
    // only the row above does. With a single row both give 0, and the loop does not run. Two unset
    // groups or names compare as equal.
    const qsizetype first = options.compareWithAllEarlierRows ? 0 : std::max<qsizetype>(0, last - 1);
    for (qsizetype i = first; i < last; ++i) {
        if (rows.at(i).itemGroup == row.itemGroup && rows.at(i).itemName == row.itemName)
            return QStringLiteral("Already Exist the Products");
    }
    // Reached only when no compared row matches, so the duplicate message comes before the one
    // about the quantity.
    if (row.quantity == QLatin1String("0"))
        return QStringLiteral("Quantity cannot be 0");
    return {};
}

LineOffer offer(const QList<RowData> &rows, int line, const Options &options)
{
    // A line outside the rows still gets this answer but no add icon. removeAt() checks the range
    // for itself.
    const bool removable = !(options.firstRowFixed && line == 0);
    if (line < 0 || line >= rows.size())
        return {removable, false};
    return {removable, line == int(rows.size()) - 1 && rows.at(line).isComplete()};
}

QList<RowData> withoutLine(QList<RowData> rows, int index)
{
    if (index < 0 || index >= rows.size())
        return rows;
    // The only row is emptied instead of removed, so the form keeps a line to type in. Its
    // quantity becomes empty, not the newRowQuantity of the options.
    if (rows.size() == 1)
        rows[0] = RowData{std::nullopt, std::nullopt, QString()};
    else
        rows.removeAt(index);
    return rows;
}

} // namespace OrderLineRules

OrderItemTable::OrderItemTable(Options options, QWidget *screen)
    : QObject(screen)
    , m_options(std::move(options))
    , m_screen(screen)
{
    m_lines = ItemLines::table(
        ItemLines::Look{.valueHeading = QStringLiteral("Quantity in Pack"),
                        .valueFormatters = formatters(NumericTextFormatter(),
                                                      LengthLimitingTextFormatter(m_options.quantityMaxLength)),
                        .valueHints = Qt::ImhDigitsOnly,
                        .removeGlyph = Icons::close},
        [this](int, const QString &typed) { return itemGroupSuggestions(typed); },
        [this](int, const QString &typed) { return itemNameSuggestions(typed); }, this);
    // The callback reads m_rows at the moment the table asks. Rows must therefore be changed
    // before the table is told to show them, or the icons would follow the old rows.
    m_lines->setActionsOf([this](int line, const QList<CellAction> &declared) {
        const OrderLineRules::LineOffer offered = OrderLineRules::offer(m_rows, line, m_options);
        return ItemLines::actionsOf(declared, offered.removable, offered.add);
    });
    connect(m_lines, &LineTable::suggestionChosen, this, &OrderItemTable::chosen);
    connect(m_lines, &LineTable::cellEdited, this,
            [this](int line, int, const QString &text) { edited(line, text); });
    ItemLines::onActions(m_lines, this, [this] { pressAdd(); }, [this](int line) { askDelete(line); });
}

void OrderItemTable::setRows(QList<RowData> rows)
{
    m_rows = std::move(rows);
    // Rows handed in by the program count as untouched; the flag is set again by the user's next
    // change.
    m_touched = false;
    showRows();
}

void OrderItemTable::clearTableValues()
{
    // The number of rows stays the same; each goes back to the state of a new row. The touched
    // flag is left as it is.
    for (RowData &row : m_rows)
        row = OrderLineRules::newRow(m_options);
    showRows();
}

void OrderItemTable::addRow()
{
    // The row enters m_rows before the table's line is made, so that the icons are worked out with
    // it. For the very first row the refresh below gets index -1, which showRow() ignores.
    m_rows.append(OrderLineRules::newRow(m_options));
    const RowData &added = m_rows.constLast();
    m_lines->appendLine(ItemLines::line(added.itemGroup, added.itemName, added.quantity));
    // The line above no longer offers the add icon.
    showRow(int(m_rows.size()) - 2);
}

void OrderItemTable::setItemGroups(QStringList groups)
{
    m_groups = std::move(groups);
}

void OrderItemTable::setItemNames(QStringList names)
{
    m_names = std::move(names);
}

QStringList OrderItemTable::itemGroupSuggestions(const QString &typed) const
{
    return OrderLineRules::groupSuggestions(m_groups, typed, m_options);
}

QStringList OrderItemTable::itemNameSuggestions(const QString &typed) const
{
    return ItemLines::containing(m_names, typed);
}

void OrderItemTable::pressAdd()
{
    // The add icon only needs a complete last line, so duplicates and a zero quantity are caught
    // here, before the row is appended.
    const QString refusal = OrderLineRules::addRefusal(m_rows, m_options);
    if (!refusal.isEmpty()) {
        openAlert(m_screen, QStringLiteral("Alert"), refusal);
        return;
    }
    m_touched = true;
    addRow();
    Q_EMIT rowsChanged();
}

QCoro::Task<> OrderItemTable::askDelete(int index)
{
    if (!OrderLineRules::offer(m_rows, index, m_options).removable)
        co_return;
    // The coroutine is suspended while the question is open, and the index is held by value until
    // then. The rows may change meanwhile, which is why removeAt() tests the range again.
    const bool remove = co_await whileOpen(this, LineQuestions::askDeleteRow(m_screen));
    if (remove)
        removeAt(index);
}

void OrderItemTable::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    // This has to be read before withoutLine() runs: one row stays one and two rows become one, so
    // afterwards the two cases look alike.
    const bool onlyLine = m_rows.size() == 1;
    m_rows = OrderLineRules::withoutLine(m_rows, index);
    if (onlyLine) {
        showRow(0);
    } else {
        m_lines->removeLineAt(index);
        showRow(int(m_rows.size()) - 1);
    }
    Q_EMIT rowsChanged();
}

void OrderItemTable::showRows()
{
    QList<LineTable::Line> lines;
    for (const RowData &row : m_rows)
        lines << ItemLines::line(row.itemGroup, row.itemName, row.quantity);
    m_lines->setLines(lines);
}

void OrderItemTable::showRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const RowData &row = m_rows.at(index);
    m_lines->setLine(index, ItemLines::line(row.itemGroup, row.itemName, row.quantity));
}

void OrderItemTable::chosen(int index, int column, const QString &text)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    m_rows[index] = OrderLineRules::chosen(m_rows.at(index), column, text, m_groups, m_options);
    if (column != ItemLines::Group)
        console(QStringLiteral("Selected Item: ") + text);
    // The line is shown from m_rows, not from the chosen text, so a group that was not accepted
    // appears empty and cleared cells are emptied on screen.
    showRow(index);
    Q_EMIT rowsChanged();
}

void OrderItemTable::edited(int index, const QString &text)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    m_rows[index].quantity = text;
    // Whether the add icon is offered depends on the row being complete, so the line is shown
    // again after each edit of the quantity.
    showRow(index);
    Q_EMIT rowsChanged();
}
