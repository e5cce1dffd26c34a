#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QTableView;

// What a column of a table asks of the room it is given.
struct ColumnFit
{
    int wanted = 0;         // the width it is declared with (0: as wide as its heading and cells need)
    int whole = 0;          // the width that shows its heading and every cell whole
    int least = 0;          // the narrowest it may be: its heading whole (a column of figures: `whole`)
    bool stretches = false; // a column of texts: it takes the room left over and gives room first
};

namespace ColumnFitting {

// The widths of the columns in `room` pixels. Each column takes its wanted width, at least its whole one. When
// that is too wide, the columns give up what they were given beyond their whole widths, then the text columns
// shrink towards their least (their cells elide, their headings stay whole); only columns all at their least
// make the table wider than its room, so that it scrolls. With `fill`, room left over goes to the text columns
// (to every column when none is text).
QList<int> widths(const QList<ColumnFit> &columns, int room, bool fill);

// Whether a cell's text is a figure (an amount, a quantity, a date, a mobile number): digits with the signs
// figures carry. Columns of figures are kept whole; an empty cell says nothing either way.
bool isFigure(const QString &text);

} // namespace ColumnFitting

// Keeps a table's columns sized to the room of its viewport, as ColumnFitting::widths says, whenever the table
// is resized or its rows, cells or headings change: a table that fits never scrolls sideways and shows no sideways
// scroll bar. A table that does not fill its room is made no wider than its columns. A hidden column stays hidden.
// The fitter is the view's child and follows the model the view has when it is attached.
class TableColumnFitter : public QObject
{
    Q_OBJECT
public:
    // `wanted`: the declared width of each column (missing or 0: as its contents need). `fill`: text columns
    // stretch into the room left over (a report's table); otherwise the table is no wider than its columns.
    static TableColumnFitter *attach(QTableView *view, QList<int> wanted, bool fill);

    // Declared widths given after the fitter was attached (a report's columns).
    void setWanted(QList<int> wanted);
    void refit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TableColumnFitter(QTableView *view, QList<int> wanted, bool fill);
    QList<ColumnFit> measure() const;
    void refitSoon();

    QTableView *m_view;
    QList<int> m_wanted;
    bool m_fill;
    bool m_fitting = false;
    bool m_refitPending = false;
};
