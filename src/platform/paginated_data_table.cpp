#include "platform/paginated_data_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

PaginatedDataTable::PaginatedDataTable(QWidget *parent)
    : QWidget(parent)
    , title_(new QLabel(this))
    , table_(new QTableWidget(this))
    , range_(new QLabel(this))
{
    title_->setObjectName(QStringLiteral("tableTitle"));
    title_->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    range_->setObjectName(QStringLiteral("pageRange"));
    range_->setAccessibleName(QStringLiteral("Rows shown"));

    first_ = pageButton(QStringLiteral("⏮"), QStringLiteral("First page"));
    previous_ = pageButton(QStringLiteral("◀"), QStringLiteral("Previous page"));
    next_ = pageButton(QStringLiteral("▶"), QStringLiteral("Next page"));
    last_ = pageButton(QStringLiteral("⏭"), QStringLiteral("Last page"));
    connect(first_, &QToolButton::clicked, this, &PaginatedDataTable::firstPage);
    connect(previous_, &QToolButton::clicked, this, &PaginatedDataTable::previousPage);
    connect(next_, &QToolButton::clicked, this, &PaginatedDataTable::nextPage);
    connect(last_, &QToolButton::clicked, this, &PaginatedDataTable::lastPage);
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        Q_EMIT cellClicked(firstRowShown() + row, column - columnOffset());
    });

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
    fill();
}

PaginatedDataTable::~PaginatedDataTable()
{
    // A source may be our own child: QWidget deletes children after this destructor has run, and the dying
    // source's destroyed() must not reach a table that is already half gone.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
}

void PaginatedDataTable::setSource(TableSource *source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    page_ = 0;
    if (source_) {
        connect(source_, &TableSource::changed, this, &PaginatedDataTable::refresh);
        // By the time destroyed() arrives our pointer is already cleared, so nothing of the dying source is read.
        connect(source_, &QObject::destroyed, this, &PaginatedDataTable::refresh);
    }
    fill();
}

TableSource *PaginatedDataTable::source() const
{
    return source_;
}

void PaginatedDataTable::setRowsPerPage(int rows)
{
    rowsPerPage_ = qMax(1, rows);
    page_ = qMin(page_, pageCount() - 1);
    fill();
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
    rowNumberHeading_ = heading;
    fill();
}

int PaginatedDataTable::currentPage() const
{
    return page_;
}

int PaginatedDataTable::pageCount() const
{
    const int rows = source_ ? source_->rowCount() : 0;
    return qMax(1, (rows + rowsPerPage_ - 1) / rowsPerPage_);
}

int PaginatedDataTable::firstRowShown() const
{
    return page_ * rowsPerPage_;
}

int PaginatedDataTable::endRowShown() const
{
    const int rows = source_ ? source_->rowCount() : 0;
    return qMin(rows, firstRowShown() + rowsPerPage_);
}

QString PaginatedDataTable::rangeText() const
{
    const int rows = source_ ? source_->rowCount() : 0;
    if (rows == 0)
        return QStringLiteral("0–0 of 0");
    return QStringLiteral("%1–%2 of %3").arg(firstRowShown() + 1).arg(endRowShown()).arg(rows);
}

void PaginatedDataTable::goToPage(int page)
{
    const int target = qBound(0, page, pageCount() - 1);
    if (target == page_)
        return;
    page_ = target;
    fill();
    Q_EMIT pageChanged(page_);
}

void PaginatedDataTable::firstPage()
{
    goToPage(0);
}

void PaginatedDataTable::previousPage()
{
    goToPage(page_ - 1);
}

void PaginatedDataTable::nextPage()
{
    goToPage(page_ + 1);
}

void PaginatedDataTable::lastPage()
{
    goToPage(pageCount() - 1);
}

void PaginatedDataTable::refresh()
{
    const int kept = qMin(page_, pageCount() - 1);
    const bool moved = kept != page_;
    page_ = kept;
    fill();
    if (moved)
        Q_EMIT pageChanged(page_);
}

QTableWidget *PaginatedDataTable::table() const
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

QToolButton *PaginatedDataTable::pageButton(const QString &symbol, const QString &name)
{
    auto *button = new QToolButton(this);
    button->setText(symbol);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

int PaginatedDataTable::columnOffset() const
{
    return rowNumberHeading_.isEmpty() ? 0 : 1;
}

void PaginatedDataTable::fill()
{
    const int offset = columnOffset();
    QStringList headings;
    if (offset)
        headings << rowNumberHeading_;
    const int columns = source_ ? source_->columnCount() : 0;
    if (source_)
        headings << source_->headings().mid(0, columns);
    while (headings.size() < columns + offset)
        headings << QString();

    // Down to no rows first: that drops the widget cells of the page before, which a text cell would not cover.
    table_->setRowCount(0);
    table_->setColumnCount(columns + offset);
    table_->setHorizontalHeaderLabels(headings);
    const int first = firstRowShown();
    const int end = endRowShown();
    table_->setRowCount(end - first);
    for (int row = first; row < end; ++row) {
        const int line = row - first;
        if (offset) {
            auto *number = new QTableWidgetItem(QString::number(row + 1));
            number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(line, 0, number);
        }
        for (int column = 0; column < columns; ++column) {
            const TableCell cell = source_->cell(row, column);
            if (cell.widget) {
                table_->setCellWidget(line, column + offset, cell.widget);
            } else {
                auto *item = new QTableWidgetItem(cell.text);
                item->setTextAlignment(cell.alignment);
                table_->setItem(line, column + offset, item);
            }
        }
    }

    range_->setText(rangeText());
    const bool atStart = page_ == 0;
    const bool atEnd = page_ >= pageCount() - 1;
    first_->setEnabled(!atStart);
    previous_->setEnabled(!atStart);
    next_->setEnabled(!atEnd);
    last_->setEnabled(!atEnd);
}
