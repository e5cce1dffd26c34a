#pragma once

#include "employees/employee_profile_rules.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

class DatePickerField;
class EntryForm;
class NetworkPicture;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TypeAheadField;

// The profile of an employee of the fingerprint device: the search finds the employee in the device's list and
// fills the code and name (and, where a profile is stored, the rest); SAVE inserts a new profile or updates the
// stored one, and confirms only once the data server has stored it.
class EmployeeProfileUpdate : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "employee_profile_update";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");
    // The picture the attendance system shows for an employee without one of its own.
    static inline const QString defaultPhoto = QStringLiteral("photos/default.jpg");

    explicit EmployeeProfileUpdate(QWidget *parent = nullptr);

    // The device employee list; the first load also takes the photo of its first employee.
    QCoro::Task<> fetchData5(bool takePhoto = false);
    // The stored profiles.
    QCoro::Task<> fetchData6();
    // The look-up by code; an answer for a code the form no longer holds is dropped.
    QCoro::Task<> fetchEmployeeDetailsbyname(QString code);
    void filterData5();
    void filterData6();
    void clearEmployeeDetails();
    QCoro::Task<> save();

    EmployeeProfileRules::ProfileForm currentForm() const;
    void showForm(const EmployeeProfileRules::ProfileForm &form);

    bool isSaving() const { return m_saving.running(); }
    int lookUpsRunning() const { return m_lookUpsRunning; }
    EntryForm *personalForm() const { return m_personal; }
    EntryForm *optionalForm() const { return m_optional; }
    TypeAheadField *searchField() const { return m_search; }
    NetworkPicture *picture() const { return m_picture; }
    QPushButton *saveButton() const { return m_saveButton; }
    const QList<Row> &deviceEmployees() const { return m_devices; }
    const QList<Row> &profiles() const { return m_profiles; }

Q_SIGNALS:
    void saveFinished(bool saved);
    void lookUpFinished();
    void listsLoaded();

protected:
    QWidget *freshEntry() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLayout();
    void connectHandlers();
    void showPhoto();
    void showDates();
    void showSelections();
    void showFamilyFields();
    void chooseSuggestion(const QString &suggestion);
    void lookUpAfterSearch();
    void takeDevices(const RequestOutcome &read, bool takePhoto);
    void takeProfiles(const RequestOutcome &read);

    EmployeeProfileRules::ProfileForm m_held; // the selections, dates and photos; the texts live in the fields
    QList<Row> m_devices;
    QList<Row> m_profiles;
    QString m_chosenCode;
    int m_lookUpsRunning = 0;
    bool m_lookUpPending = false;

    EntryForm *m_personal = nullptr;
    EntryForm *m_optional = nullptr;
    TypeAheadField *m_search = nullptr;
    NetworkPicture *m_picture = nullptr;
    QLabel *m_avatar = nullptr;
    QStackedWidget *m_photoStack = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_age = nullptr;
    DatePickerField *m_dojField = nullptr;
    DatePickerField *m_dobField = nullptr;
    DatePickerField *m_endingField = nullptr;
    QPushButton *m_saveButton = nullptr;
    TaskSlot m_saving{this};
};
