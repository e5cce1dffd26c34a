#include "sales_orders/quotation_item_table.h"

#include "platform/dialogs.h"
#include "platform/icons.h"
#include "shell/text_formatters.h"

#include <QLineEdit>

namespace {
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
    : ItemLineTable(Look{.valueHeading = QStringLiteral("Rate"),
                         .headingStyle = QStringLiteral("font-weight: bold; background: #E3F2FD;"),
                         .removeGlyph = Icons::remove,
                         .minimumHeight = 220},
                    parent)
{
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

void QuotationItemTable::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    rebuild();
    Q_EMIT rowsChanged();
}

ItemLineTable::Line QuotationItemTable::lineAt(int index) const
{
    const QuotationRow &row = m_rows.at(index);
    return {row.itemGroup.value_or(QString()), row.itemName.value_or(QString()), row.rate};
}

void QuotationItemTable::prepareValueField(QLineEdit *field) const
{
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    attachFormatters(field, RateFormatter());
}

void QuotationItemTable::groupChosen(int index, const QString &text)
{
    QuotationRow &changed = m_rows[index];
    changed.itemGroup = text;
    changed.itemName.reset();
    changed.rate.clear();
}

void QuotationItemTable::nameChosen(int index, const QString &text)
{
    m_rows[index].itemName = text;
    m_rows[index].rate.clear();
}

void QuotationItemTable::valueEdited(int index, const QString &text)
{
    m_rows[index].rate = text;
}
