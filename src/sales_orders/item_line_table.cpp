/*
 * Shows the item lines that a subclass holds as a grid of input cells and passes what the user
 * does in them back through virtual methods. rebuild() discards the grid and makes it anew from
 * lineCount() and lineAt(), so the cells keep nothing that has to survive. A chosen suggestion
 * changes the subclass's line and then queues a rebuild, while a keystroke in the value changes
 * the line and leaves the cells standing. The constructor makes an empty grid only, since the pure
 * virtual methods can't be called until the subclass exists.
 */
#include "sales_orders/item_line_table.h"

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
// Pixel widths by grid column. rebuild() reads one entry for each heading, so a heading added
// there needs a width here.
const int columnWidths[] = {325, 325, 170, 170};
}

ItemLineTable::ItemLineTable(Look look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // The fixed columns take 325 + 325 + 170 + 170 = 990 pixels before spacing, so a narrower form
    // has to scroll sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (!m_look.verticalScrollBar)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    if (m_look.minimumHeight > 0)
        scroll->setMinimumHeight(m_look.minimumHeight);
    auto *lines = new QWidget;
    m_grid = new QGridLayout(lines);
    m_grid->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(lines);
    outer->addWidget(scroll);
}

void ItemLineTable::deleteRow(int index)
{
    if (!lineRemovable(index))
        return;
    QPointer<ItemLineTable> self = this;
    Alert *confirmation = openConfirmation(this, QStringLiteral("Confirmation"),
                                           QStringLiteral("Are you sure you want to delete this row?"),
                                           QStringLiteral("Delete"), QStringLiteral("Cancel"));
    // The answer comes later by signal. With the table as context the connection ends when the
    // table is destroyed, and the guarded pointer covers the same case inside the handler.
    connect(confirmation, &Alert::finishedWith, this, [self, index](const QString &answer) {
        if (self && answer == QLatin1String("Delete"))
            self->removeAt(index);
    });
}

void ItemLineTable::updateAddIcon()
{
    // The button is null before the first rebuild() and when there are no lines. The count is
    // tested first so that lastLineComplete() is not asked about an empty list.
    if (m_addButton)
        m_addButton->setVisible(lineCount() > 0 && lastLineComplete());
}

// A choice lays the lines out again once the field that made it has finished with its popup.
void ItemLineTable::relayoutLater()
{
    // The call is queued because rebuild() lets go of the very field whose signal is being
    // handled. rowsChanged() goes out first, so a listener finds the lines already changed while
    // the cells still show the old layout.
    QMetaObject::invokeMethod(this, &ItemLineTable::rebuild, Qt::QueuedConnection);
    Q_EMIT rowsChanged();
}

void ItemLineTable::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are released here. The
    // widgets go by deleteLater() because a rebuild may be started from a signal of one of them.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The old button was among the widgets just released, and with no lines no new one is made, so
    // the pointer must not be kept.
    m_addButton = nullptr;

    const QStringList headings{QStringLiteral("Item Group"), QStringLiteral("Item Name"), m_look.valueHeading,
                               QStringLiteral("Action")};
    for (int column = 0; column < headings.size(); ++column) {
        auto *heading = new QLabel(headings.at(column));
        heading->setStyleSheet(m_look.headingStyle);
        heading->setFixedWidth(columnWidths[column]);
        m_grid->addWidget(heading, 0, column);
    }

    const int count = lineCount();
    for (int index = 0; index < count; ++index) {
        const QString number = QString::number(index + 1);
        const Line line = lineAt(index);
        // A cell of an earlier layout lives until its deferred deletion runs and can still signal.
        // If three lines have become two, its index 2 fails 2 < 2 and the signal is dropped.
        const auto inRange = [this, index] { return index < lineCount(); };

        // The cells show what was chosen: text typed without choosing a suggestion is not the line's.
        auto *group = new TypeAheadField(QStringLiteral("Item Group ") + number);
        group->setText(line.group);
        // Ten pixels less than the column, here 315 of 325, leaves a gap before the next cell.
        group->setFixedWidth(columnWidths[0] - 10);
        attachFormatters(group, CapitalizeInputFormatter());
        group->setSuggestions([this](const QString &typed) { return itemGroupSuggestions(typed); });
        connect(group, &TypeAheadField::suggestionChosen, this, [this, index, inRange](const QString &text) {
            if (!inRange())
                return;
            groupChosen(index, text);
            relayoutLater();
        });

        auto *name = new TypeAheadField(QStringLiteral("Item Name ") + number);
        name->setText(line.name);
        name->setFixedWidth(columnWidths[1] - 10);
        attachFormatters(name, CapitalizeInputFormatter());
        name->setSuggestions([this](const QString &typed) { return itemNameSuggestions(typed); });
        connect(name, &TypeAheadField::suggestionChosen, this, [this, index, inRange](const QString &text) {
            if (!inRange())
                return;
            nameChosen(index, text);
            relayoutLater();
        });

        // The text and the formatters are in place before textChanged is connected, so filling the
        // cell is not reported as an edit.
        auto *value = new QLineEdit(line.value);
        value->setAccessibleName(m_look.valueHeading + QLatin1Char(' ') + number);
        value->setFixedWidth(columnWidths[2] - 10);
        prepareValueField(value);
        // The field is read, not the signal's text: when a formatter refuses a keystroke, a change signal with the
        // refused text can still follow the restored one.
        connect(value, &QLineEdit::textChanged, this, [this, index, inRange, value] {
            if (!inRange())
                return;
            valueEdited(index, value->text());
            // A rebuild here would take away the field being typed in, so only the add icon is
            // brought up to date.
            updateAddIcon();
            Q_EMIT rowsChanged();
        });

        auto *actions = new QWidget;
        auto *actionLayout = new QHBoxLayout(actions);
        actionLayout->setContentsMargins(0, 0, 0, 0);
        auto *remove = new QPushButton;
        Icons::put(remove, m_look.removeGlyph);
        remove->setAccessibleName(QStringLiteral("Remove row ") + number);
        remove->setStyleSheet(QStringLiteral("color: red;"));
        remove->setEnabled(lineRemovable(index));
        connect(remove, &QPushButton::clicked, this, [this, index] { deleteRow(index); });
        actionLayout->addWidget(remove);
        // Only the last line gets an add button. It is made even when that line is incomplete, so
        // that updateAddIcon() can show or hide it while the user types.
        if (index == count - 1) {
            m_addButton = new QPushButton;
            Icons::put(m_addButton, Icons::add);
            m_addButton->setAccessibleName(QStringLiteral("Add row"));
            m_addButton->setStyleSheet(QStringLiteral("color: green;"));
            connect(m_addButton, &QPushButton::clicked, this, &ItemLineTable::pressAdd);
            actionLayout->addWidget(m_addButton);
        }
        actionLayout->addStretch();

        m_grid->addWidget(group, index + 1, 0);
        m_grid->addWidget(name, index + 1, 1);
        m_grid->addWidget(value, index + 1, 2);
        m_grid->addWidget(actions, index + 1, 3);
    }
    m_grid->setRowStretch(count + 1, 1);
    updateAddIcon();
}
