#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// One cell of a paginated table: a text, or a widget that the table takes over.
struct TableCell
{
    QString text;
    QWidget *widget = nullptr;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    static TableCell ofText(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        return {text, nullptr, alignment};
    }
    static TableCell ofWidget(QWidget *widget) { return {QString(), widget}; }
};

// The rows a report shows in a paginated table. Rows are numbered across the whole source, not per page; the
// table asks only for the cells of the page on show, so a widget cell is built fresh each time it is asked for.
class TableSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int rowCount() const = 0;
    virtual QStringList headings() const = 0;
    virtual TableCell cell(int row, int column) const = 0;
    virtual int columnCount() const { return int(headings().size()); }

    // Call after the rows changed: the tables showing this source redraw.
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
