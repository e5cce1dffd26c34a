#pragma once

#include "records/employee_id_record.h"
#include "kit/list_helpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the employee ID register, apart from the screens: the next ID, the name as it is kept, the
// duplicate tests, the SAVE checks of the creation screen and of the identity edit, and the identity list's
// search and suggestions.
namespace EmployeeIdRules {

inline const QString idLabel = QStringLiteral("Employee ID");
inline const QString nameLabel = QStringLiteral("Employee Name");
inline const QString mobileLabel = QStringLiteral("Mobile Number");
inline const QString positionLabel = QStringLiteral("Employee Position");
inline const QString designationLabel = QStringLiteral("Designation");
inline const QString salaryTypeLabel = QStringLiteral("Salary Type");
inline const QString searchLabel = QStringLiteral("Employee Name or ID");

inline const QString nameExistsMessage = QStringLiteral("* Employee Name already exists");
inline const QString mobileExistsMessage = QStringLiteral("* Employee Mobile already exists");

QStringList positions();
QStringList salaryTypes();

// The ID after the last one: "E" and its counter plus one, at least three digits (E041 -> E042, E999 -> E1000,
// E5 -> E006); "E001" when the register holds none. None when the last ID has no counter.
std::optional<QString> nextId(const std::optional<QString> &lastId);
// The last ID of the "empID" answer (the data server answers them by their counter), none when it has no rows
// or the last row holds no ID.
std::optional<QString> lastIdOf(const QList<Row> &answer);

// A typed name as it is kept: blanks trimmed at both ends, every inner run of white space one blank, the first
// character in upper case.
QString cleanedName(const QString &typed);
// The rows of the ID register among the employee list (which also answers the profile register).
QList<Row> idRows(const QList<Row> &employees);
bool nameExists(const QList<Row> &register_, const QString &name);
bool mobileExists(const QList<Row> &register_, const QString &mobile);

struct IdForm
{
    QString empID;
    QString name;
    QString mobile;
    QString position;   // "" while none is chosen
    QString designation;
    QString salaryType; // "" while none is chosen
};
// The first failing SAVE check of the creation screen, "" when all pass.
QString saveRefusal(const IdForm &form, const QList<Row> &register_);
// The record a passing SAVE sends.
EmployeeIdRecord record(const IdForm &form);

// The identity list: the rows whose name contains the search text (case ignored), every row for an empty text,
// newest first by their date.
QList<Row> searched(const QList<Row> &register_, const QString &search);
// The search field's suggestions: "name (ID)" of the rows whose name or ID contains the typed text, each once.
QStringList suggestions(const QList<Row> &register_, const QString &typed);
// A chosen suggestion searches by the first word of the name.
QString searchOfSuggestion(const QString &suggestion);

// The identity edit.
struct IdentityEdit
{
    QString empID;
    QString name;
    QString mobile;
    QString department;
    QString position;   // "" while none
    QString salaryType; // "" while none
};
QString identityRefusal(const IdentityEdit &edit);
EmployeeIdRecord identityRecord(const IdentityEdit &edit, const QDateTime &modified);

} // namespace EmployeeIdRules
