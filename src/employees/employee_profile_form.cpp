// The employee entry's page: its two forms, the photo and how the held profile shows in them.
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

// Bounds for the date pickers. Joining and birth days end at today, while the ending day has a
// fixed upper bound and may therefore lie in the future.
const QDate firstJoinDay(1950, 1, 1);
const QDate firstBirthDay(1900, 1, 1);
const QDate firstEndingDay(2000, 1, 1);
const QDate lastEndingDay(2100, 1, 1);

// Limits a field to digits and to a greatest length, not to an exact one: digits(6) still lets a
// pincode of four digits be typed, which EmployeeProfileRules::saveRefusal then turns down.
Formatters digits(int most)
{
    return formatters(NumericTextFormatter(), LengthLimitingTextFormatter(most));
}

Formatters nameText()
{
    return formatters(NoDigitsFormatter(), FirstLetterFormatter());
}

// Sets no key, unlike the text fields: showSelections reaches these boxes by their label, so the
// label must be unique within its form.
EntryField dropDown(const QString &label, const QStringList &choices)
{
    return {.label = label, .kind = FieldKind::DropDown, .choices = choices};
}

// The Date kind is what lets createLayout fetch the input as a DatePickerField; a field of another
// kind would not fit the pointers kept there.
EntryField dateField(const QString &label)
{
    return {.label = label, .kind = FieldKind::Date};
}

} // namespace

// Builds the page from top to bottom and then fetches single inputs out of the two forms. The
// member pointers set here are what showDates, showSelections, showFamilyFields and showPhoto
// write to, so this has to run before any of them.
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
    // The stack has a fixed size, so changing between photo and avatar does not shift the fields
    // beside it.
    m_photoStack->setFixedSize(200, 200);
    m_picture = new NetworkPicture(QSize(200, 200));
    m_picture->setAccessibleName(QStringLiteral("Photo"));
    m_avatar = new QLabel;
    // Same name as the picture's: only one page of the stack is visible at a time, and either one
    // stands for the photo.
    m_avatar->setAccessibleName(QStringLiteral("Photo"));
    m_avatar->setAlignment(Qt::AlignCenter);
    // The image is fitted into 100 by 100 with its proportions kept, so it may be smaller on one
    // side; the label centres it in the larger stack.
    m_avatar->setPixmap(QPixmap(assetPath(QStringLiteral("assets/employee.png")))
                            .scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A stacked widget shows the first page added, so the picture is in front until showPhoto
    // decides.
    m_photoStack->addWidget(m_picture);
    m_photoStack->addWidget(m_avatar);
    personalRow->addWidget(m_photoStack, 0, Qt::AlignTop);
    m_search = employeeSearchField();
    auto *personalBox = new QWidget;
    // The photo has a fixed width, so the search and the fields take all the width that is left.
    personalBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *personalColumn = new QVBoxLayout(personalBox);
    personalColumn->setContentsMargins(0, 0, 0, 0);
    personalColumn->addWidget(m_search);
    personalRow->addWidget(personalBox, 1);
    outer->addLayout(personalRow);

    // Code and name are read-only, so the user cannot type them and the program has to fill them.
    // The labels double as the handles for inputAs further down; a field moved to the other form
    // must also be fetched from that form. The salary limit of four digits makes 9999 the largest
    // amount that can be entered.
    m_personal = new EntryForm(
        {
            {.label = EmployeeProfileRules::codeLabel, .key = RecordKeys::emp_code, .readOnly = true},
            {.label = EmployeeProfileRules::nameLabel, .key = RecordKeys::first_name, .readOnly = true},
            {.label = EmployeeProfileRules::addressLabel, .key = RecordKeys::empAddress, .formatters = formatters(FirstLetterFormatter())},
            {.label = EmployeeProfileRules::pincodeLabel, .key = RecordKeys::pincode, .formatters = digits(6)},
            {.label = EmployeeProfileRules::mobileLabel, .key = RecordKeys::empMobile, .kind = FieldKind::Mobile},
            dropDown(EmployeeProfileRules::genderLabel, EmployeeProfileRules::genders()),
            dateField(EmployeeProfileRules::joinLabel),
            {.label = EmployeeProfileRules::aadharLabel, .key = RecordKeys::aadhar, .formatters = digits(12)},
            dropDown(EmployeeProfileRules::positionLabel, EmployeeProfileRules::positions()),
            dropDown(EmployeeProfileRules::salaryTypeLabel, EmployeeProfileRules::salaryTypes()),
            {.label = EmployeeProfileRules::salaryLabel, .key = RecordKeys::salary, .formatters = digits(4)},
        },
        {.buttonRow = false, .fieldWidth = 175});
    personalColumn->addWidget(m_personal);

    addSectionHeading(outer, QStringLiteral("Optional Details"));
    // None of these fields is needed to pass the SAVE checks. Age is read-only because showDates
    // works it out from the date of birth. The spouse and father fields are all created here and
    // are only shown or hidden later by showFamilyFields.
    m_optional = new EntryForm(
        {
            dateField(EmployeeProfileRules::dobLabel),
            {.label = EmployeeProfileRules::ageLabel, .readOnly = true},
            dropDown(EmployeeProfileRules::bloodGroupLabel, EmployeeProfileRules::bloodGroups()),
            {.label = EmployeeProfileRules::educationLabel, .key = RecordKeys::education, .formatters = nameText()},
            dropDown(EmployeeProfileRules::maritalLabel, EmployeeProfileRules::maritalStatuses()),
            {.label = EmployeeProfileRules::spouseNameLabel, .key = RecordKeys::spouseName, .formatters = nameText()},
            {.label = EmployeeProfileRules::spouseMobileLabel, .key = RecordKeys::spouseMobile, .kind = FieldKind::Mobile},
            {.label = EmployeeProfileRules::fatherNameLabel, .key = RecordKeys::fatherName, .formatters = nameText()},
            {.label = EmployeeProfileRules::fatherMobileLabel, .key = RecordKeys::fatherMobile, .kind = FieldKind::Mobile},
            {.label = EmployeeProfileRules::deptLabel, .key = RecordKeys::deptName, .formatters = formatters(FirstLetterFormatter())},
            {.label = EmployeeProfileRules::accountLabel, .key = RecordKeys::acNumber, .formatters = digits(16)},
            {.label = EmployeeProfileRules::holderLabel, .key = RecordKeys::acHoldername, .formatters = nameText()},
            {.label = EmployeeProfileRules::bankLabel, .key = RecordKeys::bank, .formatters = nameText()},
            {.label = EmployeeProfileRules::branchLabel, .key = RecordKeys::branch, .formatters = nameText()},
            {.label = EmployeeProfileRules::ifscLabel, .key = RecordKeys::ifsc,
             .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(12))},
            {.label = EmployeeProfileRules::panLabel, .key = RecordKeys::pan,
             .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(10))},
            dateField(EmployeeProfileRules::endingLabel),
        },
        {.buttonRow = false, .fieldWidth = 175});
    outer->addWidget(m_optional);
    addErrorLine(outer, Qt::AlignRight);

    // Possible only now that both forms exist, since inputAs looks the input up among the form's
    // fields.
    m_code = m_personal->inputAs<QLineEdit>(EmployeeProfileRules::codeLabel);
    m_age = m_optional->inputAs<QLineEdit>(EmployeeProfileRules::ageLabel);
    // The hint only asks an on-screen keyboard for its digit layout; it filters nothing, so the
    // formatters of the fields are still needed.
    for (const QString &label : {EmployeeProfileRules::pincodeLabel, EmployeeProfileRules::aadharLabel,
                                 EmployeeProfileRules::salaryLabel, EmployeeProfileRules::mobileLabel})
        m_personal->inputAs<QLineEdit>(label)->setInputMethodHints(Qt::ImhDigitsOnly);
    for (const QString &label : {EmployeeProfileRules::accountLabel, EmployeeProfileRules::spouseMobileLabel,
                                 EmployeeProfileRules::fatherMobileLabel})
        m_optional->inputAs<QLineEdit>(label)->setInputMethodHints(Qt::ImhDigitsOnly);
    // A combo box shows this text only while its index is -1, which is how showSelections displays
    // an unset blood group.
    m_optional->inputAs<QComboBox>(EmployeeProfileRules::bloodGroupLabel)
        ->setPlaceholderText(QStringLiteral("Blood group"));

    m_dojField = m_personal->inputAs<DatePickerField>(EmployeeProfileRules::joinLabel);
    // No day after today can be a day of joining.
    m_dojField->setRange(firstJoinDay, QDate::currentDate());
    m_dobField = m_optional->inputAs<DatePickerField>(EmployeeProfileRules::dobLabel);
    m_dobField->setRange(firstBirthDay, QDate::currentDate());
    // Opens the picker at today without putting a date into the field, so no birth day is claimed
    // before one is known.
    m_dobField->setInitialDate(QDate::currentDate());
    m_endingField = m_optional->inputAs<DatePickerField>(EmployeeProfileRules::endingLabel);
    m_endingField->setRange(firstEndingDay, lastEndingDay);

    m_saveButton = addButtonRow(outer, QStringLiteral("SAVE")).main;
    m_saving.addControl(m_saveButton);
    outer->addStretch();
    finishPage(body, route);
}

// Copies the held dates into the pickers and works out the age from them, so it has to be called
// again after a held date changes. It assigns nothing to m_held itself.
void EmployeeProfileUpdate::showDates()
{
    m_dojField->setInitialDate(m_held.doj);
    // The day of joining is a plain date and not an optional one, so there is no empty case here
    // as there is for the two other days.
    m_dojField->setText(Formatting::displayDate(m_held.doj));
    m_dobField->setText(m_held.dob ? Formatting::displayDate(*m_held.dob) : QString());
    // With no birth day held, the field goes empty while the picker keeps the initial date it had.
    if (m_held.dob)
        m_dobField->setInitialDate(*m_held.dob);
    // With no ending day held, the picker opens at today but the text below stays empty, so the
    // suggestion is not mistaken for a stored day.
    m_endingField->setInitialDate(m_held.endingDate.value_or(QDate::currentDate()));
    m_endingField->setText(m_held.endingDate ? Formatting::displayDate(*m_held.endingDate) : QString());
    // Calculated anew on each call; with no birth day held the field shows 0.
    m_age->setText(QString::number(EmployeeProfileRules::ageOn(m_held.dob, QDate::currentDate())));
}

void EmployeeProfileUpdate::showSelections()
{
    // An unset value gives index -1 directly. Otherwise findText compares exactly and with case,
    // so "male" would not select "Male" and gives -1 as well.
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
    // Three outcomes: "Married" shows the spouse fields, "Unmarried" or the placeholder shows the
    // father fields, and any other stored text shows neither pair. The comparison respects case.
    // Only visibility changes here, so text already in a hidden field stays there.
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
        // Emptying the address drops the previous employee's photo behind the avatar, so it cannot
        // flash up when the picture page comes to the front again.
        m_picture->setAddress(QString(), Records::serverAddress());
        m_photoStack->setCurrentWidget(m_avatar);
        return;
    }
    m_photoStack->setCurrentWidget(m_picture);
    // The address is set only when it differs, so calling this again for the same photo does not
    // set it a second time.
    if (m_picture->address() != m_held.photoAddress)
        m_picture->setAddress(m_held.photoAddress, Records::serverAddress());
}
