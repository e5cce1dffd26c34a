/*
 * Sets up the line table of an order form and translates between the form's rows and the table's
 * lines. table() gives the columns in the order of the Column enum, so a column number reported by
 * the table can be compared with its values. The icons are known by action name: table() declares
 * them, actionsOf() narrows them for one line and onActions() sends a press to the matching
 * callback. No state is kept here; the rows stay with the caller.
 */
#include "sales_orders/item_lines.h"

#include "platform/icons.h"
#include "kit/text_formatters.h"


namespace ItemLines {

namespace {
// What is typed into a group or a name takes capitals as the registers keep them.
Formatters capitalized()
{
    return {std::make_shared<const CapitalizeInputFormatter>()};
}
} // namespace

LineTable *table(const Look &look, LineColumn::SuggestionSource groups, LineColumn::SuggestionSource names,
                 QObject *parent)
{
    return new LineTable(
        {LineColumn::suggested(QStringLiteral("Item Group"), QStringLiteral("itemGroup"), 325, std::move(groups),
                                capitalized()),
         LineColumn::suggested(QStringLiteral("Item Name"), QStringLiteral("itemName"), 325, std::move(names),
                                capitalized()),
         LineColumn::edited(look.valueHeading, QStringLiteral("value"), 170, look.valueFormatters, look.valueHints),
         LineColumn::actionColumn(QStringLiteral("Action"),
                                  {CellAction{look.removeGlyph, LineTable::removeAction, Qt::red, true, {}},
                                   CellAction{Icons::add, LineTable::addAction, QColor(Qt::darkGreen), true, {}}},
                                  170)},
        parent);
}

void onActions(LineTable *lines, QObject *owner, std::function<void()> add, std::function<void(int line)> remove)
{
    // The callbacks are copied into the connection, so the caller's may be temporaries. An action
    // with another name is ignored.
    QObject::connect(lines, &LineTable::actionPressed, owner, [add, remove](int line, const QString &action) {
        if (action == LineTable::addAction)
            add();
        else if (action == LineTable::removeAction)
            remove(line);
    });
}

LineTable::Line line(const std::optional<QString> &group, const std::optional<QString> &name, const QString &value)
{
    return {group.value_or(QString()), name.value_or(QString()), value, QString()};
}

QList<CellAction> actionsOf(const QList<CellAction> &declared, bool removable, bool offersAdd)
{
    QList<CellAction> offered;
    // Each action is copied, so greying one leaves the declared list as it was. Remove stays in
    // place when disabled, whereas add is left out altogether.
    for (CellAction action : declared) {
        if (action.name == LineTable::removeAction) {
            action.enabled = removable;
            offered << action;
        } else if (action.name == LineTable::addAction && offersAdd) {
            offered << action;
        }
    }
    return offered;
}

QStringList containing(const QStringList &options, const QString &typed)
{
    QStringList out;
    for (const QString &option : options) {
        // An empty typed text is contained in every option, so the whole list is returned.
        if (option.toLower().contains(typed.toLower()))
            out << option;
    }
    return out;
}

} // namespace ItemLines
