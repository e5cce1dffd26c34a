#include "sales_orders/order_item_table.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "shell/list_helpers.h"
#include "shell/text_formatters.h"

#include <QLineEdit>

OrderItemTable::OrderItemTable(Options options, QWidget *parent)
    : ItemLineTable(Look{.valueHeading = QStringLiteral("Quantity in Pack"),
                         .removeGlyph = Icons::close,
                         .verticalScrollBar = false},
                    parent)
    , m_options(std::move(options))
{
    rebuild();
}

void OrderItemTable::setRows(QList<RowData> rows)
{
    m_rows = std::move(rows);
    m_touched = false;
    rebuild();
}

void OrderItemTable::clearTableValues()
{
    for (RowData &row : m_rows)
        row = RowData{std::nullopt, std::nullopt, m_options.newRowQuantity};
    rebuild();
}

void OrderItemTable::addRow()
{
    m_rows.append(RowData{std::nullopt, std::nullopt, m_options.newRowQuantity});
    rebuild();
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
    QStringList out;
    for (const QString &group : m_groups) {
        const bool fits = m_options.groupStartsWith ? optionStartsWithFilter(group, typed)
                                                    : group.toLower().contains(typed.toLower());
        if (fits)
            out << group;
    }
    return out;
}

QStringList OrderItemTable::itemNameSuggestions(const QString &typed) const
{
    QStringList out;
    for (const QString &name : m_names) {
        if (name.toLower().contains(typed.toLower()))
            out << name;
    }
    return out;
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

void OrderItemTable::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_touched = true;
    if (m_rows.size() == 1)
        m_rows[0] = RowData{std::nullopt, std::nullopt, QString()};
    else
        m_rows.removeAt(index);
    rebuild();
    Q_EMIT rowsChanged();
}

ItemLineTable::Line OrderItemTable::lineAt(int index) const
{
    const RowData &row = m_rows.at(index);
    return {row.itemGroup.value_or(QString()), row.itemName.value_or(QString()), row.quantity};
}

void OrderItemTable::prepareValueField(QLineEdit *field) const
{
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    attachFormatters(field, NumericTextFormatter(), LengthLimitingTextFormatter(m_options.quantityMaxLength));
}

// A group that is not in the list unsets the line's group; a known one starts the line's name and quantity again.
void OrderItemTable::groupChosen(int index, const QString &text)
{
    m_touched = true;
    RowData &changed = m_rows[index];
    if (m_groups.contains(text)) {
        changed.itemGroup = text;
        changed.itemName.reset();
        changed.quantity.clear();
    } else {
        changed.itemGroup.reset();
    }
}

void OrderItemTable::nameChosen(int index, const QString &text)
{
    m_touched = true;
    m_rows[index].itemName = text;
    if (m_options.nameClearsQuantity)
        m_rows[index].quantity.clear();
    console(QStringLiteral("Selected Item: ") + text);
}

void OrderItemTable::valueEdited(int index, const QString &text)
{
    m_touched = true;
    m_rows[index].quantity = text;
}
