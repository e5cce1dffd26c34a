#include "daily_work/daily_work_status.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "kit/flow_layout.h"
#include "kit/line_table.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "records/record_requests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The page and its header: the date, the machine type and printing option, the shift, the machine and the persons
// who worked it. The product rows and their rules are DailyWork::DayRows (day_rows.h), the tables that show them
// daily_work_tables.cpp, what their cells ask of the server and the clerk daily_work_rows.cpp, SAVE and the stock
// updates daily_work_save.cpp.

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
    showRows();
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
    const int shown = shownIndex();
    for (int index = 0; index < m_tables.size(); ++index)
        m_tables.at(index).view->setVisible(index == shown);
    showRows();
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
    showRows();
}

void DailyWorkStatus::addRow()
{
    m_day.add();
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

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(DailyWorkStatus)
