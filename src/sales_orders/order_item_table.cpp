#include "sales_orders/order_item_table.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "shell/list_helpers.h"
#include "shell/text_formatters.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const int columnWidths[] = {325, 325, 170, 170};
}

OrderItemTable::OrderItemTable(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_lines = new QWidget;
    m_grid = new QGridLayout(m_lines);
    m_grid->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_lines);
    outer->addWidget(scroll);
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

void OrderItemTable::deleteRow(int index)
{
    if (m_options.firstRowFixed && index == 0)
        return;
    QPointer<OrderItemTable> self = this;
    Alert *confirmation = openConfirmation(this, QStringLiteral("Confirmation"),
                                           QStringLiteral("Are you sure you want to delete this row?"),
                                           QStringLiteral("Delete"), QStringLiteral("Cancel"));
    connect(confirmation, &Alert::finishedWith, this, [self, index](const QString &answer) {
        if (self && answer == QLatin1String("Delete"))
            self->removeAt(index);
    });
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

void OrderItemTable::updateAddIcon()
{
    if (!m_addButton)
        return;
    m_addButton->setVisible(!m_rows.isEmpty() && m_rows.constLast().isComplete());
}

void OrderItemTable::rebuild()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_addButton = nullptr;

    const QStringList headings{QStringLiteral("Item Group"), QStringLiteral("Item Name"),
                               QStringLiteral("Quantity in Pack"), QStringLiteral("Action")};
    for (int column = 0; column < headings.size(); ++column) {
        auto *heading = new QLabel(headings.at(column));
        heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
        heading->setFixedWidth(columnWidths[column]);
        m_grid->addWidget(heading, 0, column);
    }

    for (int index = 0; index < m_rows.size(); ++index) {
        const QString number = QString::number(index + 1);
        const RowData &row = m_rows.at(index);

        auto *group = new TypeAheadField(QStringLiteral("Item Group ") + number);
        group->setText(row.itemGroup.value_or(QString()));
        group->setFixedWidth(columnWidths[0] - 10);
        attachFormatters(group, CapitalizeInputFormatter());
        group->setSuggestions([this](const QString &typed) { return itemGroupSuggestions(typed); });
        connect(group, &TypeAheadField::suggestionChosen, this, [this, index](const QString &text) {
            if (index >= m_rows.size())
                return;
            m_touched = true;
            RowData &changed = m_rows[index];
            if (m_groups.contains(text)) {
                changed.itemGroup = text;
                changed.itemName.reset();
                changed.quantity.clear();
            } else {
                changed.itemGroup.reset();
            }
            QMetaObject::invokeMethod(this, &OrderItemTable::rebuild, Qt::QueuedConnection);
            Q_EMIT rowsChanged();
        });

        auto *name = new TypeAheadField(QStringLiteral("Item Name ") + number);
        name->setText(row.itemName.value_or(QString()));
        name->setFixedWidth(columnWidths[1] - 10);
        attachFormatters(name, CapitalizeInputFormatter());
        name->setSuggestions([this](const QString &typed) { return itemNameSuggestions(typed); });
        connect(name, &TypeAheadField::suggestionChosen, this, [this, index](const QString &text) {
            if (index >= m_rows.size())
                return;
            m_touched = true;
            m_rows[index].itemName = text;
            if (m_options.nameClearsQuantity)
                m_rows[index].quantity.clear();
            console(QStringLiteral("Selected Item: ") + text);
            QMetaObject::invokeMethod(this, &OrderItemTable::rebuild, Qt::QueuedConnection);
            Q_EMIT rowsChanged();
        });

        auto *quantity = new QLineEdit(row.quantity);
        quantity->setAccessibleName(QStringLiteral("Quantity in Pack ") + number);
        quantity->setFixedWidth(columnWidths[2] - 10);
        quantity->setInputMethodHints(Qt::ImhDigitsOnly);
        attachFormatters(quantity, NumericTextFormatter(), LengthLimitingTextFormatter(m_options.quantityMaxLength));
        // The field is read, not the signal's text: when the length limit refuses a keystroke, a change signal
        // with the refused text can still follow the restored one.
        connect(quantity, &QLineEdit::textChanged, this, [this, index, quantity] {
            if (index >= m_rows.size())
                return;
            m_touched = true;
            m_rows[index].quantity = quantity->text();
            updateAddIcon();
            Q_EMIT rowsChanged();
        });

        auto *actions = new QWidget;
        auto *actionLayout = new QHBoxLayout(actions);
        actionLayout->setContentsMargins(0, 0, 0, 0);
        auto *remove = new QPushButton;
        Icons::put(remove, Icons::close, 14);
        remove->setAccessibleName(QStringLiteral("Remove row ") + number);
        remove->setStyleSheet(QStringLiteral("color: red;"));
        remove->setEnabled(!(m_options.firstRowFixed && index == 0));
        connect(remove, &QPushButton::clicked, this, [this, index] { deleteRow(index); });
        actionLayout->addWidget(remove);
        if (index == m_rows.size() - 1) {
            m_addButton = new QPushButton;
            Icons::put(m_addButton, Icons::add, 14);
            m_addButton->setAccessibleName(QStringLiteral("Add row"));
            m_addButton->setStyleSheet(QStringLiteral("color: green;"));
            connect(m_addButton, &QPushButton::clicked, this, &OrderItemTable::pressAdd);
            actionLayout->addWidget(m_addButton);
        }
        actionLayout->addStretch();

        m_grid->addWidget(group, index + 1, 0);
        m_grid->addWidget(name, index + 1, 1);
        m_grid->addWidget(quantity, index + 1, 2);
        m_grid->addWidget(actions, index + 1, 3);
    }
    m_grid->setRowStretch(int(m_rows.size()) + 1, 1);
    updateAddIcon();
}
