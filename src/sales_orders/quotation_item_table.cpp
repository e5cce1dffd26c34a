#include "sales_orders/quotation_item_table.h"

#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "shell/text_formatters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const int columnWidths[] = {325, 325, 170, 170};
// The line actions' glyphs, in one place for the icon font.

// The typed rate, kept to what a rate can be.
class RateFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const override
    {
        return TextEditValue::caretAtEnd(QuotationRules::keptRate(newValue.text));
    }
};

QStringList containing(const QStringList &options, const QString &typed)
{
    QStringList out;
    for (const QString &option : options) {
        if (option.toLower().contains(typed.toLower()))
            out << option;
    }
    return out;
}
} // namespace

QuotationItemTable::QuotationItemTable(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(220);
    auto *lines = new QWidget;
    m_grid = new QGridLayout(lines);
    m_grid->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(lines);
    outer->addWidget(scroll);
    rebuild();
}

QStringList QuotationItemTable::itemGroupSuggestions(const QString &typed) const
{
    return containing(m_groups, typed);
}

QStringList QuotationItemTable::itemNameSuggestions(const QString &typed) const
{
    return containing(m_names, typed);
}

void QuotationItemTable::addRow()
{
    m_rows.append(QuotationRow{});
    rebuild();
    Q_EMIT rowsChanged();
}

void QuotationItemTable::pressAdd()
{
    const QString refusal = QuotationRules::addRefusal(m_rows, int(m_rows.size()) - 1);
    if (!refusal.isEmpty()) {
        openAlert(this, QStringLiteral("Alert"), refusal);
        return;
    }
    addRow();
}

void QuotationItemTable::deleteRow(int index)
{
    QPointer<QuotationItemTable> self = this;
    Alert *confirmation = openConfirmation(this, QStringLiteral("Confirmation"),
                                           QStringLiteral("Are you sure you want to delete this row?"),
                                           QStringLiteral("Delete"), QStringLiteral("Cancel"));
    connect(confirmation, &Alert::finishedWith, this, [self, index](const QString &answer) {
        if (self && answer == QLatin1String("Delete"))
            self->removeAt(index);
    });
}

void QuotationItemTable::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    rebuild();
    Q_EMIT rowsChanged();
}

void QuotationItemTable::updateAddIcon()
{
    if (m_addButton)
        m_addButton->setVisible(!m_rows.isEmpty() && m_rows.constLast().isComplete());
}

void QuotationItemTable::rebuild()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_addButton = nullptr;

    const QStringList headings{QStringLiteral("Item Group"), QStringLiteral("Item Name"), QStringLiteral("Rate"),
                               QStringLiteral("Action")};
    for (int column = 0; column < headings.size(); ++column) {
        auto *heading = new QLabel(headings.at(column));
        heading->setStyleSheet(QStringLiteral("font-weight: bold; background: #E3F2FD;"));
        heading->setFixedWidth(columnWidths[column]);
        m_grid->addWidget(heading, 0, column);
    }

    for (int index = 0; index < m_rows.size(); ++index) {
        const QString number = QString::number(index + 1);
        const QuotationRow &row = m_rows.at(index);

        // The cells show what was chosen: text typed without choosing a suggestion is not the line's.
        auto *group = new TypeAheadField(QStringLiteral("Item Group ") + number);
        group->setText(row.itemGroup.value_or(QString()));
        group->setFixedWidth(columnWidths[0] - 10);
        attachFormatters(group, CapitalizeInputFormatter());
        group->setSuggestions([this](const QString &typed) { return itemGroupSuggestions(typed); });
        connect(group, &TypeAheadField::suggestionChosen, this, [this, index](const QString &text) {
            if (index >= m_rows.size())
                return;
            QuotationRow &changed = m_rows[index];
            changed.itemGroup = text;
            changed.itemName.reset();
            changed.rate.clear();
            QMetaObject::invokeMethod(this, &QuotationItemTable::rebuild, Qt::QueuedConnection);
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
            m_rows[index].itemName = text;
            m_rows[index].rate.clear();
            QMetaObject::invokeMethod(this, &QuotationItemTable::rebuild, Qt::QueuedConnection);
            Q_EMIT rowsChanged();
        });

        auto *rate = new QLineEdit(row.rate);
        rate->setAccessibleName(QStringLiteral("Rate ") + number);
        rate->setFixedWidth(columnWidths[2] - 10);
        rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        attachFormatters(rate, RateFormatter());
        connect(rate, &QLineEdit::textChanged, this, [this, index, rate] {
            if (index >= m_rows.size())
                return;
            m_rows[index].rate = rate->text();
            updateAddIcon();
            Q_EMIT rowsChanged();
        });

        auto *actions = new QWidget;
        auto *actionLayout = new QHBoxLayout(actions);
        actionLayout->setContentsMargins(0, 0, 0, 0);
        auto *remove = new QPushButton;
        Icons::put(remove, Icons::remove);
        remove->setAccessibleName(QStringLiteral("Remove row ") + number);
        remove->setStyleSheet(QStringLiteral("color: red;"));
        connect(remove, &QPushButton::clicked, this, [this, index] { deleteRow(index); });
        actionLayout->addWidget(remove);
        if (index == m_rows.size() - 1) {
            m_addButton = new QPushButton;
            Icons::put(m_addButton, Icons::add);
            m_addButton->setAccessibleName(QStringLiteral("Add row"));
            m_addButton->setStyleSheet(QStringLiteral("color: green;"));
            connect(m_addButton, &QPushButton::clicked, this, &QuotationItemTable::pressAdd);
            actionLayout->addWidget(m_addButton);
        }
        actionLayout->addStretch();

        m_grid->addWidget(group, index + 1, 0);
        m_grid->addWidget(name, index + 1, 1);
        m_grid->addWidget(rate, index + 1, 2);
        m_grid->addWidget(actions, index + 1, 3);
    }
    m_grid->setRowStretch(int(m_rows.size()) + 1, 1);
    updateAddIcon();
}
