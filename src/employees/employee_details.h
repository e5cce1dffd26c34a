#pragma once

#include "records/employee_profile.h"

#include <QWidget>

// Everything the profile register holds about one employee, read-only, opened from a line of the employee report;
// BACK opens a fresh report. It reads and writes nothing.
class EmployeeDetails : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeDetails(EmployeeProfile profile, QWidget *parent = nullptr);

    const EmployeeProfile &profile() const { return m_profile; }

private:
    EmployeeProfile m_profile;
};
