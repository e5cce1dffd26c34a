#pragma once

#include "kit/line_table.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class QWidget;

// One ordered item of a sales order form: the item group and name are set only by choosing a suggestion.
struct RowData
{
    std::optional<QString> itemGroup;
    std::optional<QString> itemName;
    QString quantity;

    bool isComplete() const { return itemGroup && itemName && !quantity.isEmpty(); }
    bool isBlank() const { return !itemGroup && !itemName && quantity.isEmpty(); }
    // The typed quantity as a number, 0 when it is empty or not one.
    int quantityValue() const { return quantity.toInt(); }
};

// What the item lines of the sales order entry and edit do, apart from the table that shows them.
namespace OrderLineRules {

// How the entry's lines and the edit's differ.
struct Options
{
    // The entry refuses an item present on any earlier line; the edit compares with the line above only.
    bool compareWithAllEarlierRows = true;
    int quantityMaxLength = 5;
    // What the quantity of a new line reads (the edit starts its lines at "0").
    QString newRowQuantity;
    // Item group suggestions: the groups that begin with the typed text, or that contain it.
    bool groupStartsWith = true;
    // The remove icon of the first line is greyed (the edit).
    bool firstRowFixed = false;
    // Choosing an item name empties the quantity too (the edit).
    bool nameClearsQuantity = false;
};

// The edit's lines: the line above compared only, quantities of up to 10 digits starting at "0", groups that
// contain the typed text, the first line fixed, and a chosen name emptying the quantity. The entry's are the
// defaults.
Options editOptions();

// A line as it is when added or emptied.
RowData newRow(const Options &options);

// A chosen suggestion in the group (column 0) or name cell. A group that is not in `groups` unsets the line's
// group; a known one starts the line's name and quantity again. A name is taken as chosen.
RowData chosen(RowData line, int column, const QString &text, const QStringList &groups, const Options &options);

// The group suggestions for the typed text: those that begin with it, ignoring case, or (`groupStartsWith` off)
// those that contain it.
QStringList groupSuggestions(const QStringList &groups, const QString &typed, const Options &options);

// Why the add icon adds no line: the last line's item on an earlier line ("Already Exist the Products"; the edit
// looks at the line just above only) or a quantity of "0" ("Quantity cannot be 0"); "" when a line may be added.
QString addRefusal(const QList<RowData> &rows, const Options &options);

// The icons a line offers: remove (greyed on the first line of the edit) and, on a complete last line, add.
struct LineOffer
{
    bool removable = true;
    bool add = false;
};
LineOffer offer(const QList<RowData> &rows, int line, const Options &options);

// The lines once the line at `index` is deleted: the only line is emptied instead (its quantity empty), so the
// table always keeps one. An index outside the lines changes nothing.
QList<RowData> withoutLine(QList<RowData> rows, int index);

} // namespace OrderLineRules

// The item lines of the sales order entry and edit, whose value is their "Quantity in Pack", on a line table that
// the screen shows. It holds the lines, asks before one goes and raises the add icon's alerts on the screen.
class OrderItemTable : public QObject
{
    Q_OBJECT
public:
    using Options = OrderLineRules::Options;

    OrderItemTable(Options options, QWidget *screen);

    const QList<RowData> &rows() const { return m_rows; }
    void setRows(QList<RowData> rows);
    // Empties every line and keeps the number of lines.
    void clearTableValues();
    void addRow();
    // Whether the user has chosen or typed anything in a line since the table was last set.
    bool isTouched() const { return m_touched; }

    void setItemGroups(QStringList groups);
    void setItemNames(QStringList names);
    QStringList itemGroupSuggestions(const QString &typed) const;
    QStringList itemNameSuggestions(const QString &typed) const;

    LineTable *lines() const { return m_lines; }

Q_SIGNALS:
    void rowsChanged();

private:
    void showRows();
    void showRow(int index);
    void chosen(int index, int column, const QString &text);
    void edited(int index, const QString &text);
    void pressAdd();
    QCoro::Task<> askDelete(int index);
    void removeAt(int index);

    Options m_options;
    QWidget *m_screen = nullptr;
    QList<RowData> m_rows;
    QStringList m_groups;
    QStringList m_names;
    bool m_touched = false;
    LineTable *m_lines = nullptr;
};
