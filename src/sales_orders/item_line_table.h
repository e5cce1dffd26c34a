#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;

// The item lines of an order or quotation form: "Item Group", "Item Name", one value of the line (its quantity or
// its rate) and "Action" (a remove icon on every line, an add icon on a complete last line). The cells are named
// with their line number ("Item Group 1", "<value heading> 1"), the icons "Remove row 1" and "Add row". The group
// and the name take only a chosen suggestion; what each choice and each keystroke does to the lines is the
// subclass's, which holds the lines.
class ItemLineTable : public QWidget
{
    Q_OBJECT
public:
    // Asks whether the line is to go and removes it on "Delete"; a line that cannot be removed is left alone.
    void deleteRow(int index);

    virtual QStringList itemGroupSuggestions(const QString &typed) const = 0;
    virtual QStringList itemNameSuggestions(const QString &typed) const = 0;

Q_SIGNALS:
    void rowsChanged();

protected:
    struct Look
    {
        QString valueHeading;
        QString headingStyle = QStringLiteral("font-weight: bold;");
        QString removeGlyph;
        int minimumHeight = 0;
        bool verticalScrollBar = true;
    };
    struct Line
    {
        QString group;
        QString name;
        QString value;
    };

    explicit ItemLineTable(Look look, QWidget *parent = nullptr);

    // Lays the headings and every line out again from what the subclass holds (its constructor calls it first).
    void rebuild();
    void updateAddIcon();

    virtual int lineCount() const = 0;
    virtual Line lineAt(int index) const = 0;
    virtual bool lastLineComplete() const = 0;
    virtual bool lineRemovable(int) const { return true; }
    // The value cell's formatters and input hints.
    virtual void prepareValueField(QLineEdit *field) const = 0;
    // A suggestion chosen in a line's group or name, a keystroke in its value: the subclass changes its line; the
    // table then lays the lines out again (after a choice) or updates the add icon (after a keystroke), and tells
    // that the lines changed.
    virtual void groupChosen(int index, const QString &text) = 0;
    virtual void nameChosen(int index, const QString &text) = 0;
    virtual void valueEdited(int index, const QString &text) = 0;
    virtual void removeAt(int index) = 0;
    virtual void pressAdd() = 0;

private:
    void relayoutLater();

    Look m_look;
    QGridLayout *m_grid = nullptr;
    QPushButton *m_addButton = nullptr;
};
