/*
 * Takes a purchase order from entry to storage and on to its printout. Start-up loads the supplier
 * register and shows a provisional order number; typing a supplier name then either fills in a
 * registered supplier and locks its fields or prepares a new one. SAVE checks the form against
 * freshly read supplier codes and builds a MultiRowSave kept in m_orderSave, so a save that
 * stopped can go on where it was. The stored number is read during that save, not taken from the
 * label. Once the order is stored, the page refuses another save and offers a fresh entry or the
 * print.
 */
#include "purchasing/po_creation.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "purchasing/poentry_pdf.h"
#include "kit/party_registration.h"
#include "purchasing/purchasing_requests.h"
#include "kit/entry_form.h"
#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/text_formatters.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <optional>
#include <QVBoxLayout>

namespace {

const QString orderPath = QStringLiteral("po_items");
const QString orderWrapper = QStringLiteral("dataToInsertSupItem1");

// The number a save stores under, read afresh: another desk may have stored an order since this one opened.
QCoro::Task<MultiRowSave::Numbers> readOrderNumber()
{
    const RequestOutcome read = co_await Records::list(QStringLiteral("get_poNo"), {}, QStringLiteral("the PO numbers"));
    if (!read.ok())
        co_return MultiRowSave::Numbers{{}, read.failure};
    const std::optional<QString> next =
        PurchaseOrderRules::nextNumberAfter(PurchasingRequests::objectsOf(read.records), QDate::currentDate());
    // A successful read may still yield no number. It is reported as a failure with an empty
    // number list, because the planner takes the first number without testing for one.
    if (!next)
        co_return MultiRowSave::Numbers{{}, QStringLiteral("Error: the last PO number cannot be read")};
    console(*next);
    co_return MultiRowSave::Numbers{{*next}, {}};
}

// The order's rows under the number read, after the new supplier's registration when there is one.
MultiRowSave::Planner orderWrites(PurchaseOrderRules::Order order, QList<PurchaseOrderRules::ItemRow> rows,
                                  std::optional<MultiRowSave::Write> registration)
{
    // Everything is captured by value, since the planner runs during the save and the save may
    // outlive the page. The order arrives with an empty poNo, and the copy made here receives the
    // number.
    return [order, rows, registration](const QStringList &numbers) {
        PurchaseOrderRules::Order numbered = order;
        numbered.poNo = numbers.first();
        const WriteTexts texts{QStringLiteral("TableData inserted successfully"),
                               QStringLiteral("Failed to insert data into the table")};
        QList<MultiRowSave::Write> writes;
        // The registration goes first so that the supplier is written before the rows that carry
        // its code.
        if (registration)
            writes << *registration;
        for (int row = 0; row < rows.size(); ++row)
            writes << MultiRowSave::rowInsert(orderPath, PurchaseOrderRules::orderRow(numbered, rows.at(row)).toBody(),
                                              orderWrapper, row, texts);
        return writes;
    };
}

} // namespace

PoCreation::PoCreation(QWidget *parent)
    : EntryPage(parent)
    , m_opened(QDateTime::currentDateTime())
{
    // The handlers connect to widgets that createLayout makes, so this order is required.
    createLayout();
    connectHandlers();
    setOpeningFocus(m_form->input(nameLabel), std::chrono::milliseconds{300});
    // If the read fails, m_suppliers stays empty and a typed name finds no registered supplier.
    // SAVE does not rely on this list for taken codes; it reads them again.
    loadAtStartUp(QStringLiteral("fetch_supplier/"), QStringLiteral("the supplier register"),
                  [this](const RequestOutcome &read) {
                      if (read.ok())
                          m_suppliers = PurchasingRequests::objectsOf(read.records);
                      else
                          console(read.failure);
                  });
    // Not awaited: the page is usable while the number is being read, and the label shows the
    // first number until then.
    ponumfetch();
}

void PoCreation::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title = addTitleRow(outer, EntryTitle{.text = QStringLiteral("Purchase Order"), .icon = Icons::cart});
    title->addStretch();
    m_date = new DatePickerField(QStringLiteral("Date"));
    m_date->setRange(QDate(1950, 1, 1), QDate(2100, 1, 1));
    m_date->setDate(m_opened.date());
    m_date->setMinimumWidth(120);
    title->addWidget(new QLabel(QStringLiteral("Date")));
    title->addWidget(m_date);
    title->addSpacing(16);
    title->addWidget(new QLabel(QStringLiteral("PO Number")));
    m_number = new QLabel(PurchaseOrderRules::firstNumber(QDate::currentDate()));
    m_number->setAccessibleName(QStringLiteral("PO Number"));
    title->addWidget(m_number);

    addSectionHeading(outer, QStringLiteral("Supplier Details"));
    m_form = new EntryForm(
        {
            {.label = codeLabel, .readOnly = true},
            {.label = nameLabel, .kind = FieldKind::TypeAhead, .formatters = formatters(FirstLetterFormatter())},
            {.label = addressLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = pincodeLabel, .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6)),
             .placeholder = pincodeLabel},
            {.label = mobileLabel,
             .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(PurchasingRules::mobileMostLength))},
            {.label = deliveryLabel, .kind = FieldKind::Date},
        },
        EntryFormOptions{.buttonRow = false});
    outer->addWidget(m_form);
    if (auto *delivery = m_form->inputAs<DatePickerField>(deliveryLabel))
        delivery->setRange(QDate::currentDate(), QDate(2100, 1, 1));
    auto *name = m_form->inputAs<TypeAheadField>(nameLabel);
    // The suggestions show supplierShown's text, which need not be the bare name. The field
    // therefore must not fill itself; the suggestionChosen handler writes the name.
    name->setFillOnChoose(false);
    name->setSuggestions([this](const QString &typed) {
        QStringList shown;
        for (const QString &each : PurchasingRules::supplierNames(m_suppliers, typed))
            shown << PurchasingRules::supplierShown(m_suppliers, each);
        return shown;
    });

    m_lines = new ProductLines(
        ProductLines::Options{
            .codeWidth = 292,
            .nameWidth = 292,
            .unitWidth = 200,
            .cells = {LineColumn::edited(QStringLiteral("Quantity/Reel"), qtyKey, 150, formatters(NumericTextFormatter()),
                                         Qt::ImhDigitsOnly)},
            .filledBeforeAdd = {ProductLines::codeKey, ProductLines::nameKey, ProductLines::unitKey, qtyKey},
            .actionWidth = 120,
            .refusal =
                [this](const PurchasingRules::Product &picked, const QStringList &otherCodes) {
                    // The last remembered product is the newest one not taken before, since a
                    // repeated pick is not appended again. Before the first pick there is none,
                    // and the rule receives nullopt.
                    const std::optional<PurchasingRules::Product> last =
                        m_remembered.isEmpty() ? std::nullopt : std::optional(m_remembered.last());
                    return PurchaseOrderRules::productRefusal(picked, otherCodes, last);
                },
        },
        this);
    addLineTable(outer, m_lines->table(), QStringLiteral("Product Details"));
    addErrorLine(outer, Qt::AlignRight);
    m_save = addButtonRow(outer, QStringLiteral("SAVE")).main;
    // Ties the button to the task slot that storeAll holds while a save runs.
    m_saving.addControl(m_save);
    finishPage(body, route);
}

void PoCreation::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this] { savePurchaseOrder(); });
    auto *name = m_form->inputAs<TypeAheadField>(nameLabel);
    // The index refers to the shown list, so the names are computed again from the same register
    // and query to line up with it. The bounds test covers an index outside that list. Setting the
    // text fires textChanged, which fills in the particulars.
    connect(name, &TypeAheadField::suggestionChosen, this, [this, name](const QString &, int index) {
        const QStringList names = PurchasingRules::supplierNames(m_suppliers, name->query());
        if (index >= 0 && index < names.size())
            name->setText(names.at(index));
    });
    // textChanged, not textEdited, because a name set by choosing a suggestion must also reach
    // filterData.
    connect(name, &QLineEdit::textChanged, this, [this](const QString &text) {
        setErrorText(QString());
        filterData(text);
    });
    for (const QString &label : {addressLabel, mobileLabel}) {
        connect(m_form->inputAs<QLineEdit>(label), &QLineEdit::textEdited, this,
                [this] { setErrorText(QString()); });
    }
    // textEdited fires for typing only. With textChanged, the empty pincode that filterData sets
    // for a new supplier would raise this error at once. Typing "60012" shows it, and the sixth
    // digit clears it.
    connect(m_form->inputAs<QLineEdit>(pincodeLabel), &QLineEdit::textEdited, this, [this](const QString &pincode) {
        setErrorText(pincode.size() == 6 ? QString() : QStringLiteral("* Enter a valid Pincode"));
    });
    connect(m_lines, &ProductLines::productTaken, this, [this](int, const PurchasingRules::Product &product) {
        if (!m_remembered.contains(product))
            m_remembered << product;
    });
    connect(m_lines, &ProductLines::unitFilled, this, [this](int) { setErrorText(QString()); });
    connect(m_lines->table(), &LineTable::cellEdited, this, [this](int line, int column, const QString &text) {
        // The table reports edits of its other columns here as well; only the quantity is copied
        // into the product lines, where itemRows reads it.
        if (m_lines->table()->columns().at(column).key != qtyKey)
            return;
        m_lines->setText(line, qtyKey, text);
        setErrorText(QString());
    });
}

QWidget *PoCreation::freshEntry() const
{
    return new PoCreation;
}

QString PoCreation::shownNumber() const
{
    return m_number->text();
}

// Three cases: an empty name clears the particulars, a registered name fills them from the
// register, and an unknown name gets the next supplier code with the rest blank. An unknown name
// therefore wipes an address typed earlier, each time the name changes.
void PoCreation::filterData(const QString &name)
{
    const auto setParticulars = [this](const QString &code, const QString &address, const QString &mobile,
                                       const QString &pincode) {
        m_form->setValue(codeLabel, code);
        m_form->setValue(addressLabel, address);
        m_form->setValue(mobileLabel, mobile);
        m_form->setValue(pincodeLabel, pincode);
    };
    const std::optional<QJsonObject> registered = name.isEmpty() ? std::nullopt
                                                                 : PurchasingRules::registeredSupplier(m_suppliers, name);
    // Remembered beyond this call: storeAll keeps the code of a locked supplier and picks a free
    // one for a supplier that is not locked.
    m_locked = registered.has_value();
    if (registered) {
        setParticulars(jsonText(registered->value(RecordKeys::supCode)), jsonText(registered->value(RecordKeys::supAddress)),
                       jsonText(registered->value(RecordKeys::supMobile)), jsonText(registered->value(RecordKeys::pincode)));
    } else {
        setParticulars(name.isEmpty() ? QString() : PurchasingRules::nextSupplierCode(PurchasingRules::supplierCodes(m_suppliers)),
                       QString(), QString(), QString());
    }
    // The code field is missing here because the form makes it read-only from the start.
    for (const QString &label : {addressLabel, pincodeLabel, mobileLabel})
        m_form->inputAs<QLineEdit>(label)->setReadOnly(m_locked);
}

// Serves the label only. Another desk may store an order in the meantime, so the save reads the
// number again through readOrderNumber.
QCoro::Task<> PoCreation::ponumfetch()
{
    startUpStep();
    const RequestOutcome read = co_await whileOpen(this, Records::list(QStringLiteral("get_poNo"), {}, QStringLiteral("the PO numbers")));
    if (!read.ok()) {
        alertReadFailure(read);
    } else if (const std::optional<QString> next = PurchaseOrderRules::nextNumberAfter(
                   PurchasingRequests::objectsOf(read.records), QDate::currentDate())) {
        console(*next);
        m_number->setText(*next);
    } else {
        openAlert(this, errorTitle, QStringLiteral("An error occurred: the last PO number cannot be read"));
    }
    // Reached after a failed read and an unreadable number too, so the step begun above is closed
    // in each case.
    startUpStepDone();
}

// Copies the lines in table order without dropping incomplete ones; saveRefusal has to see those
// in order to judge them.
QList<PurchaseOrderRules::ItemRow> PoCreation::itemRows() const
{
    QList<PurchaseOrderRules::ItemRow> rows;
    for (int line = 0; line < m_lines->count(); ++line)
        rows << PurchaseOrderRules::ItemRow{m_lines->text(line, ProductLines::codeKey),
                                            m_lines->text(line, ProductLines::nameKey),
                                            m_lines->text(line, ProductLines::unitKey), m_lines->text(line, qtyKey)};
    return rows;
}

PurchasingRules::Supplier PoCreation::supplier() const
{
    return PurchasingRules::Supplier{m_form->value(nameLabel), m_form->value(codeLabel), m_form->value(addressLabel),
                                     m_form->value(pincodeLabel), m_form->value(mobileLabel)};
}

QCoro::Task<> PoCreation::savePurchaseOrder()
{
    co_await whileOpen(this, storeAll());
    // Emitted after a refusal or a failure as well, so a listener must ask the page whether the
    // order was stored.
    Q_EMIT saveFinished();
}

QCoro::Task<> PoCreation::storeAll()
{
    // A stored order must not be written twice, and a second press during a running save is
    // ignored.
    if (m_stored || m_saving.running())
        co_return;
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    // An order stopped part way (its new supplier registered, or some rows) goes on as it was checked, under its
    // number; a fresh one is checked now. A new supplier's code another desk registered meanwhile is refused before
    // anything is stored: the order is checked once more, and its supplier takes the next code.
    MultiRowSave::Outcome outcome;
    // At most two passes: the first may be followed by one recheck, and the second always leaves
    // the loop. That bounds the retries if codes keep being taken by other desks.
    for (bool mayRecheck = true;; mayRecheck = false) {
        bool registers = false;
        // Once the save holds writes, the form is not read again: edits made after a partial save
        // do not change the rows still to be sent.
        if (!m_orderSave.holdsWrites()) {
            const QList<PurchaseOrderRules::ItemRow> rows = itemRows();
            // Read before the form is checked, because both the new code and the decision to
            // register depend on the codes as they stand now.
            const std::optional<QStringList> known = co_await whileOpen(this, PurchasingRequests::knownSupplierCodes());
            if (!known) {
                setErrorText(QStringLiteral("* The supplier codes could not be read. Press SAVE to try again."));
                showSnackBar(this, PurchasingRequests::saveFailedText, 4000);
                co_return;
            }
            PurchasingRules::Supplier checked = supplier();
            const QString refusal = PurchaseOrderRules::saveRefusal(checked, rows);
            if (!refusal.isEmpty()) {
                setErrorText(refusal);
                // The field to focus is found by comparing the message, so these literals must
                // match the texts of saveRefusal exactly. A reworded message would still be shown,
                // but the focus would no longer move.
                if (refusal == QStringLiteral("* Enter a valid pincode"))
                    m_form->input(pincodeLabel)->setFocus();
                else if (refusal == QStringLiteral("* Enter a Supplier Mobile"))
                    m_form->input(mobileLabel)->setFocus();
                co_return;
            }
            setErrorText(QString());
            // Another desk may have used the code since the name was typed. The chosen code is
            // written back to the form so that page, order rows and printout agree.
            if (!m_locked) {
                checked.supCode = PurchasingRules::codeToRegister(checked.supCode, *known);
                m_form->setValue(codeLabel, checked.supCode);
            }
            std::optional<MultiRowSave::Write> registration;
            // Decided by the fresh codes rather than by m_locked: a code already on the server
            // gets no second registration.
            if (!known->contains(checked.supCode))
                registration = PurchasingRequests::supplierRegistration(checked, m_opened);
            // poNo stays empty until orderWrites fills it in with the number read. An invalid date
            // in the picker falls back to the time the page was opened.
            const PurchaseOrderRules::Order order{.poNo = QString(),
                                                  .date = m_date->dateTime().isValid() ? m_date->dateTime() : m_opened,
                                                  .supName = checked.supName,
                                                  .supCode = checked.supCode,
                                                  .deliveryDate = m_form->value(deliveryLabel)};
            registers = registration.has_value();
            m_orderSave = MultiRowSave(QStringLiteral("purchase order"), readOrderNumber,
                                       orderWrites(order, rows, registration));
        }
        MultiRowSave saving = m_orderSave; // shares its state; the save outlives a closed page
        outcome = co_await whileOpen(this, saving.save());
        // Looping back checks the form again only if m_orderSave no longer holds writes; otherwise
        // the next pass resumes the same save. A pass that resumes leaves registers false.
        if (!mayRecheck || !PartyRegistration::codeTakenMeanwhile(saving, outcome, registers))
            break;
    }
    MultiRowSave save = m_orderSave;
    // Shown after a failure too, since a save that stopped part way may already have its number,
    // and the next SAVE continues under it.
    if (!save.number().isEmpty())
        m_number->setText(save.number());
    if (!outcome.stored) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setErrorText(outcome.numberUnread ? QStringLiteral("* The last PO Number could not be read. Press SAVE to try again.")
                                          : outcome.message);
        showSnackBar(this, PurchasingRequests::saveFailedText, 4000);
        co_return;
    }
    m_stored = true;
    console(QStringLiteral("All data inserted successfully"));
    // The slot is released before the button is disabled, so that letting go of its control cannot
    // undo the disabling. The button then stays off for this stored order.
    lease.release();
    m_save->setEnabled(false);
    // Not awaited, so storeAll finishes and saveFinished is emitted while the alert is still open.
    confirmSaved(save.number());
}

// The number is passed by value because the caller's save object is gone before the alert is
// answered.
QCoro::Task<> PoCreation::confirmSaved(QString number)
{
    // Gathered before the alert is awaited, with the same date fallback as the stored order, so
    // the printout carries the date that was saved.
    const PoentryPDF::Order printed{number, Formatting::requestDateTime(m_date->dateTime().isValid() ? m_date->dateTime() : m_opened),
                                    m_form->value(nameLabel), m_form->value(codeLabel), m_form->value(deliveryLabel)};
    QStringList buttons{QStringLiteral("OK"), QStringLiteral("PRINT")};
    const QString answer = co_await whileOpen(this, showAlert(this, QStringLiteral("PO"), QStringLiteral("Saved Successfully"), buttons, false));
    // With neither answer the page stays as it is, with SAVE disabled.
    if (answer == QStringLiteral("OK"))
        openFresh<PoCreation>(this);
    else if (answer == QStringLiteral("PRINT"))
        openFresh<PoentryPDF>(this, printed);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PoCreation)
