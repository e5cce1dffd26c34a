/*
 * Maps the short employee record to and from JSON and builds the narrower bodies for creating an
 * ID and for editing one. The field table is the source for them all: the insert takes its leading
 * part, while the identity edit picks keys by name. Its order therefore matters to the insert.
 */
#include "records/employee_id_record.h"

#include "records/record_keys.h"

const RecordFields<EmployeeIdRecord> &EmployeeIdRecord::fields()
{
    using E = EmployeeIdRecord;
    namespace Keys = RecordKeys;
    static const RecordFields<E> all{
        {Keys::empName, &E::empName},
        {Keys::empID, &E::empID},
        {Keys::fatherName, &E::fatherName},
        {Keys::fatherMobile, &E::fatherMobile},
        {Keys::Status, &E::Status},
        {Keys::empAddress, &E::empAddress},
        {Keys::empMobile, &E::empMobile},
        {Keys::gender, &E::gender},
        {Keys::dob, &E::dob},
        {Keys::age, &E::age},
        {Keys::bloodgroup, &E::bloodgroup},
        {Keys::maritalStatus, &E::maritalStatus},
        {Keys::spouseName, &E::spouseName},
        {Keys::spouseMobile, &E::spouseMobile},
        {Keys::empPhoto, &E::empPhoto},
        {Keys::education, &E::education},
        {Keys::aadhar, &E::aadhar},
        {Keys::doj, &E::doj},
        {Keys::endingDate, &E::endingDate},
        {Keys::empPosition, &E::empPosition},
        {Keys::deptName, &E::deptName},
        {Keys::shift, &E::shift},
        {Keys::salary, &E::salary},
        {Keys::acNumber, &E::acNumber},
        {Keys::acHoldername, &E::acHoldername},
        {Keys::branch, &E::branch},
        {Keys::ifsc, &E::ifsc},
        {Keys::pan, &E::pan},
        {Keys::bank, &E::bank},
        {Keys::date, &E::date},
        {Keys::modifyDate, &E::modifyDate},
    };
    return all;
}

QStringList EmployeeIdRecord::keys()
{
    return RecordType::keys(fields());
}

const RecordFields<EmployeeIdRecord> &EmployeeIdRecord::insertFields()
{
    static const RecordFields<EmployeeIdRecord> insert = [] {
        RecordFields<EmployeeIdRecord> first = fields();
        // The cut works by position on a copy, so fields() keeps its full length. The first
        // twenty-nine entries run from empName to bank, leaving out date and modifyDate. A field
        // added before bank would push bank out of the insert unless this count grows with it.
        first.resize(29);
        return first;
    }();
    return insert;
}

JsonBody EmployeeIdRecord::toBody() const
{
    return RecordType::toBody(*this, fields());
}

JsonBody EmployeeIdRecord::insertBody() const
{
    return RecordType::toBody(*this, insertFields());
}

JsonBody EmployeeIdRecord::identityBody(qint64 id) const
{
    namespace Keys = RecordKeys;
    // The list is picked once and reused, since the keys are the same for every record; just the
    // values differ.
    static const RecordFields<EmployeeIdRecord> identity = RecordType::picked(
        fields(), {Keys::empID, Keys::empName, Keys::empMobile, Keys::deptName, Keys::salary, Keys::empPosition,
                   Keys::modifyDate});
    JsonBody body;
    // The row id comes from the caller because the record has no member for it, and it goes first,
    // as text: 42 is sent as "42". The fields are then added one by one behind it. It is distinct
    // from empID, which is sent as well.
    body.add(Keys::id, QString::number(id));
    for (const RecordField<EmployeeIdRecord> &field : identity)
        body.add(field.key, this->*field.member);
    return body;
}

EmployeeIdRecord EmployeeIdRecord::fromRow(const QJsonObject &row)
{
    return RecordType::fromRow(row, fields());
}
