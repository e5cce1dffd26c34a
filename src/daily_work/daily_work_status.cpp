#include "daily_work/daily_work_status.h"

#include "daily_work/daily_work_tables.h"
#include "kit/flow_layout.h"
#include "kit/line_table.h"
#include "kit/list_helpers.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/screen_task.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "shell/navigation_actions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The page: its header (the date, the machine type and printing option, the shift, the machine and the persons who
// worked it), what the product rows' choices ask of the data server and the clerk, and SAVE. The rows themselves and
// their rules are DailyWork::DayRows (day_rows.h), the tables that show them DailyWork::DayTables
// (daily_work_tables.h).

namespace {
namespace Keys = RecordKeys;

// A caption over an input, in one cell of the header's flow.
QWidget *headerCell(const QString &caption, QWidget *input, QLabel **captionLabel = nullptr)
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

QLineEdit *headerReadOnly(const QString &name)
{
    auto *line = new QLineEdit;
    line->setReadOnly(true);
    line->setAccessibleName(name);
    line->setMinimumWidth(180);
    return line;
}

QComboBox *headerDropDown(const QString &name)
{
    auto *box = new QComboBox;
    box->setAccessibleName(name);
    box->setPlaceholderText(name);
    box->setMinimumWidth(200);
    return box;
}

void offerChoices(QComboBox *box, const QStringList &choices)
{
    box->clear();
    box->addItems(choices);
    box->setCurrentIndex(-1);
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
    titleRow->addWidget(headerCell(dateLabel, m_date));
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
        const std::optional<QStringList> names = DailyWork::distinctTexts(read.records, Keys::prodName);
        m_day.setProducts(read.records, names.value_or(QStringList()));
        if (!names)
            console(QStringLiteral("Error: a product without a name"));
    };
    using Setter = void (DailyWork::DayRows::*)(const QStringList &);
    const auto distinct = [this](Setter set, QString key) {
        return [this, set, key](const RequestOutcome &read) {
            const std::optional<QStringList> texts =
                read.ok() ? DailyWork::distinctTexts(read.records, key) : std::nullopt;
            if (texts)
                (m_day.*set)(*texts);
            else
                console(read.ok() ? QStringLiteral("Error: a record without ") + key : read.failure);
        };
    };
    loadAtStartUp(QStringLiteral("getprodname/"), QStringLiteral("the products"), products);
    loadAtStartUp(QStringLiteral("getwindinggsm/"), QStringLiteral("the gsm list"),
                  distinct(&DailyWork::DayRows::setGsmList, Keys::gsm));
    loadAtStartUp(QStringLiteral("getgsm_printing/"), QStringLiteral("the printing gsm list"),
                  [](const RequestOutcome &read) { console(read.ok() ? QString::fromUtf8(read.body) : read.failure); });
    loadAtStartUp(QStringLiteral("getitemname/"), QStringLiteral("the item names"),
                  distinct(&DailyWork::DayRows::setItemNames, Keys::itemName));
    loadAtStartUp(QStringLiteral("getitemGroup/"), QStringLiteral("the item groups"),
                  distinct(&DailyWork::DayRows::setItemGroups, Keys::itemGroup));
    m_tables->showRows();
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

    m_machineType = headerDropDown(machineTypeLabel);
    offerChoices(m_machineType, {DailyWork::winding, DailyWork::printing, DailyWork::finishing});
    m_shift = headerDropDown(shiftLabel);
    m_machine = headerDropDown(machineLabel);
    flow->addWidget(headerCell(machineTypeLabel, m_machineType));
    flow->addWidget(headerCell(shiftLabel, m_shift));
    flow->addWidget(headerCell(machineLabel, m_machine));
    m_production = headerReadOnly(productionLabel);
    flow->addWidget(headerCell(productionLabel, m_production));
    for (int i = 0; i < personLabels.size(); ++i) {
        QLineEdit *person = headerReadOnly(personLabels.at(i));
        m_persons << person;
        QWidget *cell = headerCell(personLabels.at(i), person, i == 0 ? &m_person1Caption : nullptr);
        m_personCells << cell;
        flow->addWidget(cell);
    }
    m_extra = headerReadOnly(extraLabel);
    m_extraCell = headerCell(extraLabel, m_extra);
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

void DailyWorkStatus::showLayout()
{
    const bool isWinding = m_machineTypeValue == DailyWork::winding;
    if (m_withPrinting) {
        m_withPrinting->setVisible(isWinding);
        m_withoutPrinting->setVisible(isWinding);
        m_withPrinting->setChecked(m_printingOption == DailyWork::WithPrinting);
        m_withoutPrinting->setChecked(m_printingOption == DailyWork::WithoutPrinting);
        m_person1Caption->setText(isWinding ? QStringLiteral("Operator") : personLabels.first());
    }
    if (m_tables)
        m_tables->showFor(m_machineTypeValue, m_printingOption);
}

void DailyWorkStatus::buildTables(QVBoxLayout *outer)
{
    m_tables = new DailyWork::DayTables(m_day, outer, this);
    connect(m_tables, &DailyWork::DayTables::suggestionChosen, this,
            [this](const DailyWork::ProductTable *table, int row, const QString &key, const QString &value) {
                takeSuggestion(*table, row, key, value);
            });
    connect(m_tables, &DailyWork::DayTables::cellEdited, this,
            [this](const DailyWork::ProductTable *table, int row, const QString &key, const QString &value) {
                takeEdit(*table, row, key, value);
            });
    connect(m_tables, &DailyWork::DayTables::actionPressed, this,
            [this](int row, const QString &action) { pressAction(row, action); });
    showLayout();
}

LineTable *DailyWorkStatus::shownTable() const
{
    return m_tables->shownTable();
}

void DailyWorkStatus::showPersons(const DailyWork::Persons &persons)
{
    const QStringList names{persons.person1, persons.person2, persons.person3};
    for (int i = 0; i < m_persons.size(); ++i)
        m_persons.at(i)->setText(names.at(i));
    m_opCode = persons.opCode;
    m_assCode1 = persons.assCode1;
    m_assCode2 = persons.assCode2;
}

DailyWork::DayHeader DailyWorkStatus::header() const
{
    return DailyWork::DayHeader{.machineType = m_machineTypeValue,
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
    m_production->setText(QString::number(DailyWork::totalProduction(m_day.rows())));
    const DailyWork::ExtraProduction extra = DailyWork::extraProduction(m_machineTypeValue, m_production->text());
    m_extra->setText(extra.amount);
    if (extra.shown)
        m_showExtra = *extra.shown;
    m_extraCell->setVisible(m_showExtra);
}

void DailyWorkStatus::resetRowDataValues()
{
    m_day.blankChoices();
    m_production->clear();
    m_tables->showRows();
}

void DailyWorkStatus::addRow()
{
    m_day.add();
    m_tables->showRows();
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
    offerChoices(m_shift, {QStringLiteral("Morning"), QStringLiteral("Night")});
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
    const bool isWinding = type == DailyWork::winding;
    for (int i = 0; i < m_personCells.size(); ++i)
        m_personCells.at(i)->setVisible(i < 2 || isWinding);
    m_shiftValue.clear();
    offerChoices(m_shift, isWinding ? QStringList{QStringLiteral("Morning"), QStringLiteral("Night")}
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
    m_printingOption = DailyWork::optionAfterClick(m_printingOption, withPrinting);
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
    clearPersons();
    m_machineValue = machine;
    const DailyWorkStatusRow chosen{.machineType = m_machineTypeValue,
                                    .shiftType = m_shiftValue,
                                    .machineName = machine,
                                    .createDate = m_selectedDate.toString(QStringLiteral("yyyy-MM-dd"))};
    const RequestOutcome stored = co_await whileOpen(this, Records::list(QStringLiteral("get_daily_work_status")));
    if (!stored.ok()) {
        console(DailyWork::unitEntriesFailure(stored.status, stored.failure));
        Q_EMIT duplicateChecked();
        co_return;
    }
    console(QString::fromUtf8(QJsonDocument(stored.records).toJson(QJsonDocument::Compact)));
    bool duplicate = false;
    for (const QJsonValue &value : stored.records)
        duplicate = duplicate || DailyWorkStatusRow::fromRow(value.toObject()).sameDayAndMachine(chosen);
    Q_EMIT duplicateChecked();
    if (duplicate) {
        openAlert(this, QStringLiteral("Duplicate Entry"),
                  DailyWork::duplicateDayText);
        co_return;
    }
    if (m_shiftValue.isEmpty() || m_machineTypeValue.isEmpty())
        co_return;
    fetchPersons(m_machineTypeValue, chosen.createDate, m_shiftValue, machine);
}

QCoro::Task<> DailyWorkStatus::filtermachineNameFinish(QString machineType)
{
    const RequestOutcome read =
        co_await whileOpen(this, Records::list(QStringLiteral("get_machinename_finishing"), RequestQuery(Keys::machineType, machineType)));
    if (!read.ok()) {
        console(read.failure);
        co_return;
    }
    m_machineNames = DailyWork::machineNamesOf(read.records);
    console(QStringLiteral("machine Name -") + m_machineNames.join(QStringLiteral(", ")));
    console(QStringLiteral("machine Data:"));
    offerChoices(m_machine, m_machineNames);
    if (!m_machineValue.isEmpty())
        m_machine->setCurrentIndex(m_machineNames.indexOf(m_machineValue));
    Q_EMIT machinesLoaded();
}

QCoro::Task<> DailyWorkStatus::fetchPersons(QString machineType, QString date, QString shift, QString machine)
{
    const QString path = machineType == DailyWork::winding    ? QStringLiteral("daily_work_status_winding")
                         : machineType == DailyWork::printing ? QStringLiteral("daily_work_status_printing")
                                                   : QStringLiteral("daily_work_status_finishing");
    RequestQuery query(QStringLiteral("selectedDate"), date);
    query.add(Keys::shiftType, shift).add(QStringLiteral("machName"), machine);
    const RequestOutcome read = co_await whileOpen(this, Records::list(path, query));
    if (!read.ok()) {
        console(DailyWork::unitEntriesFailure(read.status, read.failure));
    } else if (!read.records.isEmpty() && machine == m_machineValue && shift == m_shiftValue
               && machineType == m_machineTypeValue) {
        // An answer for a machine, shift or day no longer chosen is dropped.
        showPersons(DailyWork::personsOf(machineType, read.records.first().toObject()));
    }
    Q_EMIT personsLoaded();
}

// ---- the product rows' choices -------------------------------------------------------------------------------------
// What the product rows ask of the data server and the clerk as their cells take choices and edits, and the adding
// and deleting of rows.

void DailyWorkStatus::rowTaken(int row)
{
    m_tables->showRow(row);
    Q_EMIT rowChanged(row);
}

void DailyWorkStatus::takeSuggestion(const DailyWork::ProductTable &table, int row, const QString &key,
                                     const QString &value)
{
    switch (m_day.takeSuggestion(table, row, key, value)) {
    case DailyWork::DayRows::Choice::Ignored:
        return;
    case DailyWork::DayRows::Choice::ProductGsm:
        chooseWindingGsm(row, value);
        return;
    case DailyWork::DayRows::Choice::Reel:
        chooseReel(row, value);
        return;
    case DailyWork::DayRows::Choice::RepeatedItem:
        refuseRepeatedItem(table, row);
        return;
    case DailyWork::DayRows::Choice::ConesCleared:
        recompute();
        break;
    case DailyWork::DayRows::Choice::Taken:
        break;
    }
    rowTaken(row);
}

void DailyWorkStatus::takeEdit(const DailyWork::ProductTable &table, int row, const QString &key, const QString &value)
{
    if (!m_day.holds(row))
        return;
    const DailyWork::DayRows::Edit edit = m_day.takeEdit(table, row, key, value);
    if (edit.clearsError)
        setErrorText(QString());
    if (edit.cones)
        recompute();
    rowTaken(row);
}

QCoro::Task<> DailyWorkStatus::chooseWindingGsm(int row, QString gsm)
{
    const RequestOutcome reels = co_await whileOpen(this, Records::list(QStringLiteral("get_serialnum_gsm"), RequestQuery(Keys::prodName, gsm)));
    if (!m_day.holds(row))
        co_return;
    std::optional<QMap<QString, QString>> serials;
    if (reels.ok()) {
        serials.emplace();
        for (const QJsonValue &reel : reels.records)
            serials->insert(jsonText(reel.toObject().value(Keys::id)), jsonText(reel.toObject().value(Keys::sNo)));
    } else {
        console(reels.failure);
    }
    m_day.takeProductGsm(row, gsm, serials);
    fetchConeCounts(gsm);
    rowTaken(row);
}

QCoro::Task<> DailyWorkStatus::fetchConeCounts(QString gsm)
{
    const QByteArray body = JsonBody().add(Keys::gsm, gsm).toJson();
    const std::pair<QString, QString DailyWorkStatus::*> counts[] = {
        {QStringLiteral("fetch_without_printing"), &DailyWorkStatus::m_withoutPrintingCones},
        {QStringLiteral("fetch_with_printing"), &DailyWorkStatus::m_withPrintingCones},
    };
    for (const auto &[path, count] : counts) {
        const HttpReply reply = co_await whileOpen(this, Records::post(path, body, DataServer::jsonPlain));
        if (reply.ok())
            this->*count = jsonText(reply.object().value(Keys::numofcones));
        else
            console(QStringLiteral("Error fetching data from server: ") + QString::number(reply.status));
    }
}

QCoro::Task<> DailyWorkStatus::chooseReel(int row, QString reel)
{
    if (m_day.reelTakenAbove(row, reel)) {
        co_await whileOpen(this, showAlert(this, alertTitle, QStringLiteral("Already exists in other rows")));
        m_day.clearReel(row);
        if (m_day.holds(row))
            rowTaken(row);
        co_return;
    }
    if (!m_day.takeReel(row, reel)) {
        rowTaken(row);
        co_return;
    }
    const DailyWork::RowData &data = m_day.at(row);
    const QByteArray body = JsonBody().add(Keys::prodName, *data.gsm).add(Keys::id, data.serialId).add(Keys::sNo, data.serialNo).toJson();
    m_tables->showRow(row);
    const HttpReply weight = co_await whileOpen(this, Records::post(QStringLiteral("Raw_materil_weight"), body,
                                                                DataServer::jsonPlain));
    if (!m_day.holds(row))
        co_return;
    if (weight.ok())
        m_day.takeReelWeight(row, reel, jsonText(weight.object().value(Keys::reelWeight)));
    else
        console(QStringLiteral("Error fetching weight: Failed to fetch weight from Raw_material"));
    rowTaken(row);
}

QCoro::Task<> DailyWorkStatus::refuseRepeatedItem(const DailyWork::ProductTable &table, int row)
{
    m_tables->showRow(row);
    co_await whileOpen(this, showAlert(this, alertTitle, QStringLiteral("Already Exist the Products")));
    if (!m_day.holds(row))
        co_return;
    m_day.clearRepeatedItem(table, row);
    recompute();
    rowTaken(row);
}

QCoro::Task<> DailyWorkStatus::pressAction(int row, QString action)
{
    if (action == LineTable::addAction) {
        const QString refusal = DailyWork::addRefusal(m_machineTypeValue, m_day.rows(), row);
        if (refusal.isEmpty()) {
            addRow();
            m_tables->focusLastRow();
        } else {
            openAlert(this, alertTitle, refusal);
        }
        co_return;
    }
    const bool remove = co_await whileOpen(this, LineQuestions::askDeleteRow(this));
    if (!remove || !m_day.holds(row))
        co_return;
    m_day.remove(row);
    recompute();
    m_tables->showRows();
}

// ---- SAVE ----------------------------------------------------------------------------------------------------------
// SAVE of the daily work status page: its checks, then the stored rows and the stock updates of the rows as one
// save, and the confirmation once all of it is stored.

namespace {

// The writes of a day's work: every row, then the two stock updates of each row in row order. The updates are
// writes of the same save, so a save stopped among them (a refusal, a lost answer, a crash of the data server) is
// told, and the next SAVE sends what is missing under each write's own key, never a row twice.
QList<MultiRowSave::Write> dayWrites(const DailyWork::DayHeader &day, const QList<DailyWork::RowData> &rows)
{
    QList<MultiRowSave::Write> writes;
    const WriteTexts texts{QStringLiteral("daily work status data insert successfully"),
                           QStringLiteral("Failed to insert data")};
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < rows.size(); ++i) {
        const DailyWorkStatusRow record = DailyWork::dayRow(day, rows.at(i), now);
        writes << MultiRowSave::rowInsert(QStringLiteral("daily_work_status_entry"),
                                          DailyWork::dayRowBody(record, rows.at(i)),
                                          QStringLiteral("dataToInsertorditem"), i, texts);
    }
    for (int i = 0; i < rows.size(); ++i) {
        for (const DailyWork::StockUpdate &update : DailyWork::updatesOf(day.machineType, day.printingOption, rows.at(i), now)) {
            MultiRowSave::Write write = MultiRowSave::rowPart(update.path, update.body.toJson(), DataServer::jsonPlain, i,
                                                              QStringLiteral("the stock update"), {update.done, {}});
            const QString path = update.path;
            write.failureLines = [path](const HttpReply &reply) {
                return DailyWork::failedUpdateLines(path, reply.status, reply.error, reply.body);
            };
            // A refused update is the update's own refusal: the day has no number to take again.
            write.conflictMeansNumberTaken = false;
            writes << write;
        }
    }
    return writes;
}

} // namespace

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
        const DailyWork::DayHeader day = header();
        const QString refusal = DailyWork::saveRefusal(day, m_day.rows());
        if (!refusal.isEmpty()) {
            setErrorText(refusal);
            Q_EMIT saveFinished(false);
            co_return;
        }
        const QList<DailyWork::RowData> rows = m_day.rows();
        // The day's work has no number of its own: its machine, shift and day name it in the messages.
        const QString named = QStringLiteral("%1 %2 (%3, %4)")
                                  .arg(day.machineType, day.machineName, day.shiftType,
                                       day.selectedDate.toString(QStringLiteral("dd-MM-yyyy")));
        m_save = MultiRowSave(QStringLiteral("day's work"), MultiRowSave::namedBy(named),
                              [day, rows](const QStringList &) { return dayWrites(day, rows); })
                     .takingBackOnDrop(); // one day's work per machine, shift and day
    }
    MultiRowSave saving = m_save; // shares its state; the save outlives a closed page
    const MultiRowSave::Outcome outcome = co_await whileOpen(this, saving.save());
    if (!outcome.stored) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setErrorText(outcome.errorLine(DailyWork::duplicateDayText));
        Q_EMIT saveFinished(false);
        co_return;
    }
    console(QStringLiteral("All data inserted successfully"));
    setErrorText(QString());
    lease.release();
    Q_EMIT saveFinished(true);

    const QStringList buttons{QStringLiteral("OK")};
    const QString answer = co_await whileOpen(this, showAlert(this, title, QStringLiteral("Saved Succesfully"), buttons, false));
    if (answer == QLatin1String("OK"))
        openScreen(this, new DailyWorkStatus);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(DailyWorkStatus)
