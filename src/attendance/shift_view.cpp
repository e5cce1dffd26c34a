#include "attendance/shift_view.h"

#include "attendance/shift_creation.h"
#include "attendance/shift_rules.h"
#include "attendance/shift_saving.h"
#include "attendance/shift_screen_parts.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "records/shift_queries.h"
#include "kit/entry_form.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString fromLabel = QStringLiteral("From Date");
const QString viewToLabel = QStringLiteral("To Date");
const QString viewShiftTypeLabel = QStringLiteral("Shift Type");
const QString viewTimingLabel = QStringLiteral("Shift Timing");
const QString viewNameLabel = QStringLiteral("Employee Name");
const QString viewCodeLabel = QStringLiteral("Employee ID");
const QString updateText = QStringLiteral("UPDATE");
const QString backText = QStringLiteral("BACK");

std::optional<QDate> chosenDay(const DatePickerField *field)
{
    return field->date().isValid() ? std::optional<QDate>(field->date()) : std::nullopt;
}
} // namespace

ShiftView::ShiftView(ShiftAssignment assigned, qint64 id, QWidget *parent)
    : EntryPage(parent)
    , m_assigned(std::move(assigned))
    , m_id(id)
    , m_shiftType(m_assigned.shiftType.isEmpty() ? ShiftRules::general : m_assigned.shiftType)
{
    createLayout();
    connectHandlers();
}

QWidget *ShiftView::freshEntry() const
{
    return new ShiftView(m_assigned, m_id);
}

void ShiftView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title = addTitleRow(outer, EntryTitle{.text = QStringLiteral("Shift Edit"), .icon = Icons::cart,
                                                       .pointSize = 20, .refresh = false, .back = false});
    title->addStretch();
    title->addWidget(ShiftScreenParts::todayLabel(QDate::currentDate().toString(Qt::ISODate)));

    addSectionHeading(outer, QStringLiteral("Shift Details"));
    addErrorLine(outer, Qt::AlignLeft);
    m_form = new EntryForm(
        {
            {.label = fromLabel, .kind = FieldKind::Date},
            {.label = viewToLabel, .kind = FieldKind::Date},
            {.label = viewShiftTypeLabel, .readOnly = true},
            {.label = viewTimingLabel, .check = [](const FormValues &values, FormMode) {
                 return values.value(viewTimingLabel).isEmpty() ? QStringLiteral("* Enter Timing") : QString();
             },
             .readOnly = true},
            {.label = viewNameLabel, .kind = FieldKind::TypeAhead},
            {.label = viewCodeLabel, .readOnly = true},
        },
        {.buttons = {{updateText, QColor(Qt::darkGreen)}, {backText, QColor(Qt::blue)}}, .fieldWidth = 240});
    outer->addWidget(m_form);
    outer->addStretch();
    m_from = m_form->inputAs<DatePickerField>(fromLabel);
    m_to = m_form->inputAs<DatePickerField>(viewToLabel);
    m_name = m_form->inputAs<TypeAheadField>(viewNameLabel);
    m_code = m_form->inputAs<QLineEdit>(viewCodeLabel);
    m_form->setValue(viewShiftTypeLabel, m_assigned.shiftType);
    const QString timing = ShiftRules::timingOf(m_shiftType);
    m_form->setValue(viewTimingLabel, timing.isEmpty() ? ShiftRules::timingOf(ShiftRules::general) : timing);

    // The substitute's days lie within the assigned week.
    const QDate first = ShiftRules::storedDay(m_assigned.fromDate).value_or(QDate::currentDate());
    for (DatePickerField *field : {m_from, m_to}) {
        field->setRange(first, ShiftWeeks::weekEnd(first));
        field->setInitialDate(first);
    }
    QPushButton *update = m_form->button(updateText);
    m_saving.addControl(update);
    finishPage(body, route);
}

void ShiftView::connectHandlers()
{
    connect(m_form->button(updateText), &QPushButton::clicked, this, [this]() { insertDataShift(); });
    connect(m_form->button(backText), &QPushButton::clicked, this, [this]() { openFresh<ShiftCreation>(this); });
    connect(m_from, &DatePickerField::dateChanged, this, [this]() { setErrorText(QString()); });
    connect(m_to, &DatePickerField::dateChanged, this, [this]() {
        setErrorText(QString());
        fetchData4();
    });
    ShiftScreenParts::bindEmployeeChoice(
        this, m_name, m_code,
        [this](const QString &typed) {
            return ShiftRules::employeeSuggestions(m_employees, typed, ShiftRules::SuggestionMatch::StartsWith,
                                                   ShiftRules::SuggestionOrder::AsListed);
        },
        [this](const QString &name) { return ShiftRules::codeOfTypedName(m_employees, name); },
        [this]() { setErrorText(QString()); });
}

QCoro::Task<> ShiftView::fetchData4()
{
    const std::optional<QDate> from = chosenDay(m_from);
    const std::optional<QDate> to = chosenDay(m_to);
    if (!from || !to) {
        const QStringList ok{QStringLiteral("OK")};
        openAlert(this, QStringLiteral("Error"), QStringLiteral("An error occurred: the From Date is not chosen"), ok);
        Q_EMIT employeesFetched();
        co_return;
    }
    const RequestQuery query = ShiftQueries::freeEmployeesQuery(*from, *to, m_shiftType);
    const RequestOutcome read =
        co_await whileOpen(this, Records::list(ShiftQueries::freeEmployeesPath, query, QStringLiteral("the employee list")));
    if (read.ok())
        m_employees = read.records;
    else
        alertReadFailure(read);
    Q_EMIT employeesFetched();
}

QCoro::Task<> ShiftView::insertDataShift()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    m_form->runChecks();
    const std::optional<QDate> from = chosenDay(m_from);
    const std::optional<QDate> to = chosenDay(m_to);
    const QString refusal =
        ShiftRules::substituteRefusal(m_form->value(viewTimingLabel), m_code->text(), m_name->text(), from, to);
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        co_return;
    }
    const ShiftAssignment row = ShiftRules::substituteRow(m_assigned, {m_name->text(), m_code->text()}, *from, *to,
                                                          QDateTime::currentDateTime());
    const JsonBody body = row.toBody();
    const ShiftSaving::Outcome outcome = co_await whileOpen(this, ShiftSaving::insertDataShift(row, body));
    lease.release();
    ShiftScreenParts::tellSaveOutcome(this, outcome, QStringLiteral(" Update Successfully"), [this](bool stored) {
        if (stored)
            openFresh<ShiftCreation>(this);
        else
            openFresh<ShiftView>(this, m_assigned, m_id);
    });
    Q_EMIT saveFinished();
}
