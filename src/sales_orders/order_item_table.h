#pragma once

#include "shell/line_table.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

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

// The item lines of the sales order entry and edit, whose value is their "Quantity in Pack", on a line table.
class OrderItemTable : public QWidget
{
    Q_OBJECT
public:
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

    explicit OrderItemTable(Options options, QWidget *parent = nullptr);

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

    // The add icon's checks; the alert they raise, or empty when the line may be added.
    QString addRefusal() const;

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
    QList<RowData> m_rows;
    QStringList m_groups;
    QStringList m_names;
    bool m_touched = false;
    LineTable *m_lines = nullptr;
};
