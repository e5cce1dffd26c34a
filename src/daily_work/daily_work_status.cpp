#include "daily_work/daily_work_status.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "shell/record_keys.h"
#include "shell/flow_layout.h"
#include "shell/line_table.h"
#include "shell/list_helpers.h"
#include "shell/navigation_actions.h"
#include "shell/record_keys.h"
#include "shell/record_requests.h"
#include "shell/text_formatters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DailyWork;

namespace {
namespace Keys = RecordKeys;

const QString reelKey = QStringLiteral("reelSerial");
const QString weightKey = QStringLiteral("weight");
const QString conesKey = QStringLiteral("producedCones");
const QString packsKey = QStringLiteral("packs");
const QString alertTitle = QStringLiteral("Alert");

// A caption over an input, in one cell of the header's flow.
QWidget *captionedCell(const QString &caption, QWidget *input, QLabel **captionLabel = nullptr)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(caption);
    column->addWidget(label);
    column->addWidget(input);
    if (captionLabel)
        *captionLabel = label;
    return cell;
}

QLineEdit *readOnlyLine(const QString &name)
{
    auto *line = new QLineEdit;
    line->setReadOnly(true);
    line->setAccessibleName(name);
    line->setMinimumWidth(180);
    return line;
}

QComboBox *dropDown(const QString &name)
{
    auto *box = new QComboBox;
    box->setAccessibleName(name);
    box->setPlaceholderText(name);
    box->setMinimumWidth(200);
    return box;
}

void choose(QComboBox *box, const QStringList &choices)
{
    box->clear();
    box->addItems(choices);
    box->setCurrentIndex(-1);
}

QStringList prefixed(const QStringList &list, const QString &typed)
{
    QStringList offered;
    for (const QString &entry : list) {
        if (entry.toLower().startsWith(typed.toLower()))
            offered << entry;
    }
    return offered;
}

// The stock updates of the stored rows, each attempted in row order whatever came of the one before; the updates
// that were not stored are handed back ("<path> of row N").
QCoro::Task<QStringList> runUpdatePass(QList<QList<StockUpdate>> updatesPerRow)
{
    QStringList failed;
    for (int row = 0; row < updatesPerRow.size(); ++row) {
        for (const StockUpdate &update : updatesPerRow.at(row)) {
            const HttpReply reply =
                co_await DataServer::shared().post(update.path, update.body.toJson(), DataServer::jsonPlain);
            if (reply.ok()) {
                console(update.done);
                continue;
            }
            console(QStringLiteral("Failed to update. Status code: ")
                    + (reply.status == 0 ? reply.error : QString::number(reply.status)));
            failed << QStringLiteral("%1 of row %2").arg(update.path).arg(row + 1);
        }
    }
    co_return failed;
}

} // namespace

DailyWorkStatus::DailyWorkStatus(QWidget *parent)
    : EntryPage(parent)
    , m_selectedDate(QDate::currentDate())
    , m_saving(this)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *titleRow = addTitleRow(outer, EntryTitle{.text = title, .icon = Icons::dailyWork});
    titleRow->addStretch();
    m_date = new DatePickerField(dateLabel);
    m_date->setRange(QDate(2000, 1, 1), QDate::currentDate());
    m_date->setDate(m_selectedDate);
    titleRow->addWidget(captionedCell(dateLabel, m_date));
    addErrorLine(outer, Qt::AlignRight);
    buildHeader(outer);
    addSectionHeading(outer, QStringLiteral("Product Details"));
    buildTables(outer);
    m_saveButton = addButtonRow(outer, QStringLiteral("SAVE")).main;
    m_saving.addControl(m_saveButton);
    outer->addStretch();
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    finishPage(body, route);

    // The row look-ups, none awaited before the next.
    const auto products = [this](const RequestOutcome &read) {
        if (!read.ok())
            return console(read.failure);
        m_productRecords = read.records;
        if (const std::optional<QStringList> names = distinctTexts(read.records, Keys::prodName))
            m_productNames = *names;
        else
            console(QStringLiteral("Error: a product without a name"));
    };
    const auto distinct = [this](QStringList *list, QString key) {
        return [this, list, key](const RequestOutcome &read) {
            const std::optional<QStringList> texts = read.ok() ? distinctTexts(read.records, key) : std::nullopt;
            if (texts)
                *list = *texts;
            else
                console(read.ok() ? QStringLiteral("Error: a record without ") + key : read.failure);
        };
    };
    loadAtStartUp(QStringLiteral("getprodname/"), QStringLiteral("the products"), products);
    loadAtStartUp(QStringLiteral("getwindinggsm/"), QStringLiteral("the gsm list"), distinct(&m_gsmList, Keys::gsm));
    loadAtStartUp(QStringLiteral("getgsm_printing/"), QStringLiteral("the printing gsm list"),
                  [](const RequestOutcome &read) { console(read.ok() ? QString::fromUtf8(read.body) : read.failure); });
    loadAtStartUp(QStringLiteral("getitemname/"), QStringLiteral("the item names"), distinct(&m_itemNames, Keys::itemName));
    loadAtStartUp(QStringLiteral("getitemGroup/"), QStringLiteral("the item groups"),
                  distinct(&m_itemGroups, Keys::itemGroup));
    addRow();
    m_openedAt = QDateTime::currentDateTime();
    m_fromDate = QDateTime::currentDateTime();
}

void DailyWorkStatus::buildHeader(QVBoxLayout *outer)
{
    auto *fields = new QWidget;
    auto *flow = new FlowLayout(fields);
    m_withPrinting = new QCheckBox(withPrintingLabel);
    m_withoutPrinting = new QCheckBox(withoutPrintingLabel);
    for (QCheckBox *box : {m_withPrinting, m_withoutPrinting}) {
        box->setAccessibleName(box->text());
        flow->addWidget(box);
    }
    connect(m_withPrinting, &QCheckBox::clicked, this, [this] { clickPrintingBox(true); });
    connect(m_withoutPrinting, &QCheckBox::clicked, this, [this] { clickPrintingBox(false); });

    m_machineType = dropDown(machineTypeLabel);
    choose(m_machineType, {winding, printing, finishing});
    m_shift = dropDown(shiftLabel);
    m_machine = dropDown(machineLabel);
    flow->addWidget(captionedCell(machineTypeLabel, m_machineType));
    flow->addWidget(captionedCell(shiftLabel, m_shift));
    flow->addWidget(captionedCell(machineLabel, m_machine));
    m_production = readOnlyLine(productionLabel);
    flow->addWidget(captionedCell(productionLabel, m_production));
    for (int i = 0; i < personLabels.size(); ++i) {
        QLineEdit *person = readOnlyLine(personLabels.at(i));
        m_persons << person;
        QWidget *cell = captionedCell(personLabels.at(i), person, i == 0 ? &m_person1Caption : nullptr);
        m_personCells << cell;
        flow->addWidget(cell);
    }
    m_extra = readOnlyLine(extraLabel);
    m_extraCell = captionedCell(extraLabel, m_extra);
    flow->addWidget(m_extraCell);
    outer->addWidget(fields);
    for (QWidget *cell : m_personCells)
        cell->setVisible(false);
    m_extraCell->setVisible(false);
    showLayout();

    connect(m_date, &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (day.isValid())
            chooseDate(day);
    });
    connect(m_machineType, &QComboBox::activated, this, [this](int index) { chooseMachineType(m_machineType->itemText(index)); });
    connect(m_shift, &QComboBox::activated, this, [this](int index) { chooseShift(m_shift->itemText(index)); });
    connect(m_machine, &QComboBox::activated, this, [this](int index) { chooseMachine(m_machine->itemText(index)); });
}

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
    QList<LineColumn> columns;
    columns << suggested(QStringLiteral("GSM"), Keys::gsm, 150,
                         layout == PrintingTable ? formatters(UpperCaseTextFormatter(), CapitalizeInputFormatter())
                                                 : capitalised());
    if (isWinding) {
        columns << suggested(QStringLiteral("S.No"), reelKey, 150, capitalised())
                << LineColumn::edited(QStringLiteral("Weight"), weightKey, 90, formatters(LengthLimitingTextFormatter(3)),
                                      Qt::ImhDigitsOnly);
    }
    if (layout != WindingWithoutItems) {
        columns << suggested(QStringLiteral("Item Group"), Keys::itemGroup, 150, capitalised())
                << suggested(QStringLiteral("Item Name"), Keys::itemName, 150, capitalised());
    }
    columns << LineColumn::edited(QStringLiteral("Produced Cones"), conesKey, 130,
                                  formatters(LengthLimitingTextFormatter(5)), Qt::ImhDigitsOnly);
    if (layout == FinishingTable)
        columns << LineColumn::edited(QStringLiteral("Packs"), packsKey, 100, formatters(LengthLimitingTextFormatter(5)),
                                      Qt::ImhDigitsOnly);
    columns << LineColumn::removeAndAddColumn(QStringLiteral("Action"), 110);

    auto *table = new LineTable(columns, this);
    table->setAddOfferedOn([this](int row) {
        return row == m_rows.size() - 1 && offersAdd(m_machineTypeValue, m_printingOption, m_rows.at(row));
    });
    if (layout == FinishingTable) {
        // The first finishing row stays: its remove icon is greyed.
        table->setActionsOf([this](int row, const QList<CellAction> &declared) {
            QList<CellAction> offered;
            for (CellAction action : declared) {
                if (action.name == LineTable::addAction
                    && !(row == m_rows.size() - 1 && offersAdd(m_machineTypeValue, m_printingOption, m_rows.at(row))))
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
    if (m_machineTypeValue == printing)
        return PrintingTable;
    if (m_machineTypeValue == finishing)
        return FinishingTable;
    return showsItemColumns(m_printingOption) ? WindingWithItems : WindingWithoutItems;
}

LineTable *DailyWorkStatus::shownTable() const
{
    return m_tables.value(shownLayout());
}

void DailyWorkStatus::showLayout()
{
    const bool isWinding = m_machineTypeValue == winding;
    if (m_withPrinting) {
        m_withPrinting->setVisible(isWinding);
        m_withoutPrinting->setVisible(isWinding);
        m_withPrinting->setChecked(m_printingOption == WithPrinting);
        m_withoutPrinting->setChecked(m_printingOption == WithoutPrinting);
        m_person1Caption->setText(isWinding ? QStringLiteral("Operator") : personLabels.first());
    }
    for (int layout = 0; layout < m_views.size(); ++layout)
        m_views.at(layout)->setVisible(layout == shownLayout());
    showRows();
}

namespace {
// A row as one table layout shows it.
LineTable::Line lineOf(const LineTable *table, const RowData &row)
{
    LineTable::Line line = table->emptyLine();
    const auto put = [&line, table](const QString &key, const QString &text) {
        const int column = table->columnOf(key);
        if (column >= 0)
            line[column] = text;
    };
    put(Keys::gsm, row.gsm.value_or(QString()));
    put(reelKey, row.reelSerial.value_or(QString()));
    put(weightKey, row.weight);
    put(Keys::itemGroup, row.itemGroup.value_or(QString()));
    put(Keys::itemName, row.itemName.value_or(QString()));
    put(conesKey, row.producedCones);
    put(packsKey, row.packs);
    return line;
}
} // namespace

void DailyWorkStatus::showRows()
{
    for (LineTable *table : std::as_const(m_tables)) {
        QList<LineTable::Line> lines;
        for (const RowData &row : std::as_const(m_rows))
            lines << lineOf(table, row);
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
        table->setLine(row, lineOf(table, m_rows.at(row)));
    }
    // The row before may have lost its add icon to this one, or this one gained it.
    if (row > 0)
        for (LineTable *table : std::as_const(m_tables))
            table->setLine(row - 1, lineOf(table, m_rows.at(row - 1)));
}

void DailyWorkStatus::showPersons(const Persons &persons)
{
    const QStringList names{persons.person1, persons.person2, persons.person3};
    for (int i = 0; i < m_persons.size(); ++i)
        m_persons.at(i)->setText(names.at(i));
    m_opCode = persons.opCode;
    m_assCode1 = persons.assCode1;
    m_assCode2 = persons.assCode2;
}

DayHeader DailyWorkStatus::header() const
{
    return DayHeader{.machineType = m_machineTypeValue,
                     .shiftType = m_shiftValue,
                     .machineName = m_machineValue,
                     .selectedDate = m_selectedDate,
                     .fromDate = m_fromDate,
                     .printingOption = m_printingOption,
                     .person1 = m_persons.at(0)->text(),
                     .person2 = m_persons.at(1)->text(),
                     .person3 = m_persons.at(2)->text(),
                     .opCode = m_opCode,
                     .assCode1 = m_assCode1,
                     .assCode2 = m_assCode2,
                     .productionQty = m_production->text(),
                     .extraProduction = m_extra->text()};
}

void DailyWorkStatus::recompute()
{
    m_production->setText(QString::number(totalProduction(m_rows)));
    const ExtraProduction extra = extraProduction(m_machineTypeValue, m_production->text());
    m_extra->setText(extra.amount);
    if (extra.shown)
        m_showExtra = *extra.shown;
    m_extraCell->setVisible(m_showExtra);
}

void DailyWorkStatus::resetRowDataValues()
{
    for (RowData &row : m_rows) {
        row.gsm = row.reelSerial = row.itemGroup = row.itemName = QString();
        row.weight.clear();
        row.producedCones.clear();
    }
    m_production->clear();
    showRows();
}

void DailyWorkStatus::addRow()
{
    m_rows << RowData{};
    showRows();
}

void DailyWorkStatus::chooseDate(const QDate &day)
{
    console(day.toString(Qt::ISODate) + QStringLiteral(": date"));
    m_selectedDate = day;
    m_shiftValue.clear();
    m_machineTypeValue.clear();
    m_machineValue.clear();
    m_machineType->setCurrentIndex(-1);
    m_shift->setCurrentIndex(-1);
    m_machine->setCurrentIndex(-1);
    choose(m_shift, {QStringLiteral("Morning"), QStringLiteral("Night")});
    m_extra->clear();
    clearPersons();
    resetRowDataValues();
    showLayout();
}

void DailyWorkStatus::chooseMachineType(const QString &type)
{
    resetRowDataValues();
    m_machineTypeValue = type;
    filtermachineNameFinish(type);
    m_machineValue.clear();
    m_machine->setCurrentIndex(-1);
    const bool isWinding = type == winding;
    for (int i = 0; i < m_personCells.size(); ++i)
        m_personCells.at(i)->setVisible(i < 2 || isWinding);
    m_shiftValue.clear();
    choose(m_shift, isWinding ? QStringList{QStringLiteral("Morning"), QStringLiteral("Night")}
                              : QStringList{QStringLiteral("General")});
    clearPersons();
    m_production->clear();
    m_extra->clear();
    showLayout();
}

void DailyWorkStatus::clickPrintingBox(bool withPrinting)
{
    m_shiftValue.clear();
    m_shift->setCurrentIndex(-1);
    m_machineValue.clear();
    m_machine->setCurrentIndex(-1);
    clearPersons();
    resetRowDataValues();
    m_printingOption = optionAfterClick(m_printingOption, withPrinting);
    showLayout();
}

void DailyWorkStatus::chooseShift(const QString &shift)
{
    if (shift == QLatin1String("General"))
        clearPersons();
    m_shiftValue = shift;
}

QCoro::Task<> DailyWorkStatus::chooseMachine(QString machine)
{
    QPointer<DailyWorkStatus> self = this;
    clearPersons();
    m_machineValue = machine;
    const DailyWorkStatusRow chosen{.machineType = m_machineTypeValue,
                                    .shiftType = m_shiftValue,
                                    .machineName = machine,
                                    .createDate = m_selectedDate.toString(QStringLiteral("yyyy-MM-dd"))};
    const RequestOutcome stored = co_await Records::list(QStringLiteral("get_daily_work_status"));
    if (!self)
        co_return;
    if (!stored.ok()) {
        console(QStringLiteral("Failed to load unit entries: ") + stored.failure);
        Q_EMIT duplicateChecked();
        co_return;
    }
    bool duplicate = false;
    for (const QJsonValue &value : stored.records)
        duplicate = duplicate || DailyWorkStatusRow::fromRow(value.toObject()).sameDayAndMachine(chosen);
    Q_EMIT duplicateChecked();
    if (duplicate) {
        openAlert(this, QStringLiteral("Duplicate Entry"),
                  QStringLiteral("An entry with the same date, machineType, shiftType, and machineName already exists."));
        co_return;
    }
    if (m_shiftValue.isEmpty() || m_machineTypeValue.isEmpty())
        co_return;
    fetchPersons(m_machineTypeValue, chosen.createDate, m_shiftValue, machine);
}

QCoro::Task<> DailyWorkStatus::filtermachineNameFinish(QString machineType)
{
    QPointer<DailyWorkStatus> self = this;
    const RequestOutcome read =
        co_await Records::list(QStringLiteral("get_machinename_finishing"), RequestQuery(Keys::machineType, machineType));
    if (!self)
        co_return;
    if (!read.ok()) {
        console(read.failure);
        co_return;
    }
    m_machineNames = machineNamesOf(read.records);
    console(QStringLiteral("machine Name -") + m_machineNames.join(QStringLiteral(", ")));
    console(QStringLiteral("machine Data:"));
    choose(m_machine, m_machineNames);
    if (!m_machineValue.isEmpty())
        m_machine->setCurrentIndex(m_machineNames.indexOf(m_machineValue));
    Q_EMIT machinesLoaded();
}

QCoro::Task<> DailyWorkStatus::fetchPersons(QString machineType, QString date, QString shift, QString machine)
{
    QPointer<DailyWorkStatus> self = this;
    const QString path = machineType == winding    ? QStringLiteral("daily_work_status_winding")
                         : machineType == printing ? QStringLiteral("daily_work_status_printing")
                                                   : QStringLiteral("daily_work_status_finishing");
    RequestQuery query(QStringLiteral("selectedDate"), date);
    query.add(Keys::shiftType, shift).add(QStringLiteral("machName"), machine);
    const RequestOutcome read = co_await Records::list(path, query);
    if (!self)
        co_return;
    if (!read.ok()) {
        console(QStringLiteral("Failed to load unit entries: ") + read.failure);
    } else if (!read.records.isEmpty() && machine == m_machineValue && shift == m_shiftValue
               && machineType == m_machineTypeValue) {
        // An answer for a machine, shift or day no longer chosen is dropped.
        showPersons(personsOf(machineType, read.records.first().toObject()));
    }
    Q_EMIT personsLoaded();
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
        return prefixed(m_gsmList, typed);
    if (key == Keys::itemGroup)
        return prefixed(m_itemGroups, typed);
    if (key == Keys::itemName)
        return prefixed(m_itemNames, typed);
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
    RowData &data = m_rows[row];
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
    RowData &data = m_rows[row];
    if (key == weightKey)
        data.weight = value;
    if (key == packsKey)
        data.packs = value;
    if (key == conesKey) {
        data.producedCones = value;
        if (layout == PrintingTable || layout == FinishingTable)
            data.packs = packsOf(value);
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
    QPointer<DailyWorkStatus> self = this;
    if (!m_productNames.contains(gsm)) {
        m_rows[row].gsm.reset();
        showRow(row);
        Q_EMIT rowChanged(row);
        co_return;
    }
    const RequestOutcome reels = co_await Records::list(QStringLiteral("get_serialnum_gsm"), RequestQuery(Keys::prodName, gsm));
    if (!self || row >= m_rows.size())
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
    QPointer<DailyWorkStatus> self = this;
    const QByteArray body = JsonBody().add(Keys::gsm, gsm).toJson();
    const HttpReply without = co_await DataServer::shared().post(QStringLiteral("fetch_without_printing"), body,
                                                                 DataServer::jsonPlain);
    if (!self)
        co_return;
    if (without.ok())
        m_withoutPrintingCones = jsonText(without.object().value(Keys::numofcones));
    else
        console(QStringLiteral("Error fetching data from server: ") + QString::number(without.status));
    const HttpReply with = co_await DataServer::shared().post(QStringLiteral("fetch_with_printing"), body,
                                                              DataServer::jsonPlain);
    if (!self)
        co_return;
    if (with.ok())
        m_withPrintingCones = jsonText(with.object().value(Keys::numofcones));
    else
        console(QStringLiteral("Error fetching data from server: ") + QString::number(with.status));
}

QCoro::Task<> DailyWorkStatus::chooseReel(int row, QString reel)
{
    QPointer<DailyWorkStatus> self = this;
    const QString id = reel.section(QStringLiteral(" - "), 0, 0);
    const QString serial = reel.section(QStringLiteral(" - "), 1);
    for (int before = 0; before < row; ++before) {
        if (m_rows.at(before).gsm == m_rows.at(row).gsm && m_rows.at(before).reelSerial == reel) {
            co_await showAlert(this, alertTitle, QStringLiteral("Already exists in other rows"));
            if (!self || row >= m_rows.size())
                co_return;
            m_rows[row].reelSerial = QString();
            m_rows[row].weight.clear();
            showRow(row);
            Q_EMIT rowChanged(row);
            co_return;
        }
    }
    RowData &data = m_rows[row];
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
    const HttpReply weight = co_await DataServer::shared().post(QStringLiteral("Raw_materil_weight"), body,
                                                                DataServer::jsonPlain);
    if (!self || row >= m_rows.size())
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
    QPointer<DailyWorkStatus> self = this;
    RowData &data = m_rows[row];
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
        const RowData &earlier = m_rows.at(before);
        repeated = repeated || (earlier.gsm == data.gsm && earlier.itemGroup == data.itemGroup && earlier.itemName == name);
    }
    if (repeated) {
        co_await showAlert(this, alertTitle, QStringLiteral("Already Exist the Products"));
        if (!self || row >= m_rows.size())
            co_return;
        RowData &again = m_rows[row];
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
    QPointer<DailyWorkStatus> self = this;
    if (action == LineTable::addAction) {
        const QString refusal = addRefusal(m_machineTypeValue, m_rows, row);
        if (refusal.isEmpty()) {
            addRow();
            m_views.value(shownLayout())->focusCell(int(m_rows.size()) - 1, 0);
        } else {
            openAlert(this, alertTitle, refusal);
        }
        co_return;
    }
    const bool remove = co_await LineQuestions::askDeleteRow(this);
    if (!self || !remove || row >= m_rows.size())
        co_return;
    if (m_rows.size() == 1) {
        RowData &only = m_rows[0];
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

QCoro::Task<> DailyWorkStatus::save()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    if (m_save.isStored()) {
        Q_EMIT saveFinished(true);
        co_return;
    }
    m_fromDate = m_openedAt;
    // A save stopped part way goes on with the rows it was checked with; a fresh one is checked now.
    if (!m_save.holdsRows()) {
        const DayHeader day = header();
        const QString refusal = saveRefusal(day, m_rows);
        if (!refusal.isEmpty()) {
            setErrorText(refusal);
            Q_EMIT saveFinished(false);
            co_return;
        }
        const QList<RowData> rows = m_rows;
        m_checkedDay = day;
        m_checkedRows = rows;
        // The day's work has no number of its own: its machine, shift and day name it in the messages.
        const QString named = QStringLiteral("%1 %2 (%3, %4)")
                                  .arg(day.machineType, day.machineName, day.shiftType,
                                       day.selectedDate.toString(QStringLiteral("dd-MM-yyyy")));
        const MultiRowSave::NumberReader noNumber = [named]() -> QCoro::Task<MultiRowSave::Numbers> {
            co_return MultiRowSave::Numbers{{named}, {}};
        };
        const MultiRowSave::Planner plan = [day, rows](const QStringList &) {
            QList<MultiRowSave::Write> writes;
            const WriteTexts texts{QStringLiteral("daily work status data insert successfully"),
                                   QStringLiteral("Failed to insert data")};
            for (int i = 0; i < rows.size(); ++i) {
                const DailyWorkStatusRow record = dayRow(day, rows.at(i), QDateTime::currentDateTime());
                writes << MultiRowSave::rowInsert(QStringLiteral("daily_work_status_entry"),
                                                  dayRowBody(record, rows.at(i)),
                                                  QStringLiteral("dataToInsertorditem"), i, texts);
            }
            return writes;
        };
        m_save = MultiRowSave(QStringLiteral("day's work"), noNumber, plan);
    }
    MultiRowSave saving = m_save; // shares its state; the save outlives a closed page
    const MultiRowSave::Outcome outcome = co_await saving.save();
    if (!lease.screenAlive())
        co_return;
    if (!outcome.stored) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setErrorText(outcome.message);
        Q_EMIT saveFinished(false);
        co_return;
    }
    console(QStringLiteral("All data inserted successfully"));
    // The updates of exactly the rows stored, as they were checked and saved (not as the page may show them now).
    QList<QList<StockUpdate>> updates;
    for (const RowData &row : std::as_const(m_checkedRows))
        updates << updatesOf(m_checkedDay.machineType, m_checkedDay.printingOption, row, QDateTime::currentDateTime());
    lease.release();
    Q_EMIT saveFinished(true);

    QPointer<DailyWorkStatus> self = this;
    const QStringList buttons{QStringLiteral("OK")};
    const QString answer = co_await showAlert(this, title, QStringLiteral("Saved Succesfully"), buttons, false);
    if (!self || answer != QLatin1String("OK"))
        co_return;
    auto *fresh = new DailyWorkStatus;
    QPointer<DailyWorkStatus> next = fresh;
    openScreen(this, fresh);
    const QStringList failed = co_await runUpdatePass(updates);
    if (!failed.isEmpty()) {
        console(QStringLiteral("Failed to update: ") + failed.join(QStringLiteral(", ")));
        if (next)
            showSnackBar(next, QStringLiteral("The stock was not updated for: ") + failed.join(QStringLiteral(", ")));
    }
    if (self)
        Q_EMIT updatesFinished(failed);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(DailyWorkStatus)
