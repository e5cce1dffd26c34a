#pragma once

#include "platform/screen_task.h"
#include "platform/json_body.h"
#include "kit/entry_form.h"
#include "kit/entry_page.h"

#include <QChar>
#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// What sets the customer entry and the supplier entry apart: their register, record keys, labels and the few
// habits in which the two forms differ.
struct PartyEntryDescription
{
    QString title;          // "Customer Entry"
    QString route;          // the side menu's entry
    QString registerName;   // "customer": the loading and failure texts
    QString codesPath;      // the register whose last code the next one follows
    QString insertPath;
    QString codeLabel;      // "Customer Code"
    QString nameLabel;      // "Customer/Company Name"
    QString addressLabel{}; // "" when the form asks for no address (the record then carries "")
    QChar codePrefix;       // 'C'
    QString keyPrefix;      // "cust": custCode, custName, custAddress, custMobile, custGSTIN, custPaytype
    bool checksPaymentOnChoice = false; // the customer form shows the payment message as soon as a type is chosen
    bool logsPaymentType = false;       // "Selected Paymenttype: …" before the save
    // The Refresh and Back icons beside the title; the screen's new self for Refresh.
    std::function<QWidget *()> openAnew{};
};

// The fields every party form has, with the checks of its rules; the screen adds its own between them.
namespace PartyFields {
inline const QString mobileLabel = QStringLiteral("Mobile Number");
inline const QString gstinLabel = QStringLiteral("GSTIN");
inline const QString paymentLabel = QStringLiteral("Payment Type");
EntryField code(const QString &label, std::function<QString(const QString &)> rule);
EntryField name(const QString &label, std::function<QString(const QString &)> rule);
EntryField mobile();
EntryField gstin();
EntryField payment(bool caption);
} // namespace PartyFields

// Adds one party at a time under the next code of its register: the shared body of the customer and supplier
// entries. The register loads first (a failure alerts and shows no form); SUBMIT runs every check at once and saves
// only a form that passes; a refused or lost save keeps the form and says so; a code taken meanwhile (409) reads the
// register again.
class PartyEntry : public EntryPage
{
    Q_OBJECT
public:
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

    QCoro::Task<> fetchData();
    QString generateId() const;
    void validateDropdown();
    // Empty on success, else the failure's message ("Error: Failed to insert data").
    QCoro::Task<QString> insertData(JsonBody record);
    void _resetForm();
    QCoro::Task<> submit();

    bool registerArrived() const { return m_registerArrived; }
    bool isSaving() const { return m_saving.running(); }
    QString message(const QString &label) const { return m_form->message(label); }
    QJsonObject lastRecord() const { return m_record.toObject(); }
    EntryForm *form() const { return m_form; }

Q_SIGNALS:
    void saveFinished(bool saved);

protected:
    PartyEntry(PartyEntryDescription description, QList<EntryField> fields, QWidget *parent = nullptr);
    QWidget *freshEntry() const override;

private:
    void createLayout(QList<EntryField> fields);
    void connectHandlers();
    void showCode();
    QString key(const char *field) const { return m_description.keyPrefix + QLatin1String(field); }

    PartyEntryDescription m_description;
    bool m_registerArrived = false;
    QStringList m_codes; // the register's codes in its order, plus the codes saved here since
    TaskSlot m_saving{this};
    int m_lastInsertStatus = 0;
    JsonBody m_record;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    EntryForm *m_form = nullptr;
};
