#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QStringList>

// An icon in a table cell that runs something for its row ("Edit", "Delete"). The view draws it and reports a
// click on it as the row and the action's name.
struct CellAction
{
    QString glyph;
    QString name;
    QColor colour{};     // the view's text colour when invalid
    bool enabled = true; // an action that cannot run is drawn greyed and reports nothing
    QString toolTip{};
};

// One cell of a table source: a text, or one or more actions side by side. No cell is a widget: a page of a
// thousand rows builds nothing.
struct TableCell
{
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor colour; // the text's colour; the view's own when invalid
    int pointSize = 0; // the text's size; the view's own when 0
    bool bold = false;
    QList<CellAction> actions;

    static TableCell ofText(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        TableCell cell;
        cell.text = text;
        cell.alignment = alignment;
        return cell;
    }
    static TableCell ofAction(CellAction action) { return ofActions({std::move(action)}); }
    static TableCell ofActions(QList<CellAction> actions)
    {
        TableCell cell;
        cell.alignment = Qt::AlignCenter;
        cell.actions = std::move(actions);
        return cell;
    }
};
Q_DECLARE_METATYPE(QList<CellAction>)

// The roles a table's cells carry beyond Qt's own.
namespace TableRoles {
enum Role {
    Actions = Qt::UserRole + 1, // QList<CellAction>: empty for a plain cell
};
}

// A table model built from rows of cells: a subclass answers rowCount, headings and cell, and the model gives
// them to the views. Rows are numbered across the whole source, not per page; a view asks only for the rows on
// show.
class TableSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent) const final;
    int columnCount(const QModelIndex &parent) const final;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Every role asked for from one `cell`: a view asks a cell for its text, alignment, colour and font together.
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    virtual int rowCount() const = 0;
    virtual QStringList headings() const = 0;
    virtual TableCell cell(int row, int column) const = 0;
    virtual int columnCount() const { return int(headings().size()); }

    // Call after the rows changed: the views showing this source redraw.
    void notifyChanged();

Q_SIGNALS:
    void changed();
};
