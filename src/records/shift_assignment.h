#pragma once

#include "platform/json_body.h"
#include "records/row_values.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One row of the shift register (`shift_data`): an employee's week of one shift type, or, with `alterEmp` and
// `alterEmpID`, a substitute standing in for the employee on some days of that week. Rows are never changed: the
// shift creation writes weeks, the shift view writes substitutes, the shift report and the production entries read
// them.
struct ShiftAssignment
{
    QString date{};
    QString first_name{};
    QString emp_code{};
    QString alterEmp{};
    QString alterEmpID{};
    QString shiftType{};
    QString shiftTime{};
    QString modifyDate{};
    QString fromDate{};
    QString toDate{};

    // Every field in the substitute's order, which is the register's.
    static const RecordFields<ShiftAssignment> &fields();
    static QStringList keys();
    // The seven keys of a week as the shift creation sends them.
    static const RecordFields<ShiftAssignment> &weekFields();

    // A substitute row: every key.
    JsonBody toBody() const;
    JsonBody weekBody() const;
    static ShiftAssignment fromRow(const QJsonObject &row);

    bool isSubstitute() const { return !alterEmp.isEmpty(); }

    // The "Alter Employee" cell of a stored row: the substitute's name, and " - (code)" when the row carries a
    // code (an empty one too; a null one is none).
    static QString alterEmployeeCell(const Row &row);

    bool operator==(const ShiftAssignment &) const = default;
};
