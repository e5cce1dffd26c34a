#pragma once

#include "production/production_rules.h"
#include "records/department_entry.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

class DatePickerField;
class EntryForm;
class PersonFields;
class QPushButton;
class TypeAheadField;

// What one department's detail screen is: its paths, texts and persons.
struct ProductionViewDescription
{
    ProductionDepartment department = ProductionDepartment::Winding;
    ProductionRules::Work work = ProductionRules::Work::WithoutPrinting; // the winding correction's `status`
    QByteArray route;          // "Winding_view"
    QString title;             // "Winding Edit"
    QString heading;           // "Winding Details "
    QString substitutesPath;
    QString storedPath;        // the entries and corrections the overlap test reads
    QString updatePath;
    QStringList personLabels;
    bool fromTakesTyping = false; // the From Date shows what is typed (the range keeps its picked day)
    QString secondTaken;       // the refusal of a first-field pick the second field holds
    QString duplicateTitle;
    QString successTitle;
    std::function<QString(const ProductionRules::ViewValues &)> updateRefusal;
};

// The details of one production entry, on which the office names substitutes for the entry's machine and shift
// over a range of at most seven days from today: each person chosen among the substitutes the shift assignments
// name for that range and shift. UPDATE stores a new correction record (the entry stays as it was) after
// refusing a range that meets a stored one of the same persons; it stores once while it runs and confirms only
// once the data server has stored it.
class ProductionEntryView : public EntryPage
{
    Q_OBJECT
public:
    static inline const QString fromLabel = QStringLiteral("From Date");
    static inline const QString toLabel = QStringLiteral("To Date");
    static inline const QString shiftLabel = QStringLiteral("Shift Type");
    static inline const QString machineLabel = QStringLiteral("Machine Name");
    static inline const QString shiftDateName = QStringLiteral("Shift Date");
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

    ProductionEntryView(ProductionViewDescription description, const DepartmentEntry &entry, QWidget *parent = nullptr);

    const ProductionViewDescription &description() const { return m_description; }
    QCoro::Task<> supDataToDatabase();
    DepartmentEntry correction() const;
    ProductionRules::Persons persons() const;
    const QList<Row> &substitutes() const { return m_substitutes; }
    QDateTime fromDate() const { return m_from; }
    QDateTime toDate() const { return m_to; }
    bool isSaving() const { return m_saving.running(); }
    TypeAheadField *personField(int role) const;
    DatePickerField *fromField() const;
    DatePickerField *toField() const;
    DatePickerField *shiftDateField() const { return m_shiftDate; }
    QPushButton *updateButton() const { return m_updateButton; }

Q_SIGNALS:
    void saveFinished(bool saved);
    void substitutesRead();

protected:
    QWidget *freshEntry() const override;

private:
    void createLayout();
    void connectHandlers();
    QCoro::Task<> filterFromtodateData(QDateTime from, QDateTime to, QString shiftType);

    ProductionViewDescription m_description;
    DepartmentEntry m_entry;
    QDateTime m_created;
    QDateTime m_from;
    QDateTime m_to;
    QList<Row> m_substitutes;

    EntryForm *m_form = nullptr;
    DatePickerField *m_shiftDate = nullptr;
    PersonFields *m_personFields = nullptr;
    QPushButton *m_updateButton = nullptr;
    TaskSlot m_saving{this};
};
