#pragma once

#include "platform/table_source.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTableWidget;
class QToolButton;

// A table that shows a source a page at a time, with first/previous/next/last controls and the "a–b of n" line
// under it. An optional row-number column counts across pages (the second page of ten starts at 11). The
// horizontal scroll bar is always on, so wide reports keep their layout.
class PaginatedDataTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultRowsPerPage = 10;

    explicit PaginatedDataTable(QWidget *parent = nullptr);
    ~PaginatedDataTable() override;

    // The table does not own the source; it follows its changed() signal.
    void setSource(TableSource *source);
    TableSource *source() const;
    void setRowsPerPage(int rows);
    int rowsPerPage() const;
    void setTitle(const QString &title);
    // An empty heading removes the row-number column (it is off until a heading is given).
    void setRowNumberHeading(const QString &heading);

    int currentPage() const;  // from 0
    int pageCount() const;    // at least 1, even for no rows
    // The source rows on show, as [first, last) indices.
    int firstRowShown() const;
    int endRowShown() const;
    QString rangeText() const;

    void goToPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Reads the source again, keeping the page when it still exists.
    void refresh();

    QTableWidget *table() const;
    QToolButton *firstButton() const;
    QToolButton *previousButton() const;
    QToolButton *nextButton() const;
    QToolButton *lastButton() const;

Q_SIGNALS:
    void pageChanged(int page);
    // A cell was clicked; the row is the source row, the column the source column (-1 for the row number).
    void cellClicked(int row, int column);

private:
    QToolButton *pageButton(const QString &symbol, const QString &name);
    int columnOffset() const;
    void fill();

    QPointer<TableSource> source_;
    int rowsPerPage_ = DefaultRowsPerPage;
    int page_ = 0;
    QString rowNumberHeading_;
    QLabel *title_ = nullptr;
    QTableWidget *table_ = nullptr;
    QLabel *range_ = nullptr;
    QToolButton *first_ = nullptr;
    QToolButton *previous_ = nullptr;
    QToolButton *next_ = nullptr;
    QToolButton *last_ = nullptr;
};
