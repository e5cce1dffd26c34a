#include "masters/customer_report.h"

#include "masters/customer_edit.h"
#include "masters/party_form_helpers.h"
#include "masters/register_list_documents.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/formatting.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QAction>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace {
const QString listPath = QStringLiteral("getcustomers/");
const QString dateKey = QStringLiteral("date");
const QString codeKey = QStringLiteral("custCode");
const QString nameKey = QStringLiteral("custName");
const QString addressKey = QStringLiteral("custAddress");
const QString mobileKey = QStringLiteral("custMobile");

std::optional<QDateTime> dateOf(const Row &record)
{
    return Formatting::parseIsoDateTime(rowText(record, dateKey));
}

// The whole number a key holds, when it holds a JSON number that is one.
std::optional<qint64> wholeNumber(const Row &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || std::fabs(number) >= 9.0e15)
        return std::nullopt;
    return qint64(number);
}

// The texts under the key that start with the typed text (ignoring case), each once, in the records' order.
QStringList startingWith(const QList<Row> &records, const QString &key, const QString &typed)
{
    QStringList texts;
    for (const Row &record : records) {
        const QString text = rowText(record, key);
        if (startsWithFilter(record, key, typed) && !texts.contains(text))
            texts << text;
    }
    return texts;
}

void openEdit(QWidget *context, const Row &record)
{
    const std::optional<qint64> id = wholeNumber(record, QStringLiteral("id"));
    if (!id)
        return;
    auto text = [&record](const QString &key) {
        const QJsonValue value = record.value(key);
        return value.isUndefined() || value.isNull() ? QString() : jsonText(value);
    };
    openScreen(context, new custedit(*id, wholeNumber(record, mobileKey), text(nameKey), text(codeKey),
                                     text(addressKey), text(QStringLiteral("pincode")),
                                     text(QStringLiteral("gstin"))));
}
} // namespace

namespace CustomerReportRules {

QList<Row> orderByDateNewestFirst(QList<Row> records)
{
    QList<qsizetype> slots;
    QList<std::pair<QDateTime, Row>> dated;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (const auto date = dateOf(records[i])) {
            slots << i;
            dated.append({*date, records[i]});
        }
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < slots.size(); ++i)
        records[slots[i]] = dated[i].second;
    return records;
}

bool passesSearch(const Row &record, const QString &searchText)
{
    const QString search = searchText.toLower();
    for (const QString &key : {nameKey, codeKey, mobileKey}) {
        if (rowText(record, key).toLower().contains(search))
            return true;
    }
    return false;
}

QList<Row> filtered(const QList<Row> &records, const QString &searchText)
{
    if (searchText.isEmpty())
        return records;
    QList<Row> passing;
    for (const Row &record : records) {
        if (passesSearch(record, searchText))
            passing << record;
    }
    return passing;
}

QStringList suggestions(const QList<Row> &records, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    QStringList joined;
    for (const QString &key : {nameKey, codeKey, mobileKey}) {
        for (const QString &text : startingWith(records, key, typed)) {
            if (!joined.contains(text))
                joined << text;
        }
    }
    return joined;
}

} // namespace CustomerReportRules

_YourDataTableSource::_YourDataTableSource(QList<Row> records, QWidget *context)
    : TableSource(context)
    , m_records(std::move(records))
    , m_context(context)
{
}

void _YourDataTableSource::setRecords(QList<Row> records)
{
    m_records = std::move(records);
    notifyChanged();
}

QStringList _YourDataTableSource::headings() const
{
    return {QStringLiteral("S.No"),    QStringLiteral("Customer Code"), QStringLiteral("Customer/Company Name"),
            QStringLiteral("Address"), QStringLiteral("   Mobile"),     QStringLiteral("     Action")};
}

QList<TableCell> _YourDataTableSource::getRow(int row) const
{
    if (row < 0 || row >= m_records.size())
        return {};
    QList<TableCell> cells;
    for (int column = 0; column <= ActionColumn; ++column)
        cells << cell(row, column);
    return cells;
}

TableCell _YourDataTableSource::cell(int row, int column) const
{
    if (row < 0 || row >= m_records.size())
        return {};
    const Row &record = m_records.at(row);
    switch (column) {
    case NumberColumn:
        return TableCell::ofText(QString::number(row + 1), Qt::AlignCenter);
    case 1:
        return TableCell::ofText(rowText(record, codeKey), Qt::AlignCenter);
    case 2:
        return TableCell::ofText(rowText(record, nameKey), Qt::AlignCenter);
    case 3:
        return TableCell::ofText(rowText(record, addressKey), Qt::AlignCenter);
    case 4:
        return TableCell::ofText(rowText(record, mobileKey), Qt::AlignCenter);
    case ActionColumn:
        return TableCell::ofWidget(editButton(record));
    default:
        return {};
    }
}

QWidget *_YourDataTableSource::editButton(const Row &record) const
{
    auto *cell = new QWidget;
    auto *centre = new QHBoxLayout(cell);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *edit = iconButton(QStringLiteral("✎"), QStringLiteral("Edit"));
    edit->setStyleSheet(QStringLiteral("color: blue;"));
    centre->addWidget(edit, 0, Qt::AlignCenter);
    if (!wholeNumber(record, QStringLiteral("id"))) {
        // Without its key the data server could not be told which customer to change.
        edit->setEnabled(false);
        edit->setToolTip(QStringLiteral("This customer has no record key and cannot be edited"));
        return cell;
    }
    QPointer<QWidget> context = m_context;
    QObject::connect(edit, &QToolButton::clicked, edit, [context, record]() {
        if (context)
            openEdit(context, record);
    });
    return cell;
}

CustomerReport::CustomerReport(QWidget *parent)
    : QWidget(parent)
{
    createLayout();
    connectHandlers();
    fetchData();
}

void CustomerReport::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(QStringLiteral("☰"));
    icon->setFont(Theme::displayLarge());
    auto *title = new QLabel(QStringLiteral("Customer Report"));
    title->setFont(Theme::displayLarge());
    titleRow->addWidget(icon);
    titleRow->addWidget(title);
    titleRow->addStretch();
    outer->addLayout(titleRow);

    auto *searchRow = new QHBoxLayout;
    m_search = new TypeAheadField(QStringLiteral("Search"));
    m_search->setFixedWidth(320);
    attachFormatters(m_search, FirstLetterFormatter());
    auto *searchIcon = new QAction(QStringLiteral("🔍"), m_search);
    m_search->addAction(searchIcon, QLineEdit::TrailingPosition);
    m_generate = new QPushButton(QStringLiteral("Generate"));
    Theme::styleRaised(m_generate);
    m_refresh = iconButton(QStringLiteral("⟳"), QStringLiteral("Refresh"));
    m_back = iconButton(QStringLiteral("←"), QStringLiteral("Back"));
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_generate);
    searchRow->addStretch();
    searchRow->addWidget(m_refresh);
    searchRow->addWidget(m_back);
    outer->addLayout(searchRow);

    auto *heading = new QLabel(QStringLiteral("Report Details"));
    heading->setFont(Theme::displayMedium());
    outer->addWidget(heading);

    m_source = new _YourDataTableSource({}, this);
    m_table = new PaginatedDataTable;
    m_table->setRowsPerPage(RowsPerPage);
    m_table->setSource(m_source);
    m_table->setMinimumHeight(640);
    // Fixed columns 1200 wide in all; on a narrower page the table scrolls sideways under its own bar. The name
    // and the address wrap within their columns.
    QHeaderView *columns = m_table->table()->horizontalHeader();
    const int widths[] = {100, 250, WrapWidth + 20, WrapWidth + 20, 250, 220};
    static_assert(100 + 250 + 2 * (WrapWidth + 20) + 250 + 220 == TableWidth);
    for (int column = 0; column < int(std::size(widths)); ++column) {
        columns->setSectionResizeMode(column, QHeaderView::Fixed);
        columns->resizeSection(column, widths[column]);
    }
    m_table->table()->setWordWrap(true);
    m_table->table()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->hide();
    outer->addWidget(m_table);
    m_noData = new QLabel(QStringLiteral("No Data Available"));
    m_noData->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_noData);

    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("PRINT"));
    Theme::styleRaised(m_print);
    m_print->hide();
    m_cancel = new QPushButton(QStringLiteral("CANCEL"));
    Theme::styleRaised(m_cancel, Theme::errorRed);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    outer->addLayout(buttons);
    outer->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void CustomerReport::connectHandlers()
{
    m_search->setSuggestions(
        [this](const QString &typed) { return CustomerReportRules::suggestions(m_all, typed); });
    connect(m_search, &TypeAheadField::suggestionChosen, this, [this](const QString &text) {
        m_selectedSuggestion = text;
        console(QStringLiteral("Selected Customer: ") + text);
    });
    // The field's own text, not the signal's: a formatter that reshapes a key announces the unshaped text last.
    connect(m_search, &QLineEdit::textChanged, this, [this]() {
        if (m_liveFiltering)
            filterData(m_search->text());
    });
    connect(m_generate, &QPushButton::clicked, this, [this]() {
        filterData(m_search->text());
        m_liveFiltering = true;
    });
    connect(m_refresh, &QToolButton::clicked, this, [this]() { openScreen(this, new CustomerReport); });
    connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
    connect(m_print, &QPushButton::clicked, this,
            [this]() { openScreen(this, new CustomerReportPDFView(shownArray())); });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
}

QCoro::Task<> CustomerReport::fetchData()
{
    QPointer<CustomerReport> self = this;
    const HttpReply reply = co_await DataServer::shared().get(listPath);
    if (!self)
        co_return;
    m_fetched = true;
    if (!reply.ok()) {
        console(QStringLiteral("Error: ") + reply.failure());
    } else if (const QJsonDocument document = reply.json(); !document.isArray()) {
        console(QStringLiteral("Error: the customer register is not a list of records"));
    } else {
        QList<Row> records;
        bool allObjects = true;
        for (const QJsonValue &value : document.array()) {
            allObjects = allObjects && value.isObject();
            records << value.toObject();
        }
        if (!allObjects) {
            console(QStringLiteral("Error: the customer register is not a list of records"));
        } else {
            m_all = records;
            showRecords(CustomerReportRules::orderByDateNewestFirst(m_all));
            console(QStringLiteral("Data: ") + QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
        }
    }
    Q_EMIT fetchFinished();
}

void CustomerReport::filterData(const QString &searchText)
{
    console(QStringLiteral("Search Text: ") + searchText);
    showRecords(CustomerReportRules::orderByDateNewestFirst(CustomerReportRules::filtered(m_all, searchText)));
    console(QStringLiteral("Filtered Data Length: ") + QString::number(m_shown.size()));
}

void CustomerReport::showRecords(QList<Row> records)
{
    m_shown = std::move(records);
    m_source->setRecords(m_shown);
    const bool any = !m_shown.isEmpty();
    m_table->setVisible(any);
    m_noData->setVisible(!any);
    m_print->setVisible(any);
}

QJsonArray CustomerReport::shownArray() const
{
    QJsonArray array;
    for (const Row &record : m_shown)
        array.append(record);
    return array;
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(CustomerReport)
