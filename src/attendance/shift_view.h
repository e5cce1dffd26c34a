#pragma once

#include "records/shift_assignment.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QJsonArray>

class DatePickerField;
class EntryForm;
class QLineEdit;
class TypeAheadField;

// Records a substitute for an assigned week: another employee, free for that shift on the chosen days of the week,
// stands in for the assigned one. It stores a new row and leaves the week as it was.
class ShiftView : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "shift view";

    ShiftView(ShiftAssignment assigned, qint64 id, QWidget *parent = nullptr);

    QCoro::Task<> fetchData4();
    QCoro::Task<> insertDataShift();

    const ShiftAssignment &assigned() const { return m_assigned; }
    const QJsonArray &employees() const { return m_employees; }
    EntryForm *form() const { return m_form; }
    DatePickerField *fromField() const { return m_from; }
    DatePickerField *toField() const { return m_to; }
    bool isSaving() const { return m_saving.running(); }

Q_SIGNALS:
    void employeesFetched();
    void saveFinished();

protected:
    QWidget *freshEntry() const override;

private:
    void createLayout();
    void connectHandlers();

    ShiftAssignment m_assigned;
    qint64 m_id = 0;
    QString m_shiftType;
    QJsonArray m_employees;

    EntryForm *m_form = nullptr;
    DatePickerField *m_from = nullptr;
    DatePickerField *m_to = nullptr;
    TypeAheadField *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    TaskSlot m_saving{this};
    TaskSlot m_reading{this};
};
