#include "masters/machine_report.h"

#include "masters/machine_table.h"
#include "masters/party_form_helpers.h"
#include "masters/register_list_documents.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString reportPath = QStringLiteral("machine_report/");
}

MachineReport::MachineReport(QWidget *parent)
    : QWidget(parent)
{
    createLayout();
    connectHandlers();
    didChangeDependencies();
    initState();
}

void MachineReport::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *header = new QFrame;
    header->setFrameShape(QFrame::StyledPanel);
    auto *headerColumn = new QVBoxLayout(header);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("  Machine Report"));
    title->setFont(Theme::displayLarge());
    m_error = new QLabel;
    Theme::styleError(m_error);
    m_error->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(m_error);
    headerColumn->addLayout(titleRow);

    auto *searchRow = new QHBoxLayout;
    m_search = new TypeAheadField(QStringLiteral("Search"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->addAction(new QAction(QStringLiteral("🔍"), m_search), QLineEdit::TrailingPosition);
    m_search->setFixedWidth(300);
    attachFormatters(m_search, FirstLetterFormatter());
    m_generate = new QPushButton(QStringLiteral("Generate"));
    Theme::styleRaised(m_generate);
    m_refresh = iconButton(QStringLiteral("⟳"), QStringLiteral("Refresh"));
    m_back = iconButton(QStringLiteral("←"), QStringLiteral("Back"));
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_generate);
    searchRow->addStretch();
    searchRow->addWidget(m_refresh);
    searchRow->addWidget(m_back);
    headerColumn->addLayout(searchRow);
    outer->addWidget(header);

    auto *detailsPanel = new QFrame;
    detailsPanel->setFrameShape(QFrame::StyledPanel);
    auto *detailsColumn = new QVBoxLayout(detailsPanel);
    auto *detailsHeading = new QLabel(QStringLiteral("Report Details"));
    detailsHeading->setFont(Theme::bodyLarge());
    detailsColumn->addWidget(detailsHeading);
    using Kind = MachineTableSource::Kind;
    m_source = new MachineTableSource(
        {
            {QStringLiteral("       S.No"), Kind::Serial, {}},
            {QStringLiteral("  Date"), Kind::Date, MachineRecords::dateKey},
            {QStringLiteral("Machine Model"), Kind::Text, MachineRecords::modelKey},
            {QStringLiteral("Machine Name"), Kind::Text, MachineRecords::nameKey},
            {QStringLiteral("Machine Type"), Kind::Text, MachineRecords::typeKey},
            {QStringLiteral("Machine Supplier Name"), Kind::Text, MachineRecords::supNameKey},
        },
        this);
    m_table = new PaginatedDataTable;
    m_table->setSource(m_source);
    m_table->setFixedWidth(1200);
    m_details = new QStackedWidget;
    auto *noData = new QLabel(QStringLiteral("No Data Available"));
    noData->setAlignment(Qt::AlignCenter);
    m_details->addWidget(noData);
    m_details->addWidget(m_table);
    detailsColumn->addWidget(m_details);
    outer->addWidget(detailsPanel);

    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("PRINT"));
    Theme::styleRaised(m_print, Qt::darkGreen);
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

void MachineReport::connectHandlers()
{
    m_search->setSuggestions(
        [this](const QString &typed) { return MachineRecords::suggestions(m_allMachines, typed); });
    connect(m_generate, &QPushButton::clicked, this, &MachineReport::generate);
    connect(m_refresh, &QToolButton::clicked, this, [this]() { openScreen(this, new MachineReport); });
    connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
    connect(m_print, &QPushButton::clicked, this, [this]() {
        QJsonArray rows;
        for (const MachineRow &row : m_shownMachines)
            rows.append(row);
        openScreen(this, new MachineReportPDF(rows));
    });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
}

QCoro::Task<> MachineReport::initState()
{
    QPointer<MachineReport> self = this;
    co_await fetchData();
    if (!self)
        co_return;
    m_shownMachines = m_allMachines;
    showRows();
    // Typing before the list has arrived filters nothing: the search follows the text only from here on.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { filterData(text); });
    m_loadFinished = true;
    Q_EMIT loaded();
}

void MachineReport::didChangeDependencies()
{
    filterData(QString());
}

QCoro::Task<> MachineReport::fetchData()
{
    QPointer<MachineReport> self = this;
    const HttpReply reply = co_await DataServer::shared().get(reportPath);
    if (!self)
        co_return;
    if (reply.status == 0) {
        console(QStringLiteral("Error: ") + reply.error);
        co_return;
    }
    if (!reply.ok()) {
        console(QStringLiteral("Error: %1").arg(reply.status));
        co_return;
    }
    if (!reply.json().isArray()) {
        console(QStringLiteral("Error: the machine list is not a list"));
        co_return;
    }
    m_allMachines = MachineRecords::newestFirstUndatedLast(reply.array());
}

void MachineReport::filterData(const QString &search)
{
    m_shownMachines = MachineRecords::matching(m_allMachines, search);
    showRows();
}

void MachineReport::generate()
{
    const QString search = m_search->text();
    if (search.isEmpty()) {
        m_error->setText(emptySearchText);
        return;
    }
    m_error->clear();
    filterData(search);
}

void MachineReport::showRows()
{
    m_source->setRows(m_shownMachines);
    m_details->setCurrentIndex(m_shownMachines.isEmpty() ? 0 : 1);
    m_print->setVisible(!m_shownMachines.isEmpty());
}

QString MachineReport::errorText() const
{
    return m_error->text();
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(MachineReport)
