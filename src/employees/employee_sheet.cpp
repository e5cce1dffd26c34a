#include "employees/employee_sheet.h"

#include "platform/formatting.h"

namespace EmployeeSheet {

QString asEntered(const QString &value)
{
    return value;
}

QString dash(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("-") : value;
}

QString day(const QString &stored)
{
    if (stored.isEmpty())
        return QStringLiteral("-");
    const std::optional<QDate> written = Formatting::parsedDay(stored);
    return written ? Formatting::displayDate(*written) : QStringLiteral("-");
}

namespace {
// The view and the printed sheet show the same lines; the sheet spells a few labels its own way and prints the
// Aadhar number and the pay per day as they are.
QList<Section> sections(const EmployeeProfile &p, bool printed)
{
    const auto number = printed ? &asEntered : &dash;
    return {
        {printed ? QStringLiteral("Personal  Details") : QStringLiteral("Personal Details"),
         {{"Employee ID", asEntered(p.emp_code)},
          {"Employee Name", asEntered(p.first_name)},
          {"Address", dash(p.empAddress)},
          {"Pincode", dash(p.pincode)},
          {"Contact", asEntered(p.empMobile)},
          {"Genter", asEntered(p.gender)}},
         {{"Date of Join", day(p.doj)},
          {"Aadhar No", number(p.aadhar)},
          {"Employee Position", dash(p.empPosition)},
          {printed ? "Salary Type" : "SalaryType", dash(p.salaryType)},
          {printed ? "Salary per Day" : "Salary Per Date", number(p.salary)},
          {QString(), QString(), false}}},
        {QStringLiteral("Other Details"),
         {{"DOB", asEntered(p.dob)},
          {"Age", asEntered(p.age)},
          {"Blood Group", dash(p.bloodgroup)},
          {"Qualification", dash(p.education)},
          {"Marital Status", asEntered(p.maritalStatus)},
          {"Spouse Name/Father Name", dash(p.familyContactName())},
          {printed ? "Spouse Name/Father MobileNo" : "Spouse/Father MobileNo", dash(p.familyContactMobile())},
          {"Department Name", dash(p.deptName)}},
         {{"Account No", dash(p.acNumber)},
          {"Holder Name", dash(p.acHoldername)},
          {"Bank", dash(p.bank)},
          {"Branch", dash(p.branch)},
          {"IFSC Code", dash(p.ifsc)},
          {printed ? "Pancard No" : "PanCard No", dash(p.pan)},
          {"Ending Date", day(p.endingDate)},
          {QString(), QString(), false}}},
    };
}
} // namespace

QList<Section> viewSections(const EmployeeProfile &profile)
{
    return sections(profile, false);
}

QList<Section> documentSections(const EmployeeProfile &profile)
{
    return sections(profile, true);
}

} // namespace EmployeeSheet
