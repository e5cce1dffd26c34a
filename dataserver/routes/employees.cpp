#include "core/operation.h"
#include "core/route_registry.h"
#include "core/storage.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString deviceEmployeeTable = QStringLiteral("device_employee");
const QString profileTable = QStringLiteral("employee_profile");
const QString employeeIdTable = QStringLiteral("employee");

const QString empCodeKey = QStringLiteral("emp_code");
const QString photoKey = QStringLiteral("photo");
const QString salaryKey = QStringLiteral("salary");
const QString salaryTypeKey = QStringLiteral("salaryType");
const QString empIdKey = QStringLiteral("empID");

// The counter of an employee ID ("E041" -> 41); -1 for an ID without one (empty, or no digits after its letter).
qlonglong employeeIdCounter(const QString &empId)
{
    static const QRegularExpression pattern(QStringLiteral("^.(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(empId);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

ValueTest numberedEmployeeId(RequestContext &)
{
    return [](const QString &empId) { return employeeIdCounter(empId) >= 0; };
}

} // namespace

void declareEmployeesRoutes(RouteRegistry &registry)
{
    // The fingerprint device's employees. No path writes them: the installation's import from the device loads
    // them (README).
    registry.table(deviceEmployeeTable, {text(empCodeKey, QString()), text(QStringLiteral("first_name"), QString()),
                                         text(photoKey, QString())},
                   {{empCodeKey}});

    // One profile per device code. The numbers the screens send as text are kept as numbers ("" as none).
    registry.table(profileTable, {
                                     dateTime(QStringLiteral("date")),
                                     text(empCodeKey),
                                     text(QStringLiteral("first_name")),
                                     text(QStringLiteral("fatherName")),
                                     integer(QStringLiteral("fatherMobile")),
                                     text(QStringLiteral("empAddress")),
                                     text(QStringLiteral("pincode")),
                                     integer(QStringLiteral("empMobile")),
                                     text(QStringLiteral("gender")),
                                     dateTime(QStringLiteral("dob")),
                                     integer(QStringLiteral("age")),
                                     text(QStringLiteral("bloodgroup")),
                                     text(QStringLiteral("maritalStatus")),
                                     text(QStringLiteral("spouseName")),
                                     text(QStringLiteral("spouseMobile")),
                                     text(QStringLiteral("empPhoto")),
                                     text(QStringLiteral("education")),
                                     integer(QStringLiteral("aadhar")),
                                     dateTime(QStringLiteral("doj")),
                                     text(QStringLiteral("empPosition")),
                                     text(QStringLiteral("deptName")),
                                     text(QStringLiteral("shift")),
                                     text(salaryTypeKey),
                                     integer(salaryKey),
                                     text(QStringLiteral("acNumber")),
                                     text(QStringLiteral("acHoldername")),
                                     text(QStringLiteral("branch")),
                                     text(QStringLiteral("ifsc")),
                                     text(QStringLiteral("pan")),
                                     text(QStringLiteral("bank")),
                                     text(QStringLiteral("Status")),
                                     dateTime(QStringLiteral("endingDate")),
                                     dateTime(QStringLiteral("modifyDate")),
                                 },
                   {{empCodeKey}});

    // The short ID record: an "E" number, the name, mobile, position, designation and salary type, and the
    // profile's other keys left empty.
    registry.table(employeeIdTable, {
                                        text(QStringLiteral("empName")),
                                        text(empIdKey),
                                        text(QStringLiteral("fatherName")),
                                        text(QStringLiteral("fatherMobile")),
                                        text(QStringLiteral("Status")),
                                        text(QStringLiteral("empAddress")),
                                        integer(QStringLiteral("empMobile")),
                                        text(QStringLiteral("gender")),
                                        text(QStringLiteral("dob")),
                                        text(QStringLiteral("age")),
                                        text(QStringLiteral("bloodgroup")),
                                        text(QStringLiteral("maritalStatus")),
                                        text(QStringLiteral("spouseName")),
                                        text(QStringLiteral("spouseMobile")),
                                        text(QStringLiteral("empPhoto")),
                                        text(QStringLiteral("education")),
                                        text(QStringLiteral("aadhar")),
                                        text(QStringLiteral("doj")),
                                        text(QStringLiteral("endingDate")),
                                        text(QStringLiteral("empPosition")),
                                        text(QStringLiteral("deptName")),
                                        text(QStringLiteral("shift")),
                                        text(salaryKey),
                                        text(QStringLiteral("acNumber")),
                                        text(QStringLiteral("acHoldername")),
                                        text(QStringLiteral("branch")),
                                        text(QStringLiteral("ifsc")),
                                        text(QStringLiteral("pan")),
                                        text(QStringLiteral("bank")),
                                        dateTime(QStringLiteral("date")),
                                        dateTime(QStringLiteral("modifyDate")),
                                    },
                   {{empIdKey}});

    registry.path("GET", QStringLiteral("getemployee"), Operation::list(deviceEmployeeTable));

    // The stored profiles, each with the picture the fingerprint device holds for its code (its first row of the
    // code; "" when the device list has none).
    registry.path("GET", QStringLiteral("getemployeid"),
                  Operation::list(profileTable).addingFirstFrom(deviceEmployeeTable, empCodeKey, photoKey, photoKey));
    // The look-up by code answers the salary type under `salary`, where the profile screen reads it.
    registry.path("GET", QStringLiteral("employeebyname/{emp_code}"),
                  Operation::listBy(profileTable, {empCodeKey})
                      .firstOnly()
                      .notFoundWhenMissing()
                      .copying(salaryTypeKey, salaryKey));
    registry.path("GET", QStringLiteral("checking_empid"), Operation::list(profileTable).keeping({empCodeKey}));
    // The profile screen inserts a code it does not find among the known ones; a second desk saving the same
    // employee at the same moment would store a second profile, so a code already held is refused.
    registry.path("POST", QStringLiteral("employee_entry"),
                  Operation::insert(profileTable, QStringLiteral("dataToInsertcustomer"))
                      .requiring({empCodeKey})
                      .refusingTaken(empCodeKey));
    registry.path("PUT", QStringLiteral("employee/update/{emp_code}"),
                  Operation::updateBy(profileTable, {empCodeKey}).notFoundWhenMissing());

    // The ID screen numbers on from the last ID it is given: IDs without a counter are left out and the rest
    // ordered by it, so the last is the highest however the rows were stored.
    registry.path("POST", QStringLiteral("employee"),
                  Operation::insert(employeeIdTable, QStringLiteral("dataToInsert"))
                      .requiring({empIdKey})
                      .refusingTaken(empIdKey));
    registry.path("GET", QStringLiteral("empID"),
                  Operation::list(employeeIdTable)
                      .keeping({empIdKey})
                      .passing(empIdKey, numberedEmployeeId)
                      .orderedBy(empIdKey, employeeIdCounter));
    registry.path("GET", QStringLiteral("employee/{empID}"),
                  Operation::listBy(employeeIdTable, {empIdKey}).firstOnly().notFoundWhenMissing());
    registry.path("PUT", QStringLiteral("employeeview_update/{id}"),
                  Operation::updateById(employeeIdTable).notFoundWhenMissing());

    // The employee list of the report and of the ID screen: the profile register and the ID register share no key,
    // so both are answered, the profiles first, each row with its own date. Each reader keeps the rows of its own
    // register (the report those with `emp_code`, the ID screen those with `empID`).
    registry.path("GET", QStringLiteral("employee_get_report/"),
                  Operation::list(profileTable).followedBy(Operation::list(employeeIdTable)));
}
