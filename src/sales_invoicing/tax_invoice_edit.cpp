/*
 * Shows one saved invoice for correction and recalculates its lines while rates are typed. The
 * constructor builds the widgets first and then fetches the lines by invoice number, since the
 * fetch writes into those widgets. The current lines are in m_rows, the untouched copy for RESET
 * in m_storedRows and the typed rates in m_typedRates. An edited rate goes through rateChanged,
 * updateCalculations and the pure function recomputed, and refreshCells then redraws the figures
 * and totals. A new load or a RESET forgets the typed rates and rebuilds the rows through
 * showRows.
 */
#include "sales_invoicing/tax_invoice_edit.h"

#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "records/record_keys.h"
#include "records/sales_invoice_line.h"
#include "sales_invoicing/sales_invoice_view.h"
#include "kit/entry_page.h"
#include "kit/flow_layout.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "kit/report_records.h"
#include "platform/screen_task.h"
#include "shell/theme.h"
#include "kit/view_state.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

// Takes over the particulars only, not the row's item figures; the edit screen fetches the lines
// itself, using invoiceNo.
TaxInvoiceEditValues TaxInvoiceEditValues::fromRow(const Row &row)
{
    const SalesInvoiceLine line = SalesInvoiceLine::fromRow(row);
    return {
        .date = line.date,
        .invoiceNo = line.invoiceNo,
        .custName = line.custName,
        .custCode = line.custCode,
        .custAddress = line.custAddress,
        .transportNo = line.transportNo,
        .custMobile = line.custMobile,
        .pincode = line.pincode,
        .gstin = line.gstin,
    };
}

namespace {
const QString &amtKey = RecordKeys::amt;
const QString &amtGstKey = RecordKeys::amtGST;
const QString &totalKey = RecordKeys::total;
const QString allMandatory = QStringLiteral("* All fields are mandatory");
// The line values under the headings after "S.No", "Rate/Cone" being its own field.
const QStringList cellKeys{RecordKeys::itemGroup, RecordKeys::itemName, RecordKeys::qty,
                           RecordKeys::totalCone, QString(),             RecordKeys::gst,
                           amtKey,                amtGstKey,             totalKey};

// The exact sum of the lines' figures under `key`.
ExactAmount editLinesSum(const QList<Row> &rows, const QString &key)
{
    // Decimal sums avoid the drift of binary fractions over many lines; with no lines the starting
    // value is returned.
    ExactAmount sum;
    for (const Row &row : rows)
        sum.add(LineArithmetic::exactOf(row.value(key)));
    return sum;
}
} // namespace

namespace TaxInvoiceEditRules {

QString itemKey(const Row &row)
{
    return rowText(row, RecordKeys::itemGroup) + rowText(row, RecordKeys::itemName);
}


QString cellText(const QJsonValue &value)
{
    return jsonText(value);
}

QList<Row> recomputed(const QList<Row> &rows, const QHash<QString, ExactAmount> &typedRates)
{
    using LineArithmetic::exactOf;
    // The input rows stay as they are and a new list is returned, which lets updateCalculations
    // assign the result over the very list it passed in.
    QList<Row> result;
    result.reserve(rows.size());
    for (Row row : rows) {
        // Looked up for each line, so one typed rate reaches all lines with the same item key.
        const auto typed = typedRates.constFind(itemKey(row));
        // The typed rate is used for the calculation but not written into the row's own rate
        // field. Once the typed rate is forgotten, the row's own rate counts again.
        const ExactAmount rate = typed != typedRates.cend() ? *typed : exactOf(row.value(RecordKeys::rate));
        // With 12 cones at 2.5 the amount is 30, the tax 30 × 0.18 = 5.4 and the total 35.4. The
        // inputs totalCone and rate are never overwritten, so calculating again after each
        // keystroke starts from the same figures and nothing builds up.
        const ExactAmount amount = LineArithmetic::exactProduct(exactOf(row.value(RecordKeys::totalCone)), rate);
        const ExactAmount tax = LineArithmetic::exactProduct(amount, gstShare);
        ExactAmount total = amount;
        // If the addition reports failure, the total becomes a default amount rather than keeping
        // the amount without its tax.
        if (!total.add(tax))
            total = ExactAmount();
        // The results are stored as decimal text, not as JSON numbers, so the sums below read back
        // the same digits.
        row.insert(amtKey, LineArithmetic::decimalText(amount));
        row.insert(amtGstKey, LineArithmetic::decimalText(tax));
        row.insert(totalKey, LineArithmetic::decimalText(total));
        result << row;
    }
    return result;
}

ExactAmount valueOfGoods(const QList<Row> &rows)
{
    return editLinesSum(rows, amtKey);
}

ExactAmount taxAmount(const QList<Row> &rows)
{
    return editLinesSum(rows, amtGstKey);
}

qint64 totalQuantity(const QList<Row> &rows)
{
    // A quantity may come as a JSON number or as text, and the two are read by different rules;
    // any other JSON type adds nothing.
    qint64 sum = 0;
    for (const Row &row : rows) {
        const QJsonValue qty = row.value(RecordKeys::qty);
        if (qty.isDouble()) {
            const double number = qty.toDouble();
            // Below 9.0e15 a double still holds every whole number exactly and fits a qint64, so
            // the cast loses nothing. 12.0 adds 12, while 2.5 adds 0 and is not rounded.
            if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
                sum += qint64(number);
        } else if (qty.isString()) {
            bool ok = false;
            // Text has to be a plain integer once the spaces around it are gone: " 12 " adds 12,
            // but "12.0" is refused and adds 0.
            const qint64 number = qty.toString().trimmed().toLongLong(&ok);
            if (ok)
                sum += number;
        }
    }
    return sum;
}

std::optional<QString> formatDate(const QString &text)
{
    // The whole text must read as a date and time before its first ten characters are used.
    // "2024-03-05T22:30:00Z" gives "05-03-2024", whatever the local zone.
    if (!Formatting::parseIsoDateTime(text))
        return std::nullopt;
    // The day as written: a time with a zone would move to another day in local time.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day.toString(QStringLiteral("dd-MM-yyyy"));
}

QString saveMessage(const QString &custName, const QString &custMobile, const QString &custAddress,
                    const QString &pincode)
{
    // One empty field is enough for the general message, which doesn't say which one is missing.
    // The test is for empty text only, so a field holding just spaces counts as filled in.
    if (custName.isEmpty() || custMobile.isEmpty() || custAddress.isEmpty() || pincode.isEmpty())
        return allMandatory;
    return QStringLiteral("* Select a Payment Type");
}

} // namespace TaxInvoiceEditRules

TextEditValue TransportNumberFormatter::formatEditUpdate(const TextEditValue &oldValue,
                                                         const TextEditValue &newValue) const
{
    // The text is filtered anew at each change, and the caret is worked out along with it so that
    // it doesn't jump when characters are dropped.
    QString kept;
    int caret = 0;
    const QString upper = newValue.text.toUpper();
    for (int i = 0; i < upper.size(); ++i) {
        const QChar c = upper.at(i);
        // Explicit ranges instead of isLetterOrNumber(), which would also let through accented
        // letters and the digits of other scripts.
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            kept += c;
            // The caret moves on only for kept characters that stood before it: "tn-09" with the
            // caret at 5 becomes "TN09" with the caret at 4. Returning the same value twice leaves
            // no selection.
            if (i < newValue.selectionEnd)
                ++caret;
        }
    }
    // The length is measured after filtering, so separators don't use up the limit. A change that
    // goes over it is refused as a whole and not cut short: pasting twelve letters leaves the
    // earlier text in place.
    if (kept.size() > maxLength)
        return oldValue;
    return {kept, caret, caret};
}

TaxInvoiceEdit::TaxInvoiceEdit(TaxInvoiceEditValues values, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
{
    // The order matters: fetchUnitEntries uses m_itemsBox at once to show the loading state, so
    // the widgets must exist by then.
    createLayout();
    fetchUnitEntries();
}

void TaxInvoiceEdit::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(Icons::label(Icons::cart, 25));
    titleRow->addWidget(ViewParts::boldLabel(QStringLiteral("Sales Edit"), 25));
    QToolButton *refresh = iconButton(Icons::refresh, QStringLiteral("Refresh"));
    QToolButton *back = iconButton(Icons::back, QStringLiteral("Back"));
    titleRow->addWidget(refresh);
    titleRow->addWidget(back);
    titleRow->addStretch();
    auto *numberColumn = new QVBoxLayout;
    m_date = new DatePickerField(QStringLiteral("Date"));
    m_date->setRange(QDate(1900, 1, 1), QDate::currentDate());
    m_date->setInitialDate(QDate::currentDate());
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // A stored date that does not read leaves the field empty rather than keeping the invoice from opening.
    m_date->setText(TaxInvoiceEditRules::formatDate(m_values.date).value_or(QString()));
    m_date->setFixedWidth(180);
    numberColumn->addWidget(ViewParts::captioned(QStringLiteral("Date"), m_date));
    numberColumn->addWidget(
        ViewParts::readOnlyField(QStringLiteral("Invoice No"), m_values.invoiceNo, {.width = 180}));
    titleRow->addLayout(numberColumn);
    outer->addLayout(titleRow);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral("Customer Details"), 16));
    auto *customer = new QWidget;
    auto *flow = new FlowLayout(customer);
    // Adds one captioned field to the customer block and records it in m_fields under its caption.
    // readOnlyField hands the line edit back through the pointer, so the map is filled only after
    // that call.
    const auto shown = [this, flow](const QString &label, const QString &text, const QString &prefix = QString()) {
        QLineEdit *edit = nullptr;
        flow->addWidget(ViewParts::readOnlyField(label, text, {.width = 200, .prefix = prefix, .edit = &edit}));
        m_fields.insert(label, edit);
        return edit;
    };
    shown(QStringLiteral("Customer Code"), m_values.custCode);
    shown(QStringLiteral("Customer Name"), m_values.custName);
    m_mobile = shown(QStringLiteral("Customer Mobile"), m_values.custMobile, QStringLiteral("+91 "));
    shown(QStringLiteral("Customer Address"), m_values.custAddress);
    shown(QStringLiteral("Pincode"), m_values.pincode);
    m_gstin = shown(QStringLiteral("GSTIN"), m_values.gstin);
    // The fields are created read-only; GSTIN and transport number are opened for typing, and
    // those are the two texts resetEdits puts back.
    m_gstin->setReadOnly(false);
    m_gstin->setMaxLength(16);
    attachFormatters(m_gstin, UpperCaseTextFormatter());
    m_transport = shown(QStringLiteral("Transport Number"), m_values.transportNo);
    m_transport->setReadOnly(false);
    attachFormatters(m_transport, TransportNumberFormatter());
    outer->addWidget(customer);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral("Product Details"), 16));
    m_items = ViewParts::linesTable(headings, QList<int>(headings.size(), 120), QColor(0xE0, 0xE0, 0xE0), 220);
    // The box wraps the table so that a loading sign or a failure can take its place.
    m_itemsBox = new ViewStateBox(m_items);
    outer->addWidget(m_itemsBox, 1);

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    m_quantity = new QLabel;
    m_quantity->setAccessibleName(QStringLiteral("Total Qty"));
    m_goods = new QLabel;
    m_goods->setAccessibleName(QStringLiteral("Values Of Goods"));
    m_tax = new QLabel;
    m_tax->setAccessibleName(QStringLiteral("Tax Value"));
    for (QLabel *label : {m_quantity, m_goods, m_tax}) {
        label->setFont(Theme::bodyLarge());
        totals->addWidget(label);
        totals->addSpacing(24);
    }
    outer->addLayout(totals);
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    m_error->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    auto *saveButton = new QPushButton(QStringLiteral("SAVE"));
    auto *resetButton = new QPushButton(QStringLiteral("RESET"));
    auto *cancelButton = new QPushButton(QStringLiteral("CANCEL"));
    Theme::styleRaised(saveButton);
    Theme::styleRaised(resetButton, Theme::blueAccent400);
    Theme::styleRaised(cancelButton, Theme::errorRed);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(resetButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    outer->addLayout(buttons);

    // No lines have come yet, so this only writes the opening totals. It needs the table and the
    // three total labels, and therefore comes after them.
    refreshCells();

    // Changing the date or the transport number removes the old SAVE message, which would
    // otherwise stay beside the changed entries.
    connect(m_date, &DatePickerField::dateChanged, m_error, &QLabel::clear);
    connect(m_transport, &QLineEdit::textChanged, m_error, &QLabel::clear);
    connect(back, &QToolButton::clicked, this, [this] { closeRoute(this); });
    // The invoice as stored once more: the lines read afresh, the rates typed forgotten.
    connect(refresh, &QToolButton::clicked, this, [this] { fetchUnitEntries(); });
    connect(saveButton, &QPushButton::clicked, this, &TaxInvoiceEdit::save);
    connect(resetButton, &QPushButton::clicked, this, &TaxInvoiceEdit::askReset);
    connect(cancelButton, &QPushButton::clicked, this, [this] { showCancelConfirmation(this); });

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QCoro::Task<> TaxInvoiceEdit::fetchUnitEntries()
{
    // Each call takes a new number, so that a slow answer can be told from that of a later
    // Refresh.
    const int generation = ++m_loadGeneration;
    m_itemsBox->showLoading();
    const ViewEntries entries =
        co_await whileOpen(this, fetchViewEntries(SalesInvoiceLookUps::rowsPath, SalesInvoiceLookUps::invoiceKey, m_values.invoiceNo,
                                  kUnitEntriesRefusal));
    // If Refresh was pressed twice, the first call finds 1 against 2 here and leaves without
    // touching the rows; only the latest call shows its result and emits loaded().
    if (generation != m_loadGeneration)
        co_return;
    if (!entries.ok()) {
        // The failure in place of the table; the customer block and the buttons stay usable.
        m_itemsBox->showFailure(entries.failure);
        // loaded() reports the end of the attempt, not its success. After a failed first load
        // hasLoaded() is still false, because m_rows hasn't been set.
        Q_EMIT loaded();
        co_return;
    }
    QList<Row> rows;
    for (const QJsonValue &value : entries.records)
        rows << value.toObject();
    // The copy for RESET has to be taken before the next line moves the list away.
    m_storedRows = rows;
    m_rows = std::move(rows);
    // Must come before showRows, which would otherwise put the old typed rates into the new
    // fields.
    m_typedRates.clear();
    showRows();
    // An invoice without lines shows the headings alone.
    m_itemsBox->showContent();
    Q_EMIT loaded();
}

// Rebuilds the whole table, including the rate fields. It is meant for a fresh set of lines; while
// the user types, refreshCells is used instead, so the field being edited keeps its focus and
// caret.
void TaxInvoiceEdit::showRows()
{
    const QList<Row> &lines = rows();
    m_items->clearContents();
    m_items->setRowCount(int(lines.size()));
    // The table owns the rate fields and replaces them below, so the old pointers must go. The
    // list is refilled in line order, which rateField relies on.
    m_rateFields.clear();
    for (int line = 0; line < lines.size(); ++line) {
        auto *serial = new QTableWidgetItem(QString::number(line + 1));
        serial->setTextAlignment(Qt::AlignCenter);
        m_items->setItem(line, 0, serial);
        // The field keeps what was typed in it; a rate typed in another line of the same item is not copied here.
        const Row &row = lines.at(line);
        const auto typed = m_typedRates.constFind(TaxInvoiceEditRules::itemKey(row));
        auto *rate = new QLineEdit(typed != m_typedRates.cend() ? LineArithmetic::decimalText(*typed)
                                                                 : TaxInvoiceEditRules::cellText(row.value(RecordKeys::rate)));
        rate->setAccessibleName(QStringLiteral("Rate/Cone %1").arg(line + 1));
        rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // textEdited fires for the user's typing only, not for text set by code. The captured line
        // number stays right because the fields are made anew whenever the set of rows is
        // replaced.
        connect(rate, &QLineEdit::textEdited, this, [this, line](const QString &text) { rateChanged(line, text); });
        m_items->setCellWidget(line, RateColumn, rate);
        m_rateFields << rate;
    }
    refreshCells();
}

void TaxInvoiceEdit::refreshCells()
{
    const QList<Row> &lines = rows();
    // The second bound keeps to the rows the table already has; creating rows is left to showRows.
    for (int line = 0; line < lines.size() && line < m_items->rowCount(); ++line) {
        for (int key = 0; key < cellKeys.size(); ++key) {
            if (cellKeys.at(key).isEmpty())
                continue;
            auto *item = new QTableWidgetItem(TaxInvoiceEditRules::cellText(lines.at(line).value(cellKeys.at(key))));
            // Index 6 is the first money figure, so Amount, Amount GST and Total stand at the
            // right and the rest are centred.
            item->setTextAlignment(key >= 6 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
            // The table takes ownership of the new item and deletes the one it replaces.
            m_items->setItem(line, key + 1, item);
        }
    }
    m_quantity->setText(QStringLiteral("Total Qty : ") + QString::number(TaxInvoiceEditRules::totalQuantity(lines)));
    m_goods->setText(QStringLiteral("Values Of Goods: ") + LineArithmetic::amountText(calculateValueGoods()));
    m_tax->setText(QStringLiteral("Tax Value: ") + LineArithmetic::amountText(calculateTaxAmount()));
}

void TaxInvoiceEdit::rateChanged(int line, const QString &text)
{
    if (!m_rows || line < 0 || line >= m_rows->size())
        return;
    // Stored by item and not by line, so the last rate typed for an item holds for all its lines.
    // The text is read afresh at each keystroke, so half-typed rates are calculated too.
    m_typedRates.insert(TaxInvoiceEditRules::itemKey(m_rows->at(line)), LineArithmetic::exactOf(text));
    updateCalculations();
}

void TaxInvoiceEdit::updateCalculations()
{
    if (!m_rows)
        return;
    // All lines are recalculated, not only those of the edited item. Until the first rate is typed
    // the table shows the stored figures; after it, even lines left alone carry amounts worked out
    // at the fixed tax share.
    m_rows = TaxInvoiceEditRules::recomputed(*m_rows, m_typedRates);
    refreshCells();
}

ExactAmount TaxInvoiceEdit::calculateValueGoods() const
{
    return TaxInvoiceEditRules::valueOfGoods(rows());
}

ExactAmount TaxInvoiceEdit::calculateTaxAmount() const
{
    return TaxInvoiceEditRules::taxAmount(rows());
}

const QList<Row> &TaxInvoiceEdit::rows() const
{
    // A reference needs something lasting to point to, hence the static empty list. Before the
    // first load callers simply see no lines and need no test of their own.
    static const QList<Row> none;
    return m_rows ? *m_rows : none;
}

QLineEdit *TaxInvoiceEdit::rateField(int line) const
{
    // A line outside the table gives a null pointer, as value() returns the default for an index
    // out of range.
    return m_rateFields.value(line);
}

QString TaxInvoiceEdit::errorText() const
{
    return m_error->text();
}

QString TaxInvoiceEdit::totalsText() const
{
    return m_quantity->text() + QLatin1Char('|') + m_goods->text() + QLatin1Char('|') + m_tax->text();
}

// The fields are looked up by caption, so the captions here must match those given in createLayout
// exactly. An unknown caption would give a null pointer, which is used at once.
void TaxInvoiceEdit::save()
{
    // Nothing is sent: the message says what the invoice still lacks.
    m_error->setText(TaxInvoiceEditRules::saveMessage(
        m_fields.value(QStringLiteral("Customer Name"))->text(), m_mobile->text(),
        m_fields.value(QStringLiteral("Customer Address"))->text(), m_fields.value(QStringLiteral("Pincode"))->text()));
}

void TaxInvoiceEdit::askReset()
{
    // Both answers close the question; "Yes" puts back what the user may change here: the rates as stored (and
    // the lines' figures with them), the GSTIN, the transport number and the message line.
    Alert *question = openConfirmation(this, QStringLiteral("Confirmation"), QStringLiteral("Do you want to Reset?"),
                                       QStringLiteral("Yes"), QStringLiteral("No"));
    // The answer arrives later through the signal. With this screen as the context object, the
    // connection ends if the screen is destroyed first.
    connect(question, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer == QLatin1String("Yes"))
            resetEdits();
    });
}

void TaxInvoiceEdit::resetEdits()
{
    m_gstin->setText(m_values.gstin);
    m_transport->setText(m_values.transportNo);
    m_error->clear();
    m_typedRates.clear();
    // Before the first load there is nothing to put back, and assigning the empty m_storedRows
    // would make hasLoaded() true.
    if (m_rows) {
        m_rows = m_storedRows;
        // A full rebuild is needed here, because refreshCells leaves the rate fields alone and
        // they would keep the typed text.
        showRows();
    }
}
