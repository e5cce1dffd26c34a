#include "daily_work/daily_work_status.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "kit/line_table.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/record_requests.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"

#include <QLineEdit>
#include <QPointer>

// The product rows of the daily work status page: the four table layouts over the one list of rows, their
// suggestions, the choices and edits of their cells, and the adding and deleting of rows.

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

LineTable *DailyWorkStatus::makeTable(Layout layout)
{
    const bool isWinding = layout == WindingWithItems || layout == WindingWithoutItems;
    const auto suggested = [this, layout](const QString &heading, const QString &key, int width, Formatters shaped) {
        return LineColumn::suggested(
            heading, key, width,
            [this, layout, key](int row, const QString &typed) { return suggestionsOf(layout, key, row, typed); },
            std::move(shaped));
    };
    const auto capitalised = [] { return formatters(CapitalizeInputFormatter()); };
    // Digits only, as typed: a separator or a letter never stays in a count.
    const auto digits = [](const QString &heading, const QString &key, int width, int most) {
        return LineColumn::edited(heading, key, width, formatters(NumericTextFormatter(), LengthLimitingTextFormatter(most)),
                                  Qt::ImhDigitsOnly);
    };
    QList<LineColumn> columns;
    columns << suggested(QStringLiteral("GSM"), Keys::gsm, 150,
                         layout == PrintingTable ? formatters(UpperCaseTextFormatter(), CapitalizeInputFormatter())
                                                 : capitalised());
    if (isWinding) {
        columns << suggested(QStringLiteral("S.No"), reelKey, 150, capitalised())
                << digits(QStringLiteral("Weight"), weightKey, 90, 3);
    }
    if (layout != WindingWithoutItems) {
        columns << suggested(QStringLiteral("Item Group"), Keys::itemGroup, 150, capitalised())
                << suggested(QStringLiteral("Item Name"), Keys::itemName, 150, capitalised());
    }
    columns << digits(QStringLiteral("Produced Cones"), conesKey, 130, 5);
    if (layout == FinishingTable)
        columns << digits(QStringLiteral("Packs"), packsKey, 100, 5);
    columns << LineColumn::removeAndAddColumn(QStringLiteral("Action"), 110);

    auto *table = new LineTable(columns, this);
    table->setAddOfferedOn([this](int row) {
        return row == m_rows.size() - 1 && DailyWork::offersAdd(m_machineTypeValue, m_printingOption, m_rows.at(row));
    });
    if (layout == FinishingTable) {
        // The first finishing row stays: its remove icon is greyed.
        table->setActionsOf([this](int row, const QList<CellAction> &declared) {
            QList<CellAction> offered;
            for (CellAction action : declared) {
                if (action.name == LineTable::addAction
                    && !(row == m_rows.size() - 1
                         && DailyWork::offersAdd(m_machineTypeValue, m_printingOption, m_rows.at(row))))
                    continue;
                if (action.name == LineTable::removeAction && row == 0)
                    action.enabled = false;
                offered << action;
            }
            return offered;
        });
    }
    connect(table, &LineTable::suggestionChosen, this, [this, table, layout](int row, int column, const QString &text) {
        takeSuggestion(layout, row, table->columns().at(column).key, text);
    });
    connect(table, &LineTable::cellEdited, this, [this, table, layout](int row, int column, const QString &text) {
        takeEdit(layout, row, table->columns().at(column).key, text);
    });
    connect(table, &LineTable::actionPressed, this, [this](int row, const QString &action) { pressAction(row, action); });
    return table;
}

void DailyWorkStatus::buildTables(QVBoxLayout *outer)
{
    for (int layout = 0; layout < LayoutCount; ++layout) {
        LineTable *table = makeTable(Layout(layout));
        m_tables << table;
        m_views << addLineTable(outer, table, QString());
    }
    showLayout();
}

DailyWorkStatus::Layout DailyWorkStatus::shownLayout() const
{
    if (m_machineTypeValue == DailyWork::printing)
        return PrintingTable;
    if (m_machineTypeValue == DailyWork::finishing)
        return FinishingTable;
    return DailyWork::showsItemColumns(m_printingOption) ? WindingWithItems : WindingWithoutItems;
}

LineTable *DailyWorkStatus::shownTable() const
{
    return m_tables.value(shownLayout());
}

namespace {
// A row as one table layout shows it.
LineTable::Line lineOfRow(const LineTable *table, const DailyWork::RowData &row)
{
    LineTable::Line line = table->emptyLine();
    const auto put = [&line, table](const QString &key, const QString &text) {
        const int column = table->columnOf(key);
        if (column >= 0)
            line[column] = text;
    };
    put(Keys::gsm, row.gsm.value_or(QString()));
    put(DailyWorkStatus::reelKey, row.reelSerial.value_or(QString()));
    put(DailyWorkStatus::weightKey, row.weight);
    put(Keys::itemGroup, row.itemGroup.value_or(QString()));
    put(Keys::itemName, row.itemName.value_or(QString()));
    put(DailyWorkStatus::conesKey, row.producedCones);
    put(DailyWorkStatus::packsKey, row.packs);
    return line;
}
} // namespace

void DailyWorkStatus::showRows()
{
    for (LineTable *table : std::as_const(m_tables)) {
        QList<LineTable::Line> lines;
        for (const DailyWork::RowData &row : std::as_const(m_rows))
            lines << lineOfRow(table, row);
        table->setLines(lines);
    }
}

// One row written back into every layout, so an editor open on the row keeps its place and its typing.
void DailyWorkStatus::showRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    for (LineTable *table : std::as_const(m_tables)) {
        if (table->rowCount() != m_rows.size()) {
            showRows();
            return;
        }
        table->setLine(row, lineOfRow(table, m_rows.at(row)));
    }
    // The row before may have lost its add icon to this one, or this one gained it.
    if (row > 0)
        for (LineTable *table : std::as_const(m_tables))
            table->setLine(row - 1, lineOfRow(table, m_rows.at(row - 1)));
}

QStringList DailyWorkStatus::suggestionsOf(Layout layout, const QString &key, int row, const QString &typed) const
{
    const bool isWinding = layout == WindingWithItems || layout == WindingWithoutItems;
    if (key == Keys::gsm && isWinding) {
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

void DailyWorkStatus::takeSuggestion(Layout layout, int row, const QString &key, const QString &value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    DailyWork::RowData &data = m_rows[row];
    const bool isWinding = layout == WindingWithItems || layout == WindingWithoutItems;
    if (key == Keys::gsm && isWinding) {
        chooseWindingGsm(row, value);
        return;
    }
    if (key == reelKey) {
        chooseReel(row, value);
        return;
    }
    if (key == Keys::itemName) {
        chooseItemName(layout, row, value);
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

void DailyWorkStatus::takeEdit(Layout layout, int row, const QString &key, const QString &value)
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
        if (layout == PrintingTable || layout == FinishingTable)
            data.packs = DailyWork::packsOf(value);
        if (layout == PrintingTable)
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

QCoro::Task<> DailyWorkStatus::chooseItemName(Layout layout, int row, QString name)
{
    DailyWork::RowData &data = m_rows[row];
    data.itemName = name;
    if (layout == WindingWithItems || layout == WindingWithoutItems) {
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
        if (layout == PrintingTable)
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
            m_views.value(shownLayout())->focusCell(int(m_rows.size()) - 1, 0);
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
