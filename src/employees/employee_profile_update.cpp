#include "employees/employee_profile_update.h"

#include "employees/employee_search_field.h"
#include "platform/assets.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/network_picture.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString deviceListPath = QStringLiteral("getemployee");
const QString profileListPath = QStringLiteral("getemployeid");
const QString lookUpPath = QStringLiteral("employeebyname/");
const QString knownCodesPath = QStringLiteral("checking_empid");
const QString profileInsertPath = QStringLiteral("employee_entry");
const QString profileUpdatePath = QStringLiteral("employee/update/");
const QString profileInsertWrapper = QStringLiteral("dataToInsertcustomer");

// The texts of the profile its two forms hold, by the keys their fields name; the code apart, shown last.
const RecordFields<EmployeeProfileRules::ProfileForm> &profileTexts()
{
    static const RecordFields<EmployeeProfileRules::ProfileForm> fields{
        {RecordKeys::emp_code, &EmployeeProfileRules::ProfileForm::code},
        {RecordKeys::first_name, &EmployeeProfileRules::ProfileForm::name},
        {RecordKeys::empAddress, &EmployeeProfileRules::ProfileForm::address},
        {RecordKeys::pincode, &EmployeeProfileRules::ProfileForm::pincode},
        {RecordKeys::empMobile, &EmployeeProfileRules::ProfileForm::mobile},
        {RecordKeys::aadhar, &EmployeeProfileRules::ProfileForm::aadhar},
        {RecordKeys::salary, &EmployeeProfileRules::ProfileForm::salary},
        {RecordKeys::education, &EmployeeProfileRules::ProfileForm::education},
        {RecordKeys::spouseName, &EmployeeProfileRules::ProfileForm::spouseName},
        {RecordKeys::spouseMobile, &EmployeeProfileRules::ProfileForm::spouseMobile},
        {RecordKeys::fatherName, &EmployeeProfileRules::ProfileForm::fatherName},
        {RecordKeys::fatherMobile, &EmployeeProfileRules::ProfileForm::fatherMobile},
        {RecordKeys::deptName, &EmployeeProfileRules::ProfileForm::deptName},
        {RecordKeys::acNumber, &EmployeeProfileRules::ProfileForm::acNumber},
        {RecordKeys::acHoldername, &EmployeeProfileRules::ProfileForm::acHoldername},
        {RecordKeys::bank, &EmployeeProfileRules::ProfileForm::bank},
        {RecordKeys::branch, &EmployeeProfileRules::ProfileForm::branch},
        {RecordKeys::ifsc, &EmployeeProfileRules::ProfileForm::ifsc},
        {RecordKeys::pan, &EmployeeProfileRules::ProfileForm::pan},
    };
    return fields;
}

const RecordFields<EmployeeProfileRules::ProfileForm> &profileTextsButCode()
{
    static const RecordFields<EmployeeProfileRules::ProfileForm> fields = profileTexts().mid(1);
    return fields;
}

} // namespace

EmployeeProfileUpdate::EmployeeProfileUpdate(QWidget *parent)
    : EntryPage(parent)
{
    m_held.opened = QDateTime::currentDateTime();
    m_held.doj = m_held.opened.date();
    m_held.photoAddress = defaultPhoto;
    createLayout();
    connectHandlers();
    showDates();
    showSelections();
    showFamilyFields();
    showPhoto();

    loadAtStartUp(deviceListPath, QStringLiteral("the device employee list"),
                  [this](const RequestOutcome &read) { takeDevices(read, true); });
    loadAtStartUp(profileListPath, QStringLiteral("the employee profile list"),
                  [this](const RequestOutcome &read) { takeProfiles(read); });
    clearEmployeeDetails();
}

QWidget *EmployeeProfileUpdate::freshEntry() const
{
    return new EmployeeProfileUpdate;
}

void EmployeeProfileUpdate::connectHandlers()
{
    m_search->setSuggestions([this](const QString &typed) {
        return EmployeeProfileRules::suggestions(m_devices, typed);
    });
    connect(m_search, &TypeAheadField::suggestionChosen, this,
            [this](const QString &suggestion, int) { chooseSuggestion(suggestion); });
    connect(m_search, &QLineEdit::textChanged, this, [this]() { filterData5(); });
    connect(m_search, &QLineEdit::textEdited, this, [this]() {
        m_chosenCode.clear();
        lookUpAfterSearch();
    });
    connect(m_code, &QLineEdit::textChanged, this, [this]() { filterData6(); });
    connect(m_optional->inputAs<QLineEdit>(EmployeeProfileRules::educationLabel), &QLineEdit::textEdited, this,
            [this]() { fetchData6(); });

    const auto onChoice = [this](EntryForm *form, const QString &label, auto apply) {
        QComboBox *box = form->inputAs<QComboBox>(label);
        connect(box, &QComboBox::activated, this, [this, box, apply]() {
            apply(box->currentText());
            showFamilyFields();
        });
    };
    onChoice(m_personal, EmployeeProfileRules::genderLabel, [this](const QString &text) { m_held.gender = text; });
    onChoice(m_personal, EmployeeProfileRules::positionLabel, [this](const QString &text) { m_held.position = text; });
    onChoice(m_personal, EmployeeProfileRules::salaryTypeLabel,
             [this](const QString &text) { m_held.salaryType = text; });
    onChoice(m_optional, EmployeeProfileRules::bloodGroupLabel,
             [this](const QString &text) { m_held.bloodgroup = text; });
    onChoice(m_optional, EmployeeProfileRules::maritalLabel,
             [this](const QString &text) { m_held.maritalStatus = text; });

    connect(m_dojField, &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (day.isValid())
            m_held.doj = day;
        showDates();
    });
    connect(m_dobField, &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (day.isValid())
            m_held.dob = day;
        showDates();
    });
    connect(m_endingField, &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (day.isValid())
            m_held.endingDate = day;
        showDates();
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this]() { save(); });
    m_photoStack->installEventFilter(this);
}

bool EmployeeProfileUpdate::eventFilter(QObject *watched, QEvent *event)
{
    // A tap on the photo offers the gallery, which this desk does not have: the photo comes from the device.
    if (watched == m_photoStack && event->type() == QEvent::MouseButtonRelease) {
        auto *sheet = new QMenu(this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->addAction(QStringLiteral("From Gallery"));
        sheet->popup(m_photoStack->mapToGlobal(QPoint(0, m_photoStack->height())));
        return true;
    }
    return EntryPage::eventFilter(watched, event);
}

void EmployeeProfileUpdate::chooseSuggestion(const QString &suggestion)
{
    m_search->hideSuggestions();
    // The code in the suggestion picks the employee, so a namesake or a name of two words can be chosen.
    m_chosenCode = EmployeeProfileRules::suggestedCode(suggestion);
    m_search->setText(EmployeeProfileRules::suggestedName(suggestion));
    lookUpAfterSearch();
}

void EmployeeProfileUpdate::lookUpAfterSearch()
{
    if (m_lookUpPending)
        return;
    m_lookUpPending = true;
    // Once the field has taken the edit and the match has set the code: one look-up for what the search left,
    // however many edits came in the same turn.
    QTimer::singleShot(0, this, [this]() {
        m_lookUpPending = false;
        fetchEmployeeDetailsbyname(m_code->text());
        fetchData5();
    });
}

QCoro::Task<> EmployeeProfileUpdate::fetchData5(bool takePhoto)
{
    const RequestOutcome read = co_await whileOpen(this, Records::list(deviceListPath, {}, QStringLiteral("the device employee list")));
    takeDevices(read, takePhoto);
}

QCoro::Task<> EmployeeProfileUpdate::fetchData6()
{
    const RequestOutcome read = co_await whileOpen(this, Records::list(profileListPath, {}, QStringLiteral("the employee profile list")));
    takeProfiles(read);
}

void EmployeeProfileUpdate::takeDevices(const RequestOutcome &read, bool takePhoto)
{
    if (!read.ok()) {
        alertReadFailure(read);
        return;
    }
    m_devices = QList<Row>();
    for (const QJsonValue &row : read.records)
        m_devices << row.toObject();
    if (takePhoto && !m_devices.isEmpty()) {
        m_held.photoAddress = jsonText(m_devices.first().value(RecordKeys::photo));
        showPhoto();
    }
    Q_EMIT listsLoaded();
}

void EmployeeProfileUpdate::takeProfiles(const RequestOutcome &read)
{
    if (!read.ok()) {
        alertReadFailure(read);
        return;
    }
    m_profiles = QList<Row>();
    for (const QJsonValue &row : read.records)
        m_profiles << row.toObject();
    Q_EMIT listsLoaded();
}

void EmployeeProfileUpdate::filterData5()
{
    const std::optional<Row> device = EmployeeProfileRules::matchDevice(m_devices, m_search->text(), m_chosenCode);
    if (device) {
        m_held.photoAddress = jsonText(device->value(RecordKeys::photo));
        showPhoto();
        m_personal->setValue(EmployeeProfileRules::nameLabel, jsonText(device->value(RecordKeys::first_name)));
        m_personal->setValue(EmployeeProfileRules::codeLabel, jsonText(device->value(RecordKeys::emp_code)));
    } else {
        m_personal->setValue(EmployeeProfileRules::nameLabel, QString());
        m_personal->setValue(EmployeeProfileRules::codeLabel, QString());
    }
}

void EmployeeProfileUpdate::filterData6()
{
    const QString code = m_code->text();
    EmployeeProfileRules::ProfileForm form = currentForm();
    if (code.isEmpty()) {
        form.address.clear();
        form.pincode.clear();
        form.mobile.clear();
    } else if (const std::optional<Row> profile = EmployeeProfileRules::matchProfile(m_profiles, code)) {
        form = EmployeeProfileRules::filled(form, *profile, EmployeeProfileRules::FillSource::ProfileList);
    } else {
        form.address.clear();
        form.mobile.clear();
    }
    showForm(form);
}

QCoro::Task<> EmployeeProfileUpdate::fetchEmployeeDetailsbyname(QString code)
{
    if (code.isEmpty()) {
        clearEmployeeDetails();
        co_return;
    }
    ++m_lookUpsRunning;
    const HttpReply reply = co_await whileOpen(this, Records::get(lookUpPath + DataServer::segment(code)));
    --m_lookUpsRunning;
    const QJsonDocument answer = reply.json();
    if (reply.status != 200) {
        console(QStringLiteral("its not empId"));
    } else if (!answer.isObject()) {
        console(QStringLiteral("Error: the employee look-up is not one record"));
    } else if (m_code->text() == code) {
        // Applied only while the form still holds the code it was asked for.
        showForm(EmployeeProfileRules::filled(currentForm(), answer.object(),
                                              EmployeeProfileRules::FillSource::LookUp));
    }
    Q_EMIT lookUpFinished();
}

void EmployeeProfileUpdate::clearEmployeeDetails()
{
    showForm(EmployeeProfileRules::cleared(currentForm()));
}

EmployeeProfileRules::ProfileForm EmployeeProfileUpdate::currentForm() const
{
    EmployeeProfileRules::ProfileForm form = m_held;
    form.search = m_search->text();
    return m_optional->read(profileTexts(), m_personal->read(profileTexts(), form));
}

void EmployeeProfileUpdate::showForm(const EmployeeProfileRules::ProfileForm &form)
{
    m_held = form;
    m_held.search.clear();
    // The code last: its change fills the form from the profile list, which reads the other fields as they now are.
    m_personal->show(form, profileTextsButCode());
    m_optional->show(form, profileTextsButCode());
    if (m_code->text() != form.code)
        m_personal->setValue(EmployeeProfileRules::codeLabel, form.code);
    showDates();
    showSelections();
    showFamilyFields();
    showPhoto();
}

QCoro::Task<> EmployeeProfileUpdate::save()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const EmployeeProfileRules::ProfileForm form = currentForm();
    const QString refusal = EmployeeProfileRules::saveRefusal(form);
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        co_return;
    }

    const RequestOutcome known = co_await whileOpen(this, Records::list(knownCodesPath, {}, QStringLiteral("the known employees")));
    RequestOutcome stored;
    bool inserted = false;
    if (!known.ok()) {
        stored = known;
        console(known.failure);
    } else {
        QList<Row> codes;
        for (const QJsonValue &row : known.records)
            codes << row.toObject();
        const bool duplicate = EmployeeProfileRules::isKnownCode(codes, form.code);
        console(QStringLiteral("Is Duplicate: ") + (duplicate ? QStringLiteral("true") : QStringLiteral("false")));
        const QDate today = QDate::currentDate();
        if (!duplicate) {
            console(QStringLiteral("Employee ID is not a duplicate. Running customerDataToDatabase..."));
            inserted = true;
            const JsonBody record = EmployeeProfileRules::insertRecord(form, today).insertBody();
            const WriteTexts texts{QStringLiteral("TableData inserted successfully"),
                                   QStringLiteral("Failed to Table insert data")};
            stored = co_await Records::insert(profileInsertPath, record, texts, profileInsertWrapper);
        } else {
            console(QStringLiteral("Employee ID is a duplicate. Running updateEmployee..."));
            const JsonBody record = EmployeeProfileRules::updateRecord(form, today).updateBody();
            const WriteTexts texts{QStringLiteral("Employee updated successfully"),
                                   QStringLiteral("Failed to update employee")};
            stored = co_await Records::update(profileUpdatePath + DataServer::segment(form.code), record, texts);
        }
        if (!lease.screenAlive())
            co_return;
    }
    lease.release();
    if (!stored.ok()) {
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    if (inserted) {
        Alert *alert = openAlert(this, QStringLiteral("Employee"), QStringLiteral("Save Successfully"));
        connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
            if (answer != QLatin1String("OK"))
                return;
            m_search->setText(QString());
            openFresh<EmployeeProfileUpdate>(this);
        });
    } else {
        Alert *alert = openAlert(this, QStringLiteral("Employee"), QStringLiteral("Updated Successfully."));
        alert->setDismissible(false);
        connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
            if (answer == QLatin1String("OK"))
                openFresh<EmployeeProfileUpdate>(this);
        });
    }
    Q_EMIT saveFinished(true);
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(EmployeeProfileUpdate)
