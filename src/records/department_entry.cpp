/*
 * Works out which fields a production entry sends and reads, and in what order, for each machine
 * department. A full list per department is the base; the entry list drops the substitute mark and
 * the correction list drops the entry ID. The lists are built once and cached, and the bodies, the
 * key list and the row reader pick theirs by the department passed in. The record does not hold
 * its department, so the caller must pass the right one each time.
 */
#include "records/department_entry.h"

#include "records/record_keys.h"

namespace {

using P = DepartmentEntry;
namespace Keys = RecordKeys;

RecordFields<P> allFields(ProductionDepartment department)
{
    const RecordField<P> created{Keys::createdate, &P::createdate};
    // One member serves the three departments; just the key changes, so entryId goes out as
    // winding_ID for Winding and as printing_ID for Printing.
    const RecordField<P> id{P::idKey(department), &P::entryId};
    const RecordField<P> shiftDay{Keys::shiftdate, &P::shiftdate};
    const RecordField<P> machine{Keys::machName, &P::machName};
    const RecordField<P> first{Keys::opOneName, &P::opOneName};
    const RecordField<P> second{Keys::assOne, &P::assOne};
    const RecordField<P> code1{Keys::emp_code1, &P::emp_code1};
    const RecordField<P> code2{Keys::emp_code2, &P::emp_code2};
    const RecordField<P> shift{Keys::shiftType, &P::shiftType};
    const RecordField<P> from{Keys::fromDate, &P::fromDate};
    const RecordField<P> to{Keys::toDate, &P::toDate};
    const RecordField<P> mark{Keys::AltEmp, &P::AltEmp};
    switch (department) {
    case ProductionDepartment::Winding:
        return {created, id, shiftDay, machine, first, second, {Keys::asstwo, &P::asstwo}, code1, code2,
                {Keys::emp_code3, &P::emp_code3}, shift, from, to, {Keys::status, &P::status}, mark};
    case ProductionDepartment::Printing:
        return {created, id, shiftDay, machine, first, second, code1, code2, shift, from, to, mark};
    // Finishing has the same members as Printing, but the shift and its range come before the
    // persons' codes.
    case ProductionDepartment::Finishing:
        return {created, id, shiftDay, machine, first, second, shift, from, to, code1, code2, mark};
    }
    // Reached only by a value outside the three enumerators, which gets an empty list.
    return {};
}

RecordFields<P> without(const RecordFields<P> &fields, const QString &key)
{
    RecordFields<P> kept;
    for (const RecordField<P> &field : fields)
        if (field.key != key)
            kept.append(field);
    return kept;
}

// The printing correction sends the persons' codes before the shift, as the printing entry does; the finishing
// correction sends the same keys in the same order.
RecordFields<P> correctionOrder(ProductionDepartment department)
{
    // The base here is Printing's list, so it is Printing's ID key that must be removed. Removing
    // finishing_ID would match nothing and leave printing_ID in a finishing correction. Of
    // Printing's twelve fields eleven remain, the mark still last.
    if (department == ProductionDepartment::Finishing)
        return without(allFields(ProductionDepartment::Printing), P::idKey(ProductionDepartment::Printing));
    return without(allFields(department), P::idKey(department));
}

// The three field lists of one department, kept together so that they are derived from the same
// full list.
struct DepartmentFields
{
    RecordFields<P> all;
    RecordFields<P> entry;
    RecordFields<P> correction;
};

// The first call builds the lists of all three departments; later calls just choose one. The
// references handed out stay valid until the program ends.
const DepartmentFields &productionFieldsOf(ProductionDepartment department)
{
    static const auto make = [](ProductionDepartment d) {
        const RecordFields<P> all = allFields(d);
        // For Winding, the fifteen fields give fourteen for an entry, without the mark, and
        // fourteen for a correction, without the ID.
        return DepartmentFields{all, without(all, Keys::AltEmp), correctionOrder(d)};
    };
    static const DepartmentFields winding = make(ProductionDepartment::Winding);
    static const DepartmentFields printing = make(ProductionDepartment::Printing);
    static const DepartmentFields finishing = make(ProductionDepartment::Finishing);
    switch (department) {
    case ProductionDepartment::Winding: return winding;
    case ProductionDepartment::Printing: return printing;
    case ProductionDepartment::Finishing: break;
    }
    // Finishing is also the fallback, so there is a list to refer to for any value; idKey falls
    // back the same way.
    return finishing;
}

} // namespace

QString DepartmentEntry::idKey(ProductionDepartment department)
{
    switch (department) {
    case ProductionDepartment::Winding: return Keys::winding_ID;
    case ProductionDepartment::Printing: return Keys::printing_ID;
    case ProductionDepartment::Finishing: break;
    }
    return Keys::finishing_ID;
}

const RecordFields<DepartmentEntry> &DepartmentEntry::fields(ProductionDepartment department)
{
    return productionFieldsOf(department).all;
}

QStringList DepartmentEntry::keys(ProductionDepartment department)
{
    return RecordType::keys(fields(department));
}

const RecordFields<DepartmentEntry> &DepartmentEntry::entryFields(ProductionDepartment department)
{
    return productionFieldsOf(department).entry;
}

const RecordFields<DepartmentEntry> &DepartmentEntry::correctionFields(ProductionDepartment department)
{
    return productionFieldsOf(department).correction;
}

JsonBody DepartmentEntry::entryBody(ProductionDepartment department) const
{
    return RecordType::toBody(*this, entryFields(department));
}

JsonBody DepartmentEntry::correctionBody(ProductionDepartment department) const
{
    return RecordType::toBody(*this, correctionFields(department));
}

DepartmentEntry DepartmentEntry::fromRow(const QJsonObject &row, ProductionDepartment department)
{
    return RecordType::fromRow(row, fields(department));
}
