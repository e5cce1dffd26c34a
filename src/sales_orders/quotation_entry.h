#pragma once

#include "sales_orders/quotation_rules.h"
#include "kit/entry_form.h"
#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <optional>

class EntryForm;
class QLabel;
class QPushButton;
class QuotationItemTable;

// A price quotation for a customer: name, mobile, address, pincode and a table of items with their rates. SUBMIT
// checks the whole form first, takes the next number from the data server, sends one quotation row per item and
// waits for them all: only a quotation stored whole is confirmed ("Quotation" / "Save Successfully", with "OK" for
// a fresh entry and "Print" for the document); anything else keeps the form and says it was not saved. While part
// of a quotation is stored, RESET, CANCEL and the refresh and back icons ask before the rest is dropped.
class QuotationEntry : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "quotation_entry";
    static inline const QString savePath = QStringLiteral("quotation");
    static inline const QString numbersPath = QStringLiteral("quotationNo");
    static inline const QString notSavedText = QStringLiteral("Failed to save data. Please try again.");

    explicit QuotationEntry(QWidget *parent = nullptr);

    QCoro::Task<> quotfetch();
    QCoro::Task<> getitem();
    QCoro::Task<> getitemname();
    QCoro::Task<> fetchData();
    QCoro::Task<> insertData();

    QString quotationNumber() const { return m_quotNo; }
    QString shownNumber() const;
    EntryForm *form() const { return m_form; }
    QPushButton *submitButton() const { return m_submit; }
    QuotationItemTable *itemTable() const { return m_table; }
    bool isStored() const { return m_stored; }
    bool isSaving() const { return m_saving.running(); }

Q_SIGNALS:
    void numberFetched();
    // The start-up reads are all in (the item lists last).
    void itemListsFetched();

protected:
    QWidget *freshEntry() const override { return new QuotationEntry; }
    MultiRowSave heldSave() const override { return m_quotationSave; }

private:
    void createLayout();
    void setNumber(const QString &number);

    QString m_quotNo;
    std::optional<QString> m_lastQuotNo;
    QDateTime m_entryMoment = QDateTime::currentDateTime();
    bool m_stored = false;
    // The quotation being saved, kept while part of it is stored so that SUBMIT resumes it under its number, and
    // the form as it was when it was checked.
    MultiRowSave m_quotationSave;
    FormValues m_savingValues;

    EntryForm *m_form = nullptr;
    QuotationItemTable *m_table = nullptr;
    QLabel *m_number = nullptr;
    QPushButton *m_submit = nullptr;
    TaskSlot m_saving{this};
};
