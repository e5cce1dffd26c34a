#pragma once

#include "sales_orders/item_line_table.h"

#include <QList>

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

// The item table of the sales order entry and edit, whose lines' value is their "Quantity in Pack".
class OrderItemTable : public ItemLineTable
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
        // The remove icon of the first line does nothing (the edit).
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
    QStringList itemGroupSuggestions(const QString &typed) const override;
    QStringList itemNameSuggestions(const QString &typed) const override;

    // The add icon's checks; the alert they raise, or empty when the line may be added.
    QString addRefusal() const;

protected:
    int lineCount() const override { return int(m_rows.size()); }
    Line lineAt(int index) const override;
    bool lastLineComplete() const override { return m_rows.constLast().isComplete(); }
    bool lineRemovable(int index) const override { return !(m_options.firstRowFixed && index == 0); }
    void prepareValueField(QLineEdit *field) const override;
    void groupChosen(int index, const QString &text) override;
    void nameChosen(int index, const QString &text) override;
    void valueEdited(int index, const QString &text) override;
    void removeAt(int index) override;
    void pressAdd() override;

private:
    Options m_options;
    QList<RowData> m_rows;
    QStringList m_groups;
    QStringList m_names;
    bool m_touched = false;
};
