/*
 * Runs the purchase entry page, where an invoice is entered as product items or as reels,
 * depending on the mode. Its fields fill one another through change signals: an order number
 * brings the supplier's code and name, and each of these brings the address, mobile and pincode.
 * Four lists read at start-up feed these look-ups and the suggestions. An edited figure recomputes
 * its line's amount and then both grand totals, which are kept in members. The invoice is put
 * together from the form fields, those totals and the time the page was opened.
 */
#include "purchasing/purchase.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "purchasing/purchasing_requests.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "kit/view_state.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"
#include "kit/text_formatters.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using PurchaseRules::Mode;

const QString invoicedMessage = QStringLiteral("* This PO Number is Already invoiced");

// The keys tie these cells to lineEdited and linesOf, which read quantity, rate and amount by key.
// Amount is a computed column because lineEdited writes it.
QList<LineColumn> purchaseItemCells()
{
    return {LineColumn::edited(QStringLiteral("Quantity"), Purchase::qtyKey, 100, {}),
            LineColumn::edited(QStringLiteral("Rate"), Purchase::rateKey, 100, formatters(LeadingDecimalFormatter())),
            LineColumn::computed(QStringLiteral("Amount"), Purchase::amountKey, 100)};
}

// Reels are measured by weight where items have a quantity, and carry a serial number that takes
// no part in the amount.
QList<LineColumn> purchaseReelCells()
{
    return {LineColumn::edited(QStringLiteral("S.No"), Purchase::sNoKey, 60, {}),
            LineColumn::edited(QStringLiteral("Weight"), Purchase::weightKey, 100, formatters(LeadingDecimalFormatter())),
            LineColumn::edited(QStringLiteral("Rate"), Purchase::rateKey, 120, formatters(LeadingDecimalFormatter())),
            LineColumn::computed(QStringLiteral("Amount"), Purchase::amountKey, 110)};
}

// Created without a parent; the layout of the charges panel takes ownership when the field is
// added. The input hint affects on-screen keyboards and does not restrict what can be typed.
QLineEdit *purchaseChargeField(const QString &label)
{
    auto *field = new QLineEdit;
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    field->setFixedWidth(70);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

} // namespace

// The order matters: the handlers connect to widgets that createLayout makes, and setMode shows,
// hides and totals those same widgets. The reads start last, when there is a complete page to
// receive their answers. The time taken here is the one the invoice carries as its opening time.
Purchase::Purchase(QWidget *parent)
    : EntryPage(parent)
    , m_opened(QDateTime::currentDateTime())
{
    createLayout();
    connectHandlers();
    setMode(Mode::Items);
    setOpeningFocus(m_header->input(poLabel), std::chrono::milliseconds{300});
    startUp();
}

void Purchase::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title =
        addTitleRow(outer, EntryTitle{.text = QStringLiteral("Purchase Entry"), .icon = Icons::purchase, .pointSize = 20});
    title->addStretch();

    auto *modes = new QHBoxLayout;
    m_poBox = new QCheckBox(QStringLiteral("PO"));
    m_poBox->setAccessibleName(QStringLiteral("PO"));
    m_gsmBox = new QCheckBox(QStringLiteral("GSM"));
    m_gsmBox->setAccessibleName(QStringLiteral("GSM"));
    modes->addWidget(m_poBox);
    modes->addWidget(m_gsmBox);
    modes->addStretch();
    outer->addLayout(modes);

    m_header = new EntryForm(
        {
            {.label = poLabel, .kind = FieldKind::TypeAhead, .formatters = formatters(UpperCaseTextFormatter())},
            {.label = dateLabel, .kind = FieldKind::Date},
            {.label = invoiceLabel, .formatters = formatters(UpperCaseTextFormatter())},
        },
        EntryFormOptions{.buttonRow = false, .fieldWidth = 220});
    outer->addWidget(m_header);
    // Dates after today cannot be picked; today is read once, when the page is built.
    if (auto *date = m_header->inputAs<DatePickerField>(dateLabel))
        date->setRange(QDate(1900, 1, 1), QDate::currentDate());
    // Reads the lists, the mode and the current number at each call, so rows that arrive after the
    // page opened, or a switch to reels, count from the next typed letter on.
    m_header->inputAs<TypeAheadField>(poLabel)->setSuggestions([this](const QString &typed) {
        return PurchaseRules::poSuggestions(m_orderLines, m_purchases, typed, m_mode, m_header->value(poLabel));
    });

    addSectionHeading(outer, QStringLiteral("Supplier Details"));
    addErrorLine(outer, Qt::AlignRight);
    m_supplier = new EntryForm(
        {
            {.label = codeLabel, .readOnly = true},
            {.label = nameLabel, .kind = FieldKind::TypeAhead, .formatters = formatters(FirstLetterFormatter())},
            {.label = addressLabel},
            {.label = pincodeLabel, .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6)),
             .placeholder = pincodeLabel},
            {.label = mobileLabel,
             .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(PurchasingRules::mobileMostLength))},
            {.label = payTypeLabel,
             .kind = FieldKind::DropDown,
             .choices = {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("NEFT"), QStringLiteral("RTGS")},
             .placeholder = payTypeLabel},
        },
        EntryFormOptions{.buttonRow = false, .fieldWidth = 220});
    outer->addWidget(m_supplier);
    auto *name = m_supplier->inputAs<TypeAheadField>(nameLabel);
    // The list shows the text from supplierShown, which need not be the bare name. Filling the
    // field is therefore switched off, and the suggestionChosen handler writes the name itself.
    name->setFillOnChoose(false);
    name->setSuggestions([this](const QString &typed) {
        QStringList shown;
        // One shown text is added per name, in the same order, so a position in this list is also
        // the position in supplierNames.
        for (const QString &each : PurchasingRules::supplierNames(m_register, typed))
            shown << PurchasingRules::supplierShown(m_register, each);
        return shown;
    });

    addSectionHeading(outer, QStringLiteral("Product Details"));
    // Rate is not among the required keys, so a new row can be added before the price is known.
    // Reels need their serial number here, not their weight.
    const QStringList itemsFilled{ProductLines::codeKey, ProductLines::nameKey, ProductLines::unitKey, qtyKey};
    const QStringList reelsFilled{ProductLines::codeKey, ProductLines::nameKey, ProductLines::unitKey, sNoKey};
    m_items = new ProductLines(ProductLines::Options{.cells = purchaseItemCells(), .filledBeforeAdd = itemsFilled}, this);
    m_reels = new ProductLines(ProductLines::Options{.cells = purchaseReelCells(), .filledBeforeAdd = reelsFilled, .actionWidth = 100},
                               this);
    m_itemView = new LineTableView(m_items->table());
    m_itemView->setAccessibleName(QStringLiteral("Product Details"));
    m_reelView = new LineTableView(m_reels->table());
    m_reelView->setAccessibleName(QStringLiteral("Reel Details"));
    outer->addWidget(m_itemView);
    outer->addWidget(m_reelView);

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(createChargesPanel());
    m_grandTotal = ViewParts::boldLabel(QString());
    m_grandTotal->setAccessibleName(QStringLiteral("Grand Total"));
    totals->addWidget(m_grandTotal);
    outer->addLayout(totals);

    m_save = addButtonRow(outer, QStringLiteral("SAVE")).main;
    m_saving.addControl(m_save);
    finishPage(body, route);
}

// The charges start hidden behind the arrow button but still count in the totals, whether shown or
// not. The tax amount is read-only because updateGrandTotal computes it.
QWidget *Purchase::createChargesPanel()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_arrow = iconButton(Icons::back, QStringLiteral("Charges"), 18);
    row->addWidget(m_arrow);
    m_charges = new QWidget;
    auto *fields = new QHBoxLayout(m_charges);
    fields->setContentsMargins(0, 0, 0, 0);
    m_gst = purchaseChargeField(gstLabel);
    m_gstAmount = purchaseChargeField(gstAmountLabel);
    m_gstAmount->setReadOnly(true);
    m_charge = purchaseChargeField(chargeLabel);
    m_discount = purchaseChargeField(discountLabel);
    for (QLineEdit *field : {m_gst, m_gstAmount, m_charge, m_discount})
        fields->addWidget(field);
    row->addWidget(m_charges);
    m_charges->setVisible(false);
    return box;
}

void Purchase::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this] { savePurchase(); });
    // The boxes listen to clicked, which Qt emits for the user's click and not for setChecked, so
    // setMode can tick and untick them without calling itself again. Unticking PO leads to no mode
    // at all.
    connect(m_poBox, &QCheckBox::clicked, this, [this](bool ticked) { setMode(ticked ? Mode::Items : Mode::Neither); });
    // Unticking GSM goes back to items, not to no mode. The order number is emptied in both
    // directions, so a number chosen for one mode is not carried into the other.
    connect(m_gsmBox, &QCheckBox::clicked, this, [this](bool ticked) {
        m_header->setValue(poLabel, QString());
        setMode(ticked ? Mode::Reels : Mode::Items);
    });
    connect(m_arrow, &QToolButton::clicked, this, [this] { m_charges->setVisible(!m_charges->isVisible()); });

    auto *po = m_header->inputAs<TypeAheadField>(poLabel);
    // textChanged also fires for text set by code, unlike textEdited, so the supplier follows the
    // number however it came in. The error is cleared first because it belonged to the previous
    // number.
    connect(po, &QLineEdit::textChanged, this, [this](const QString &text) {
        setErrorText(QString());
        filterData(text);
    });
    // An invoiced number gets a message but stays in the field.
    connect(po, &TypeAheadField::suggestionChosen, this, [this](const QString &number) {
        if (PurchaseRules::isInvoiced(m_purchases, number))
            setErrorText(invoicedMessage);
    });
    connect(m_header->inputAs<DatePickerField>(dateLabel), &DatePickerField::dateChanged, this,
            [this] { setErrorText(QString()); });
    connect(line(m_header, invoiceLabel), &QLineEdit::textEdited, this, [this] { setErrorText(QString()); });

    // The code field is read-only, so its changes come from code: from filterData for an order or
    // from filterDataSup for a name.
    connect(line(m_supplier, codeLabel), &QLineEdit::textChanged, this, [this](const QString &code) { filterData2(code); });
    auto *name = m_supplier->inputAs<TypeAheadField>(nameLabel);
    // The index counts positions in the shown list, so the names are worked out again from the
    // same query and the bare name is taken at that position. The range check covers a register
    // that changed in between. Setting the text then runs filterDataSup through textChanged.
    connect(name, &TypeAheadField::suggestionChosen, this, [this, name](const QString &, int index) {
        const QStringList names = PurchasingRules::supplierNames(m_register, name->query());
        if (index >= 0 && index < names.size())
            name->setText(names.at(index));
    });
    connect(name, &QLineEdit::textChanged, this, [this](const QString &text) {
        setErrorText(QString());
        filterDataSup(text);
    });
    for (const QString &label : {pincodeLabel, mobileLabel})
        connect(line(m_supplier, label), &QLineEdit::textEdited, this, [this] { setErrorText(QString()); });

    // Both tables get the same handlers. The pointer is captured by value, so lineEdited can tell
    // a reel from an item.
    for (ProductLines *lines : {m_items, m_reels}) {
        connect(lines->table(), &LineTable::cellEdited, this,
                [this, lines](int at, int column, const QString &text) { lineEdited(lines, at, column, text); });
        connect(lines, &ProductLines::unitFilled, this, [this](int) { setErrorText(QString()); });
        connect(lines, &ProductLines::linesChanged, this, [this] { updateGrandTotal(); });
    }
    // The tax amount field is left out: updateGrandTotal writes it, and listening to it would
    // start the totals again from within themselves.
    for (QLineEdit *field : {m_gst, m_charge, m_discount})
        connect(field, &QLineEdit::textChanged, this, [this] { updateGrandTotal(); });
}

QWidget *Purchase::freshEntry() const
{
    return new Purchase;
}

// Gives typed access to a form's input for its line edit signals and read-only switch. The callers
// use the result unchecked, so the label must belong to a line edit of that form.
QLineEdit *Purchase::line(EntryForm *form, const QString &label) const
{
    return form->inputAs<QLineEdit>(label);
}

// Starts four independent reads whose answers may come in any order. Until one arrives its list is
// empty and look-ups in it find nothing. A failed read of the order lines alerts the user, while
// the two supplier reads just log theirs.
void Purchase::startUp()
{
    loadAtStartUp(QStringLiteral("fetch_po_datas"), QStringLiteral("the purchase order lines"),
                  [this](const RequestOutcome &read) {
                      if (read.ok())
                          m_orderLines = PurchasingRequests::objectsOf(read.records);
                      else
                          alertReadFailure(read);
                  });
    loadAtStartUp(QStringLiteral("fetch_supplier_data/"), QStringLiteral("the supplier records"),
                  [this](const RequestOutcome &read) {
                      if (read.ok())
                          m_supplierRecords = PurchasingRequests::objectsOf(read.records);
                      else
                          console(read.failure);
                  });
    loadAtStartUp(QStringLiteral("fetch_supplier/"), QStringLiteral("the supplier register"),
                  [this](const RequestOutcome &read) {
                      if (read.ok())
                          m_register = PurchasingRequests::objectsOf(read.records);
                      else
                          console(read.failure);
                  });
    // The purchases so far only keep invoiced numbers out of the suggestions: a refusal is left unsaid.
    loadAtStartUp(QStringLiteral("get_purchase"), QStringLiteral("the purchases"), [this](const RequestOutcome &read) {
        // A failure alerts with status 0 or 200 and passes silently with any other, such as 404.
        if (read.ok())
            m_purchases = PurchasingRequests::objectsOf(read.records);
        else if (read.status == 0 || read.status == 200)
            alertReadFailure(read);
    });
}

// The one place that changes the mode, so boxes, tables, order field and save button stay in step.
// With neither mode, the order field, both tables and the save button are hidden. Rows of the
// hidden table are kept and return with its mode. The totals are refreshed at the end because the
// shown figure depends on the mode.
void Purchase::setMode(Mode mode)
{
    m_mode = mode;
    m_poBox->setChecked(mode == Mode::Items);
    m_gsmBox->setChecked(mode == Mode::Reels);
    if (QWidget *cell = m_header->cell(poLabel))
        cell->setVisible(mode != Mode::Neither);
    m_itemView->setVisible(mode == Mode::Items);
    m_reelView->setVisible(mode == Mode::Reels);
    m_save->setVisible(mode != Mode::Neither);
    setErrorText(QString());
    updateGrandTotal();
}

// Takes the first order line with this number, ignoring case, so "po-12" finds "PO-12"; an order
// with several lines needs just one for its supplier. Without a match, or with an empty number,
// code and name are emptied.
void Purchase::filterData(const QString &poNo)
{
    for (const QJsonObject &orderLine : std::as_const(m_orderLines)) {
        if (!poNo.isEmpty() && jsonText(orderLine.value(RecordKeys::poNo)).toLower() == poNo.toLower()) {
            // The code goes in before the name. The change of code looks the particulars up in the
            // supplier records, and the change of name then looks them up in the register, which
            // has the last word.
            m_supplier->setValue(codeLabel, jsonText(orderLine.value(RecordKeys::supCode)));
            m_supplier->setValue(nameLabel, jsonText(orderLine.value(RecordKeys::supName)));
            return;
        }
    }
    m_supplier->setValue(codeLabel, QString());
    m_supplier->setValue(nameLabel, QString());
}

// Compares codes exactly, case included. It writes neither code nor name, which is where the chain
// of field changes ends. An unknown or empty code empties the three particulars.
void Purchase::filterData2(const QString &supCode)
{
    for (const QJsonObject &record : std::as_const(m_supplierRecords)) {
        if (!supCode.isEmpty() && jsonText(record.value(RecordKeys::supCode)) == supCode) {
            m_supplier->setValue(mobileLabel, jsonText(record.value(RecordKeys::supMobile)));
            m_supplier->setValue(addressLabel, jsonText(record.value(RecordKeys::supAddress)));
            m_supplier->setValue(pincodeLabel, jsonText(record.value(RecordKeys::pincode)));
            return;
        }
    }
    for (const QString &label : {mobileLabel, addressLabel, pincodeLabel})
        m_supplier->setValue(label, QString());
}

// Treats a name found in the register as a known supplier and any other as a new one. A known
// supplier's mobile is locked; a new one gets the next code worked out from the register's codes.
// It runs at each change of the text, so a half-typed name counts as new until it matches.
void Purchase::filterDataSup(const QString &name)
{
    const std::optional<QJsonObject> registered =
        name.isEmpty() ? std::nullopt : PurchasingRules::registeredSupplier(m_register, name);
    line(m_supplier, mobileLabel)->setReadOnly(registered.has_value());
    if (registered) {
        // The code must be written first: its change runs filterData2, which fills or empties
        // address, mobile and pincode. The register's values go in afterwards so that they stay.
        m_supplier->setValue(codeLabel, jsonText(registered->value(RecordKeys::supCode)));
        m_supplier->setValue(addressLabel, jsonText(registered->value(RecordKeys::supAddress)));
        m_supplier->setValue(mobileLabel, jsonText(registered->value(RecordKeys::supMobile)));
        m_supplier->setValue(pincodeLabel, jsonText(registered->value(RecordKeys::pincode)));
        return;
    }
    // An empty name gets no code, so a cleared field does not reserve a new supplier number. The
    // particulars are emptied after the code for the same reason as above: its change may just
    // have filled them.
    m_supplier->setValue(codeLabel, name.isEmpty() ? QString()
                                                   : PurchasingRules::nextSupplierCode(PurchasingRules::supplierCodes(m_register)));
    for (const QString &label : {addressLabel, mobileLabel, pincodeLabel})
        m_supplier->setValue(label, QString());
}

// The text is stored before the amount is worked out, so the calculation reads the new figure. For
// a quantity of 4 and a rate just edited to 2.5, lineAmount receives "4" and "2.5".
void Purchase::lineEdited(ProductLines *lines, int at, int column, const QString &text)
{
    const QString key = lines->table()->columns().at(column).key;
    lines->setText(at, key, text);
    setErrorText(QString());
    // A serial number changes no figure, so amount and totals are left as they are.
    if (key == sNoKey)
        return;
    // Every change of a figure of the line computes its amount afresh.
    const QString measure = lines->text(at, lines == m_reels ? weightKey : qtyKey);
    lines->setText(at, amountKey, PurchaseRules::lineAmount(measure, lines->text(at, rateKey)));
    updateGrandTotal();
}

// Reads all rows of the mode's table from top to bottom, blank ones included. Quantity and weight
// both land in measure, and items get an empty serial number. Any mode other than reels reads the
// items.
QList<PurchaseRules::Line> Purchase::linesOf(Mode mode) const
{
    const bool reels = mode == Mode::Reels;
    ProductLines *lines = reels ? m_reels : m_items;
    QList<PurchaseRules::Line> read;
    for (int at = 0; at < lines->count(); ++at)
        read << PurchaseRules::Line{.prodCode = lines->text(at, ProductLines::codeKey),
                                    .prodName = lines->text(at, ProductLines::nameKey),
                                    .unit = lines->text(at, ProductLines::unitKey),
                                    .sNo = reels ? lines->text(at, sNoKey) : QString(),
                                    .measure = lines->text(at, reels ? weightKey : qtyKey),
                                    .rate = lines->text(at, rateKey),
                                    .amount = lines->text(at, amountKey)};
    return read;
}

// Works out both totals from the same charges, so switching modes has a figure ready for either
// table. With neither mode, the items' tax amount and total are the ones shown.
void Purchase::updateGrandTotal()
{
    const PurchaseRules::Charges charges{m_gst->text(), m_charge->text(), m_discount->text()};
    const auto amountsOf = [this](Mode mode) {
        QStringList amounts;
        for (const PurchaseRules::Line &each : linesOf(mode))
            amounts << each.amount;
        return amounts;
    };
    const PurchaseRules::Totals items = PurchaseRules::totals(amountsOf(Mode::Items), charges);
    const PurchaseRules::Totals reels = PurchaseRules::totals(amountsOf(Mode::Reels), charges);
    // The members must be set before grandTotalText is called, since it reads them and not the
    // results above.
    m_itemTotal = items.grandTotal;
    m_reelTotal = reels.grandTotal;
    m_gstAmount->setText(m_mode == Mode::Reels ? reels.gstAmount : items.gstAmount);
    m_grandTotal->setText(grandTotalText());
}

QString Purchase::grandTotalText() const
{
    return QStringLiteral("Grand Total ₹ ") + Formatting::amount(m_mode == Mode::Reels ? m_reelTotal : m_itemTotal);
}

// Takes a snapshot of the page as it stands. Supplier and charges are filled by position, so their
// order must match the structs: name, code, address, pincode, mobile, and then tax, charge,
// discount. The grand total comes from the stored figure, so updateGrandTotal must have run since
// the last change.
PurchaseRules::Invoice Purchase::invoice() const
{
    return PurchaseRules::Invoice{
        .poNo = m_header->value(poLabel),
        .purchaseDate = m_header->value(dateLabel),
        .invoiceNo = m_header->value(invoiceLabel),
        .supplier = PurchasingRules::Supplier{m_supplier->value(nameLabel), m_supplier->value(codeLabel),
                                              m_supplier->value(addressLabel), m_supplier->value(pincodeLabel),
                                              m_supplier->value(mobileLabel)},
        .payType = m_supplier->value(payTypeLabel),
        .charges = PurchaseRules::Charges{m_gst->text(), m_charge->text(), m_discount->text()},
        .gstAmount = m_gstAmount->text(),
        .grandTotal = m_mode == Mode::Reels ? m_reelTotal : m_itemTotal,
        .opened = m_opened,
    };
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(Purchase)
