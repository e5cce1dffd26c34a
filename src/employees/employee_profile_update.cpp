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
#include "shell/entry_form.h"
#include "shell/navigation_actions.h"
#include "shell/record_keys.h"
#include "shell/text_formatters.h"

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
const QDate firstJoinDay(1950, 1, 1);
const QDate firstBirthDay(1900, 1, 1);
const QDate firstEndingDay(2000, 1, 1);
const QDate lastEndingDay(2100, 1, 1);

// The text fields and where the form keeps their values.
struct TextField
{
    const QString *label;
    QString EmployeeProfileRules::ProfileForm::*member;
};
const QList<TextField> &textFields()
{
    static const QList<TextField> fields{
        {&EmployeeProfileRules::codeLabel, &EmployeeProfileRules::ProfileForm::code},
        {&EmployeeProfileRules::nameLabel, &EmployeeProfileRules::ProfileForm::name},
        {&EmployeeProfileRules::addressLabel, &EmployeeProfileRules::ProfileForm::address},
        {&EmployeeProfileRules::pincodeLabel, &EmployeeProfileRules::ProfileForm::pincode},
        {&EmployeeProfileRules::mobileLabel, &EmployeeProfileRules::ProfileForm::mobile},
        {&EmployeeProfileRules::aadharLabel, &EmployeeProfileRules::ProfileForm::aadhar},
        {&EmployeeProfileRules::salaryLabel, &EmployeeProfileRules::ProfileForm::salary},
        {&EmployeeProfileRules::educationLabel, &EmployeeProfileRules::ProfileForm::education},
        {&EmployeeProfileRules::spouseNameLabel, &EmployeeProfileRules::ProfileForm::spouseName},
        {&EmployeeProfileRules::spouseMobileLabel, &EmployeeProfileRules::ProfileForm::spouseMobile},
        {&EmployeeProfileRules::fatherNameLabel, &EmployeeProfileRules::ProfileForm::fatherName},
        {&EmployeeProfileRules::fatherMobileLabel, &EmployeeProfileRules::ProfileForm::fatherMobile},
        {&EmployeeProfileRules::deptLabel, &EmployeeProfileRules::ProfileForm::deptName},
        {&EmployeeProfileRules::accountLabel, &EmployeeProfileRules::ProfileForm::acNumber},
        {&EmployeeProfileRules::holderLabel, &EmployeeProfileRules::ProfileForm::acHoldername},
        {&EmployeeProfileRules::bankLabel, &EmployeeProfileRules::ProfileForm::bank},
        {&EmployeeProfileRules::branchLabel, &EmployeeProfileRules::ProfileForm::branch},
        {&EmployeeProfileRules::ifscLabel, &EmployeeProfileRules::ProfileForm::ifsc},
        {&EmployeeProfileRules::panLabel, &EmployeeProfileRules::ProfileForm::pan},
    };
    return fields;
}

Formatters digits(int most)
{
    return formatters(NumericTextFormatter(), LengthLimitingTextFormatter(most));
}

Formatters nameText()
{
    return formatters(NoDigitsFormatter(), FirstLetterFormatter());
}

EntryField dropDown(const QString &label, const QStringList &choices)
{
    return {.label = label, .kind = FieldKind::DropDown, .choices = choices};
}

EntryField dateField(const QString &label)
{
    return {.label = label, .kind = FieldKind::Date};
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

void EmployeeProfileUpdate::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    addTitleRow(outer, EntryTitle{.text = QStringLiteral("Employee Entry"), .icon = Icons::employee, .pointSize = 25})
        ->addStretch();

    addSectionHeading(outer, QStringLiteral("Personal Details"));
    // The photo beside the search and the personal fields, so that the whole form fits the window.
    auto *personalRow = new QHBoxLayout;
    m_photoStack = new QStackedWidget;
    m_photoStack->setFixedSize(200, 200);
    m_picture = new NetworkPicture(QSize(200, 200));
    m_picture->setAccessibleName(QStringLiteral("Photo"));
    m_avatar = new QLabel;
    m_avatar->setAccessibleName(QStringLiteral("Photo"));
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setPixmap(QPixmap(assetPath(QStringLiteral("assets/employee.png")))
                            .scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_photoStack->addWidget(m_picture);
    m_photoStack->addWidget(m_avatar);
    personalRow->addWidget(m_photoStack, 0, Qt::AlignTop);
    m_search = employeeSearchField();
    auto *personalBox = new QWidget;
    personalBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *personalColumn = new QVBoxLayout(personalBox);
    personalColumn->setContentsMargins(0, 0, 0, 0);
    personalColumn->addWidget(m_search);
    personalRow->addWidget(personalBox, 1);
    outer->addLayout(personalRow);

    m_personal = new EntryForm(
        {
            {.label = EmployeeProfileRules::codeLabel, .readOnly = true},
            {.label = EmployeeProfileRules::nameLabel, .readOnly = true},
            {.label = EmployeeProfileRules::addressLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = EmployeeProfileRules::pincodeLabel, .formatters = digits(6)},
            {.label = EmployeeProfileRules::mobileLabel, .kind = FieldKind::Mobile},
            dropDown(EmployeeProfileRules::genderLabel, EmployeeProfileRules::genders()),
            dateField(EmployeeProfileRules::joinLabel),
            {.label = EmployeeProfileRules::aadharLabel, .formatters = digits(12)},
            dropDown(EmployeeProfileRules::positionLabel, EmployeeProfileRules::positions()),
            dropDown(EmployeeProfileRules::salaryTypeLabel, EmployeeProfileRules::salaryTypes()),
            {.label = EmployeeProfileRules::salaryLabel, .formatters = digits(4)},
        },
        {.buttonRow = false, .fieldWidth = 175});
    personalColumn->addWidget(m_personal);

    addSectionHeading(outer, QStringLiteral("Optional Details"));
    m_optional = new EntryForm(
        {
            dateField(EmployeeProfileRules::dobLabel),
            {.label = EmployeeProfileRules::ageLabel, .readOnly = true},
            dropDown(EmployeeProfileRules::bloodGroupLabel, EmployeeProfileRules::bloodGroups()),
            {.label = EmployeeProfileRules::educationLabel, .formatters = nameText()},
            dropDown(EmployeeProfileRules::maritalLabel, EmployeeProfileRules::maritalStatuses()),
            {.label = EmployeeProfileRules::spouseNameLabel, .formatters = nameText()},
            {.label = EmployeeProfileRules::spouseMobileLabel, .kind = FieldKind::Mobile},
            {.label = EmployeeProfileRules::fatherNameLabel, .formatters = nameText()},
            {.label = EmployeeProfileRules::fatherMobileLabel, .kind = FieldKind::Mobile},
            {.label = EmployeeProfileRules::deptLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = EmployeeProfileRules::accountLabel, .formatters = digits(16)},
            {.label = EmployeeProfileRules::holderLabel, .formatters = nameText()},
            {.label = EmployeeProfileRules::bankLabel, .formatters = nameText()},
            {.label = EmployeeProfileRules::branchLabel, .formatters = nameText()},
            {.label = EmployeeProfileRules::ifscLabel,
             .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(12))},
            {.label = EmployeeProfileRules::panLabel,
             .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(10))},
            dateField(EmployeeProfileRules::endingLabel),
        },
        {.buttonRow = false, .fieldWidth = 175});
    outer->addWidget(m_optional);
    addErrorLine(outer, Qt::AlignRight);

    m_code = m_personal->inputAs<QLineEdit>(EmployeeProfileRules::codeLabel);
    m_age = m_optional->inputAs<QLineEdit>(EmployeeProfileRules::ageLabel);
    for (const QString &label : {EmployeeProfileRules::pincodeLabel, EmployeeProfileRules::aadharLabel,
                                 EmployeeProfileRules::salaryLabel, EmployeeProfileRules::mobileLabel})
        m_personal->inputAs<QLineEdit>(label)->setInputMethodHints(Qt::ImhDigitsOnly);
    for (const QString &label : {EmployeeProfileRules::accountLabel, EmployeeProfileRules::spouseMobileLabel,
                                 EmployeeProfileRules::fatherMobileLabel})
        m_optional->inputAs<QLineEdit>(label)->setInputMethodHints(Qt::ImhDigitsOnly);
    m_optional->inputAs<QComboBox>(EmployeeProfileRules::bloodGroupLabel)
        ->setPlaceholderText(QStringLiteral("Blood group"));

    m_dojField = m_personal->inputAs<DatePickerField>(EmployeeProfileRules::joinLabel);
    // No day after today can be a day of joining.
    m_dojField->setRange(firstJoinDay, QDate::currentDate());
    m_dobField = m_optional->inputAs<DatePickerField>(EmployeeProfileRules::dobLabel);
    m_dobField->setRange(firstBirthDay, QDate::currentDate());
    m_dobField->setInitialDate(QDate::currentDate());
    m_endingField = m_optional->inputAs<DatePickerField>(EmployeeProfileRules::endingLabel);
    m_endingField->setRange(firstEndingDay, lastEndingDay);

    m_saveButton = addButtonRow(outer, QStringLiteral("SAVE")).main;
    m_saving.addControl(m_saveButton);
    outer->addStretch();
    finishPage(body, route);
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
    QPointer<EmployeeProfileUpdate> self = this;
    const RequestOutcome read = co_await Records::list(deviceListPath, {}, QStringLiteral("the device employee list"));
    if (self)
        takeDevices(read, takePhoto);
}

QCoro::Task<> EmployeeProfileUpdate::fetchData6()
{
    QPointer<EmployeeProfileUpdate> self = this;
    const RequestOutcome read = co_await Records::list(profileListPath, {}, QStringLiteral("the employee profile list"));
    if (self)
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
    QPointer<EmployeeProfileUpdate> self = this;
    ++m_lookUpsRunning;
    const HttpReply reply = co_await DataServer::shared().get(lookUpPath + DataServer::segment(code));
    if (!self)
        co_return;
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
    for (const TextField &field : textFields()) {
        EntryForm *holder = m_personal->input(*field.label) ? m_personal : m_optional;
        form.*field.member = holder->value(*field.label);
    }
    return form;
}

void EmployeeProfileUpdate::showForm(const EmployeeProfileRules::ProfileForm &form)
{
    m_held = form;
    m_held.search.clear();
    // The code last: its change fills the form from the profile list, which reads the other fields as they now are.
    for (const TextField &field : textFields()) {
        if (field.label == &EmployeeProfileRules::codeLabel)
            continue;
        EntryForm *holder = m_personal->input(*field.label) ? m_personal : m_optional;
        if (holder->value(*field.label) != form.*field.member)
            holder->setValue(*field.label, form.*field.member);
    }
    if (m_code->text() != form.code)
        m_personal->setValue(EmployeeProfileRules::codeLabel, form.code);
    showDates();
    showSelections();
    showFamilyFields();
    showPhoto();
}

void EmployeeProfileUpdate::showDates()
{
    m_dojField->setInitialDate(m_held.doj);
    m_dojField->setText(Formatting::displayDate(m_held.doj));
    m_dobField->setText(m_held.dob ? Formatting::displayDate(*m_held.dob) : QString());
    if (m_held.dob)
        m_dobField->setInitialDate(*m_held.dob);
    m_endingField->setInitialDate(m_held.endingDate.value_or(QDate::currentDate()));
    m_endingField->setText(m_held.endingDate ? Formatting::displayDate(*m_held.endingDate) : QString());
    m_age->setText(QString::number(EmployeeProfileRules::ageOn(m_held.dob, QDate::currentDate())));
}

void EmployeeProfileUpdate::showSelections()
{
    const auto show = [](EntryForm *form, const QString &label, const std::optional<QString> &value) {
        QComboBox *box = form->inputAs<QComboBox>(label);
        // A value that is none of the entries (from a stored profile) shows no entry, and is kept as it is.
        box->setCurrentIndex(value ? box->findText(*value) : -1);
    };
    show(m_personal, EmployeeProfileRules::genderLabel, m_held.gender);
    show(m_personal, EmployeeProfileRules::positionLabel, m_held.position);
    show(m_personal, EmployeeProfileRules::salaryTypeLabel, m_held.salaryType);
    show(m_optional, EmployeeProfileRules::bloodGroupLabel, m_held.bloodgroup);
    show(m_optional, EmployeeProfileRules::maritalLabel, m_held.maritalStatus);
}

void EmployeeProfileUpdate::showFamilyFields()
{
    const bool married = m_held.maritalStatus == QLatin1String("Married");
    const bool single = m_held.maritalStatus == QLatin1String("Unmarried")
                        || m_held.maritalStatus == EmployeeProfileRules::maritalPlaceholder;
    for (const QString &label : {EmployeeProfileRules::spouseNameLabel, EmployeeProfileRules::spouseMobileLabel})
        m_optional->cell(label)->setVisible(married);
    for (const QString &label : {EmployeeProfileRules::fatherNameLabel, EmployeeProfileRules::fatherMobileLabel})
        m_optional->cell(label)->setVisible(single);
}

void EmployeeProfileUpdate::showPhoto()
{
    if (m_held.photoAddress.isEmpty()) {
        m_picture->setAddress(QString(), DataServer::shared().baseUrl());
        m_photoStack->setCurrentWidget(m_avatar);
        return;
    }
    m_photoStack->setCurrentWidget(m_picture);
    if (m_picture->address() != m_held.photoAddress)
        m_picture->setAddress(m_held.photoAddress, DataServer::shared().baseUrl());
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

    const RequestOutcome known = co_await Records::list(knownCodesPath, {}, QStringLiteral("the known employees"));
    if (!lease.screenAlive())
        co_return;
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
