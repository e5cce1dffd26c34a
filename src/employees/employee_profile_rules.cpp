/*
 * Turns rows from the data server into the entry form and the form back into the records that are
 * sent. A search text becomes a device row through matchDevice, its code leads to a stored profile
 * through matchProfile, and filled copies a row into the form. After saveRefusal answers with an
 * empty text, insertRecord or updateRecord builds what is sent. The functions hold no state: forms
 * are taken by value and returned changed, and today's date is passed in by the caller.
 */
#include "employees/employee_profile_rules.h"

#include "platform/formatting.h"
#include "records/record_keys.h"

#include <QSet>

namespace EmployeeProfileRules {

namespace {
namespace Keys = RecordKeys;

QString textOf(const Row &row, const QString &key)
{
    return jsonText(row.value(key));
}

// Day only, as insertRecord sends its dates. An invalid date gives an empty text.
QString requestDay(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The same day with midnight as its time, the shape updateRecord uses for the joining and ending
// days.
QString requestMoment(const QDate &day)
{
    return Formatting::requestDateTime(QDateTime(day, QTime(0, 0)));
}
} // namespace

// The placeholder is a real entry of the list, not an empty one, so a form still holding it counts
// as not chosen and saveRefusal tests for exactly that text.
QStringList genders()
{
    return {genderPlaceholder, QStringLiteral("Male"), QStringLiteral("Female")};
}

QStringList positions()
{
    return {positionPlaceholder, QStringLiteral("Operator"), QStringLiteral("Assistant")};
}

QStringList salaryTypes()
{
    return {salaryTypePlaceholder, QStringLiteral("Daily"), QStringLiteral("Monthly")};
}

QStringList bloodGroups()
{
    return {bloodGroupPlaceholder, "A+",  "A-",  "A1+", "A1-", "A2+", "A2-", "A1B+", "A1B-", "A2B+",
            "A2B-",                "AB+", "AB-", "B+",  "B-",  "O+",  "O-",  "BBG",  "INRA"};
}

QStringList maritalStatuses()
{
    return {maritalPlaceholder, QStringLiteral("Married"), QStringLiteral("Unmarried")};
}

// The first failing test wins, so its order is the order in which the user is led through the
// form. Of the personal details, Aadhar number and pay are not tested, nor is the day of joining,
// which the form always holds.
QString saveRefusal(const ProfileForm &form)
{
    if (form.search.isEmpty())
        return QStringLiteral("* Select a Employee ID/Name ");
    if (form.code.isEmpty())
        return QStringLiteral("* Enter a Employee ID ");
    if (form.name.isEmpty())
        return QStringLiteral("* Enter a Employee Name ");
    if (form.address.isEmpty())
        return QStringLiteral("* Enter a Employee Address ");
    if (form.pincode.isEmpty())
        return QStringLiteral("* Enter a Pincode ");
    if (form.pincode.size() != 6)
        return QStringLiteral("* Enter a valid pincode");
    if (form.mobile.isEmpty())
        return QStringLiteral("* Enter a Employee Mobile ");
    if (form.mobile.size() != 10)
        return QStringLiteral("* Mobile number should be 10 digits");
    if (form.gender == genderPlaceholder)
        return QStringLiteral("* Select a Gender ");
    if (form.position == positionPlaceholder)
        return QStringLiteral("* Select a Employee Position");
    if (form.salaryType == salaryTypePlaceholder)
        return QStringLiteral("* Select a Salary Type");
    return {};
}

int ageOn(const std::optional<QDate> &dob, const QDate &today)
{
    if (!dob || !dob->isValid())
        return 0;
    int age = today.year() - dob->year();
    // Takes a year off until the birthday has come: born 15 June 2000, on 14 June 2024 the
    // difference is 24, the month is equal and 14 < 15, so the age is 23; a day later it is 24.
    // Someone born on 29 February turns a year older on 1 March in a common year.
    if (today.month() < dob->month() || (today.month() == dob->month() && today.day() < dob->day()))
        --age;
    return age;
}

std::optional<QDate> storedDate(const QString &text)
{
    // An absent day can arrive as an empty text or as the word "null". Text that does not parse
    // gives none as well, so a caller cannot tell a missing day from an unreadable one.
    if (text.isEmpty() || text == QLatin1String("null"))
        return std::nullopt;
    const std::optional<QDateTime> moment = Formatting::parseIsoDateTime(text);
    if (!moment || !moment->isValid())
        return std::nullopt;
    return moment->date();
}

// suggestedName and suggestedCode take this text apart again by its " (" and ")", so a change of
// the format has to be made in all three.
QString suggestionText(const Row &device)
{
    return textOf(device, Keys::first_name) + QStringLiteral(" (") + textOf(device, Keys::emp_code) +
           QLatin1Char(')');
}

QStringList suggestions(const QList<Row> &devices, const QString &typed)
{
    QString query = typed;
    query.remove(QLatin1Char(' '));
    if (query.isEmpty())
        return {};
    // Only the first character typed that is not a blank counts: "an" offers the same rows as "a",
    // namely those whose name or code begins with it.
    const QChar first = query.at(0).toLower();
    QStringList offered;
    QSet<QString> seen;
    for (const Row &device : devices) {
        const QString name = textOf(device, Keys::first_name).toLower();
        const QString code = textOf(device, Keys::emp_code).toLower();
        // The empty tests must stand before at(0), which may not be called on an empty string.
        const bool matches = (!name.isEmpty() && name.at(0) == first) || (!code.isEmpty() && code.at(0) == first);
        if (!matches)
            continue;
        const QString text = suggestionText(device);
        if (!seen.contains(text)) {
            seen.insert(text);
            offered << text;
        }
    }
    return offered;
}

QString suggestedName(const QString &suggestion)
{
    // Searches from the end, because a name may hold brackets itself: "Anna (Jr) (E007)" gives
    // "Anna (Jr)". A text without " (" is taken as a plain name.
    const qsizetype open = suggestion.lastIndexOf(QStringLiteral(" ("));
    return open < 0 ? suggestion : suggestion.left(open);
}

QString suggestedCode(const QString &suggestion)
{
    const qsizetype open = suggestion.lastIndexOf(QStringLiteral(" ("));
    if (open < 0 || !suggestion.endsWith(QLatin1Char(')')))
        return {};
    // Skips the two characters of " (" and leaves off the ")": for "Anna (E007)" the size is 11
    // and open is 4, so it takes 11 - 4 - 3 = 4 characters from position 6, "E007".
    return suggestion.mid(open + 2, suggestion.size() - open - 3);
}

std::optional<Row> matchDevice(const QList<Row> &devices, const QString &search, const QString &chosenCode)
{
    // Without this an empty search would match the first device that has no name.
    if (search.isEmpty())
        return std::nullopt;
    const QString wanted = search.toLower();
    // The chosen code tells two people of one name apart. The name has to match too, so a code
    // left over from an earlier choice is ignored once another name is typed; the search then
    // falls back to the name alone.
    if (!chosenCode.isEmpty()) {
        for (const Row &device : devices) {
            if (textOf(device, Keys::emp_code) == chosenCode && textOf(device, Keys::first_name).toLower() == wanted)
                return device;
        }
    }
    // By name alone the first device in the list wins.
    for (const Row &device : devices) {
        if (textOf(device, Keys::first_name).toLower() == wanted)
            return device;
    }
    return std::nullopt;
}

std::optional<Row> matchProfile(const QList<Row> &profiles, const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    const QString wanted = code.toLower();
    for (const Row &profile : profiles) {
        if (textOf(profile, Keys::emp_code).toLower() == wanted)
            return profile;
    }
    return std::nullopt;
}

// Compares codes exactly, with case, whereas matchProfile ignores case.
bool isKnownCode(const QList<Row> &known, const QString &code)
{
    for (const Row &row : known) {
        if (textOf(row, Keys::emp_code) == code)
            return true;
    }
    return false;
}

// Empties what belongs to one employee but keeps the search, the code, the opening moment, the
// three dates and photoAddress. The caller's own form stays as it was until it takes the result.
ProfileForm cleared(ProfileForm form)
{
    // A fresh form supplies the starting choices, so they are defined in one place, the struct
    // itself.
    const ProfileForm empty;
    form.name = form.address = form.pincode = form.mobile = form.aadhar = form.salary = form.education = QString();
    form.spouseName = form.spouseMobile = form.fatherName = form.fatherMobile = form.deptName = QString();
    form.acNumber = form.acHoldername = form.bank = form.branch = form.ifsc = form.pan = QString();
    form.storedPhoto.clear();
    form.gender = empty.gender;
    form.position = empty.position;
    form.salaryType = empty.salaryType;
    form.bloodgroup = empty.bloodgroup;
    form.maritalStatus = empty.maritalStatus;
    form.shift = empty.shift;
    return form;
}

// Both sources share most keys but differ in a few. A look-up also sets the name, reads the salary
// type from the salary key and puts the photo in storedPhoto; the other source leaves the name
// alone, reads type and pay from separate keys and puts the photo in photoAddress. Neither sets
// the code.
ProfileForm filled(ProfileForm form, const Row &profile, FillSource source)
{
    const bool lookUp = source == FillSource::LookUp;
    const auto text = [&profile](const QString &key) { return textOf(profile, key); };
    if (lookUp)
        form.name = text(Keys::first_name);
    form.address = text(Keys::empAddress);
    form.pincode = text(Keys::pincode);
    form.mobile = text(Keys::empMobile);
    form.gender = text(Keys::gender);
    // The raw value is needed here because a missing group and an empty text are treated
    // differently: only a look-up turns a missing or null value into none.
    const QJsonValue blood = profile.value(Keys::bloodgroup);
    // An older update stored an unset blood group as the text "null": that is no blood group either.
    if ((lookUp && (blood.isNull() || blood.isUndefined())) || blood.toString() == QLatin1String("null"))
        form.bloodgroup = std::nullopt;
    else
        form.bloodgroup = text(Keys::bloodgroup);
    form.maritalStatus = text(Keys::maritalStatus);
    form.fatherName = text(Keys::fatherName);
    form.fatherMobile = text(Keys::fatherMobile);
    form.spouseName = text(Keys::spouseName);
    form.spouseMobile = text(Keys::spouseMobile);
    form.education = text(Keys::education);
    form.deptName = text(Keys::deptName);
    form.position = text(Keys::empPosition);
    form.shift = text(Keys::shift);
    if (lookUp) {
        static const QStringList shifts{shiftPlaceholder, QStringLiteral("General"), QStringLiteral("Morning"),
                                        QStringLiteral("Night")};
        // In a look-up a shift outside the list falls back to the placeholder; the other source
        // keeps the stored text whatever it is.
        if (!shifts.contains(form.shift))
            form.shift = shiftPlaceholder;
        // The look-up answers the salary type under "salary"; the pay per day stays as typed.
        form.salaryType = text(Keys::salary);
    } else {
        form.salaryType = text(Keys::salaryType);
        form.salary = text(Keys::salary);
    }
    form.acNumber = text(Keys::acNumber);
    form.acHoldername = text(Keys::acHoldername);
    form.bank = text(Keys::bank);
    form.branch = text(Keys::branch);
    form.ifsc = text(Keys::ifsc);
    form.pan = text(Keys::pan);
    form.aadhar = text(Keys::aadhar);
    // The form always holds a day of joining: one that is not stored, or does not read, leaves it as it was.
    if (const std::optional<QDate> joined = storedDate(text(Keys::doj)))
        form.doj = *joined;
    // These two may be unset, so a missing day overwrites what the form held and a previous
    // employee's date does not stay behind.
    form.dob = storedDate(text(Keys::dob));
    form.endingDate = storedDate(text(Keys::endingDate));
    if (lookUp)
        form.storedPhoto = text(Keys::empPhoto);
    else
        form.photoAddress = text(Keys::photo);
    return form;
}

EmployeeProfile insertRecord(const ProfileForm &form, const QDate &today)
{
    // Designated initialisers must follow the order in which EmployeeProfile declares its fields,
    // so a new one has to be put in its proper place. The age is worked out from today and not
    // read from the form. Status, endingDate and modifyDate are left out here and filled by
    // updateRecord.
    return EmployeeProfile{
        .date = Formatting::requestDateTime(form.opened),
        .emp_code = form.code,
        .first_name = form.name,
        .fatherName = form.fatherName,
        .fatherMobile = form.fatherMobile,
        .empAddress = form.address,
        .pincode = form.pincode,
        .empMobile = form.mobile,
        .gender = form.gender,
        .dob = form.dob ? requestDay(*form.dob) : QString(),
        .age = QString::number(ageOn(form.dob, today)),
        .bloodgroup = form.bloodgroup.value_or(QString()),
        .maritalStatus = form.maritalStatus,
        .spouseName = form.spouseName,
        .spouseMobile = form.spouseMobile,
        .empPhoto = form.photoAddress,
        .education = form.education,
        .aadhar = form.aadhar,
        .doj = requestDay(form.doj),
        .empPosition = form.position,
        .deptName = form.deptName,
        .shift = form.shift,
        .salaryType = form.salaryType,
        .salary = form.salary,
        .acNumber = form.acNumber,
        .acHoldername = form.acHoldername,
        .branch = form.branch,
        .ifsc = form.ifsc,
        .pan = form.pan,
        .bank = form.bank,
    };
}

EmployeeProfile updateRecord(const ProfileForm &form, const QDate &today)
{
    // Starts from the insert record so that the shared fields are mapped once; the lines below
    // replace only what differs. The date of birth stays a plain day, while the day of joining is
    // sent with a time.
    EmployeeProfile record = insertRecord(form, today);
    // An update sends no creation date; the moment the form was opened goes into modifyDate
    // instead.
    record.date.clear();
    record.empPhoto = form.storedPhoto;
    record.doj = requestMoment(form.doj);
    record.Status = QStringLiteral("Available");
    // An unset day goes as no value, never as the text "null", which the register would keep as a date.
    record.endingDate = form.endingDate ? requestMoment(*form.endingDate) : QString();
    record.modifyDate = Formatting::requestDateTime(form.opened);
    return record;
}

} // namespace EmployeeProfileRules
