#include "employees/employee_view.h"

#include "employees/emp_id_creation.h"
#include "employees/employee_id_rules.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString detailsPath = QStringLiteral("employee/");
const QString identityUpdatePath = QStringLiteral("employeeview_update/");
const QString idField = QStringLiteral("Employee ID");
const QString nameField = QStringLiteral("Employee Name");
const QString mobileField = QStringLiteral("Employee Mobile");
const QString positionField = QStringLiteral("Employee Position");
const QString departmentField = QStringLiteral("Department Name");
const QString salaryTypeField = QStringLiteral("Salary Type");

std::optional<QString> presentText(const Row &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return jsonText(value);
}
} // namespace

IdentityRow IdentityRow::fromRow(const Row &row)
{
    namespace Keys = RecordKeys;
    return IdentityRow{.id = qint64(row.value(Keys::id).toDouble()),
                       .empName = jsonText(row.value(Keys::empName)),
                       .empID = jsonText(row.value(Keys::empID)),
                       .empMobile = jsonText(row.value(Keys::empMobile)),
                       .empPosition = presentText(row, Keys::empPosition),
                       .salary = presentText(row, Keys::salary),
                       .deptName = jsonText(row.value(Keys::deptName))};
}

employeeView::employeeView(IdentityRow row, QWidget *parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_position(m_row.empPosition)
    , m_salaryType(m_row.salary)
{
    createLayout();
    fetchEmployeeDetails(m_row.empID);
}

void employeeView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *title = new QHBoxLayout;
    title->addWidget(Icons::label(Icons::employee));
    auto *heading = new QLabel(QStringLiteral("Employee Report"));
    QFont font = Theme::displayLarge();
    font.setPointSize(25);
    font.setBold(true);
    heading->setFont(font);
    title->addWidget(heading);
    title->addStretch();
    auto *today = new QLabel(Formatting::displayDate(QDate::currentDate()));
    Theme::setBold(today);
    title->addWidget(today);
    outer->addLayout(title);

    auto *details = new QLabel(QStringLiteral("Employee Details"));
    QFont detailsFont = Theme::displayMedium();
    detailsFont.setPointSize(20);
    detailsFont.setBold(true);
    details->setFont(detailsFont);
    outer->addWidget(details);
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    m_error->setAlignment(Qt::AlignRight);
    Theme::styleError(m_error);
    outer->addWidget(m_error);

    m_form = new EntryForm(
        {
            {.label = idField, .readOnly = true},
            {.label = nameField, .readOnly = true},
            {.label = mobileField, .kind = FieldKind::Mobile},
            {.label = positionField, .kind = FieldKind::DropDown, .choices = EmployeeIdRules::positions(),
             .placeholder = positionField},
            {.label = departmentField, .formatters = formatters(FirstLetterFormatter())},
            {.label = salaryTypeField, .kind = FieldKind::DropDown, .choices = EmployeeIdRules::salaryTypes(),
             .placeholder = salaryTypeField},
        },
        {.buttons = {{QStringLiteral("SAVE"), QColor(Qt::darkGreen)}, {QStringLiteral("BACK"), QColor(Qt::red)}},
         .fieldWidth = 260});
    outer->addWidget(m_form);
    outer->addStretch();
    m_form->setValue(idField, m_row.empID);
    m_form->setValue(nameField, m_row.empName);
    m_form->setValue(mobileField, m_row.empMobile);
    m_form->setValue(departmentField, m_row.deptName);
    m_positionBox = m_form->inputAs<QComboBox>(positionField);
    m_salaryBox = m_form->inputAs<QComboBox>(salaryTypeField);
    showChoices();

    for (const QString &label : {mobileField, departmentField})
        connect(m_form->inputAs<QLineEdit>(label), &QLineEdit::textEdited, this, [this]() { m_error->clear(); });
    connect(m_positionBox, &QComboBox::activated, this, [this]() { m_position = m_positionBox->currentText(); });
    connect(m_salaryBox, &QComboBox::activated, this, [this]() { m_salaryType = m_salaryBox->currentText(); });
    QPushButton *save = m_form->button(QStringLiteral("SAVE"));
    m_saving.addControl(save);
    connect(save, &QPushButton::clicked, this, [this]() { updateEmployeeDetails(); });
    connect(m_form->button(QStringLiteral("BACK")), &QPushButton::clicked, this, [this]() { closeRoute(this); });
    fillWith(this, new MyScaffold(body, QString(), this));
}

void employeeView::showChoices()
{
    // A stored choice that is neither entry shows the hint, and is sent as it is unless another is picked.
    m_positionBox->setCurrentIndex(m_position ? m_positionBox->findText(*m_position) : -1);
    m_salaryBox->setCurrentIndex(m_salaryType ? m_salaryBox->findText(*m_salaryType) : -1);
}

QString employeeView::errorText() const
{
    return m_error->text();
}

QCoro::Task<> employeeView::fetchEmployeeDetails(QString empID)
{
    if (empID.isEmpty()) {
        m_detailsLoaded = true;
        Q_EMIT detailsFetched();
        co_return;
    }
    const HttpReply reply = co_await whileOpen(this, Records::get(detailsPath + DataServer::segment(empID)));
    console(QStringLiteral("Response status code: %1").arg(reply.status));
    const QJsonDocument answer = reply.json();
    if (reply.status != 200) {
        console(QStringLiteral("Error fetching employee details. Employee ID not found or server error."));
    } else if (answer.isObject()) {
        m_position = jsonText(answer.object().value(RecordKeys::empPosition));
        m_salaryType = jsonText(answer.object().value(RecordKeys::salary));
        showChoices();
    }
    m_detailsLoaded = true;
    Q_EMIT detailsFetched();
}

QCoro::Task<> employeeView::updateEmployeeDetails()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const EmployeeIdRules::IdentityEdit edit{.empID = m_row.empID,
                                             .name = m_row.empName,
                                             .mobile = m_form->value(mobileField),
                                             .department = m_form->value(departmentField),
                                             .position = positionChoice(),
                                             .salaryType = salaryTypeChoice()};
    const QString refusal = EmployeeIdRules::identityRefusal(edit);
    if (!refusal.isEmpty()) {
        m_error->setText(refusal);
        co_return;
    }
    const QByteArray body =
        EmployeeIdRules::identityRecord(edit, QDateTime::currentDateTime()).identityBody(m_row.id).toJson();
    const HttpReply reply = co_await whileOpen(this, Records::put(identityUpdatePath + QString::number(m_row.id), body,
                                                              DataServer::jsonPlain));
    lease.release();
    const RequestOutcome outcome =
        Records::outcomeOf(reply, {QStringLiteral("Data updated successfully"), QStringLiteral("Error updating data")});
    if (!outcome.ok()) {
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    Alert *alert = openAlert(this, QStringLiteral("Employee"), QStringLiteral("Update Successfully"));
    connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer == QLatin1String("OK"))
            openFresh<EmpIDCreation>(this);
    });
    Q_EMIT saveFinished(true);
}
