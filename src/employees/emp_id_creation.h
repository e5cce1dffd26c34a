#pragma once

#include "employees/employee_id_rules.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class EntryForm;
class PaginatedDataTable;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecordTableModel;
class TypeAheadField;

// Creates the short employee ID records: the next "E" number, the name, mobile, position, designation and salary
// type, refusing a name or mobile the register already holds. Below the form the register is listed with a search;
// each row opens the identity edit. SAVE confirms only once the data server has stored the record.
class EmpIDCreation : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "empID_creation";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");
    static inline const QString editAction = QStringLiteral("Edit");

    explicit EmpIDCreation(QWidget *parent = nullptr);

    QCoro::Task<> supDataToDatabase();
    void filterData(const QString &search);
    QString generateId() const;

    const QList<Row> &employees() const { return m_register; }
    const QList<Row> &shown() const { return m_shown; }
    std::optional<QString> lastId() const { return m_lastId; }
    bool isSaving() const { return m_saving.running(); }
    EntryForm *form() const { return m_form; }
    PaginatedDataTable *table() const { return m_table; }
    TypeAheadField *searchField() const { return m_search; }

Q_SIGNALS:
    void saveFinished(bool saved);

protected:
    QWidget *freshEntry() const override;

private:
    void createLayout();
    void connectHandlers();
    void showNextId();
    void takeLastId(const RequestOutcome &read);
    void openIdentityEdit(int row);
    EmployeeIdRules::IdForm currentForm() const;

    std::optional<QString> m_lastId;
    bool m_lastIdRead = false;
    QList<Row> m_register;
    QList<Row> m_shown;

    EntryForm *m_form = nullptr;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_mobile = nullptr;
    TypeAheadField *m_search = nullptr;
    RecordTableModel *m_model = nullptr;
    PaginatedDataTable *m_table = nullptr;
    QPushButton *m_saveButton = nullptr;
    TaskSlot m_saving{this};
};
