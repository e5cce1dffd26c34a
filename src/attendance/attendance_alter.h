#pragma once

#include "platform/screen_task.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QWidget>

class EntryForm;
class FormValues;
class QLabel;
class QPushButton;

// The correction of one employee's attendance of one day, opened behind the attendance password: the form fills
// from the loaded row of exactly the typed code on the picked day, the derived minutes follow the times, and SAVE
// sends the fourteen values to "updateAttendance" (one save at a time).
class AttendanceAlter : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceAlter(QWidget *parent = nullptr);

    QCoro::Task<> fetchData();
    // Fills the form from the row of the code on the day; an empty code clears the form.
    void filterData(const QString &code, const QString &date);
    void calculateActTime();
    void calculateLateTime();
    QCoro::Task<> updateAttendance();

    EntryForm *form() const { return m_form; }
    QString errorText() const;
    bool hasLoaded() const { return m_loaded; }
    const QJsonArray &loadedRows() const { return m_rows; }

private:
    void createLayout();
    void connectHandlers();
    // The values of both parts of the form, by label.
    FormValues currentValues() const;

    QJsonArray m_rows;
    bool m_loaded = false;
    EntryForm *m_header = nullptr;
    EntryForm *m_form = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_back = nullptr;
    TaskSlot m_saving{this};
};
