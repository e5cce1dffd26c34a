#pragma once

#include "kit/entry_page.h"
#include "kit/list_helpers.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>

class DatePickerField;
class EntryForm;
class PaginatedDataTable;
class QLineEdit;
class RecordTableModel;
class TypeAheadField;

// Assigns an employee of the fingerprint device's list to a shift for one week (a General week from a Saturday,
// a Morning or Night week from a Monday), and lists, searches and deletes the stored weeks and substitutes. A
// week's edit icon opens the shift view, where a substitute for it is recorded.
class ShiftCreation : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "shift_entry";
    static inline const QString editAction = QStringLiteral("Edit");
    static inline const QString deleteAction = QStringLiteral("Delete");

    explicit ShiftCreation(QWidget *parent = nullptr);

    QCoro::Task<> insertDataShift();
    QCoro::Task<> deleteItem(int shownRow);
    void filterShift(const QString &search);

    const QList<Row> &shownRows() const { return m_shown; }
    bool generalWeek() const { return m_generalWeek; }
    QDate weekStart() const;
    EntryForm *form() const { return m_form; }
    PaginatedDataTable *table() const { return m_table; }
    TypeAheadField *searchField() const { return m_search; }
    bool isBusy() const { return m_saving.running() || m_deleting.running(); }

Q_SIGNALS:
    void saveFinished();
    void deleteFinished(bool deleted);

protected:
    QWidget *freshEntry() const override;

private:
    void createLayout();
    void connectHandlers();
    void chooseShiftType(const QString &shiftType);
    void showWeek();
    QCoro::Task<> askDelete(int shownRow);

    QJsonArray m_employees;
    QList<Row> m_allRows;
    QList<Row> m_shown;
    QString m_shiftType;
    bool m_generalWeek = true;
    QDateTime m_openedAt;

    EntryForm *m_form = nullptr;
    DatePickerField *m_generalFrom = nullptr;
    DatePickerField *m_mondayFrom = nullptr;
    QLineEdit *m_to = nullptr;
    TypeAheadField *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_timing = nullptr;
    TypeAheadField *m_search = nullptr;
    RecordTableModel *m_model = nullptr;
    PaginatedDataTable *m_table = nullptr;
    TaskSlot m_saving{this};
    TaskSlot m_deleting{this};
};
