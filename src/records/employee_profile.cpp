/*
 * Maps an employee's full profile to and from JSON and builds separate bodies for inserting and
 * updating it. Both start from one field table, the insert by position and the update by key. The
 * insert alone then turns two of its texts into numbers. Two small helpers choose between the
 * father's and the spouse's details for the family contact.
 */
#include "records/employee_profile.h"

#include "records/record_keys.h"

#include <QJsonValue>

const RecordFields<EmployeeProfile> &EmployeeProfile::fields()
{
    using P = EmployeeProfile;
    namespace Keys = RecordKeys;
    static const RecordFields<P> all{
        {Keys::date, &P::date},
        {Keys::emp_code, &P::emp_code},
        {Keys::first_name, &P::first_name},
        {Keys::fatherName, &P::fatherName},
        {Keys::fatherMobile, &P::fatherMobile},
        {Keys::empAddress, &P::empAddress},
        {Keys::pincode, &P::pincode},
        {Keys::empMobile, &P::empMobile},
        {Keys::gender, &P::gender},
        {Keys::dob, &P::dob},
        {Keys::age, &P::age},
        {Keys::bloodgroup, &P::bloodgroup},
        {Keys::maritalStatus, &P::maritalStatus},
        {Keys::spouseName, &P::spouseName},
        {Keys::spouseMobile, &P::spouseMobile},
        {Keys::empPhoto, &P::empPhoto},
        {Keys::education, &P::education},
        {Keys::aadhar, &P::aadhar},
        {Keys::doj, &P::doj},
        {Keys::empPosition, &P::empPosition},
        {Keys::deptName, &P::deptName},
        {Keys::shift, &P::shift},
        {Keys::salaryType, &P::salaryType},
        {Keys::salary, &P::salary},
        {Keys::acNumber, &P::acNumber},
        {Keys::acHoldername, &P::acHoldername},
        {Keys::branch, &P::branch},
        {Keys::ifsc, &P::ifsc},
        {Keys::pan, &P::pan},
        {Keys::bank, &P::bank},
        {Keys::Status, &P::Status},
        {Keys::endingDate, &P::endingDate},
        {Keys::modifyDate, &P::modifyDate},
    };
    return all;
}

QStringList EmployeeProfile::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<EmployeeProfile> &EmployeeProfile::insertFields()
{
    static const RecordFields<EmployeeProfile> insert = [] {
        RecordFields<EmployeeProfile> first = fields();
        // Keeps the entries from date to bank and drops Status, endingDate and modifyDate. The
        // count depends on the table's order, so a field meant for the insert has to stand before
        // Status and raise this number.
        first.resize(30);
        return first;
    }();
    return insert;
}

const RecordFields<EmployeeProfile> &EmployeeProfile::updateFields()
{
    namespace Keys = RecordKeys;
    // Of the thirty-three fields, date and emp_code are left out, which gives thirty-one. A new
    // field does not reach the update until its key is named here too.
    static const RecordFields<EmployeeProfile> update = RecordType::picked(
        fields(), {Keys::first_name,  Keys::empMobile,    Keys::empAddress,   Keys::pincode,    Keys::fatherName,
                   Keys::fatherMobile, Keys::Status,      Keys::dob,          Keys::age,        Keys::gender,
                   Keys::bloodgroup,  Keys::maritalStatus, Keys::spouseName,  Keys::spouseMobile, Keys::empPhoto,
                   Keys::education,   Keys::aadhar,       Keys::doj,          Keys::endingDate, Keys::empPosition,
                   Keys::deptName,    Keys::shift,        Keys::salaryType,   Keys::acNumber,   Keys::acHoldername,
                   Keys::ifsc,        Keys::branch,       Keys::pan,          Keys::bank,       Keys::salary,
                   Keys::modifyDate});
    return update;
}

JsonBody EmployeeProfile::toBody() const
{
    return RecordType::toBody(*this, fields());
}

JsonBody EmployeeProfile::insertBody() const
{
    JsonBody body = RecordType::toBody(*this, insertFields());
    // The body already holds this key as text, so the result relies on the later add taking its
    // place. The empty case is tested first because toLongLong gives 0 for an empty text, which
    // would be sent as a number instead of null. Text that is not a whole number also becomes 0.
    body.add(RecordKeys::fatherMobile,
             fatherMobile.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(fatherMobile.toLongLong()));
    // Age has no null case: an empty age is sent as 0.
    body.add(RecordKeys::age, QJsonValue(age.toLongLong()));
    return body;
}

JsonBody EmployeeProfile::updateBody() const
{
    return RecordType::toBody(*this, updateFields());
}

EmployeeProfile EmployeeProfile::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}

// Name and mobile are chosen independently. With a father's name but no father's mobile, this
// returns the father's name while familyContactMobile returns the spouse's number. If both are
// empty, the result is empty.
QString EmployeeProfile::familyContactName() const
{
    return fatherName.isEmpty() ? spouseName : fatherName;
}

QString EmployeeProfile::familyContactMobile() const
{
    return fatherMobile.isEmpty() ? spouseMobile : fatherMobile;
}
