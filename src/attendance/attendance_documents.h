#pragma once

#include "kit/list_document.h"

#include <QDate>
#include <QJsonArray>

// The layout a sheet makes for its own records (the figures its box shows), kept by a child of the sheet so that
// it lasts as long as the list document, which holds its layout by reference.
class KeptListLayout : public QObject
{
public:
    explicit KeptListLayout(ListLayout layout) : layout(std::move(layout)) {}
    const ListLayout layout;
};

// The attendance sheet of the report's rows: 10 rows on the first page, 12 on the later ones, always A4 landscape,
// the present and absent days over the chosen days in a box under the table on every page (counted in the
// build's thread).
class AttendancePdf : public ListDocument
{
    Q_OBJECT
public:
    AttendancePdf(QJsonArray rows, QDate from, QDate to, QWidget *parent = nullptr);

    // The sheet with these counts in its box.
    static ListLayout layoutFor(int present, int absent);
    // The sheet whose box counts the rows it is built of over the days from `from` to `to`.
    static ListLayout layoutBetween(QDate from, QDate to);

private:
    AttendancePdf(KeptListLayout *kept, QJsonArray rows, QWidget *parent);
};

// The salary sheet of the salary screen's rows: 12 rows on the first page, 15 on the later ones, always A4
// landscape, the totals and the working salary of all the rows (the period's net late time) on every page, worked
// out of the rows in the build's thread.
class SalaryPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit SalaryPdf(QJsonArray rows, QWidget *parent = nullptr);

    static const ListLayout &sheetLayout();
    // The lines of the totals box, in its order.
    static QStringList totalsLines(const QJsonArray &rows);
};
