#pragma once

#include "kit/line_table.h"

#include <QString>

#include <functional>
#include <optional>

// The item lines of an order or quotation form on the line table: "Item Group" and "Item Name" (only a chosen
// suggestion is the line's), one typed value of the line (its quantity or its rate) and "Action" (a remove icon on
// every line, an add icon on a complete last line). What a choice, a keystroke or an icon does to the lines is the
// form's table's, which holds the lines and writes them back.
namespace ItemLines {

enum Column { Group = 0, Name = 1, Value = 2, Action = 3 };

struct Look
{
    QString valueHeading;
    Formatters valueFormatters;
    Qt::InputMethodHints valueHints = Qt::ImhNone;
    QString removeGlyph;
};

// The four columns, the group and name asking their sources for the suggestions of the typed text.
LineTable *table(const Look &look, LineColumn::SuggestionSource groups, LineColumn::SuggestionSource names,
                 QObject *parent);

// Hands the add icon to `add` and the remove icon of a line to `remove`, while `owner` is there.
void onActions(LineTable *lines, QObject *owner, std::function<void()> add, std::function<void(int line)> remove);

// One line's texts, an unset group or name shown empty.
LineTable::Line line(const std::optional<QString> &group, const std::optional<QString> &name, const QString &value);

// The action icons a line offers: remove (greyed when the line cannot go) and, on a complete last line, add.
QList<CellAction> actionsOf(const QList<CellAction> &declared, bool removable, bool offersAdd);

// The options that contain the typed text, ignoring case, in list order.
QStringList containing(const QStringList &options, const QString &typed);

} // namespace ItemLines
