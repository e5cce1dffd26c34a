#include "daily_work/daily_work_status.h"

#include "daily_work/daily_work_tables.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "kit/line_table.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "platform/screen_task.h"

#include <QLineEdit>
#include <QPointer>

// The product rows of the daily work status page: the suggestions of their cells, the choices and edits taken as
// the machine type's table has them, and the adding and deleting of rows.

namespace {
namespace Keys = RecordKeys;

QStringList startingWithTyped(const QStringList &list, const QString &typed)
{
    QStringList offered;
    for (const QString &entry : list) {
        if (entry.toLower().startsWith(typed.toLower()))
            offered << entry;
    }
    return offered;
}

} // namespace

QStringList DailyWorkStatus::suggestionsOf(const DailyWork::ProductTable &table, const QString &key, int row,
                                           const QString &typed) const
{
    if (key == Keys::gsm && table.gsmOfProducts) {
        QStringList offered;
        for (const QJsonValue &record : m_productRecords) {
            const QString name = jsonText(record.toObject().value(Keys::prodName));
            if (name.toLower().startsWith(QLatin1String("gsm")))
                offered << name;
        }
        return offered;
    }
    if (key == Keys::gsm)
        return startingWithTyped(m_gsmList, typed);
    if (key == Keys::itemGroup)
        return startingWithTyped(m_itemGroups, typed);
    if (key == Keys::itemName)
        return startingWithTyped(m_itemNames, typed);
    if (key == reelKey && row < m_rows.size()) {
        QStringList offered;
        const QMap<QString, QString> &reels = m_rows.at(row).serialNumbers;
        for (auto it = reels.begin(); it != reels.end(); ++it) {
            if (it.key().toLower().contains(typed.toLower()) || it.value().toLower().contains(typed.toLower()))
                offered << it.key() + QStringLiteral(" - ") + it.value();
        }
        return offered;
    }
    return {};
}

void DailyWorkStatus::takeSuggestion(const DailyWork::ProductTable &table, int row, const QString &key,
                                     const QString &value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    DailyWork::RowData &data = m_rows[row];
    if (key == Keys::gsm && table.gsmOfProducts) {
        chooseWindingGsm(row, value);
        return;
    }
    if (key == reelKey) {
        chooseReel(row, value);
        return;
    }
    if (key == Keys::itemName) {
        chooseItemName(table, row, value);
        return;
    }
    if (key == Keys::gsm)
        data.gsm = m_gsmList.contains(value) ? std::optional<QString>(value) : std::nullopt;
    if (key == Keys::itemGroup) {
        if (m_itemGroups.contains(value)) {
            data.itemGroup = value;
            data.itemName.reset();
        } else {
            data.itemGroup.reset();
        }
    }
    showRow(row);
    Q_EMIT rowChanged(row);
}

void DailyWorkStatus::takeEdit(const DailyWork::ProductTable &table, int row, const QString &key, const QString &value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    DailyWork::RowData &data = m_rows[row];
    if (key == weightKey)
        data.weight = value;
    if (key == packsKey)
        data.packs = value;
    if (key == conesKey) {
        data.producedCones = value;
        if (table.packsFollowCones)
            data.packs = DailyWork::packsOf(value);
        if (table.conesClearError)
            setErrorText(QString());
    }
    if (key == conesKey)
        recompute();
    showRow(row);
    Q_EMIT rowChanged(row);
}

QCoro::Task<> DailyWorkStatus::chooseWindingGsm(int row, QString gsm)
{
    if (!m_productNames.contains(gsm)) {
        m_rows[row].gsm.reset();
        showRow(row);
        Q_EMIT rowChanged(row);
        co_return;
    }
    const RequestOutcome reels = co_await whileOpen(this, Records::list(QStringLiteral("get_serialnum_gsm"), RequestQuery(Keys::prodName, gsm)));
    if (row >= m_rows.size())
        co_return;
    if (reels.ok()) {
        QMap<QString, QString> serials;
        for (const QJsonValue &reel : reels.records)
            serials.insert(jsonText(reel.toObject().value(Keys::id)), jsonText(reel.toObject().value(Keys::sNo)));
        m_rows[row].serialNumbers = serials;
    } else {
        console(reels.failure);
    }
    m_rows[row].gsm = gsm;
    m_rows[row].weight.clear();
    fetchConeCounts(gsm);
    showRow(row);
    Q_EMIT rowChanged(row);
}

QCoro::Task<> DailyWorkStatus::fetchConeCounts(QString gsm)
{
    const QByteArray body = JsonBody().add(Keys::gsm, gsm).toJson();
    const HttpReply without = co_await whileOpen(this, Records::post(QStringLiteral("fetch_without_printing"), body,
                                                                 DataServer::jsonPlain));
    if (without.ok())
        m_withoutPrintingCones = jsonText(without.object().value(Keys::numofcones));
    else
        console(QStringLiteral("Error fetching data from server: ") + QString::number(without.status));
    const HttpReply with = co_await whileOpen(this, Records::post(QStringLiteral("fetch_with_printing"), body,
                                                              DataServer::jsonPlain));
    if (with.ok())
        m_withPrintingCones = jsonText(with.object().value(Keys::numofcones));
    else
        console(QStringLiteral("Error fetching data from server: ") + QString::number(with.status));
}

QCoro::Task<> DailyWorkStatus::chooseReel(int row, QString reel)
{
    const QString id = reel.section(QStringLiteral(" - "), 0, 0);
    const QString serial = reel.section(QStringLiteral(" - "), 1);
    for (int before = 0; before < row; ++before) {
        if (m_rows.at(before).gsm == m_rows.at(row).gsm && m_rows.at(before).reelSerial == reel) {
            co_await whileOpen(this, showAlert(this, alertTitle, QStringLiteral("Already exists in other rows")));
            if (row >= m_rows.size())
                co_return;
            m_rows[row].reelSerial = QString();
            m_rows[row].weight.clear();
            showRow(row);
            Q_EMIT rowChanged(row);
            co_return;
        }
    }
    DailyWork::RowData &data = m_rows[row];
    data.reelSerial = reel;
    data.serialId = id;
    data.serialNo = serial;
    data.weight.clear();
    if (!data.gsm) {
        data.reelSerial.reset();
        showRow(row);
        Q_EMIT rowChanged(row);
        co_return;
    }
    const QByteArray body = JsonBody().add(Keys::prodName, *data.gsm).add(Keys::id, id).add(Keys::sNo, serial).toJson();
    showRow(row);
    const HttpReply weight = co_await whileOpen(this, Records::post(QStringLiteral("Raw_materil_weight"), body,
                                                                DataServer::jsonPlain));
    if (row >= m_rows.size())
        co_return;
    if (weight.ok() && m_rows.at(row).reelSerial == reel)
        m_rows[row].weight = jsonText(weight.object().value(Keys::reelWeight));
    else if (!weight.ok())
        console(QStringLiteral("Error fetching weight: Failed to fetch weight from Raw_material"));
    showRow(row);
    Q_EMIT rowChanged(row);
}

QCoro::Task<> DailyWorkStatus::chooseItemName(const DailyWork::ProductTable &table, int row, QString name)
{
    DailyWork::RowData &data = m_rows[row];
    data.itemName = name;
    if (table.gsmOfProducts) {
        data.producedCones.clear();
        recompute();
        showRow(row);
        Q_EMIT rowChanged(row);
        co_return;
    }
    showRow(row);
    bool repeated = false;
    for (int before = 0; before < row; ++before) {
        const DailyWork::RowData &earlier = m_rows.at(before);
        repeated = repeated || (earlier.gsm == data.gsm && earlier.itemGroup == data.itemGroup && earlier.itemName == name);
    }
    if (repeated) {
        co_await whileOpen(this, showAlert(this, alertTitle, QStringLiteral("Already Exist the Products")));
        if (row >= m_rows.size())
            co_return;
        DailyWork::RowData &again = m_rows[row];
        again.gsm = again.itemGroup = QString();
        if (table.repeatClearsItemName)
            again.itemName = QString();
        again.producedCones.clear();
        recompute();
        showRow(row);
    }
    Q_EMIT rowChanged(row);
}

QCoro::Task<> DailyWorkStatus::pressAction(int row, QString action)
{
    if (action == LineTable::addAction) {
        const QString refusal = DailyWork::addRefusal(m_machineTypeValue, m_rows, row);
        if (refusal.isEmpty()) {
            addRow();
            if (const int shown = shownIndex(); shown >= 0)
                m_tables.at(shown).view->focusCell(int(m_rows.size()) - 1, 0);
        } else {
            openAlert(this, alertTitle, refusal);
        }
        co_return;
    }
    const bool remove = co_await whileOpen(this, LineQuestions::askDeleteRow(this));
    if (!remove || row >= m_rows.size())
        co_return;
    if (m_rows.size() == 1) {
        DailyWork::RowData &only = m_rows[0];
        only.gsm.reset();
        only.reelSerial.reset();
        only.itemGroup.reset();
        only.itemName.reset();
        only.weight.clear();
        only.producedCones.clear();
    } else {
        m_rows.removeAt(row);
    }
    recompute();
    showRows();
}
