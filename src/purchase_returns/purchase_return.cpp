/*
 * Takes in the return of a supplier's purchase and saves it. At start-up the page loads the
 * purchases, the returned invoices and the return numbers. From then on the text of the invoice
 * field drives it: each change asks for the bill's rows and fills the supplier fields from the
 * purchases already loaded. The table's lines and m_purchased run in parallel by index and have to
 * be changed together. Saving checks a snapshot of the form, builds a resumable save from it and
 * keeps that in a member, so that a later press can go on with it.
 */
#include "purchase_returns/purchase_return.h"

#include "purchase_returns/stock_save.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "purchasing/purchasing_requests.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "kit/text_formatters.h"
#include "kit/view_state.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using PurchaseReturnRules::ReturnLine;

// Cell positions in a table line. returnColumns and returnCellsOf have to keep this order, since
// returnLines and cellEdited read cells by these values. The Action column comes after Reason and
// has no name here.
enum ReturnCell { Code, Name, Unit, Qty, Rate, Amount, Gst, GstAmount, Total, Reason };

const QString returnNumbersPath = QStringLiteral("get_returnNo");

// The columns open to typing are Quantity, Rate, GST Amount, Total and Reason, and cellEdited has
// a case for each of them. Making another column editable needs a case there, or its edits are
// ignored.
QList<LineColumn> returnColumns()
{
    namespace Keys = RecordKeys;
    LineColumn reason = LineColumn::suggested(
        QStringLiteral("Reason"), RecordKeys::reason, 130,
        [](int, const QString &typed) { return PurchaseReturnRules::reasonSuggestions(typed); },
        formatters(UpperCaseTextFormatter()));
    reason.keepsTyped = true;
    const Formatters upper = formatters(UpperCaseTextFormatter());
    return {LineColumn::shown(QStringLiteral("Product Code"), Keys::prodCode, 110),
            LineColumn::shown(QStringLiteral("Product Name"), Keys::prodName, 150),
            LineColumn::shown(QStringLiteral("Unit"), Keys::unit, 70),
            LineColumn::edited(QStringLiteral("Quantity"), Keys::qty, 90, upper, Qt::ImhFormattedNumbersOnly),
            LineColumn::edited(QStringLiteral("Rate"), Keys::rate, 90, upper, Qt::ImhFormattedNumbersOnly),
            LineColumn::computed(QStringLiteral("Amount"), Keys::amt, 100),
            LineColumn::shown(QStringLiteral("GST (%)"), Keys::gst, 70),
            LineColumn::edited(QStringLiteral("GST Amount"), Keys::amtGST, 100, upper, Qt::ImhFormattedNumbersOnly),
            LineColumn::edited(QStringLiteral("Total"), Keys::total, 100, upper, Qt::ImhFormattedNumbersOnly),
            reason,
            LineColumn::actionColumn(QStringLiteral("Action"),
                                     {CellAction{Icons::remove, LineTable::removeAction, Qt::red, true, {}}}, 80)};
}

// The reverse of PurchaseReturn::returnLines. The empty string at the end fills the Action column,
// so that a line has as many cells as there are columns. The purchased quantity has no cell and
// stays in m_purchased.
LineTable::Line returnCellsOf(const ReturnLine &line)
{
    return {line.prodCode, line.prodName, line.unit, line.qty,    line.rate,   line.amt,
            line.gst,      line.amtGST,   line.total, line.reason, QString()};
}

// The return is stored under the number after the last one stored; nothing is sent while the numbers cannot be
// read, so no number is given twice.
QCoro::Task<MultiRowSave::Numbers> readReturnNumber()
{
    // The day is taken before the wait, so a read that runs past midnight still numbers the return
    // by the day on which it began.
    const QDate today = QDate::currentDate();
    const RequestOutcome read = co_await Records::list(returnNumbersPath, {}, QStringLiteral("the return numbers"));
    // A failed read gives back no number but the reason.
    if (!read.ok())
        co_return MultiRowSave::Numbers{{}, read.failure};
    co_return MultiRowSave::Numbers{{PurchaseReturnRules::nextReturnNumber(read.records, today)}, {}};
}

} // namespace

// The order matters: the handlers need the widgets from createLayout, and addRow needs the table.
// The loads come last and finish in whatever order their answers arrive.
PurchaseReturn::PurchaseReturn(QWidget *parent)
    : EntryPage(parent)
    , m_openedAt(QDateTime::currentDateTime())
{
    createLayout();
    connectHandlers();
    setOpeningFocus(m_invoice, std::chrono::milliseconds{300});
    addRow();
    // A failed load is only written to the console. The list then stays empty, so an invoice finds
    // no purchase to fill the supplier fields from.
    loadAtStartUp(QStringLiteral("get_purchase/"), QStringLiteral("the purchases"), [this](const RequestOutcome &read) {
        if (read.ok())
            m_purchases = PurchasingRequests::objectsOf(read.records);
        else
            console(read.failure);
    });
    loadAtStartUp(QStringLiteral("get_purchase_return_invoice/"), QStringLiteral("the returned invoices"),
                  [this](const RequestOutcome &read) {
                      if (read.ok())
                          m_returnedInvoices = PurchasingRequests::objectsOf(read.records);
                      else
                          console(read.failure);
                  });
    reNoFetch();
    // The empty number is asked for as well. If the field is still empty when a good answer comes,
    // its rows replace the blank line added above.
    fetchDataByInvoiceNumber(QString());
}

void PurchaseReturn::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title =
        addTitleRow(outer, EntryTitle{.text = QStringLiteral("Purchase Return Entry"), .icon = Icons::cart, .pointSize = 20});
    title->addStretch();
    ViewParts::NumberBoxLook look;
    look.width = 200;
    const ViewParts::NumberBox numbers = ViewParts::numberBox(Formatting::displayDate(m_openedAt.date()),
                                                              {{QStringLiteral("Return Number"), QString()}}, look);
    m_number = numbers.values.first();
    // The numbers have not been read yet, so this shows the first number for today until reNoFetch
    // puts in the real one.
    m_number->setText(shownNumber());
    // The invoice field is placed inside the number box, below the return number, which works only
    // if that box is laid out as a column.
    auto *numberColumn = qobject_cast<QVBoxLayout *>(numbers.box->layout());
    m_invoice = new TypeAheadField(invoiceLabel);
    m_invoice->setAccessibleName(invoiceLabel);
    m_invoice->setPlaceholderText(invoiceLabel);
    attachFormatters(m_invoice, UpperCaseTextFormatter());
    if (numberColumn)
        numberColumn->addWidget(m_invoice);
    title->addWidget(numbers.box);

    addErrorLine(outer);
    addSectionHeading(outer, QStringLiteral("Supplier Details"));
    m_supplier = new EntryForm(
        {
            {.label = nameLabel, .readOnly = true},
            {.label = codeLabel, .readOnly = true},
            {.label = mobileLabel, .kind = FieldKind::Mobile, .readOnly = true},
            {.label = addressLabel, .readOnly = true},
            {.label = pincodeLabel, .readOnly = true},
        },
        EntryFormOptions{.buttonRow = false, .fieldWidth = 220});
    outer->addWidget(m_supplier);

    m_lines = new LineTable(returnColumns(), this);
    m_linesView = addLineTable(outer, m_lines, QStringLiteral("Product Details"));
    m_grandTotal = ViewParts::addGrandTotalRow(outer, grandTotalLabel);
    m_grandTotal->setReadOnly(true);
    m_save = addButtonRow(outer, QStringLiteral("SAVE")).main;
    m_saving.addControl(m_save);
    finishPage(body, route);
}

void PurchaseReturn::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this] { saveReturn(); });
    // The lists are read at each call and not copied, so suggestions take in purchases that arrive
    // after this point.
    m_invoice->setSuggestions([this](const QString &typed) {
        return PurchaseReturnRules::invoiceSuggestions(m_purchases, m_returnedInvoices, typed, m_invoice->text());
    });
    // textChanged covers typing as well as text set in code, so a pick that changes the text comes
    // through here too.
    connect(m_invoice, &QLineEdit::textChanged, this, [this](const QString &text) { invoiceChanged(text); });
    // A pick names the supplier's bill: the field takes its number, the supplier fields and rows its supplier's.
    m_invoice->setFillOnChoose(false);
    connect(m_invoice, &TypeAheadField::suggestionChosen, this, [this](const QString &text) {
        const std::optional<SupplierBill> bill = SupplierBills::chosen(SupplierBills::of(m_purchases), text);
        // Has to be set before the field's text, because setting the text runs invoiceChanged at
        // once, and billOf then reads the chosen bill.
        m_chosenBill = bill;
        const QString number = bill ? bill->invoiceNo : text;
        // Two suppliers can have a bill with the same number. Going from one to the other leaves
        // the text as it is, and setText raises no textChanged for equal text, so the reload is
        // called directly.
        if (m_invoice->text() == number)
            invoiceChanged(number);
        else
            m_invoice->setText(number);
        // Comes after the text change, because filterData clears the error line when it finds no
        // purchase and would wipe a message set earlier.
        setErrorText(PurchaseReturnRules::isReturned(m_returnedInvoices, number, bill ? bill->supCode : QString())
                         ? PurchaseReturnRules::alreadyReturnedText
                         : QString());
    });
    connect(m_lines, &LineTable::cellEdited, this,
            [this](int line, int column, const QString &text) { cellEdited(line, column, text); });
    // Reason is the one column with suggestions, so a pick changes no figure and the grand total
    // needs no update.
    connect(m_lines, &LineTable::suggestionChosen, this, [this](int line, int column, const QString &reason) {
        LineTable::Line changed = m_lines->lines().at(line);
        changed[column] = reason;
        m_lines->setLine(line, changed);
        setErrorText(QString());
    });
    connect(m_lines, &LineTable::actionPressed, this, [this](int line, const QString &action) {
        if (action == LineTable::removeAction)
            askRemove(line);
    });
}

QWidget *PurchaseReturn::freshEntry() const
{
    return new PurchaseReturn;
}

// m_returnNo stays empty until the numbers have been read or a save has got its number; until then
// the first number for today stands in.
QString PurchaseReturn::shownNumber() const
{
    return m_returnNo.isEmpty() ? PurchaseReturnRules::firstNumber(QDate::currentDate()) : m_returnNo;
}

QString PurchaseReturn::grandTotalText() const
{
    return m_grandTotal->text();
}

// Joins each table line with the purchased quantity at the same index. value() gives an empty
// optional past the end of m_purchased, so a missing entry means that no purchased quantity is
// known.
QList<ReturnLine> PurchaseReturn::returnLines() const
{
    QList<ReturnLine> read;
    for (int at = 0; at < m_lines->rowCount(); ++at) {
        const LineTable::Line &cells = m_lines->lines().at(at);
        read << ReturnLine{.prodCode = cells.at(Code), .prodName = cells.at(Name), .unit = cells.at(Unit),
                           .qty = cells.at(Qty), .rate = cells.at(Rate), .amt = cells.at(Amount), .gst = cells.at(Gst),
                           .amtGST = cells.at(GstAmount), .total = cells.at(Total), .reason = cells.at(Reason),
                           .purchased = m_purchased.value(at)};
    }
    return read;
}

// Fetches the number for display only. A save reads the numbers again through readReturnNumber,
// since others may have been stored in the meantime.
QCoro::Task<> PurchaseReturn::reNoFetch()
{
    startUpStep();
    const RequestOutcome read = co_await whileOpen(this, Records::list(returnNumbersPath, {}, QStringLiteral("the return numbers")));
    if (!read.ok()) {
        alertReadFailure(read);
    } else {
        // A last number without a counter is told; the return still takes the number after the last readable one.
        const std::optional<QString> last = PurchaseReturnRules::lastNumber(read.records);
        if (last && !PurchaseReturnRules::nextNumber(*last, QDate::currentDate()))
            openAlert(this, errorTitle, QStringLiteral("An error occurred: the last return number ") + *last
                                            + QStringLiteral(" has no counter"));
        m_returnNo = PurchaseReturnRules::nextReturnNumber(read.records, QDate::currentDate());
    }
    // Reached after a failed read as well; m_returnNo is then unchanged and the fallback number
    // stays. There is no early return above, so the start-up step is also closed on failure.
    m_number->setText(shownNumber());
    startUpStepDone();
}

// The supplier fields are filled at once from the loaded purchases, while the rows follow when
// their answer comes. For an empty number the rows are cleared straight away instead of waiting
// for that answer.
void PurchaseReturn::invoiceChanged(const QString &invoiceNo)
{
    fetchDataByInvoiceNumber(invoiceNo);
    filterData(invoiceNo);
    if (invoiceNo.isEmpty()) {
        m_lines->clear();
        m_purchased.clear();
    }
}

// The pick counts only while the number is the same. With "A12" picked, typing "A1" falls back to
// the first purchase numbered "A1", and typing "A12" again returns to the pick. A number without a
// purchase gives a bill with an empty supplier code.
SupplierBill PurchaseReturn::billOf(const QString &invoiceNo) const
{
    if (m_chosenBill && m_chosenBill->invoiceNo == invoiceNo)
        return *m_chosenBill;
    const std::optional<QJsonObject> purchase = PurchaseReturnRules::purchaseOf(m_purchases, invoiceNo);
    return SupplierBill{invoiceNo, purchase ? jsonText(purchase->value(RecordKeys::supCode)) : QString(), {}};
}

// The number is taken by value because the coroutine uses it after the wait, when a reference to
// the caller's text could be gone.
QCoro::Task<> PurchaseReturn::fetchDataByInvoiceNumber(QString invoiceNo)
{
    ++m_pendingRowLoads;
    const SupplierBill bill = billOf(invoiceNo);
    RequestQuery query(RecordKeys::invoiceNo, invoiceNo);
    if (!bill.supCode.isEmpty())
        query.add(RecordKeys::supCode, bill.supCode);
    const RequestOutcome read = co_await whileOpen(
        this, Records::list(QStringLiteral("get_purchase_item"), query, QStringLiteral("the invoice's rows")));
    // Counted down before the checks below, so failed and dropped answers also count as arrived.
    --m_pendingRowLoads;
    if (!read.ok()) {
        console(read.failure);
        co_return;
    }
    // An answer for a bill the field no longer names is dropped: the rows always belong to the bill shown.
    const bool otherBillPicked = m_chosenBill && m_chosenBill->invoiceNo == invoiceNo && m_chosenBill->supCode != bill.supCode;
    // The text alone is not enough. If number 12 of one supplier is picked and then number 12 of
    // another, the field still reads 12 when the first answer comes; only the supplier codes tell
    // them apart.
    if (invoiceNo != m_invoice->text() || otherBillPicked)
        co_return;
    m_lines->clear();
    m_purchased.clear();
    // An unknown supplier is passed on as no value and not as an empty code, so the two cannot be
    // confused.
    const std::optional<QString> supCode = bill.supCode.isEmpty() ? std::nullopt : std::optional<QString>(bill.supCode);
    for (const QJsonObject &record : PurchaseReturnRules::billRows(read.records, supCode)) {
        const ReturnLine line = PurchaseReturnRules::lineOfPurchase(record);
        m_lines->appendLine(returnCellsOf(line));
        // Added right after its line, because updateGrandTotal pairs the two lists by index.
        m_purchased << line.purchased;
        // Replaces the purchase's stored total, which filterData put in the field, with the sum of
        // the rows. An answer without rows leaves that stored total standing.
        updateGrandTotal();
    }
}

// Works on the purchases in memory and sends nothing. An empty number or one without a purchase
// blanks the supplier fields and the grand total, since value() then gives empty strings.
void PurchaseReturn::filterData(const QString &invoiceNo)
{
    namespace Keys = RecordKeys;
    const std::optional<QJsonObject> purchase =
        invoiceNo.isEmpty() ? std::nullopt : PurchaseReturnRules::purchaseOf(m_purchases, invoiceNo, billOf(invoiceNo).supCode);
    const auto value = [&purchase](const QString &key) { return purchase ? jsonText(purchase->value(key)) : QString(); };
    m_supplier->setValue(nameLabel, value(Keys::supName));
    m_supplier->setValue(mobileLabel, value(Keys::supMobile));
    m_supplier->setValue(addressLabel, value(Keys::supAddress));
    m_supplier->setValue(codeLabel, value(Keys::supCode));
    m_supplier->setValue(pincodeLabel, value(Keys::pincode));
    m_grandTotal->setText(value(Keys::grandTotal));
    if (!purchase)
        setErrorText(QString());
}

// Reads the line back from the table, puts the new text into the edited field and writes the line
// again. Quantity and rate go on to the recalculation below; the other cases store their value and
// return.
void PurchaseReturn::cellEdited(int line, int column, const QString &text)
{
    if (line < 0 || line >= m_lines->rowCount())
        return;
    ReturnLine edited = returnLines().at(line);
    const QString figure = PurchaseReturnRules::figureCell(text);
    switch (column) {
    case Qty:
        edited.qty = figure;
        break;
    case Rate:
        edited.rate = figure;
        break;
    // A GST amount typed by hand is kept as entered and does not pass through afterFigureEdit; the
    // same holds for Total.
    case GstAmount:
        edited.amtGST = figure;
        setLine(line, edited);
        return;
    case Total:
        edited.total = figure;
        setLine(line, edited);
        return;
    case Reason:
        edited.reason = text;
        setLine(line, edited);
        return;
    default:
        return;
    }
    QString refusal;
    // The line that comes back is written to the table with or without a refusal, so
    // afterFigureEdit decides which figures stand after a refused edit.
    edited = PurchaseReturnRules::afterFigureEdit(edited, &refusal);
    if (!refusal.isEmpty())
        showSnackBar(this, refusal, 2000);
    setLine(line, edited);
    updateGrandTotal();
}

// Writes the cells only. The purchased quantity in the given line is not taken over, and
// m_purchased keeps its own.
void PurchaseReturn::setLine(int line, const ReturnLine &returned)
{
    m_lines->setLine(line, returnCellsOf(returned));
}

// A blank line gets an empty optional in m_purchased, which keeps both lists the same length.
void PurchaseReturn::addRow()
{
    m_lines->appendLine(m_lines->emptyLine());
    m_purchased << std::nullopt;
    updateGrandTotal();
}

void PurchaseReturn::updateGrandTotal()
{
    m_grandTotal->setText(PurchaseReturnRules::grandTotal(returnLines()));
}

QCoro::Task<> PurchaseReturn::askRemove(int line)
{
    const QStringList buttons{QStringLiteral("No"), QStringLiteral("Yes")};
    const QString answer = co_await whileOpen(this, showAlert(this, QStringLiteral("Confirmation"),
                                              QStringLiteral("Are you sure you want to remove this Product?"), buttons));
    // The table can be reloaded while the question is open, so the index is checked against the
    // present row count before anything is removed.
    if (answer != QStringLiteral("Yes") || line >= m_lines->rowCount())
        co_return;
    m_lines->removeLineAt(line);
    m_purchased.removeAt(line);
    updateGrandTotal();
}

// A copy of everything the save needs, taken at one moment. saveReturn checks this copy and sends
// from it.
PurchaseReturnRules::ReturnForm PurchaseReturn::form() const
{
    const QList<ReturnLine> lines = returnLines();
    return PurchaseReturnRules::ReturnForm{.invoiceNo = m_invoice->text(),
                                           .supCode = m_supplier->value(codeLabel),
                                           .supName = m_supplier->value(nameLabel),
                                           .supAddress = m_supplier->value(addressLabel),
                                           .supMobile = m_supplier->value(mobileLabel),
                                           .pincode = m_supplier->value(pincodeLabel),
                                           // The return's total is its own rows' sum, whatever the field shows.
                                           .grandTotal = PurchaseReturnRules::grandTotal(lines),
                                           .lines = lines,
                                           .openedAt = m_openedAt};
}

QCoro::Task<> PurchaseReturn::saveReturn()
{
    // A return already stored is not sent again, and a press during a running save does nothing.
    if (m_stored || m_saving.running())
        co_return;
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    // A return stopped part way goes on as it was checked, under its number; a fresh one is checked now.
    if (!m_returnSave.holdsRows()) {
        const PurchaseReturnRules::ReturnForm checked = form();
        const QString refusal = PurchaseReturnRules::saveRefusal(checked, m_returnedInvoices);
        setErrorText(refusal);
        if (!refusal.isEmpty())
            co_return;
        // The checked form is captured by value, so edits made while the save runs or between two
        // tries do not alter what is sent. readReturnNumber gives exactly one number when it
        // succeeds, and that is the one taken here.
        m_returnSave = MultiRowSave(QStringLiteral("return"), readReturnNumber, [checked](const QStringList &numbers) {
                           return PurchaseReturnRules::returnWrites(checked, numbers.first());
                       }).takingBackOnDrop(); // a supplier's bill is returned once
    }
    // The number stored under shows as soon as it is read, stored whole or not.
    const StockSave::Confirmation confirmation{QStringLiteral("Purchase Returns"), QStringLiteral("Saved successfully"),
                                               [] { return new PurchaseReturn; },
                                               PurchaseReturnRules::alreadyReturnedText};
    const auto showError = [this](const QString &message) { setErrorText(message); };
    const bool stored = co_await whileOpen(this, StockSave::send(this, m_returnSave, showError, confirmation));
    if (!m_returnSave.number().isEmpty()) {
        m_returnNo = m_returnSave.number();
        m_number->setText(shownNumber());
    }
    // m_returnSave stays in its member. As long as it holds rows, the next press skips the check
    // and goes on with it.
    if (!stored)
        co_return;
    // From here on further saves are refused. The button belongs to the task slot's controls, so
    // it is disabled only after the lease has been given up.
    m_stored = true;
    lease.release();
    m_save->setEnabled(false);
    // Sent for a stored return only; a refused or stopped save has returned before this.
    Q_EMIT saveFinished();
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(PurchaseReturn)
