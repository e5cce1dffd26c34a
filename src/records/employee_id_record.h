#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The short employee record of the ID register (the `employee` table): an "E" number, the name, the mobile, the
// position, the designation (`deptName`) and the salary type (`salary`: "Weekly" or "Monthly"), with the
// profile's other keys sent empty. Written by the ID creation screen, corrected by the identity edit.
struct EmployeeIdRecord
{
    QString empName{};
    QString empID{};
    QString fatherName{};
    QString fatherMobile{};
    QString Status{};
    QString empAddress{};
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
    QString endingDate{};
    QString empPosition{};
    QString deptName{};
    QString shift{};
    QString salary{};
    QString acNumber{};
    QString acHoldername{};
    QString branch{};
    QString ifsc{};
    QString pan{};
    QString bank{};
    QString date{};
    QString modifyDate{};

    // Every field in the register's order: the twenty-nine the creation screen sends, then the dates the data
    // server stamps and the identity edit sets.
    static const RecordFields<EmployeeIdRecord> &fields();
    static QStringList keys();
    static const RecordFields<EmployeeIdRecord> &insertFields();

    JsonBody toBody() const;
    // The twenty-nine keys of a new ID.
    JsonBody insertBody() const;
    // The identity edit's body: the row's id in decimal, then the ID, name, mobile, designation, salary type,
    // position and the moment of the change.
    JsonBody identityBody(qint64 id) const;
    static EmployeeIdRecord fromRow(const QJsonObject &row);

    bool operator==(const EmployeeIdRecord &) const = default;
};
