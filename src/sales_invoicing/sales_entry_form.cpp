// The sales entry's page: its form and tables, what its controls do, and the invoice the form holds.
#include "sales_invoicing/sales_entry.h"

#include "invoice_documents/invoice_preview_screen.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/preferences.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/counted_entry_parts.h"
#include "sales_invoicing/sales_entry_handoff.h"
#include "sales_invoicing/sales_entry_row_table.h"
#include "shell/app_services.h"
#include "kit/line_table.h"
#include "kit/entry_form.h"
#include "kit/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "records/record_requests.h"
#include "shell/theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>


namespace {

// The key by which saveForm reads the order number from each record of m_invoicedOrders.
const QString invoicedOrderNoKey = QStringLiteral("orderNo");

// The line edit's clear icon, shown while it holds text.
QAction *clearIcon(QLineEdit *field)
{
    QAction *clear = field->addAction(Icons::icon(Icons::close), QLineEdit::TrailingPosition);
    clear->setText(QStringLiteral("Clear"));
    // The icon starts hidden because textChanged comes only with a change, and a field that is
    // still empty has sent none.
    clear->setVisible(false);
    // The action itself is the context object, so the connection ends with it and the captured
    // pointer is not used after its deletion.
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    return clear;
}

// The customer's texts the form holds, by the keys its fields name: the invoice's and the SAVE checks'.
const RecordFields<InvoiceHeader> &headerTexts()
{
    // Pairs each key of the form with the InvoiceHeader member that receives its text. The keys
    // have to match those createLayout gives the fields; all nine fields are paired here. The
    // table is built on the first call and shared by later ones.
    static const RecordFields<InvoiceHeader> fields{
        {RecordKeys::custCode, &InvoiceHeader::custCode},         {RecordKeys::custName, &InvoiceHeader::custName},
        {RecordKeys::custAddress, &InvoiceHeader::custAddress},   {RecordKeys::custMobile, &InvoiceHeader::custMobile},
        {RecordKeys::gstin, &InvoiceHeader::gstin},               {RecordKeys::deliveryType, &InvoiceHeader::deliveryType},
        {RecordKeys::payType, &InvoiceHeader::payType},           {RecordKeys::pincode, &InvoiceHeader::pincode},
        {RecordKeys::transportNo, &InvoiceHeader::transportNo}};
    return fields;
}

// The same pairing for the checks before SAVE, without the customer code: SaveForm takes eight of
// the form's nine texts. A new field that has to be both checked and put on the invoice needs an
// entry in both tables.
const RecordFields<SalesEntryRules::SaveForm> &saveFormTexts()
{
    using SalesEntryRules::SaveForm;
    static const RecordFields<SaveForm> fields{
        {RecordKeys::custName, &SaveForm::custName},         {RecordKeys::custMobile, &SaveForm::custMobile},
        {RecordKeys::custAddress, &SaveForm::custAddress},   {RecordKeys::pincode, &SaveForm::pincode},
        {RecordKeys::payType, &SaveForm::payType},           {RecordKeys::gstin, &SaveForm::gstin},
        {RecordKeys::deliveryType, &SaveForm::deliveryType}, {RecordKeys::transportNo, &SaveForm::transportNo}};
    return fields;
}

} // namespace

// Builds the page from top to bottom and keeps the widgets in members. connectHandlers, header and
// saveForm use those pointers without a null check, so this has to run before them.
void EntrySales::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    addTitleRow(outer, EntryTitle{.text = title, .icon = Icons::cart})->addStretch();

    auto *headerRow = new QHBoxLayout;
    m_salesOrderBox = new QCheckBox(salesOrderModeLabel);
    m_pendingOrderBox = new QCheckBox(pendingOrderModeLabel);
    m_salesOrderBox->setAccessibleName(salesOrderModeLabel + QStringLiteral(" mode"));
    m_pendingOrderBox->setAccessibleName(pendingOrderModeLabel + QStringLiteral(" mode"));
    // Agrees with m_mode, which starts as SalesOrderMode; the pending orders' field is hidden
    // further down for the same reason.
    m_salesOrderBox->setChecked(true);
    auto *modes = new QVBoxLayout;
    modes->addWidget(m_salesOrderBox);
    modes->addWidget(m_pendingOrderBox);
    headerRow->addLayout(modes);

    m_dateField = new DatePickerField(QStringLiteral("Date"));
    m_dateField->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    // The field takes the day alone. m_invoiceDate keeps the time at which the entry was created
    // until another date is picked, and from then on it holds midnight.
    m_dateField->setDate(m_invoiceDate.date());
    m_dateField->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *dateColumn = new QVBoxLayout;
    dateColumn->addWidget(new QLabel(QStringLiteral("Date")));
    dateColumn->addWidget(m_dateField);
    headerRow->addLayout(dateColumn);

    auto *numberColumn = new QVBoxLayout;
    numberColumn->addWidget(new QLabel(QStringLiteral("Invoice Number")));
    m_number = new QLabel;
    m_number->setAccessibleName(QStringLiteral("Invoice Number"));
    QFont bold = m_number->font();
    bold.setBold(true);
    m_number->setFont(bold);
    numberColumn->addWidget(m_number);
    headerRow->addLayout(numberColumn);

    headerRow->addWidget(m_orders.makeField());
    headerRow->addWidget(m_pendingOrders.makeField());
    m_pendingOrders.box()->setVisible(false);
    headerRow->addStretch();
    outer->addLayout(headerRow);

    m_checkOrderLine = new QLabel;
    m_checkOrderLine->setAccessibleName(QStringLiteral("OrderNumber"));
    m_checkOrderLine->setAlignment(Qt::AlignRight);
    m_checkOrderLine->setVisible(false);
    outer->addWidget(m_checkOrderLine);

    addSectionHeading(outer, QStringLiteral("Customer Details"));
    const Formatters pincode = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6));
    // The labels are the look-up names for value and inputAs, and the keys those for headerTexts
    // and saveFormTexts, so renaming either here affects these look-ups. Code, name, mobile,
    // address and pincode are read-only and change through code; GSTIN, the two choices and the
    // transport number are open to the user. The form's own button row is off because SAVE stands
    // below the tables.
    m_form = new EntryForm(
        {
            {.label = custCodeLabel, .key = RecordKeys::custCode, .readOnly = true},
            {.label = custNameLabel, .key = RecordKeys::custName, .readOnly = true},
            {.label = custMobileLabel, .key = RecordKeys::custMobile, .kind = FieldKind::Mobile, .readOnly = true},
            {.label = custAddressLabel, .key = RecordKeys::custAddress, .readOnly = true},
            {.label = pincodeLabel, .key = RecordKeys::pincode, .formatters = pincode, .readOnly = true},
            {.label = gstinLabel, .key = RecordKeys::gstin, .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(16))},
            {.label = deliveryTypeLabel, .key = RecordKeys::deliveryType, .kind = FieldKind::DropDown, .choices = {"Partial", "Complete"},
             .placeholder = deliveryTypeLabel},
            {.label = payTypeLabel, .key = RecordKeys::payType, .kind = FieldKind::DropDown, .choices = {"Cash", "Cheque", "NEFT", "RTGS"},
             .placeholder = payTypeLabel},
            {.label = transportNoLabel, .key = RecordKeys::transportNo,
             .formatters = formatters(LettersAndDigitsFormatter(), UpperCaseTextFormatter(),
                                      LengthLimitingTextFormatter(10))},
        },
        EntryFormOptions{.buttonRow = false, .fieldWidth = 200});
    outer->addWidget(m_form);

    auto *tables = new QWidget;
    auto *tableColumn = new QVBoxLayout(tables);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    // Both tables share one class and differ by Kind. saveForm hands the rows of both to the
    // checks, but connectHandlers listens for edits and row actions on the invoice rows alone.
    m_rows = new SalesEntryRowTable(SalesEntryRowTable::Kind::Invoice, this);
    m_unavailable = new SalesEntryRowTable(SalesEntryRowTable::Kind::OutOfStock, this);
    m_rowsView = addLineTable(tableColumn, m_rows, QStringLiteral("Product Details"));
    m_unavailableView = addLineTable(tableColumn, m_unavailable, QStringLiteral("Unavailable Product Details"));
    outer->addWidget(tables);

    m_totals = new QLabel;
    m_totals->setAccessibleName(QStringLiteral("Totals"));
    QFont totalsFont = m_totals->font();
    totalsFont.setBold(true);
    m_totals->setFont(totalsFont);
    outer->addWidget(m_totals);
    addErrorLine(outer, Qt::AlignRight);

    const FormButtons buttons = addButtonRow(outer, QStringLiteral("SAVE"));
    m_save = buttons.main;
    outer->addStretch();
    m_saving.addControl(m_save);

    showInvoiceNumber();
    refreshTotals();
    finishPage(body, route);
}

void EntrySales::connectHandlers()
{
    // The returned task is dropped here: a QCoro task starts when it is called and runs on without
    // its handle, so the click handler returns at the first suspension.
    connect(m_save, &QPushButton::clicked, this, [this]() { saveInvoice(); });

    // The boxes act as a pair: unticking one selects the other mode, so unticking this one calls
    // switchMode(PendingOrderMode). The signal is clicked, not toggled, because clicked does not
    // fire on setChecked; code that sets the boxes therefore does not start another switch.
    connect(m_salesOrderBox, &QCheckBox::clicked, this,
            [this](bool ticked) { switchMode(ticked ? SalesOrderMode : PendingOrderMode); });
    connect(m_pendingOrderBox, &QCheckBox::clicked, this,
            [this](bool ticked) { switchMode(ticked ? PendingOrderMode : SalesOrderMode); });
    connect(m_dateField, &DatePickerField::dateChanged, this, [this](const QDate &date) {
        // An invalid date leaves the last good one in place. A picked 5 March 2024 becomes
        // 2024-03-05 00:00.
        if (date.isValid())
            m_invoiceDate = QDateTime(date, QTime(0, 0));
    });

    // The field's text is only a rendering of the mode's chosen numbers, so the icon goes through
    // the screen's clear handler instead of just emptying the line edit.
    connect(clearIcon(m_orders.field()), &QAction::triggered, this, [this]() { clearOrderNumbers(); });
    connect(clearIcon(m_pendingOrders.field()), &QAction::triggered, this, [this]() { clearPendingOrderNumbers(); });

    // The code field is read-only, but textChanged also fires when code sets the text, so filling
    // in a customer is what triggers this.
    connect(m_form->inputAs<QLineEdit>(custCodeLabel), &QLineEdit::textChanged, this, [this]() { filterData2(); });
    connect(m_form->inputAs<QLineEdit>(transportNoLabel), &QLineEdit::textChanged, this,
            [this]() { setErrorText(QString()); });
    // activated reports a choice made by the user, even of the entry already shown. Setting the
    // box from code leaves the error line alone.
    for (const QString &label : {deliveryTypeLabel, payTypeLabel})
        connect(m_form->inputAs<QComboBox>(label), &QComboBox::activated, this, [this]() { setErrorText(QString()); });

    connect(m_rows, &SalesEntryRowTable::salesCellEdited, this,
            [this](int row, SalesCell cell, const QString &text) { cellEdited(row, cell, text); });
    // The action's name is ignored, so whichever action a row reports leads to the removal
    // question.
    connect(m_rows, &LineTable::actionPressed, this, [this](int row, const QString &) { askRemoveRow(row); });
}

// The two number fields belong to the modes and not to the form, so their labels are caught first.
// They give the joined text, such as "A1, A2"; other labels are passed to the form.
QString EntrySales::value(const QString &label) const
{
    if (label == orderNoLabel)
        return m_orders.field()->text();
    if (label == pendingOrderNoLabel)
        return m_pendingOrders.field()->text();
    return m_form->value(label);
}

// Takes a snapshot of the entry as it stands now. The members and both number texts are set first,
// whichever mode is on, and the form's read then works from that header to add the customer's
// texts.
InvoiceHeader EntrySales::header() const
{
    InvoiceHeader h;
    h.invoiceNo = m_invoiceNo;
    h.date = m_invoiceDate;
    h.orderNoText = m_orders.field()->text();
    h.pendingOrderNoText = m_pendingOrders.field()->text();
    h.grandTotal = m_grandTotal;
    h.checkOrderNo = m_checkOrderNo;
    h.pendingOrderNo = m_pendingOrderNo;
    return m_form->read(headerTexts(), h);
}

SalesEntryRules::SaveForm EntrySales::saveForm() const
{
    SalesEntryRules::SaveForm form;
    // Only the current mode's numbers go to the checks and the other list is passed empty, so a
    // choice left over in the hidden field does not count. header, in contrast, takes the text of
    // both fields.
    form.chosenOrderNos = m_mode == SalesOrderMode ? m_orders.chosen() : QStringList();
    form.chosenPendingOrderNos = m_mode == PendingOrderMode ? m_pendingOrders.chosen() : QStringList();
    // An empty list of invoiced orders can mean that there are none or that they have not arrived;
    // this flag lets the checks tell the two apart.
    form.invoicedOrdersLoaded = m_invoicedOrdersLoaded;
    for (const QJsonValue &record : m_invoicedOrders)
        form.invoicedOrderNos << SalesEntryRules::cellText(record.toObject().value(invoicedOrderNoKey));
    form.rows = m_rows->rows();
    form.unavailableRows = m_unavailable->rows();
    return m_form->read(saveFormTexts(), form);
}

// The values are given by position and many are plain strings, so two that change places would
// still compile and print under the wrong heading. Their order has to follow the members of
// SalesInvoiceValues.
SalesInvoiceValues EntrySales::previewValues() const
{
    const InvoiceHeader h = header();
    return SalesInvoiceValues{h.invoiceNo, h.orderNoText.trimmed(), h.custCode,  h.custName,
                              h.custAddress, h.custMobile,         SalesEntryRules::dateText(h.date), h.grandTotal,
                              h.pincode,   h.gstin,                h.transportNo};
}
