#pragma once

#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

class EntryForm;

// Records one payment of salary: the employee's ID and name, the position, the days paid for, the hours worked
// and the amount paid. Submit sends it once every field passes and opens a fresh form only once the data server
// has stored it; a failed send keeps what was typed.
class SalaryPaymentEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "salary_payment_entry";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

    explicit SalaryPaymentEntry(QWidget *parent = nullptr);

    QCoro::Task<> submit();
    EntryForm *form() const { return m_form; }
    bool isSaving() const { return m_saving.running(); }

Q_SIGNALS:
    void submitFinished(bool stored);

private:
    EntryForm *m_form = nullptr;
    TaskSlot m_saving{this};
};
