#pragma once

#include "platform/table_source.h"
#include "kit/list_helpers.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// One column of a record table: its heading and how a record's cell reads. A cell is a text, or an action icon
// that reports a click with the row and the action's name.
struct RecordColumn
{
    QString heading;
    // The cell's text; `line` counts the rows shown from 0, across pages (for "S.No").
    std::function<QString(const Row &record, int line)> text;
    Qt::Alignment alignment = Qt::AlignCenter;
    int width = 0;      // a fixed width; 0 fits the contents
    bool wraps = false; // the text wraps within the width
    // A text cell's own look: its colour by the record (the view's own when it gives an invalid colour), its size
    // (the view's own when 0) and weight.
    std::function<QColor(const Row &record)> colourOf;
    int pointSize = 0;
    bool bold = false;

    QString action;     // an action column: the action's name
    QList<CellAction> actions; // a column of several actions side by side (edit and delete), in place of `action`
    QColor colour;      // the action icon's colour
    std::function<bool(const Row &record)> actionAllowed; // all records when empty
    QString refusedTip; // the tool tip of an action the record does not allow

    // The usual columns.
    static RecordColumn serial(const QString &heading);
    static RecordColumn key(const QString &heading, const QString &key);
    static RecordColumn computed(const QString &heading, std::function<QString(const Row &)> text);
    static RecordColumn actionColumn(const QString &heading, const QString &glyph, const QString &action,
                                     QColor colour = {});
    // Several actions in each cell, each reported by its name.
    static RecordColumn actionsColumn(const QString &heading, QList<CellAction> actions);
};

// The records a table shows, as a model: the columns say what each cell reads. Only the cells on show are asked
// for, so a list of 100,000 records costs nothing to show, and a cell is worked out once until the records change.
class RecordTableModel : public TableSource
{
    Q_OBJECT
public:
    explicit RecordTableModel(QList<RecordColumn> columns, QObject *parent = nullptr);

    void setRecords(QList<Row> records);
    // The records read as they are shown: `rowAt(line)` gives the record of a line, from 0 to `count`. The
    // records of the lines read lately are kept, so a page on show is read once, however often it is drawn.
    void setRecords(int count, std::function<Row(int line)> rowAt);
    // The records given as a list (none when they are read as shown).
    const QList<Row> &records() const { return m_records; }
    const QList<RecordColumn> &columns() const { return m_columns; }

    int rowCount() const override { return m_rowAt ? m_count : int(m_records.size()); }
    QStringList headings() const override;
    TableCell cell(int row, int column) const override;

private:
    Row recordAt(int row) const;
    TableCell cellOf(int row, int column) const;

    QList<RecordColumn> m_columns;
    QList<Row> m_records;
    int m_count = 0;
    std::function<Row(int line)> m_rowAt;
    mutable QHash<int, Row> m_read;
    // The cells worked out lately, by row and column: a view asks for a cell at every paint and every measure of
    // its columns, and a computed cell (a punch time, a remark and its colour) is the same each time.
    mutable QHash<qint64, TableCell> m_cells;
    QStringList m_headings;
};
