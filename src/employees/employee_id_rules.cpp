/*
 * Stateless functions that work on the form and the register rows handed to them, so an answer is
 * only as fresh as those rows. For a new record, lastIdOf takes the last ID from the server's
 * answer, nextId counts on from it, saveRefusal tests the filled form and record turns it into
 * what is sent. record and identityRecord check nothing themselves, so their refusal functions
 * have to run first. The list side filters with searched and feeds the search field through
 * suggestions and searchOfSuggestion.
 */
#include "employees/employee_id_rules.h"

#include "employees/next_identifier.h"

#include "records/record_keys.h"
#include "kit/report_records.h"
#include "kit/text_formatters.h"

#include <QRegularExpression>
#include <QSet>

namespace EmployeeIdRules {

namespace {
namespace Keys = RecordKeys;

// Compares the whole text with case ignored, so "ANNA" equals "Anna" but "Anna L" does not.
// Nothing is trimmed here, so a typed name should have gone through cleanedName first.
bool sameText(const QList<Row> &rows, const QString &key, const QString &text)
{
    const QString wanted = text.toLower();
    for (const Row &row : rows) {
        if (jsonText(row.value(key)).toLower() == wanted)
            return true;
    }
    return false;
}
} // namespace

QStringList positions()
{
    return {QStringLiteral("Operator"), QStringLiteral("Assistant")};
}

QStringList salaryTypes()
{
    return {QStringLiteral("Weekly"), QStringLiteral("Monthly")};
}

std::optional<QString> nextId(const std::optional<QString> &lastId)
{
    return nextCountedId(QStringLiteral("E"), lastId);
}

std::optional<QString> lastIdOf(const QList<Row> &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    // Takes the last row without comparing IDs, so it depends on the answer arriving in counter
    // order.
    const QString last = jsonText(answer.last().value(Keys::empID));
    if (last.isEmpty())
        return std::nullopt;
    return last;
}

QString cleanedName(const QString &typed)
{
    // The blanks go first, so that the capital lands on a letter and not on a leading blank: "
    // anna   lee " becomes "Anna lee".
    return capitalizeFirstLetter(typed.simplified());
}

QList<Row> idRows(const QList<Row> &employees)
{
    QList<Row> rows;
    for (const Row &row : employees) {
        // A key that is absent reads as undefined and a stored null as null; both mark a row of
        // the other register. An ID that is an empty text still passes.
        const QJsonValue id = row.value(Keys::empID);
        if (!id.isUndefined() && !id.isNull())
            rows << row;
    }
    return rows;
}

bool nameExists(const QList<Row> &register_, const QString &name)
{
    return sameText(register_, Keys::empName, name);
}

bool mobileExists(const QList<Row> &register_, const QString &mobile)
{
    return sameText(register_, Keys::empMobile, mobile);
}

QString saveRefusal(const IdForm &form, const QList<Row> &register_)
{
    // The order of the tests decides which message shows: a form with a known name and no mobile
    // is refused for its name.
    if (nameExists(register_, form.name))
        return QStringLiteral("* Employee Name already Storded");
    if (mobileExists(register_, form.mobile))
        return QStringLiteral("* Employee Mobile already Storded");
    if (form.name.isEmpty())
        return QStringLiteral("* Enter a Employee Name");
    if (form.mobile.isEmpty())
        return QStringLiteral("* Enter a Mobile Number");
    if (form.mobile.size() != 10)
        return QStringLiteral("* Mobile number should be 10 digits");
    if (form.position.isEmpty())
        return QStringLiteral("* Select a Employee Position");
    if (form.designation.isEmpty())
        return QStringLiteral("* Enter a Designation");
    if (form.salaryType.isEmpty())
        return QStringLiteral("* Select a Salary Type");
    // Without the register's last ID (its read failed) no ID can be made, and an ID is never sent empty.
    if (form.empID.isEmpty())
        return QStringLiteral("* No Employee ID yet: refresh the screen");
    return {};
}

EmployeeIdRecord record(const IdForm &form)
{
    // The designation goes out as deptName and the salary type as salary. modifyDate is not set
    // here; identityRecord is the one that stamps it.
    return EmployeeIdRecord{.empName = form.name,
                            .empID = form.empID,
                            .empMobile = form.mobile,
                            .empPosition = form.position,
                            .deptName = form.designation,
                            .salary = form.salaryType};
}

QList<Row> searched(const QList<Row> &register_, const QString &search)
{
    QList<Row> shown;
    const QString wanted = search.toLower();
    for (const Row &row : register_) {
        if (wanted.isEmpty() || jsonText(row.value(Keys::empName)).toLower().contains(wanted))
            shown << row;
    }
    // Sorting comes after filtering and works on the copy, so the caller's register keeps its own
    // order.
    return ReportRecords::ordered(shown, ReportOrder::newestBy(Keys::date));
}

QStringList suggestions(const QList<Row> &register_, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    const QString wanted = typed.toLower();
    QStringList offered;
    QSet<QString> seen;
    for (const Row &row : register_) {
        const QString name = jsonText(row.value(Keys::empName));
        const QString id = jsonText(row.value(Keys::empID));
        // Wider than searched, which looks at names alone: typing "e04" offers the rows with such
        // an ID too.
        if (!name.toLower().contains(wanted) && !id.toLower().contains(wanted))
            continue;
        const QString text = name + QStringLiteral(" (") + id + QLatin1Char(')');
        // The set only answers whether a text was offered before; the list keeps the register's
        // order. Two employees of one name stay apart because their IDs are part of the text.
        if (!seen.contains(text)) {
            seen.insert(text);
            offered << text;
        }
    }
    return offered;
}

QString searchOfSuggestion(const QString &suggestion)
{
    // "Anna Lee (E007)" gives "Anna", and searched then lists every row whose name contains
    // "anna", not just the chosen one. A text without a blank comes back whole.
    return suggestion.section(QLatin1Char(' '), 0, 0);
}

QString identityRefusal(const IdentityEdit &edit)
{
    // Unlike saveRefusal this gets no register, so it makes no duplicate test, and it does not
    // look at the ID.
    if (edit.name.isEmpty())
        return QStringLiteral("* Enter a Employee Name");
    if (edit.mobile.isEmpty())
        return QStringLiteral("* Enter a Employee Mobile");
    if (edit.mobile.size() != 10)
        return QStringLiteral("* Mobile number should be 10 digits");
    if (edit.position.isEmpty())
        return QStringLiteral("* Select a Employee Position");
    if (edit.department.isEmpty())
        return QStringLiteral("* Enter a Employee Department");
    if (edit.salaryType.isEmpty())
        return QStringLiteral("* Select a Employee salary Type");
    return {};
}

EmployeeIdRecord identityRecord(const IdentityEdit &edit, const QDateTime &modified)
{
    // The format carries no time zone, so the text shows the clock time of the QDateTime passed
    // in.
    return EmployeeIdRecord{.empName = edit.name,
                            .empID = edit.empID,
                            .empMobile = edit.mobile,
                            .empPosition = edit.position,
                            .deptName = edit.department,
                            .salary = edit.salaryType,
                            .modifyDate = modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
}

} // namespace EmployeeIdRules
