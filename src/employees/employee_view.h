#pragma once

#include "kit/list_helpers.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class EntryForm;
class QComboBox;
class QLabel;
class QPushButton;

// The seven values of an identity row that the edit is opened with.
struct IdentityRow
{
    qint64 id = 0;
    QString empName;
    QString empID;
    QString empMobile;
    std::optional<QString> empPosition; // none when the row has none
    std::optional<QString> salary;      // the salary type
    QString deptName;

    static IdentityRow fromRow(const Row &row);
};

// Corrects one row of the employee ID register: the mobile, position, designation and salary type (the ID and
// the name are shown only). The stored position and salary type are read when it opens; SAVE confirms only once
// the data server has stored the change, then opens a fresh ID creation screen.
class employeeView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

    explicit employeeView(IdentityRow row, QWidget *parent = nullptr);

    QCoro::Task<> fetchEmployeeDetails(QString empID);
    QCoro::Task<> updateEmployeeDetails();

    QString positionChoice() const { return m_position.value_or(QString()); }
    QString salaryTypeChoice() const { return m_salaryType.value_or(QString()); }
    QString errorText() const;
    bool isSaving() const { return m_saving.running(); }
    bool detailsLoaded() const { return m_detailsLoaded; }
    EntryForm *form() const { return m_form; }

Q_SIGNALS:
    void detailsFetched();
    void saveFinished(bool saved);

private:
    void createLayout();
    void showChoices();

    IdentityRow m_row;
    std::optional<QString> m_position;
    std::optional<QString> m_salaryType;
    bool m_detailsLoaded = false;

    EntryForm *m_form = nullptr;
    QLabel *m_error = nullptr;
    QComboBox *m_positionBox = nullptr;
    QComboBox *m_salaryBox = nullptr;
    TaskSlot m_saving{this};
};
