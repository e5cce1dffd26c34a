#pragma once

#include "employees/other_work_rules.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QStringList>

class DatePickerField;
class EntryForm;
class QLineEdit;
class QPushButton;
class TypeAheadField;

// Records a substitute for a stored other-work entry: for the entry's shift and kind of work, a person among the
// candidates free in a period of at most seven days from today. What it stores is a new record; the entry stays
// as it was. UPDATE confirms only once the data server has stored it.
class Other_Worker_view : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "Other_Worker_View";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");
    static inline const QString personLabel = QStringLiteral("Person 1");
    static inline const QString workLabel = QStringLiteral("Working Type ");
    static inline const QString fromLabel = QStringLiteral("From Date");
    static inline const QString toLabel = QStringLiteral("To Date");
    static inline const QString shiftLabel = QStringLiteral("Shift Type");

    // The row's `fromDate`, `toDate`, `shiftType`, `opOneName`, `emp_code1` and `workingType`; its dates are
    // not used.
    explicit Other_Worker_view(const OtherWorkEntry &row, QWidget *parent = nullptr);

    QCoro::Task<> supDataToDatabase();
    const QList<Row> &candidates() const { return m_candidates; }
    QString hiddenCode() const { return m_code; }
    QDateTime fromDate() const { return m_from; }
    QDateTime toDate() const { return m_to; }
    bool isSaving() const { return m_saving.running(); }
    TypeAheadField *personField() const { return m_person; }
    DatePickerField *fromField() const { return m_fromField; }
    DatePickerField *toField() const { return m_toField; }
    DatePickerField *shiftDateField() const { return m_shiftDate; }

Q_SIGNALS:
    void saveFinished(bool saved);
    void candidatesRead();

protected:
    QWidget *freshEntry() const override;

private:
    void createLayout();
    void connectHandlers();
    QCoro::Task<> filterFromtodateData(QDateTime from, QDateTime to, QString shiftType);
    void chooseCandidate(const QString &suggestion);

    OtherWorkEntry m_row;
    QDateTime m_created;
    QDateTime m_from;
    QDateTime m_to;
    QList<Row> m_candidates;
    QStringList m_chosen;
    QString m_chosenText;
    QString m_chosenCode;
    QString m_code;

    DatePickerField *m_shiftDate = nullptr;
    DatePickerField *m_fromField = nullptr;
    DatePickerField *m_toField = nullptr;
    TypeAheadField *m_person = nullptr;
    QLineEdit *m_work = nullptr;
    QPushButton *m_updateButton = nullptr;
    TaskSlot m_saving{this};
};
