#pragma once

#include "records/employee_profile.h"
#include "kit/entry_form.h"
#include "kit/list_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the employee profile entry, apart from its widgets: the SAVE checks, the age, the suggestions and
// the match of the search text, the two fills of the form from a stored profile and the records it sends.
namespace EmployeeProfileRules {

inline const QString searchLabel = QStringLiteral("Employee Name or ID");
inline const QString codeLabel = QStringLiteral("Employee ID");
inline const QString nameLabel = QStringLiteral("Employee Name");
inline const QString addressLabel = QStringLiteral("Address");
inline const QString pincodeLabel = QStringLiteral("Pincode");
inline const QString mobileLabel = QStringLiteral("Mobile Number");
inline const QString genderLabel = QStringLiteral("Gender");
inline const QString joinLabel = QStringLiteral("Date of Join");
inline const QString aadharLabel = QStringLiteral("Aadhar Number");
inline const QString positionLabel = QStringLiteral("Employee Position");
inline const QString salaryTypeLabel = QStringLiteral("Salary Type");
inline const QString salaryLabel = QStringLiteral("Salary/Day(₹)");
inline const QString dobLabel = QStringLiteral("DOB");
inline const QString ageLabel = QStringLiteral("Age");
inline const QString bloodGroupLabel = QStringLiteral("Blood Group");
inline const QString educationLabel = QStringLiteral("Qualification");
inline const QString maritalLabel = QStringLiteral("Marital Status");
inline const QString spouseNameLabel = QStringLiteral("Spouse's Name");
inline const QString spouseMobileLabel = QStringLiteral("Spouse Mobile Number");
inline const QString fatherNameLabel = QStringLiteral("Father's Name");
inline const QString fatherMobileLabel = QStringLiteral("Father Mobile Number");
inline const QString deptLabel = QStringLiteral("Department Name");
inline const QString accountLabel = QStringLiteral("Account Number");
inline const QString holderLabel = QStringLiteral("Account Holder Name");
inline const QString bankLabel = QStringLiteral("Bank");
inline const QString branchLabel = QStringLiteral("Branch");
inline const QString ifscLabel = QStringLiteral("IFSC Code");
inline const QString panLabel = QStringLiteral("PAN Card Number");
inline const QString endingLabel = QStringLiteral("Ending Date");

// The first entry of each drop-down, which stands for "nothing chosen" and can be chosen like the others.
inline const QString genderPlaceholder = QStringLiteral("Gender");
inline const QString positionPlaceholder = QStringLiteral("Employee Position");
inline const QString salaryTypePlaceholder = QStringLiteral("Salary Type");
inline const QString bloodGroupPlaceholder = QStringLiteral("Blood Group");
inline const QString maritalPlaceholder = QStringLiteral("Marital Status");
inline const QString shiftPlaceholder = QStringLiteral("Shift Type");

QStringList genders();
QStringList positions();
QStringList salaryTypes();
QStringList bloodGroups();
QStringList maritalStatuses();

// The form as SAVE and the fills see it. A selection holds the placeholder while nothing is chosen; the blood
// group holds no value at all after a profile without one was looked up.
struct ProfileForm
{
    QString search{};
    QString code{};
    QString name{};
    QString address{};
    QString pincode{};
    QString mobile{};
    QString aadhar{};
    QString salary{};
    QString education{};
    QString spouseName{};
    QString spouseMobile{};
    QString fatherName{};
    QString fatherMobile{};
    QString deptName{};
    QString acNumber{};
    QString acHoldername{};
    QString bank{};
    QString branch{};
    QString ifsc{};
    QString pan{};
    QString gender = genderPlaceholder;
    QString position = positionPlaceholder;
    QString salaryType = salaryTypePlaceholder;
    std::optional<QString> bloodgroup = bloodGroupPlaceholder;
    QString maritalStatus = maritalPlaceholder;
    QString shift = shiftPlaceholder;
    QDateTime opened{};
    QDate doj{};
    std::optional<QDate> dob{};
    std::optional<QDate> endingDate{};
    QString photoAddress{};
    QString storedPhoto{};

    bool operator==(const ProfileForm &) const = default;
};

// The first failing SAVE check's message, "" when every check passes.
QString saveRefusal(const ProfileForm &form);

// Whole years from the day of birth to `today`; 0 without a day of birth.
int ageOn(const std::optional<QDate> &dob, const QDate &today);

// A stored date as the form takes it: "yyyy-MM-dd" or a date-time text; none for "", "null" or an unreadable text.
std::optional<QDate> storedDate(const QString &text);

// The suggestions of the search field: the device employees whose first name or code begins with the first
// character of the typed text (blanks left out, case ignored), as "first name (code)", each text once.
QStringList suggestions(const QList<Row> &devices, const QString &typed);
QString suggestionText(const Row &device);
// What a chosen suggestion names: the whole first name before its last " (", and the code inside it.
QString suggestedName(const QString &suggestion);
QString suggestedCode(const QString &suggestion);

// The device employee the search text names: the one of the chosen code when its first name is the search text,
// else the first whose first name is the whole search text (case ignored); none for an empty text.
std::optional<Row> matchDevice(const QList<Row> &devices, const QString &search, const QString &chosenCode = {});
// The stored profile of a code (case ignored), from the employee profile list.
std::optional<Row> matchProfile(const QList<Row> &profiles, const QString &code);

// Whether the known codes ("checking_empid") hold the code, letter case counted: then SAVE updates, else inserts.
bool isKnownCode(const QList<Row> &known, const QString &code);

// The form emptied as the search clears it: every text but the code, the search and the DOB, the stored photo,
// and the selections back to their placeholders; the dates, the age and the photo address stay.
ProfileForm cleared(ProfileForm form);

// The form filled from a profile of the employee profile list, or from the look-up by code.
enum class FillSource { ProfileList, LookUp };
ProfileForm filled(ProfileForm form, const Row &profile, FillSource source);

// The records SAVE sends: a new profile, or the update of a stored one ("Status" always "Available").
EmployeeProfile insertRecord(const ProfileForm &form, const QDate &today);
EmployeeProfile updateRecord(const ProfileForm &form, const QDate &today);

} // namespace EmployeeProfileRules
