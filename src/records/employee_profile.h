#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The full particulars of one employee of the fingerprint device (the `employee_profile` table), keyed by the
// device's code: written by the profile entry, read by the employee report, its details view and its documents.
// Every value is a text; the numbers the register keeps as numbers (mobiles, age, Aadhar, pay per day) read as
// their digits.
struct EmployeeProfile
{
    QString date{};
    QString emp_code{};
    QString first_name{};
    QString fatherName{};
    QString fatherMobile{};
    QString empAddress{};
    QString pincode{};
    QString empMobile{};
    QString gender{};
    QString dob{};
    QString age{};
    QString bloodgroup{};
    QString maritalStatus{};
    QString spouseName{};
    QString spouseMobile{};
    QString empPhoto{};
    QString education{};
    QString aadhar{};
    QString doj{};
    QString empPosition{};
    QString deptName{};
    QString shift{};
    QString salaryType{};
    QString salary{};
    QString acNumber{};
    QString acHoldername{};
    QString branch{};
    QString ifsc{};
    QString pan{};
    QString bank{};
    QString Status{};
    QString endingDate{};
    QString modifyDate{};

    // Every field, in the order the register declares them: the insert's thirty, then what only an update sets.
    static const RecordFields<EmployeeProfile> &fields();
    static QStringList keys();
    // The thirty keys of an insert, in its order.
    static const RecordFields<EmployeeProfile> &insertFields();
    // The thirty-one keys of an update (the code travels in the path), in its order.
    static const RecordFields<EmployeeProfile> &updateFields();

    JsonBody toBody() const;
    // The insert sends the father's mobile as a number (null when there is none) and the age as a number.
    JsonBody insertBody() const;
    // The update sends every value as its text.
    JsonBody updateBody() const;
    static EmployeeProfile fromRow(const QJsonObject &row);

    // Who the family contact is: the father, or the spouse where no father's name (or mobile) is held.
    QString familyContactName() const;
    QString familyContactMobile() const;

    bool operator==(const EmployeeProfile &) const = default;
};
