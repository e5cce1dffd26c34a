#include "platform/paginated_data_table.h"

#include "platform/column_fit.h"
#include "platform/filled_grid_view.h"
#include "platform/icons.h"
#include "platform/page_proxy_model.h"
#include "platform/row_action_delegate.h"
#include "platform/table_source.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

PaginatedDataTable::PaginatedDataTable(QWidget *parent)
    : QWidget(parent)
    , page_(new PageProxyModel(this))
    , delegate_(new RowActionDelegate(this))
    , title_(new QLabel(this))
    , table_(new FilledGridView(this))
    , range_(new QLabel(this))
{
    title_->setObjectName(QStringLiteral("tableTitle"));
    title_->hide();
    table_->setModel(page_);
    table_->setItemDelegate(delegate_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab passes the table in one step (the arrows move within it), as it passes a field.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->setMouseTracking(true);
    range_->setObjectName(QStringLiteral("pageRange"));
    range_->setAccessibleName(QStringLiteral("Rows shown"));

    first_ = pageButton(Icons::firstPage, QStringLiteral("First page"));
    previous_ = pageButton(Icons::previousPage, QStringLiteral("Previous page"));
    next_ = pageButton(Icons::nextPage, QStringLiteral("Next page"));
    last_ = pageButton(Icons::lastPage, QStringLiteral("Last page"));
    connect(first_, &QToolButton::clicked, this, &PaginatedDataTable::firstPage);
    connect(previous_, &QToolButton::clicked, this, &PaginatedDataTable::previousPage);
    connect(next_, &QToolButton::clicked, this, &PaginatedDataTable::nextPage);
    connect(last_, &QToolButton::clicked, this, &PaginatedDataTable::lastPage);
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex &index) {
        Q_EMIT cellClicked(firstRowShown() + index.row(), index.column() - page_->columnOffset());
    });
    connect(delegate_, &RowActionDelegate::actionTriggered, this,
            [this](const QModelIndex &index, const QString &action) {
                Q_EMIT rowAction(firstRowShown() + index.row(), action);
            });
    connect(page_, &PageProxyModel::sourceRowsChanged, this, &PaginatedDataTable::modelRowsChanged);

    auto *controls = new QHBoxLayout;
    controls->addStretch();
    controls->addWidget(range_);
    controls->addSpacing(16);
    for (QToolButton *button : {first_, previous_, next_, last_})
        controls->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(table_);
    layout->addLayout(controls);
    columns_ = TableColumnFitter::attach(table_, {}, true);
    showPage();
}

PaginatedDataTable::~PaginatedDataTable()
{
    // A model may be our own child: QWidget deletes children after this destructor has run, and the dying
    // model's signals must not reach a table that is already half gone.
    if (model_) {
        disconnect(model_, nullptr, this, nullptr);
        disconnect(model_, nullptr, page_, nullptr);
    }
    page_->setSourceModel(nullptr);
}

void PaginatedDataTable::setModel(QAbstractItemModel *model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    pageNumber_ = 0;
    page_->setSourceModel(model);
    if (model_) {
        // By the time destroyed() arrives our pointer is already cleared, so nothing of the dying model is read.
        connect(model_, &QObject::destroyed, this, [this]() {
            page_->setSourceModel(nullptr);
            modelRowsChanged();
        });
    }
    showPage();
}

QAbstractItemModel *PaginatedDataTable::model() const
{
    return model_;
}

void PaginatedDataTable::setSource(TableSource *source)
{
    setModel(source);
}

TableSource *PaginatedDataTable::source() const
{
    return qobject_cast<TableSource *>(model_.data());
}

void PaginatedDataTable::setColumnWidths(QList<int> widths)
{
    columns_->setWanted(std::move(widths));
}

void PaginatedDataTable::setRowsPerPage(int rows)
{
    rowsPerPage_ = qMax(1, rows);
    pageNumber_ = qMin(pageNumber_, pageCount() - 1);
    showPage();
}

int PaginatedDataTable::rowsPerPage() const
{
    return rowsPerPage_;
}

void PaginatedDataTable::setTitle(const QString &title)
{
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
}

void PaginatedDataTable::setRowNumberHeading(const QString &heading)
{
    page_->setRowNumberHeading(heading);
    showPage();
}

int PaginatedDataTable::rowTotal() const
{
    return model_ ? model_->rowCount() : 0;
}

int PaginatedDataTable::currentPage() const
{
    return pageNumber_;
}

int PaginatedDataTable::pageCount() const
{
    return qMax(1, (rowTotal() + rowsPerPage_ - 1) / rowsPerPage_);
}

int PaginatedDataTable::firstRowShown() const
{
    return pageNumber_ * rowsPerPage_;
}

int PaginatedDataTable::endRowShown() const
{
    return qMin(rowTotal(), firstRowShown() + rowsPerPage_);
}

QString PaginatedDataTable::rangeText() const
{
    const int rows = rowTotal();
    if (rows == 0)
        return QStringLiteral("0–0 of 0");
    return QStringLiteral("%1–%2 of %3").arg(firstRowShown() + 1).arg(endRowShown()).arg(rows);
}

void PaginatedDataTable::goToPage(int page)
{
    const int target = qBound(0, page, pageCount() - 1);
    if (target == pageNumber_)
        return;
    pageNumber_ = target;
    showPage();
    Q_EMIT pageChanged(pageNumber_);
}

void PaginatedDataTable::firstPage()
{
    goToPage(0);
}

void PaginatedDataTable::previousPage()
{
    goToPage(pageNumber_ - 1);
}

void PaginatedDataTable::nextPage()
{
    goToPage(pageNumber_ + 1);
}

void PaginatedDataTable::lastPage()
{
    goToPage(pageCount() - 1);
}

void PaginatedDataTable::refresh()
{
    modelRowsChanged();
    // Cells are read when they are drawn: a state the cells read (an action that may run now) shows at once.
    table_->viewport()->update();
}

void PaginatedDataTable::modelRowsChanged()
{
    const int kept = qMin(pageNumber_, pageCount() - 1);
    const bool moved = kept != pageNumber_;
    pageNumber_ = kept;
    showPage();
    if (moved)
        Q_EMIT pageChanged(pageNumber_);
}

QTableView *PaginatedDataTable::table() const
{
    return table_;
}

QToolButton *PaginatedDataTable::firstButton() const
{
    return first_;
}

QToolButton *PaginatedDataTable::previousButton() const
{
    return previous_;
}

QToolButton *PaginatedDataTable::nextButton() const
{
    return next_;
}

QToolButton *PaginatedDataTable::lastButton() const
{
    return last_;
}

QModelIndex PaginatedDataTable::viewIndex(int line, int column) const
{
    return page_->index(line, column);
}

QString PaginatedDataTable::cellText(int line, int column) const
{
    return viewIndex(line, column).data(Qt::DisplayRole).toString();
}

QList<CellAction> PaginatedDataTable::cellActions(int line, int column) const
{
    return RowActionDelegate::actionsOf(viewIndex(line, column));
}

QRect PaginatedDataTable::actionRect(int line, int column, const QString &action) const
{
    const QList<CellAction> actions = cellActions(line, column);
    for (int i = 0; i < int(actions.size()); ++i) {
        if (action.isEmpty() || actions.at(i).name == action)
            return RowActionDelegate::actionRect(table_->visualRect(viewIndex(line, column)), i, int(actions.size()));
    }
    return {};
}

QToolButton *PaginatedDataTable::pageButton(const QString &symbol, const QString &name)
{
    auto *button = new QToolButton(this);
    Icons::put(button, symbol, 16);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

void PaginatedDataTable::showPage()
{
    page_->setPage(firstRowShown(), rowsPerPage_);
    range_->setText(rangeText());
    const bool atStart = pageNumber_ == 0;
    const bool atEnd = pageNumber_ >= pageCount() - 1;
    first_->setEnabled(!atStart);
    previous_->setEnabled(!atStart);
    next_->setEnabled(!atEnd);
    last_->setEnabled(!atEnd);
}
