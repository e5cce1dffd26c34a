#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The machine departments of production entry, each with a table of its own on the data server.
enum class ProductionDepartment { Winding, Printing, Finishing };

// One production entry of a department (a machine, a shift and a week with its persons), or a correction of one:
// the substitutes the detail screen stores beside it over a new range, marked `AltEmp` "Yes" and without the entry
// ID. Winding names an operator and two assistants and says whether the work is with printing (`status`); printing
// and finishing name two persons. Every value is a text as sent; the dates are date-time texts.
struct DepartmentEntry
{
    QString createdate{};
    QString entryId{}; // `winding_ID`, `printing_ID` or `finishing_ID`
    QString shiftdate{};
    QString machName{};
    QString opOneName{};
    QString assOne{};
    QString asstwo{};
    QString emp_code1{};
    QString emp_code2{};
    QString emp_code3{};
    QString shiftType{};
    QString fromDate{};
    QString toDate{};
    QString status{};
    QString AltEmp{};

    // Every field the department's table keeps, in the order its entry sends them, the mark last.
    static const RecordFields<DepartmentEntry> &fields(ProductionDepartment department);
    static QStringList keys(ProductionDepartment department);
    // What the tab sends: every field but the mark.
    static const RecordFields<DepartmentEntry> &entryFields(ProductionDepartment department);
    // What the detail screen sends: every field but the entry ID, the mark last.
    static const RecordFields<DepartmentEntry> &correctionFields(ProductionDepartment department);
    // The key of the entry ID of the department.
    static QString idKey(ProductionDepartment department);

    JsonBody entryBody(ProductionDepartment department) const;
    JsonBody correctionBody(ProductionDepartment department) const;
    static DepartmentEntry fromRow(const QJsonObject &row, ProductionDepartment department);

    bool operator==(const DepartmentEntry &) const = default;
};
