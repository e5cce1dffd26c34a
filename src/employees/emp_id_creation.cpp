#include "employees/emp_id_creation.h"

#include "employees/employee_search_field.h"
#include "employees/employee_view.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/record_table_model.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString lastIdPath = QStringLiteral("empID");
const QString employeeListPath = QStringLiteral("employee_get_report/");
const QString idInsertPath = QStringLiteral("employee");

RecordColumn narrowKey(const QString &heading, const QString &key)
{
    RecordColumn column = RecordColumn::key(heading, key);
    column.width = 150;
    return column;
}
} // namespace

EmpIDCreation::EmpIDCreation(QWidget *parent)
    : EntryPage(parent)
{
    createLayout();
    connectHandlers();
    loadAtStartUp(lastIdPath, QStringLiteral("the employee IDs"), [this](const RequestOutcome &read) {
        if (read.ok())
            takeLastId(read);
        else
            alertReadFailure(read);
    });
    loadAtStartUp(employeeListPath, QStringLiteral("the employee list"), [this](const RequestOutcome &read) {
        if (!read.ok()) {
            console(read.failure);
            return;
        }
        QList<Row> employees;
        for (const QJsonValue &row : read.records)
            employees << row.toObject();
        m_register = EmployeeIdRules::idRows(employees);
        console(QStringLiteral("Employees: %1").arg(m_register.size()));
        filterData(m_search->text());
    });
}

QWidget *EmpIDCreation::freshEntry() const
{
    return new EmpIDCreation;
}

void EmpIDCreation::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title = addTitleRow(outer, EntryTitle{.text = QStringLiteral("Employee ID Creation"),
                                                       .icon = Icons::edit,
                                                       .refresh = false,
                                                       .back = false});
    title->addStretch();
    title->addWidget(new QLabel(Formatting::displayDate(QDate::currentDate())));

    addSectionHeading(outer, QStringLiteral("Enter the Details"));
    addErrorLine(outer, Qt::AlignRight);
    m_form = new EntryForm(
        {
            {.label = EmployeeIdRules::idLabel, .readOnly = true},
            {.label = EmployeeIdRules::nameLabel},
            {.label = EmployeeIdRules::mobileLabel, .kind = FieldKind::Mobile},
            {.label = EmployeeIdRules::positionLabel, .kind = FieldKind::DropDown,
             .choices = EmployeeIdRules::positions(), .placeholder = EmployeeIdRules::positionLabel, .caption = false},
            {.label = EmployeeIdRules::designationLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = EmployeeIdRules::salaryTypeLabel, .kind = FieldKind::DropDown,
             .choices = EmployeeIdRules::salaryTypes(), .placeholder = EmployeeIdRules::salaryTypeLabel,
             .caption = false},
        },
        {.buttonRow = false, .fieldWidth = 240});
    outer->addWidget(m_form);
    m_id = m_form->inputAs<QLineEdit>(EmployeeIdRules::idLabel);
    m_name = m_form->inputAs<QLineEdit>(EmployeeIdRules::nameLabel);
    m_mobile = m_form->inputAs<QLineEdit>(EmployeeIdRules::mobileLabel);
    m_saveButton = addButtonRow(outer, QStringLiteral("SAVE")).main;
    m_saving.addControl(m_saveButton);

    m_search = employeeSearchField();
    outer->addWidget(m_search);

    m_model = new RecordTableModel(
        {
            RecordColumn::serial(QStringLiteral("S.No")),
            RecordColumn::key(QStringLiteral("Employee ID"), RecordKeys::empID),
            RecordColumn::key(QStringLiteral("Employee Name"), RecordKeys::empName),
            narrowKey(QStringLiteral("Employee Mobile"), RecordKeys::empMobile),
            narrowKey(QStringLiteral("Employee Position"), RecordKeys::empPosition),
            narrowKey(QStringLiteral("Designation"), RecordKeys::deptName),
            narrowKey(QStringLiteral("Salary Type"), RecordKeys::salary),
            RecordColumn::actionColumn(QStringLiteral("     Action"), Icons::edit, editAction, Qt::blue),
        },
        this);
    m_table = new PaginatedDataTable;
    m_table->setSource(m_model);
    m_table->setRowsPerPage(10);
    m_table->setMinimumHeight(360);
    outer->addWidget(m_table, 1);
    finishPage(body, route);
}

void EmpIDCreation::connectHandlers()
{
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString name = EmployeeIdRules::cleanedName(typed);
        if (EmployeeIdRules::nameExists(m_register, name)) {
            setErrorText(EmployeeIdRules::nameExistsMessage);
            return;
        }
        m_name->setText(name);
        m_name->setCursorPosition(int(name.size()));
        setErrorText(QString());
    });
    connect(m_mobile, &QLineEdit::textEdited, this, [this](const QString &typed) {
        setErrorText(EmployeeIdRules::mobileExists(m_register, typed) ? EmployeeIdRules::mobileExistsMessage
                                                                      : QString());
    });
    // The field always holds the next ID: whatever is typed there is put back.
    connect(m_id, &QLineEdit::textChanged, this, [this]() { showNextId(); });
    m_search->setSuggestions([this](const QString &typed) { return EmployeeIdRules::suggestions(m_register, typed); });
    connect(m_search, &TypeAheadField::suggestionChosen, this, [this](const QString &suggestion) {
        m_search->hideSuggestions();
        m_search->setText(EmployeeIdRules::searchOfSuggestion(suggestion));
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { filterData(text); });
    connect(m_table, &PaginatedDataTable::rowAction, this, [this](int row, const QString &action) {
        if (action == editAction)
            openIdentityEdit(row);
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this]() { supDataToDatabase(); });
}

void EmpIDCreation::takeLastId(const RequestOutcome &read)
{
    QList<Row> answer;
    for (const QJsonValue &row : read.records)
        answer << row.toObject();
    m_lastIdRead = true;
    m_lastId = EmployeeIdRules::lastIdOf(answer);
    console(QStringLiteral("empID: ") + m_lastId.value_or(QString()));
    showNextId();
}

QString EmpIDCreation::generateId() const
{
    if (!m_lastIdRead)
        return {};
    return EmployeeIdRules::nextId(m_lastId).value_or(QString());
}

void EmpIDCreation::showNextId()
{
    const QString next = generateId();
    if (m_id->text() != next)
        m_id->setText(next);
}

void EmpIDCreation::filterData(const QString &search)
{
    m_shown = EmployeeIdRules::searched(m_register, search);
    m_model->setRecords(m_shown);
    console(QStringLiteral("Filtered Data Length: %1").arg(m_shown.size()));
}

EmployeeIdRules::IdForm EmpIDCreation::currentForm() const
{
    return EmployeeIdRules::IdForm{.empID = m_id->text(),
                  .name = m_name->text(),
                  .mobile = m_mobile->text(),
                  .position = m_form->value(EmployeeIdRules::positionLabel),
                  .designation = m_form->value(EmployeeIdRules::designationLabel),
                  .salaryType = m_form->value(EmployeeIdRules::salaryTypeLabel)};
}

QCoro::Task<> EmpIDCreation::supDataToDatabase()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const EmployeeIdRules::IdForm form = currentForm();
    const QString refusal = EmployeeIdRules::saveRefusal(form, m_register);
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        co_return;
    }
    const JsonBody body = EmployeeIdRules::record(form).insertBody();
    const WriteTexts texts{QStringLiteral("TableData inserted successfully"), QStringLiteral("Failed to Table insert data")};
    const RequestOutcome stored = co_await whileOpen(this, Records::insert(idInsertPath, body, texts));
    // Another desk stored this ID meanwhile: the field moves on to the ID after the register's last one before
    // SAVE can be pressed again.
    if (stored.refusedWith(409)) {
        const RequestOutcome read = co_await whileOpen(this, Records::list(lastIdPath, {}, QStringLiteral("the employee IDs")));
        if (read.ok())
            takeLastId(read);
    }
    lease.release();
    if (!stored.ok()) {
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    m_name->clear();
    Alert *alert = openAlert(this, QStringLiteral("Empolyee"), QStringLiteral("Created Successfully."));
    connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer == QLatin1String("OK"))
            openFresh<EmpIDCreation>(this);
    });
    Q_EMIT saveFinished(true);
}

void EmpIDCreation::openIdentityEdit(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    openFresh<employeeView>(this, IdentityRow::fromRow(m_shown.at(row)));
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(EmpIDCreation)
