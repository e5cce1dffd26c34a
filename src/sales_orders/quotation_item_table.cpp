/*
 * Holds the item lines of a quotation twice and keeps both in step: m_rows has the data that is
 * checked and saved, m_lines shows it. A user's change is first written to m_rows, the affected
 * line is redrawn from there, and rowsChanged is emitted. Indexes must therefore match between the
 * two, so rows are added and removed in both within one call.
 */
#include "sales_orders/quotation_item_table.h"

#include "platform/dialogs.h"
#include "platform/icons.h"
#include "sales_orders/item_lines.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"

#include <QPointer>
#include <QWidget>

namespace {
// The typed rate, kept to what a rate can be.
class RateFormatter : public TextInputFormatter
{
public:
    // The former value is ignored and the caret goes to the end after every edit, also when the
    // change was made in the middle of the rate.
    TextEditValue formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const override
    {
        return TextEditValue::caretAtEnd(QuotationRules::keptRate(newValue.text));
    }
};
} // namespace

QuotationItemTable::QuotationItemTable(QWidget *screen)
    : QObject(screen)
    , m_screen(screen)
{
    m_lines = ItemLines::table(ItemLines::Look{.valueHeading = QStringLiteral("Rate"),
                                               .valueFormatters = formatters(RateFormatter()),
                                               .valueHints = Qt::ImhFormattedNumbersOnly,
                                               .removeGlyph = Icons::remove},
                               [this](int, const QString &typed) { return itemGroupSuggestions(typed); },
                               [this](int, const QString &typed) { return itemNameSuggestions(typed); }, this);
    // The actions depend on m_rows, so a line has to be redrawn when its place in the list changes
    // whether it offers the add icon.
    m_lines->setActionsOf([this](int line, const QList<CellAction> &declared) {
        return ItemLines::actionsOf(declared, true, QuotationRules::offersAdd(m_rows, line));
    });
    connect(m_lines, &LineTable::suggestionChosen, this, &QuotationItemTable::chosen);
    connect(m_lines, &LineTable::cellEdited, this,
            [this](int line, int, const QString &text) { edited(line, text); });
    ItemLines::onActions(m_lines, this, [this] { pressAdd(); }, [this](int line) { askDelete(line); });
}

QStringList QuotationItemTable::itemGroupSuggestions(const QString &typed) const
{
    return ItemLines::containing(m_groups, typed);
}

// Works from the full list of names; the group chosen on the line does not narrow it.
QStringList QuotationItemTable::itemNameSuggestions(const QString &typed) const
{
    return ItemLines::containing(m_names, typed);
}

// Adds without any check, which lets the screen create its first line. With one row after the
// append, the redraw gets index -1 and showRow ignores it.
void QuotationItemTable::addRow()
{
    m_rows.append(QuotationRow{});
    m_lines->appendLine(m_lines->emptyLine());
    // The line above no longer offers the add icon.
    showRow(int(m_rows.size()) - 2);
    Q_EMIT rowsChanged();
}

void QuotationItemTable::pressAdd()
{
    // The last row is the one checked, whichever line the press came from.
    const QString refusal = QuotationRules::addRefusal(m_rows, int(m_rows.size()) - 1);
    if (!refusal.isEmpty()) {
        openAlert(m_screen, QStringLiteral("Alert"), refusal);
        return;
    }
    addRow();
}

QCoro::Task<> QuotationItemTable::askDelete(int index)
{
    const bool remove = co_await whileOpen(this, LineQuestions::askDeleteRow(m_screen));
    // The index dates from before the question was answered and the rows may have changed since,
    // so it is tested again here.
    if (!remove || index < 0 || index >= m_rows.size())
        co_return;
    m_rows = QuotationRules::withoutLine(m_rows, index);
    m_lines->removeLineAt(index);
    // Redraws the new last line so that its icons suit its place: deleting index 2 of three rows
    // redraws index 1.
    showRow(int(m_rows.size()) - 1);
    Q_EMIT rowsChanged();
}

void QuotationItemTable::showRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const QuotationRow &row = m_rows.at(index);
    m_lines->setLine(index, ItemLines::line(row.itemGroup, row.itemName, row.rate));
}

void QuotationItemTable::chosen(int index, int column, const QString &text)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // The rule returns a complete row, so the whole line is redrawn and not just the chosen cell.
    m_rows[index] = QuotationRules::chosen(m_rows.at(index), column, text);
    showRow(index);
    Q_EMIT rowsChanged();
}

void QuotationItemTable::edited(int index, const QString &text)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows[index].rate = text;
    showRow(index);
    Q_EMIT rowsChanged();
}
