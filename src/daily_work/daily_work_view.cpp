#include "daily_work/daily_work_view.h"

#include "daily_work/daily_work_rules.h"
#include "platform/assets.h"
#include "platform/data_server.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/record_keys.h"
#include "shell/record_keys.h"
#include "shell/view_state.h"

#include <QJsonDocument>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

DailyWorkView::DailyWorkView(QString person2, QString person3, QJsonArray reportRows, QString createDate,
                             QString extraproduction, QString machineName, QString machineType, QString person1,
                             QString shiftType, QString productionQty, QWidget *parent)
    : QWidget(parent)
    , m_machineType(std::move(machineType))
    , m_machineName(std::move(machineName))
    , m_shiftType(std::move(shiftType))
    , m_person2(std::move(person2))
    , m_person3(std::move(person3))
    , m_person1(std::move(person1))
    , m_productionQty(std::move(productionQty))
    , m_extraproduction(std::move(extraproduction))
    , m_createDate(std::move(createDate))
    , m_reportRows(std::move(reportRows))
{
    createLayout();
    fetchUnitEntries();
}

void DailyWorkView::createLayout()
{
    using ViewParts::boldLabel;
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *header = new QHBoxLayout;
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(assetPath(QStringLiteral("assets/delivery.png"))).scaled(30, 30));
    header->addWidget(picture);
    header->addWidget(boldLabel(QStringLiteral(" Daily Work Status Report "), 20));
    header->addStretch();
    auto *date = boldLabel(DailyWork::shownCreateDate(m_createDate), 13);
    date->setAccessibleName(QStringLiteral("Date"));
    header->addWidget(date);
    outer->addLayout(header);

    outer->addWidget(boldLabel(QStringLiteral("Employee Details"), 17));
    const QList<std::pair<QString, QString>> lines[] = {
        {{QStringLiteral("Shift"), m_shiftType},
         {QStringLiteral("Machine"), m_machineType},
         {QStringLiteral("Machine Name"), m_machineName},
         {QStringLiteral("Production"), m_productionQty}},
        {{QStringLiteral("Person 1"), m_person1},
         {QStringLiteral("Person 2"), m_person2},
         {QStringLiteral("Person 3"), m_person3},
         {QStringLiteral("Extra Production"), m_extraproduction}},
    };
    for (const auto &line : lines) {
        auto *fields = new QWidget;
        auto *flow = new FlowLayout(fields);
        for (const auto &[label, value] : line)
            flow->addWidget(ViewParts::readOnlyField(label, value, {.width = 220}));
        outer->addWidget(fields);
    }

    outer->addWidget(boldLabel(QStringLiteral("Production Details"), 17));
    m_lines = ViewParts::linesTable({QStringLiteral("S.No"), QStringLiteral("GSM"), QStringLiteral("Item Group"),
                                     QStringLiteral("Item Name"), QStringLiteral("Prodused Cone")},
                                    {52, 100, 140, 140, 150});
    m_lines->setAccessibleName(QStringLiteral("Production Details"));
    m_linesBox = new ViewStateBox(m_lines);
    outer->addWidget(m_linesBox);

    ViewParts::addBackRow(outer, this);
    outer->addStretch();

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QCoro::Task<> DailyWorkView::fetchUnitEntries()
{
    namespace Keys = RecordKeys;
    QPointer<DailyWorkView> self = this;
    m_linesBox->showLoading();
    RequestQuery query(Keys::createDate, m_createDate);
    query.add(Keys::shiftType, m_shiftType).add(Keys::machineName, m_machineName).add(Keys::machineType, m_machineType);
    const HttpReply reply = co_await DataServer::shared().get(viewPath, query);
    if (!self)
        co_return;
    // Worded as the other views word their look-ups (kUnitEntriesRefusal).
    ViewEntries entries;
    if (reply.status == 0)
        entries.failure = kUnitEntriesRefusal.failed + reply.error;
    else if (!reply.ok())
        entries.failure = kUnitEntriesRefusal.failed + kUnitEntriesRefusal.refused + QString::number(reply.status);
    else if (!reply.json().isArray())
        entries.failure = kUnitEntriesRefusal.failed + QStringLiteral("the answer is not a list of records");
    else
        entries.records = reply.json().array();
    QList<QStringList> lines;
    for (const QJsonValue &value : entries.records) {
        const Row row = value.toObject();
        const QString group = row.contains(Keys::itemGroup) && !row.value(Keys::itemGroup).isNull()
                                  ? rowText(row, Keys::itemGroup)
                                  : QStringLiteral("N/A");
        lines << QStringList{QString::number(lines.size() + 1), rowText(row, Keys::gsm), group,
                             rowText(row, Keys::itemName), rowText(row, Keys::num_of_production)};
    }
    ViewParts::fillCentred(m_lines, lines);
    if (entries.ok())
        m_linesBox->showContent();
    else
        m_linesBox->showFailure(entries.failure);
    m_loaded = true;
    Q_EMIT loaded();
}
