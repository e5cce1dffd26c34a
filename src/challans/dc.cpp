#include "challans/dc.h"

#include "challans/challan_documents.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"
#include "kit/view_state.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString challanPath = QStringLiteral("DC");
const QString itemsPath = QStringLiteral("dc_entries");
const QString alreadySavedText = QStringLiteral("* This Invoice Already Saved");

MultiRowSave::Planner challanWrite(ChallanRules::ChallanForm form)
{
    return [form](const QStringList &numbers) {
        const DeliveryChallan challan = ChallanRules::challanRecord(form, numbers.first());
        return QList<MultiRowSave::Write>{
            MultiRowSave::rowInsert(challanPath, challan.toBody(), Records::insertWrapper, 0)};
    };
}

} // namespace

Dc::Dc(QWidget *parent)
    : ChallanEntryPage(parent)
    , m_challanDate(QDateTime::currentDateTime())
{
    createLayout();
    connectHandlers();
    setOpeningFocus(m_form->input(invoiceLabel), std::chrono::milliseconds{300});
    loadAtStartUp(QStringLiteral("getSales"), QStringLiteral("the sales rows"), [this](const RequestOutcome &read) {
        if (read.ok())
            m_sales = ChallanRules::rowsOf(read.records);
        else
            alertReadFailure(read);
    });
    fetchShownNumber(QStringLiteral("getDcno"), QStringLiteral("the DC numbers"), QStringLiteral("dcNo: "));
    loadAtStartUp(QStringLiteral("fetch_customer_details/"), QStringLiteral("the customer register"),
                  [this](const RequestOutcome &read) {
                      if (read.ok()) {
                          m_customers = ChallanRules::rowsOf(read.records);
                          console(QStringLiteral("Data: ") + ChallanRules::consoleText(read.records));
                      } else {
                          console(read.failure);
                      }
                  });
    loadAtStartUp(QStringLiteral("checkinvoice_fordc"), QStringLiteral("the saved challans"),
                  [this](const RequestOutcome &read) {
                      if (!read.ok()) {
                          alertReadFailure(read);
                          return;
                      }
                      QString problem;
                      m_saved = ChallanRules::savedNewestFirst(read.records, &problem);
                      if (!problem.isEmpty())
                          openAlert(this, errorTitle, QStringLiteral("An error occurred: ") + problem);
                      warnWhenSaved(m_form->value(invoiceLabel));
                  });
}

void Dc::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    addChallanTitle(outer, QStringLiteral("  Delivery Challan Entry "));
    addCustomerHeading(outer);
    const Formatters upper = formatters(UpperCaseTextFormatter());
    m_form = new EntryForm(
        {
            {.label = dateLabel, .kind = FieldKind::Date},
            {.label = invoiceLabel, .key = RecordKeys::invoiceNo, .kind = FieldKind::TypeAhead, .formatters = upper},
            {.label = orderLabel, .key = RecordKeys::orderNo, .readOnly = true},
            {.label = codeLabel, .key = RecordKeys::custCode, .readOnly = true},
            {.label = nameLabel, .key = RecordKeys::custName, .readOnly = true},
            {.label = addressLabel, .key = RecordKeys::custAddress, .readOnly = true},
            {.label = pincodeLabel, .key = RecordKeys::pincode, .placeholder = pincodeLabel, .readOnly = true},
            {.label = mobileLabel, .key = RecordKeys::custMobile, .kind = FieldKind::Mobile, .readOnly = true},
            {.label = transportLabel,
             .key = RecordKeys::transNo,
             .formatters = formatters(UpperCaseTextFormatter(), LettersAndDigitsFormatter(),
                                      LengthLimitingTextFormatter(10))},
            {.label = placeLabel,
             .key = RecordKeys::supplyPlace,
             .formatters = formatters(LettersAndDigitsFormatter(),
                                      LengthLimitingTextFormatter(30), FirstLetterFormatter())},
        },
        EntryFormOptions{.buttonRow = false});
    outer->addWidget(m_form);
    auto *date = m_form->inputAs<DatePickerField>(dateLabel);
    date->setDate(m_challanDate.date());
    date->setRange(m_challanDate.date(), QDate(2100, 1, 1));
    auto *invoice = m_form->inputAs<TypeAheadField>(invoiceLabel);
    invoice->setSuggestionPointSize(12);
    invoice->setSuggestions([this, invoice](const QString &typed) {
        if (typed.isEmpty())
            warnWhenSaved(invoice->text());
        return ChallanRules::invoiceSuggestions(m_sales, m_saved, typed, invoice->text());
    });

    addSectionHeading(outer, QStringLiteral(" Product Details"));
    m_items = ViewParts::linesTable({QStringLiteral("S.no"), QStringLiteral("Item Group"), QStringLiteral("Item Name"),
                                     QStringLiteral("Quantity"), QStringLiteral("Rate per Unit"),
                                     QStringLiteral("GST Amount"), QStringLiteral("Total")},
                                    {52, 190, 190, 130, 140, 140, 140}, QColor(0xE3, 0xF2, 0xFD), 120);
    m_items->setAccessibleName(QStringLiteral("Product Details"));
    m_itemsBox = new ViewStateBox(m_items);
    m_itemsBox->showContent();
    outer->addWidget(m_itemsBox);

    m_total = addGrandTotal(outer);
    m_total->setReadOnly(true);

    m_save = addButtonRow(outer, QStringLiteral("SAVE")).main;
    setSaveButton(m_save);
    finishPage(body, route);
}

void Dc::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this] { insertData(); });
    auto *invoice = m_form->inputAs<TypeAheadField>(invoiceLabel);
    connect(invoice, &TypeAheadField::suggestionChosen, this, [this, invoice](const QString &number, int) {
        invoice->setText(number);
        console(QStringLiteral("Selected Invoice Number: ") + number);
    });
    connect(invoice, &QLineEdit::textChanged, this, [this](const QString &text) {
        warnWhenSaved(text);
        filterData(text);
        fetchUnitEntries(text);
    });
    connect(m_form->inputAs<QLineEdit>(codeLabel), &QLineEdit::textChanged, this,
            [this](const QString &code) { filterData2(code); });
    for (const QString &label : {transportLabel, placeLabel}) {
        connect(m_form->inputAs<QLineEdit>(label), &QLineEdit::textEdited, this,
                [this] { setErrorText(QString()); });
    }
    auto *date = m_form->inputAs<DatePickerField>(dateLabel);
    connect(date, &DatePickerField::dateChanged, this, [this, date](const QDate &picked) {
        if (!picked.isValid() || picked == m_challanDate.date())
            return;
        m_challanDate = QDateTime(picked, QTime(0, 0));
        console(Formatting::requestDateTime(m_challanDate) + QStringLiteral(": date"));
        date->setRange(picked, QDate(2100, 1, 1));
    });
}

QWidget *Dc::freshEntry() const
{
    return new Dc;
}

QString Dc::grandTotal() const
{
    return m_total->text();
}

void Dc::warnWhenSaved(const QString &invoiceNo)
{
    if (!invoiceNo.isEmpty() && ChallanRules::alreadySaved(m_saved, invoiceNo))
        setErrorText(alreadySavedText);
    else if (errorText() == alreadySavedText)
        setErrorText(QString());
}

void Dc::filterData(const QString &invoiceNo)
{
    const std::optional<Row> sale = ChallanRules::firstSalesRow(m_sales, invoiceNo);
    m_form->showRow(sale, {RecordKeys::custCode, RecordKeys::orderNo, RecordKeys::custName});
    // The sale names its transport number otherwise than the challan.
    m_form->setValue(transportLabel, sale ? rowText(*sale, RecordKeys::transportNo) : QString());
    m_total->setText(sale ? rowText(*sale, RecordKeys::grandTotal) : QString());
}

void Dc::filterData2(const QString &custCode)
{
    if (custCode.isEmpty()) {
        for (const QString &label : {mobileLabel, pincodeLabel, addressLabel})
            m_form->setValue(label, QString());
        return;
    }
    const std::optional<Row> customer = ChallanRules::customerByCode(m_customers, custCode);
    m_form->showRow(customer, {RecordKeys::custMobile, RecordKeys::custAddress});
    if (customer)
        m_form->setValue(pincodeLabel, rowText(*customer, RecordKeys::pincode));
}

// Asked at each change of the invoice number; only the answer to the latest question is shown.
QCoro::Task<> Dc::fetchUnitEntries(QString invoiceNo)
{
    const int asked = ++m_itemsAsked;
    m_itemsBox->showLoading();
    const ViewEntries entries = co_await whileOpen(this, fetchViewEntries(itemsPath, RecordKeys::invoiceNo, invoiceNo, kUnitEntriesRefusal));
    if (asked != m_itemsAsked)
        co_return;
    if (!entries.ok()) {
        m_itemsBox->showFailure(entries.failure);
    } else {
        QList<QStringList> lines;
        int serial = 0;
        for (const QJsonValue &row : entries.records)
            lines << (QStringList{QString::number(++serial)} + ChallanRules::itemCells(row.toObject()));
        ViewParts::fillCentred(m_items, lines);
        m_itemsBox->showContent();
    }
    Q_EMIT itemsShown();
}

ChallanRules::ChallanForm Dc::currentForm() const
{
    return m_form->read(ChallanRules::challanFormFields(),
                        ChallanRules::ChallanForm{.grandTotal = m_total->text(), .date = m_challanDate});
}

QCoro::Task<> Dc::insertData()
{
    co_await whileOpen(this, storeChallan());
    Q_EMIT saveFinished();
}

QCoro::Task<> Dc::storeChallan()
{
    SavePreparation prepare = [this] {
        m_checked = currentForm();
        return checkedSave(ChallanRules::challanRefusal(m_checked), QStringLiteral("delivery challan"),
                           QStringLiteral("getDcno"), QStringLiteral("the DC numbers"), challanWrite(m_checked));
    };
    const QString number = co_await whileOpen(this, storeOnce(std::move(prepare)));
    if (number.isEmpty())
        co_return;
    confirmSaved(ChallanRules::challanRecord(m_checked, number));
}

QCoro::Task<> Dc::confirmSaved(DeliveryChallan saved)
{
    QStringList buttons{QStringLiteral("OK"), QStringLiteral("PRINT")};
    const QString answer = co_await whileOpen(this, showAlert(this, QStringLiteral("DC"), QStringLiteral("Save Successfully"), buttons, false));
    if (answer == QStringLiteral("OK"))
        openFresh<Dc>(this);
    else if (answer == QStringLiteral("PRINT"))
        openFresh<dcIndividualPDFView>(this, ChallanValues::of(saved));
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(Dc)
