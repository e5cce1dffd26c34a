#include "platform/column_fit.h"

#include "platform/table_source.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <numeric>

namespace ColumnFitting {

namespace {

int sum(const QList<int> &widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// Takes up to `deficit` pixels from the columns that may give, each in proportion to what it has above its floor.
int give(QList<int> &widths, int deficit, const std::function<int(int)> &floorOf)
{
    if (deficit <= 0)
        return 0;
    int slack = 0;
    for (int i = 0; i < int(widths.size()); ++i)
        slack += std::max(0, widths.at(i) - floorOf(i));
    const int take = std::min(deficit, slack);
    if (take <= 0)
        return 0;
    int taken = 0;
    for (int i = 0; i < int(widths.size()); ++i) {
        const int share = int(qint64(take) * std::max(0, widths.at(i) - floorOf(i)) / slack);
        widths[i] -= share;
        taken += share;
    }
    // What the shares left over by rounding down, a pixel each from the first columns that still have some.
    for (int i = 0; taken < take; i = (i + 1) % int(widths.size())) {
        if (widths.at(i) > floorOf(i)) {
            --widths[i];
            ++taken;
        }
    }
    return taken;
}

} // namespace

QList<int> widths(const QList<ColumnFit> &columns, int room, bool fill)
{
    QList<int> widths;
    for (const ColumnFit &column : columns)
        widths << std::max(column.wanted, column.whole);
    int total = sum(widths);
    total -= give(widths, total - room, [&](int i) { return columns.at(i).whole; });
    total -= give(widths, total - room, [&](int i) {
        return columns.at(i).stretches ? std::min(columns.at(i).least, columns.at(i).whole) : widths.at(i);
    });
    if (fill && total < room && !columns.isEmpty()) {
        QList<int> takers;
        for (int i = 0; i < int(columns.size()); ++i) {
            if (columns.at(i).stretches)
                takers << i;
        }
        if (takers.isEmpty()) {
            for (int i = 0; i < int(columns.size()); ++i) {
                if (widths.at(i) > 0)
                    takers << i;
            }
        }
        const int extra = room - total;
        for (int n = 0; n < int(takers.size()); ++n)
            widths[takers.at(n)] += extra / int(takers.size()) + (n < extra % int(takers.size()) ? 1 : 0);
    }
    return widths;
}

bool isFigure(const QString &text)
{
    static const QString signs = QStringLiteral(" .,:/-+%()");
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || signs.contains(c); });
}

} // namespace ColumnFitting

TableColumnFitter *TableColumnFitter::attach(QTableView *view, QList<int> wanted, bool fill)
{
    return new TableColumnFitter(view, std::move(wanted), fill);
}

TableColumnFitter::TableColumnFitter(QTableView *view, QList<int> wanted, bool fill)
    : QObject(view)
    , m_view(view)
    , m_wanted(std::move(wanted))
    , m_fill(fill)
{
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // A change of the rows is fitted on the next turn of the event loop, once for a burst of changes; a model that
    // changes while its view is being destroyed (a QTableWidget clears its own) then reaches nothing.
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &TableColumnFitter::refitSoon);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TableColumnFitter::refitSoon);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TableColumnFitter::refitSoon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TableColumnFitter::refitSoon);
        connect(model, &QAbstractItemModel::columnsInserted, this, &TableColumnFitter::refitSoon);
        connect(model, &QAbstractItemModel::dataChanged, this, &TableColumnFitter::refitSoon);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &TableColumnFitter::refitSoon);
    }
    refit();
}

void TableColumnFitter::refitSoon()
{
    if (m_refitPending)
        return;
    m_refitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_refitPending = false;
            refit();
        },
        Qt::QueuedConnection);
}

void TableColumnFitter::setWanted(QList<int> wanted)
{
    m_wanted = std::move(wanted);
    refit();
}

bool TableColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_view->viewport() && type == QEvent::Resize)
        || (watched == m_view && (type == QEvent::Show || type == QEvent::FontChange || type == QEvent::StyleChange)))
        refit();
    return false;
}

QList<ColumnFit> TableColumnFitter::measure() const
{
    QList<ColumnFit> fits;
    const QAbstractItemModel *model = m_view->model();
    if (!model)
        return fits;
    const QHeaderView *header = m_view->horizontalHeader();
    // The cells read for what they hold: a page of a report, the lines of an entry.
    constexpr int rowsRead = 500;
    const int rows = std::min(model->rowCount(), rowsRead);
    for (int column = 0; column < model->columnCount(); ++column) {
        ColumnFit fit;
        if (m_view->isColumnHidden(column)) {
            fits << fit;
            continue;
        }
        const int heading = header->sectionSizeHint(column);
        const int cells = static_cast<const QAbstractItemView *>(m_view)->sizeHintForColumn(column);
        bool texts = false;
        bool actions = false;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            actions = actions || !index.data(TableRoles::Actions).value<QList<CellAction>>().isEmpty();
            texts = texts || !ColumnFitting::isFigure(index.data().toString());
        }
        fit.wanted = m_wanted.value(column);
        fit.whole = std::max(heading, cells);
        fit.stretches = texts && !actions;
        fit.least = fit.stretches ? heading : fit.whole;
        fits << fit;
    }
    return fits;
}

void TableColumnFitter::refit()
{
    if (m_fitting)
        return;
    m_fitting = true;
    const QList<ColumnFit> fits = measure();
    if (!m_fill) {
        int widest = 2 * m_view->frameWidth();
        for (const ColumnFit &fit : fits)
            widest += std::max(fit.wanted, fit.whole);
        if (m_view->verticalScrollBar()->isVisibleTo(m_view))
            widest += m_view->verticalScrollBar()->sizeHint().width();
        m_view->setMaximumWidth(widest);
    }
    const QList<int> widths = ColumnFitting::widths(fits, m_view->viewport()->width(), m_fill);
    QHeaderView *header = m_view->horizontalHeader();
    for (int column = 0; column < int(widths.size()); ++column) {
        if (!m_view->isColumnHidden(column) && header->sectionSize(column) != widths.at(column))
            header->resizeSection(column, widths.at(column));
    }
    m_fitting = false;
}
