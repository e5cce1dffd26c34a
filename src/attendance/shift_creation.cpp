/*
 * Builds the page that gives an employee a shift for a week, with a searchable table of the shifts
 * already saved. m_allRows holds the list as loaded; filterShift derives m_shown from it and hands
 * that to the table, so a row number from the table is an index into m_shown. The shift type sets
 * m_generalWeek, which decides which of the two From fields is visible and read by weekStart.
 * Saving and deleting each run under a lease of their own, and a finished delete opens a fresh
 * page instead of mending this one.
 */
#include "attendance/shift_creation.h"

#include "attendance/shift_rules.h"
#include "attendance/shift_saving.h"
#include "attendance/shift_screen_parts.h"
#include "attendance/shift_view.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "records/shift_assignment.h"
#include "kit/entry_form.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "kit/record_table_model.h"
#include "kit/report_records.h"
#include "kit/text_formatters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace {
const QString employeesPath = QStringLiteral("getemployeename");
const QString shiftsPath = QStringLiteral("fetch_shift/");
const QString shiftDeletePath = QStringLiteral("shift_delete/");
// The labels are also the keys by which the form's fields are found again (inputAs, value, cell),
// so each field needs its own text.
const QString shiftTypeLabel = QStringLiteral("Shift Type");
const QString generalFromLabel = QStringLiteral("From Date");
// Must differ from generalFromLabel: both fields sit in one form and are looked up by label, so
// equal texts could not tell them apart.
const QString mondayFromLabel = QStringLiteral("Form Date");
const QString toLabel = QStringLiteral("To Date");
const QString employeeNameLabel = QStringLiteral("Employee Name");
const QString codeLabel = QStringLiteral("Employee ID");
const QString timingLabel = QStringLiteral("Shift Timing");
const QString notDeletedText = QStringLiteral("The shift was not deleted. Please try again.");

// The search's offers: the names, then the codes, then the shift types of the rows that start with the text,
// each text once.
QStringList searchSuggestions(const QList<Row> &rows, const QString &typed)
{
    // Every text starts with an empty one, so without this an empty field would offer the whole
    // list.
    if (typed.isEmpty())
        return {};
    const QString wanted = typed.toLower();
    QStringList offered;
    QSet<QString> seen;
    for (const QString &key : {RecordKeys::first_name, RecordKeys::emp_code, RecordKeys::shiftType}) {
        for (const Row &row : rows) {
            const QString text = rowText(row, key);
            // Matches the start only, while filterShift finds the text anywhere: "ral" lists the
            // General rows but does not offer "General".
            if (text.toLower().startsWith(wanted) && !seen.contains(text)) {
                seen.insert(text);
                offered << text;
            }
        }
    }
    return offered;
}
} // namespace

// The moment of opening is kept once and used for the pickers' first weeks and for the saved row,
// so both work from the same moment however long the page stays open.
ShiftCreation::ShiftCreation(QWidget *parent)
    : EntryPage(parent)
    , m_openedAt(QDateTime::currentDateTime())
{
    // The widgets must exist before connectHandlers uses them. The pickers get their first dates
    // while nothing listens yet, so showWeek is called by hand to fill the To date.
    createLayout();
    connectHandlers();
    showWeek();
    loadAtStartUp(employeesPath, QStringLiteral("the employee list"), [this](const RequestOutcome &read) {
        if (read.ok())
            m_employees = read.records;
        else
            alertReadFailure(read);
    });
    // A failure here goes to the console alone and leaves the table empty; the employee list
    // alerts instead, since the name suggestions and codes are drawn from it.
    loadAtStartUp(shiftsPath, QStringLiteral("the shift list"), [this](const RequestOutcome &read) {
        if (!read.ok()) {
            console(read.failure);
            return;
        }
        m_allRows.clear();
        for (const QJsonValue &row : read.records)
            m_allRows << row.toObject();
        // Filters by the text already in the field, as the user may have typed before the list
        // arrived.
        filterShift(m_search->text());
    });
}

QWidget *ShiftCreation::freshEntry() const
{
    return new ShiftCreation;
}

void ShiftCreation::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title = addTitleRow(outer, EntryTitle{.text = QStringLiteral("  Shift Creation"), .icon = Icons::edit,
                                                       .pointSize = 20});
    title->addStretch();
    title->addWidget(ShiftScreenParts::todayLabel(Formatting::displayDate(QDate::currentDate())));

    addSectionHeading(outer, QStringLiteral("Shift Details"));
    addErrorLine(outer, Qt::AlignRight);
    m_form = new EntryForm(
        {
            {.label = shiftTypeLabel, .kind = FieldKind::DropDown, .choices = ShiftRules::shiftTypes(),
             .placeholder = shiftTypeLabel, .caption = false},
            {.label = generalFromLabel, .kind = FieldKind::Date, .placeholder = generalFromLabel, .caption = false},
            {.label = mondayFromLabel, .kind = FieldKind::Date, .placeholder = mondayFromLabel, .caption = false},
            {.label = toLabel, .readOnly = true},
            {.label = employeeNameLabel, .kind = FieldKind::TypeAhead},
            {.label = codeLabel, .formatters = formatters(UpperCaseTextFormatter()), .readOnly = true},
            {.label = timingLabel, .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(2))},
        },
        {.buttonRow = false, .fieldWidth = 240});
    outer->addWidget(m_form);
    // The pointers are fetched once for the handlers. The type asked for has to fit the field's
    // kind above, such as DatePickerField for Date.
    m_generalFrom = m_form->inputAs<DatePickerField>(generalFromLabel);
    m_mondayFrom = m_form->inputAs<DatePickerField>(mondayFromLabel);
    m_to = m_form->inputAs<QLineEdit>(toLabel);
    m_name = m_form->inputAs<TypeAheadField>(employeeNameLabel);
    m_code = m_form->inputAs<QLineEdit>(codeLabel);
    m_timing = m_form->inputAs<QLineEdit>(timingLabel);
    m_timing->setInputMethodHints(Qt::ImhDigitsOnly);
    // The pickers offer the weeks from the next one on, as far as 2100.
    const QDate lastDay(2100, 1, 1);
    // Each picker gets its day rule and range before its date, so the first date is set within
    // limits already in force. The General week starts on a Saturday, the other on a Monday.
    m_generalFrom->setSelectableDayRule(&ShiftWeeks::isSelectableSaturday);
    m_generalFrom->setRange(ShiftWeeks::nextSaturday(m_openedAt).date(), lastDay);
    m_generalFrom->setDate(ShiftWeeks::nextSaturday(m_openedAt).date());
    m_mondayFrom->setSelectableDayRule(&ShiftWeeks::isSelectableMonday);
    m_mondayFrom->setRange(ShiftWeeks::nextMonday(m_openedAt).date(), lastDay);
    m_mondayFrom->setDate(ShiftWeeks::nextMonday(m_openedAt).date());

    QPushButton *submit = addButtonRow(outer, QStringLiteral("SUBMIT")).main;
    m_saving.addControl(submit);
    connect(submit, &QPushButton::clicked, this, [this]() { insertDataShift(); });

    m_search = new TypeAheadField(QStringLiteral("Search"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->addAction(Icons::icon(Icons::search), QLineEdit::TrailingPosition);
    m_search->setMaximumWidth(320);
    outer->addWidget(m_search);

    m_model = new RecordTableModel(
        {
            RecordColumn::serial(QStringLiteral("S.No")),
            RecordColumn::key(QStringLiteral("Employee ID"), RecordKeys::emp_code),
            RecordColumn::key(QStringLiteral("Employee Name"), RecordKeys::first_name),
            RecordColumn::computed(QStringLiteral("From Date"),
                                   [](const Row &row) { return ShiftRules::shownDay(row, RecordKeys::fromDate); }),
            RecordColumn::computed(QStringLiteral("To Date"),
                                   [](const Row &row) { return ShiftRules::shownDay(row, RecordKeys::toDate); }),
            RecordColumn::key(QStringLiteral("Shift Type"), RecordKeys::shiftType),
            RecordColumn::computed(QStringLiteral("Alter Employee "), &ShiftAssignment::alterEmployeeCell),
            [] {
                RecordColumn edit = RecordColumn::actionColumn(QStringLiteral("Action"), Icons::edit, editAction, Qt::blue);
                // A row that already has a substitute cannot be edited. The rowAction handler
                // makes the same test again before it opens the view.
                edit.actionAllowed = [](const Row &row) { return rowText(row, RecordKeys::alterEmp).isEmpty(); };
                edit.refusedTip = QStringLiteral("This week has a substitute");
                return edit;
            }(),
            RecordColumn::actionColumn(QString(), Icons::remove, deleteAction, Qt::red),
        },
        this);
    m_table = new PaginatedDataTable;
    m_table->setSource(m_model);
    m_table->setRowsPerPage(25);
    m_table->setMinimumHeight(360);
    outer->addWidget(m_table, 1);
    finishPage(body, route);
}

void ShiftCreation::connectHandlers()
{
    // activated fires on the user's choice only, not when code sets the index. It also fires when
    // the same type is picked again, which puts that type's timing back over a typed one.
    connect(m_form->inputAs<QComboBox>(shiftTypeLabel), &QComboBox::activated, this, [this]() {
        chooseShiftType(m_form->value(shiftTypeLabel));
    });
    // Either picker refreshes the To date; showWeek reads the one in use, so a change in the
    // hidden field leaves it as it was.
    connect(m_generalFrom, &DatePickerField::dateChanged, this, [this]() { showWeek(); });
    connect(m_mondayFrom, &DatePickerField::dateChanged, this, [this]() { showWeek(); });

    // The lambdas read m_employees when they are called, so a list that arrives later is used
    // without binding again.
    ShiftScreenParts::bindEmployeeChoice(
        this, m_name, m_code,
        [this](const QString &typed) {
            return ShiftRules::employeeSuggestions(m_employees, typed, ShiftRules::SuggestionMatch::Contains,
                                                   ShiftRules::SuggestionOrder::ByName);
        },
        [this](const QString &name) { return ShiftRules::codeOfTypedName(m_employees, name); },
        [this]() { setErrorText(QString()); });

    m_search->setSuggestions([this](const QString &typed) { return searchSuggestions(m_allRows, typed); });
    connect(m_search, &TypeAheadField::suggestionChosen, this, [this](const QString &suggestion) {
        m_search->hideSuggestions();
        // Setting the text emits textChanged, and that runs filterShift; no separate call is
        // needed.
        m_search->setText(suggestion);
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { filterShift(text); });
    connect(m_table, &PaginatedDataTable::rowAction, this, [this](int row, const QString &action) {
        // The number must index m_shown as it is now, so one outside the list is dropped before
        // at() is reached.
        if (row < 0 || row >= m_shown.size())
            return;
        if (action == editAction && rowText(m_shown.at(row), RecordKeys::alterEmp).isEmpty()) {
            const Row &chosen = m_shown.at(row);
            openFresh<ShiftView>(this, ShiftAssignment::fromRow(chosen), qint64(chosen.value(RecordKeys::id).toDouble()));
        } else if (action == deleteAction) {
            askDelete(row);
        }
    });
}

// Overwrites the timing with the type's own and clears the error, which would otherwise hold back
// the next save. showWeek comes last because it reads m_generalWeek.
void ShiftCreation::chooseShiftType(const QString &shiftType)
{
    m_shiftType = shiftType;
    m_timing->setText(ShiftRules::timingOf(shiftType));
    m_generalWeek = ShiftWeeks::isGeneralWeek(shiftType);
    setErrorText(QString());
    showWeek();
}

// Both From fields keep their dates while hidden, so switching the type back and forth brings the
// earlier choice back.
QDate ShiftCreation::weekStart() const
{
    return m_generalWeek ? m_generalFrom->date() : m_mondayFrom->date();
}

// Leaves the To date empty while the From field in use has no valid date; the user cannot write
// it, as the field is read-only.
void ShiftCreation::showWeek()
{
    m_form->cell(generalFromLabel)->setVisible(m_generalWeek);
    m_form->cell(mondayFromLabel)->setVisible(!m_generalWeek);
    const QDate from = weekStart();
    m_to->setText(from.isValid() ? Formatting::displayDate(ShiftWeeks::weekEnd(from)) : QString());
}

// An empty search keeps every row; otherwise name, code or shift type must hold the text, whatever
// its case.
void ShiftCreation::filterShift(const QString &search)
{
    const QString wanted = search.toLower();
    QList<Row> matching;
    for (const Row &row : std::as_const(m_allRows)) {
        if (wanted.isEmpty() || rowText(row, RecordKeys::first_name).toLower().contains(wanted)
            || rowText(row, RecordKeys::emp_code).toLower().contains(wanted)
            || rowText(row, RecordKeys::shiftType).toLower().contains(wanted))
            matching << row;
    }
    // Ordered after filtering, and m_shown is replaced together with the model's records; were one
    // set without the other, edit and delete would act on a different row than the one clicked.
    m_shown = ReportRecords::ordered(matching, ReportOrder::newestBy(RecordKeys::date));
    m_model->setRecords(m_shown);
}

QCoro::Task<> ShiftCreation::insertDataShift()
{
    // A second click while a save is under way gets no lease and ends here, so one form cannot be
    // sent twice at once.
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const QString name = m_name->text();
    const QString code = m_code->text();
    const QString refusal = ShiftRules::weekRefusal(name, code, m_shiftType);
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        co_return;
    }
    // An error still on show stops the save even when the values now pass weekRefusal. Choosing a
    // shift type clears it, as does the callback given to bindEmployeeChoice.
    if (!errorText().isEmpty())
        co_return;
    // The fields are read before the wait, so what is typed while the request runs does not reach
    // the row. The row and its body live in the coroutine and outlast the wait.
    const ShiftAssignment row =
        ShiftRules::weekRow(m_openedAt, {name, code}, m_shiftType, m_timing->text(), weekStart());
    const JsonBody body = row.weekBody();
    const ShiftSaving::Outcome outcome = co_await whileOpen(this, ShiftSaving::insertDataShift(row, body));
    // Given back before the outcome is told, so the lease is not held while that happens.
    lease.release();
    ShiftScreenParts::tellSaveOutcome(this, outcome, QStringLiteral(" Saved successfully."),
                                      [this](bool) { openFresh<ShiftCreation>(this); });
    // Sent after the outcome is told, whether or not the save succeeded; the early returns above
    // send nothing.
    Q_EMIT saveFinished();
}

QCoro::Task<> ShiftCreation::askDelete(int shownRow)
{
    // Asks nothing while a delete is running. The question itself holds no lease; deleteItem takes
    // one after a Yes.
    if (m_deleting.running())
        co_return;
    const bool yes = co_await whileOpen(this, confirm(this, QStringLiteral("Confirm Deletion"),
                                      QStringLiteral("Are you sure you want to delete this Shift?"),
                                      QStringLiteral("Yes"), QStringLiteral("No")));
    if (!yes)
        co_return;
    co_await deleteItem(shownRow);
}

QCoro::Task<> ShiftCreation::deleteItem(int shownRow)
{
    // A number outside the list ends the call before a lease is taken or a signal sent.
    if (shownRow < 0 || shownRow >= m_shown.size())
        co_return;
    auto lease = m_deleting.start();
    if (!lease)
        co_return;
    // The id is copied out before the wait, so the request does not depend on m_shown staying the
    // same.
    const QString id = rowText(m_shown.at(shownRow), RecordKeys::id);
    const RequestOutcome removed = co_await whileOpen(this, Records::remove(shiftDeletePath + DataServer::segment(id)));
    lease.release();
    // The cause goes to the console and the user sees a fixed text; the page stays open with its
    // list unchanged, so the delete can be tried again.
    if (!removed.ok()) {
        console(removed.failure);
        showSnackBar(this, notDeletedText);
        Q_EMIT deleteFinished(false);
        co_return;
    }
    // Sent before the fresh page is opened, so listeners hear of the result from this page first.
    Q_EMIT deleteFinished(true);
    openFresh<ShiftCreation>(this);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(ShiftCreation)
