#include "sales_orders/order_item_table.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "sales_orders/item_lines.h"
#include "shell/list_helpers.h"
#include "shell/text_formatters.h"

OrderItemTable::OrderItemTable(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    m_lines = ItemLines::table(
        ItemLines::Look{.valueHeading = QStringLiteral("Quantity in Pack"),
                        .valueFormatters = formatters(NumericTextFormatter(),
                                                      LengthLimitingTextFormatter(m_options.quantityMaxLength)),
                        .valueHints = Qt::ImhDigitsOnly,
                        .removeGlyph = Icons::close},
        [this](int, const QString &typed) { return itemGroupSuggestions(typed); },
        [this](int, const QString &typed) { return itemNameSuggestions(typed); }, this);
    m_lines->setActionsOf([this](int line, const QList<CellAction> &declared) {
        const bool last = line == int(m_rows.size()) - 1;
        return ItemLines::actionsOf(declared, !(m_options.firstRowFixed && line == 0),
                                    last && m_rows.at(line).isComplete());
    });
    connect(m_lines, &LineTable::suggestionChosen, this, &OrderItemTable::chosen);
    connect(m_lines, &LineTable::cellEdited, this,
            [this](int line, int, const QString &text) { edited(line, text); });
    ItemLines::onActions(m_lines, this, [this] { pressAdd(); }, [this](int line) { askDelete(line); });
    ItemLines::show(m_lines, this);
}

void OrderItemTable::setRows(QList<RowData> rows)
{
    m_rows = std::move(rows);
    m_touched = false;
    showRows();
}

void OrderItemTable::clearTableValues()
{
    for (RowData &row : m_rows)
        row = RowData{std::nullopt, std::nullopt, m_options.newRowQuantity};
    showRows();
}

void OrderItemTable::addRow()
{
    m_rows.append(RowData{std::nullopt, std::nullopt, m_options.newRowQuantity});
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
    if (!m_options.groupStartsWith)
        return ItemLines::containing(m_groups, typed);
    QStringList out;
    for (const QString &group : m_groups) {
        if (optionStartsWithFilter(group, typed))
            out << group;
    }
    return out;
}

QStringList OrderItemTable::itemNameSuggestions(const QString &typed) const
{
    return ItemLines::containing(m_names, typed);
}

QString OrderItemTable::addRefusal() const
{
    if (m_rows.isEmpty())
        return {};
    const qsizetype last = m_rows.size() - 1;
    const RowData &row = m_rows.at(last);
    const qsizetype first = m_options.compareWithAllEarlierRows ? 0 : std::max<qsizetype>(0, last - 1);
    for (qsizetype i = first; i < last; ++i) {
        if (m_rows.at(i).itemGroup == row.itemGroup && m_rows.at(i).itemName == row.itemName)
            return QStringLiteral("Already Exist the Products");
    }
    if (row.quantity == QLatin1String("0"))
        return QStringLiteral("Quantity cannot be 0");
    return {};
}

void OrderItemTable::pressAdd()
{
    const QString refusal = addRefusal();
    if (!refusal.isEmpty()) {
        openAlert(this, QStringLiteral("Alert"), refusal);
        return;
    }
    m_touched = true;
    addRow();
    Q_EMIT rowsChanged();
}

QCoro::Task<> OrderItemTable::askDelete(int index)
{
    if (m_options.firstRowFixed && index == 0)
        co_return;
    QPointer<OrderItemTable> self = this;
    const bool remove = co_await LineQuestions::askDeleteRow(this);
    if (remove && self)
        removeAt(index);
}

void OrderItemTable::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    if (m_rows.size() == 1) {
        m_rows[0] = RowData{std::nullopt, std::nullopt, QString()};
        showRow(0);
    } else {
        m_rows.removeAt(index);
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

// A group that is not in the list unsets the line's group; a known one starts the line's name and quantity again.
void OrderItemTable::chosen(int index, int column, const QString &text)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    RowData &changed = m_rows[index];
    if (column == ItemLines::Group) {
        if (m_groups.contains(text)) {
            changed.itemGroup = text;
            changed.itemName.reset();
            changed.quantity.clear();
        } else {
            changed.itemGroup.reset();
        }
    } else {
        changed.itemName = text;
        if (m_options.nameClearsQuantity)
            changed.quantity.clear();
        console(QStringLiteral("Selected Item: ") + text);
    }
    showRow(index);
    Q_EMIT rowsChanged();
}

void OrderItemTable::edited(int index, const QString &text)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    m_rows[index].quantity = text;
    showRow(index);
    Q_EMIT rowsChanged();
}
