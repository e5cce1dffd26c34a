#pragma once

#include "daily_work/daily_work_rules.h"
#include "daily_work/day_rows.h"
#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QStringList>

namespace DailyWork {
struct ProductTable;
class DayTables;
}
class DatePickerField;
class LineTable;
class LineTableView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// One day's work of one machine in one shift: the date, the machine type (for winding whether the work is with or
// without printing), the shift, the machine, the persons who worked it (from its production entry), and the product
// rows with the cones produced, which give the day's production and extra production. SAVE checks every row
// before it sends any, stores one row per product row and then the stock updates of the rows, as one save, and
// confirms once all of it is stored.
class DailyWorkStatus : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "daily_work_status";
    static inline const QString title = QStringLiteral("Daily Work Status");
    static inline const QString dateLabel = QStringLiteral("Date");
    static inline const QString machineTypeLabel = QStringLiteral("Machine Type");
    static inline const QString shiftLabel = QStringLiteral("Shift Type");
    static inline const QString machineLabel = QStringLiteral("Machine Name");
    static inline const QString productionLabel = QStringLiteral("Production Qty");
    static inline const QString extraLabel = QStringLiteral("Extra production(₹)");
    static inline const QString withPrintingLabel = QStringLiteral("With Printing");
    static inline const QString withoutPrintingLabel = QStringLiteral("Without Printing");
    static inline const QStringList personLabels{QStringLiteral("Person 1"), QStringLiteral("Person 2"),
                                                 QStringLiteral("Person 3")};

    // The keys of a row's cells besides the record keys.
    static inline const QString &reelKey = DailyWork::DayRows::reelKey;
    static inline const QString &weightKey = DailyWork::DayRows::weightKey;
    static inline const QString &conesKey = DailyWork::DayRows::conesKey;
    static inline const QString &packsKey = DailyWork::DayRows::packsKey;
    static inline const QString alertTitle = QStringLiteral("Alert");

    explicit DailyWorkStatus(QWidget *parent = nullptr);

    const QList<DailyWork::RowData> &rows() const { return m_day.rows(); }
    DailyWork::DayHeader header() const;
    // The product table on show: the chosen machine type's (winding's before any), winding's with its item columns
    // or without them as the printing option has it.
    LineTable *shownTable() const;
    QStringList machineNames() const { return m_machineNames; }
    int printingOption() const { return m_printingOption; }
    bool saving() const { return m_saving.running(); }

    QCoro::Task<> save();

Q_SIGNALS:
    void machinesLoaded();
    void personsLoaded();
    void duplicateChecked();
    void rowChanged(int row);
    void saveFinished(bool stored);

protected:
    QWidget *freshEntry() const override { return new DailyWorkStatus; }
    MultiRowSave heldSave() const override { return m_save.isStored() ? MultiRowSave() : m_save; }

private:
    void buildHeader(QVBoxLayout *outer);
    void buildTables(QVBoxLayout *outer);
    void showLayout();
    void showPersons(const DailyWork::Persons &persons);
    void clearPersons() { showPersons({}); }
    void recompute();
    void resetRowDataValues();
    void addRow();
    // A row changed by what its cells took: shown again, and told.
    void rowTaken(int row);

    void chooseDate(const QDate &day);
    void chooseMachineType(const QString &type);
    void clickPrintingBox(bool withPrinting);
    void chooseShift(const QString &shift);
    QCoro::Task<> chooseMachine(QString machine);
    QCoro::Task<> filtermachineNameFinish(QString machineType);
    QCoro::Task<> fetchPersons(QString machineType, QString date, QString shift, QString machine);

    void takeSuggestion(const DailyWork::ProductTable &table, int row, const QString &key, const QString &value);
    void takeEdit(const DailyWork::ProductTable &table, int row, const QString &key, const QString &value);
    QCoro::Task<> chooseWindingGsm(int row, QString gsm);
    QCoro::Task<> chooseReel(int row, QString reel);
    QCoro::Task<> refuseRepeatedItem(const DailyWork::ProductTable &table, int row);
    QCoro::Task<> pressAction(int row, QString action);
    QCoro::Task<> fetchConeCounts(QString gsm);

    DatePickerField *m_date = nullptr;
    QCheckBox *m_withPrinting = nullptr;
    QCheckBox *m_withoutPrinting = nullptr;
    QComboBox *m_machineType = nullptr;
    QComboBox *m_shift = nullptr;
    QComboBox *m_machine = nullptr;
    QLineEdit *m_production = nullptr;
    QList<QLineEdit *> m_persons;
    QList<QWidget *> m_personCells;
    class QLabel *m_person1Caption = nullptr;
    QLineEdit *m_extra = nullptr;
    QWidget *m_extraCell = nullptr;
    DailyWork::DayTables *m_tables = nullptr;
    QPushButton *m_saveButton = nullptr;

    QDate m_selectedDate;
    QDateTime m_openedAt;
    QDateTime m_fromDate;
    QString m_machineTypeValue;
    QString m_shiftValue;
    QString m_machineValue;
    int m_printingOption = DailyWork::WithPrinting;
    bool m_showExtra = false;
    QString m_opCode, m_assCode1, m_assCode2;
    QStringList m_machineNames;
    DailyWork::DayRows m_day;

    QString m_withPrintingCones;
    QString m_withoutPrintingCones;

    TaskSlot m_saving;
    MultiRowSave m_save;
};
