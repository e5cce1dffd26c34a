#pragma once

#include "platform/table_source.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QWidget>

class PageProxyModel;
class QLabel;
class QTableView;
class QToolButton;
class RowActionDelegate;
class TableColumnFitter;

// A table that shows a model a page at a time, with first/previous/next/last controls and the "a–b of n" line
// under it. An optional row-number column counts across pages (the second page of ten starts at 11). The columns
// fill the table's width (TableColumnFitter): headings and figures whole, text columns taking the room left over;
// only a table too narrow for that scrolls sideways, and only then shows a sideways scroll bar. Paging is a proxy
// over the model: a page change rebuilds nothing, and the model's rows are read only for the page on show.
//
// Cells that carry actions (TableRoles::Actions) are drawn as clickable icons; a click on an enabled one is
// reported by rowAction with the model's row, whatever page it is on.
class PaginatedDataTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultRowsPerPage = 10;

    explicit PaginatedDataTable(QWidget *parent = nullptr);
    ~PaginatedDataTable() override;

    // The table does not own the model; it follows its resets and row changes.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    // The same, for a table source (a model of cells).
    void setSource(TableSource *source);
    TableSource *source() const;

    // The width each view column asks for (0 or missing: what its heading and cells need).
    void setColumnWidths(QList<int> widths);
    void setRowsPerPage(int rows);
    int rowsPerPage() const;
    void setTitle(const QString &title);
    // An empty heading removes the row-number column (it is off until a heading is given).
    void setRowNumberHeading(const QString &heading);

    int currentPage() const;  // from 0
    int pageCount() const;    // at least 1, even for no rows
    // The model rows on show, as [first, last) indices.
    int firstRowShown() const;
    int endRowShown() const;
    QString rangeText() const;

    void goToPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Reads the model again, keeping the page when it still exists.
    void refresh();

    // The view of the page on show: its row 0 is the page's first row.
    QTableView *table() const;
    QToolButton *firstButton() const;
    QToolButton *previousButton() const;
    QToolButton *nextButton() const;
    QToolButton *lastButton() const;

    // The text and the action of a cell of the page on show (line from 0 on the page; column of the view, the
    // row number included when it is on).
    QString cellText(int line, int column) const;
    QList<CellAction> cellActions(int line, int column) const;
    QModelIndex viewIndex(int line, int column) const;
    // Where on the view the named action of a cell is drawn (the first action for an empty name); empty when the
    // cell has no such action.
    QRect actionRect(int line, int column, const QString &action = {}) const;

Q_SIGNALS:
    void pageChanged(int page);
    // A cell was clicked; the row is the model row, the column the model column (-1 for the row number).
    void cellClicked(int row, int column);
    // An enabled action cell was clicked.
    void rowAction(int row, const QString &action);

private:
    QToolButton *pageButton(const QString &symbol, const QString &name);
    int rowTotal() const;
    void modelRowsChanged();
    void showPage();

    QPointer<QAbstractItemModel> model_;
    PageProxyModel *page_ = nullptr;
    RowActionDelegate *delegate_ = nullptr;
    TableColumnFitter *columns_ = nullptr;
    int rowsPerPage_ = DefaultRowsPerPage;
    int pageNumber_ = 0;
    QLabel *title_ = nullptr;
    QTableView *table_ = nullptr;
    QLabel *range_ = nullptr;
    QToolButton *first_ = nullptr;
    QToolButton *previous_ = nullptr;
    QToolButton *next_ = nullptr;
    QToolButton *last_ = nullptr;
};
