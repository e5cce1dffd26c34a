#include "masters/supplier_report.h"

#include "masters/party_form_helpers.h"
#include "masters/register_list_documents.h"
#include "masters/supplier_view.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/formatting.h"
#include "platform/paginated_data_table.h"
#include "platform/table_source.h"
#include "platform/type_ahead_field.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString listPath = QStringLiteral("fetch_supplier/");
const QString dateKey = QStringLiteral("date");
const QString codeKey = QStringLiteral("supCode");
const QString nameKey = QStringLiteral("supName");
const QString addressKey = QStringLiteral("supAddress");
const QString pincodeKey = QStringLiteral("pincode");
const QString mobileKey = QStringLiteral("supMobile");

// Name and address wrap within this width.
constexpr int wrapWidth = 170;

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Beyond 2^53 a double no longer holds every whole number exactly.
    if (number != std::floor(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}
} // namespace

namespace SupplierReportRules {

QList<Row> newestFirst(const QList<Row> &records)
{
    struct Dated
    {
        QDateTime when;
        Row record;
    };
    QList<Dated> dated;
    QList<Row> undated;
    for (const Row &record : records) {
        if (const auto when = Formatting::parseIsoDateTime(rowText(record, dateKey)))
            dated.append({*when, record});
        else
            undated.append(record);
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Dated &a, const Dated &b) { return a.when > b.when; });
    QList<Row> sorted;
    for (const Dated &d : dated)
        sorted.append(d.record);
    return sorted + undated;
}

QList<Row> filtered(const QList<Row> &records, const QString &searchText)
{
    if (searchText.isEmpty())
        return newestFirst(records);
    const QString search = searchText.toLower();
    QList<Row> kept;
    for (const Row &record : records) {
        for (const QString &key : {nameKey, codeKey, addressKey}) {
            if (rowText(record, key).toLower().contains(search)) {
                kept.append(record);
                break;
            }
        }
    }
    return newestFirst(kept);
}

QStringList suggestions(const QList<Row> &records, const QString &typed)
{
    QStringList offered;
    if (typed.isEmpty())
        return offered;
    for (const QString &key : {nameKey, codeKey, addressKey}) {
        for (const Row &record : records) {
            if (!record.contains(key) || record.value(key).isNull() || !startsWithFilter(record, key, typed))
                continue;
            const QString value = rowText(record, key);
            if (!offered.contains(value))
                offered << value;
        }
    }
    return offered;
}

QString dateCell(const Row &record)
{
    if (!record.contains(dateKey) || record.value(dateKey).isNull())
        return {};
    const QString stored = rowText(record, dateKey);
    const auto when = Formatting::parseIsoDateTime(stored);
    return when ? Formatting::displayDate(when->toLocalTime()) : stored;
}

std::optional<ViewValues> viewValuesOf(const Row &record)
{
    const std::optional<qint64> id = wholeNumber(record.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    return ViewValues{*id,
                      rowText(record, codeKey),
                      rowText(record, nameKey),
                      rowText(record, addressKey),
                      rowText(record, pincodeKey),
                      wholeNumber(record.value(mobileKey))};
}

} // namespace SupplierReportRules

// The shown list as table rows; the cells of a page are built when the table asks for them.
class SupplierReport::_YourDataTableSource : public TableSource
{
public:
    explicit _YourDataTableSource(SupplierReport *report)
        : TableSource(report)
        , m_report(report)
    {
    }

    int rowCount() const override { return int(m_report->m_shownList.size()); }

    QStringList headings() const override
    {
        return {QStringLiteral("S.No"),
                QStringLiteral("    Date"),
                QStringLiteral("Supplier Code"),
                QStringLiteral("Supplier/Company Name"),
                QStringLiteral("Address"),
                QStringLiteral("   Mobile"),
                QStringLiteral("     Action")};
    }

    TableCell cell(int row, int column) const override
    {
        if (row < 0 || row >= rowCount())
            return {};
        const Row &record = m_report->m_shownList.at(row);
        const auto centred = [](const QString &text) { return TableCell::ofText(text, Qt::AlignCenter); };
        switch (column) {
        case 0:
            return centred(QString::number(row + 1));
        case 1:
            return centred(SupplierReportRules::dateCell(record));
        case 2:
            return centred(rowText(record, codeKey));
        case 3:
            return centred(rowText(record, nameKey));
        case 4:
            return centred(rowText(record, addressKey));
        case 5:
            return centred(rowText(record, mobileKey));
        case 6:
            return TableCell::ofWidget(editButton(row, record));
        }
        return {};
    }

private:
    QWidget *editButton(int row, const Row &record) const
    {
        auto *box = new QWidget;
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        QToolButton *edit = iconButton(QStringLiteral("✎"), QStringLiteral("Edit"));
        edit->setStyleSheet(QStringLiteral("color: blue;"));
        if (!SupplierReportRules::viewValuesOf(record)) {
            edit->setEnabled(false);
            edit->setToolTip(QStringLiteral("This supplier has no record number to update it by"));
        }
        QPointer<SupplierReport> report = m_report;
        QObject::connect(edit, &QToolButton::clicked, edit, [report, row]() {
            if (report)
                report->openView(row);
        });
        layout->addWidget(edit, 0, Qt::AlignCenter);
        return box;
    }

    SupplierReport *m_report;
};

SupplierReport::SupplierReport(QWidget *parent)
    : QWidget(parent)
{
    m_source = new _YourDataTableSource(this);
    createLayout();
    connectHandlers();
    redraw();
    fetchData();
}

SupplierReport::~SupplierReport() = default;

void SupplierReport::createLayout()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("🏷")));
    auto *title = new QLabel(QStringLiteral("Supplier Report"));
    title->setFont(Theme::displayLarge());
    titleRow->addWidget(title);
    titleRow->addStretch();
    column->addLayout(titleRow);

    auto *searchRow = new QHBoxLayout;
    m_search = new TypeAheadField(QStringLiteral("Search"));
    m_search->addAction(new QAction(QStringLiteral("🔍"), m_search), QLineEdit::TrailingPosition);
    attachFormatters(m_search, FirstLetterFormatter());
    m_search->setSuggestions(
        [this](const QString &typed) { return SupplierReportRules::suggestions(m_fullList, typed); });
    m_generate = new QPushButton(QStringLiteral("Generate"));
    Theme::styleRaised(m_generate);
    QToolButton *refresh = iconButton(QStringLiteral("⟳"), QStringLiteral("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this]() { openScreen(this, new SupplierReport); });
    QToolButton *back = iconButton(QStringLiteral("←"), QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_generate);
    searchRow->addWidget(refresh);
    searchRow->addWidget(back);
    column->addLayout(searchRow);

    auto *heading = new QLabel(QStringLiteral("Report Details"));
    heading->setStyleSheet(QStringLiteral("font-size: 17pt; font-weight: bold;"));
    column->addWidget(heading);
    m_details = new QStackedWidget;
    m_noData = new QLabel(noDataText);
    m_noData->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_details->addWidget(m_noData);
    m_table = new PaginatedDataTable;
    m_table->setRowsPerPage(rowsPerPage);
    m_table->setSource(m_source);
    QTableWidget *grid = m_table->table();
    grid->setWordWrap(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int wrapped : {3, 4}) {
        grid->horizontalHeader()->setSectionResizeMode(wrapped, QHeaderView::Fixed);
        grid->setColumnWidth(wrapped, wrapWidth);
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem *header = grid->horizontalHeaderItem(c))
            header->setTextAlignment(Qt::AlignCenter);
    }
    m_details->addWidget(m_table);
    column->addWidget(m_details);

    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("PRINT"));
    Theme::styleRaised(m_print, Qt::blue);
    m_cancel = new QPushButton(QStringLiteral("CANCEL"));
    Theme::styleRaised(m_cancel, Theme::errorRed);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void SupplierReport::connectHandlers()
{
    connect(m_generate, &QPushButton::clicked, this, [this]() {
        filterData(m_search->text());
        m_watchingSearch = true;
    });
    // Typed or chosen from the suggestions, a change refilters once "Generate" has been pressed.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_watchingSearch)
            filterData(text);
    });
    connect(m_print, &QPushButton::clicked, this, [this]() {
        QJsonArray shown;
        for (const Row &record : m_shownList)
            shown.append(record);
        openScreen(this, new SupplierOverallReport(shown));
    });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
}

QCoro::Task<> SupplierReport::fetchData()
{
    QPointer<SupplierReport> self = this;
    const HttpReply reply = co_await DataServer::shared().get(listPath);
    if (!self)
        co_return;
    m_loadFinished = true;
    if (!reply.ok()) {
        console(QStringLiteral("Error: ") + reply.failure());
    } else if (!reply.json().isArray()) {
        console(QStringLiteral("Error: the supplier list is not a list"));
    } else {
        const QJsonArray records = reply.array();
        m_fullList.clear();
        for (const QJsonValue &record : records) {
            if (record.isObject())
                m_fullList.append(record.toObject());
        }
        m_shownList = SupplierReportRules::newestFirst(m_fullList);
        console(QStringLiteral("Data: ") + QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
        redraw();
    }
    Q_EMIT loaded();
}

void SupplierReport::filterData(const QString &searchText)
{
    console(QStringLiteral("Search Text: ") + searchText);
    m_shownList = SupplierReportRules::filtered(m_fullList, searchText);
    redraw();
    m_table->firstPage();
    console(QStringLiteral("Filtered Data Length: ") + QString::number(m_shownList.size()));
}

void SupplierReport::redraw()
{
    m_source->notifyChanged();
    const bool any = !m_shownList.isEmpty();
    m_details->setCurrentWidget(any ? static_cast<QWidget *>(m_table) : m_noData);
    m_print->setVisible(any);
}

void SupplierReport::openView(int row)
{
    if (row < 0 || row >= m_shownList.size())
        return;
    const auto values = SupplierReportRules::viewValuesOf(m_shownList.at(row));
    if (!values)
        return;
    openScreen(this, new supplierView(values->id, values->supCode, values->supName, values->supAddress,
                                      values->pincode, values->supMobile));
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SupplierReport)
