#include "challans/sample_dc.h"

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
#include <QVBoxLayout>

namespace {

const QString rowsPath = QStringLiteral("handbill_DC");
const QString rowsWrapper = QStringLiteral("dataToInsertorditem");

ChallanRules::ItemLine itemLineOf(const LineTable::Line &cells)
{
    const auto at = [&cells](int column) { return column < cells.size() ? cells.at(column) : QString(); };
    return {at(SampleDC::GroupColumn), at(SampleDC::NameColumn),   at(SampleDC::QtyColumn), at(SampleDC::RateColumn),
            at(SampleDC::AmountColumn), at(SampleDC::GstColumn), at(SampleDC::TotalColumn)};
}

LineTable::Line cellsOf(const ChallanRules::ItemLine &line)
{
    return {line.itemGroup, line.itemName, line.qty, line.rateperunit, line.amount, line.gstAmnt, line.totalAmnt, QString()};
}

MultiRowSave::Planner rowWrites(ChallanRules::HandBillForm form, QList<ChallanRules::ItemLine> lines)
{
    return [form, lines](const QStringList &numbers) {
        QList<MultiRowSave::Write> writes;
        const QList<HandBillChallanRow> rows = ChallanRules::handBillRows(form, lines, numbers.first());
        for (int row = 0; row < rows.size(); ++row)
            writes << MultiRowSave::rowInsert(rowsPath, rows.at(row).toBody(), rowsWrapper, row);
        return writes;
    };
}

} // namespace

SampleDC::SampleDC(QWidget *parent)
    : ChallanEntryPage(parent)
    , m_challanDate(QDateTime::currentDateTime())
{
    createLayout();
    connectHandlers();
    setOpeningFocus(m_form->input(invoiceLabel), std::chrono::milliseconds{300});
    getitem(QStringLiteral("getitemname/"), RecordKeys::itemName, &m_names);
    getitem(QStringLiteral("getitemGroup/"), RecordKeys::itemGroup, &m_groups);
    fetchShownNumber(QStringLiteral("gethand_billdcno"), QStringLiteral("the hand-bill DC numbers"),
                     QStringLiteral("SampleDCNo: "));
    loadAtStartUp(QStringLiteral("getSales"), QStringLiteral("the sales rows"), [this](const RequestOutcome &read) {
        if (read.ok())
            m_sales = ChallanRules::rowsOf(read.records);
        else
            alertReadFailure(read);
    });
    loadAtStartUp(QStringLiteral("custdetail/"), QStringLiteral("the customer register"), [this](const RequestOutcome &read) {
        if (read.ok()) {
            m_customers = ChallanRules::rowsOf(read.records);
            console(QStringLiteral("codeData: ") + ChallanRules::consoleText(read.records));
        } else {
            console(read.failure);
        }
    });
}

void SampleDC::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    addChallanTitle(outer, QStringLiteral(" Hand Bill DC Entry "));
    addCustomerHeading(outer);
    m_form = new EntryForm(
        {
            {.label = dateLabel, .kind = FieldKind::Date},
            {.label = invoiceLabel, .key = RecordKeys::invoiceNo, .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(10))},
            {.label = orderLabel, .key = RecordKeys::orderNo, .formatters = formatters(UpperCaseTextFormatter(), LengthLimitingTextFormatter(10))},
            {.label = nameLabel, .key = RecordKeys::custName, .kind = FieldKind::TypeAhead, .formatters = formatters(FirstLetterFormatter())},
            {.label = addressLabel, .key = RecordKeys::custAddress, .formatters = formatters(FirstLetterFormatter())},
            {.label = pincodeLabel, .key = RecordKeys::pincode, .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6)),
             .placeholder = pincodeLabel},
            {.label = mobileLabel, .key = RecordKeys::custMobile, .kind = FieldKind::Mobile},
            {.label = transportLabel, .key = RecordKeys::transNo,
             .formatters = formatters(UpperCaseTextFormatter(), LettersAndDigitsFormatter(), LengthLimitingTextFormatter(10))},
            {.label = placeLabel, .key = RecordKeys::supplyPlace,
             .formatters = formatters(LettersAndDigitsFormatter(), LengthLimitingTextFormatter(30), FirstLetterFormatter())},
        },
        EntryFormOptions{.buttonRow = false});
    outer->addWidget(m_form);
    auto *date = m_form->inputAs<DatePickerField>(dateLabel);
    date->setDate(m_challanDate.date());
    date->setRange(QDate(2000, 1, 1), m_challanDate.date());
    auto *name = m_form->inputAs<TypeAheadField>(nameLabel);
    name->setFillOnChoose(false);
    name->setSuggestions([this](const QString &typed) {
        QStringList shown;
        for (const QString &each : ChallanRules::customerNames(m_customers, typed))
            shown << ChallanRules::customerShown(m_customers, each);
        return shown;
    });

    m_lines = new LineTable(
        {LineColumn::suggested(QStringLiteral("Item Group"), RecordKeys::itemGroup, 200,
                               [this](int, const QString &typed) { return ChallanRules::startingWith(m_groups, typed); }),
         LineColumn::suggested(QStringLiteral("Item Name"), RecordKeys::itemName, 200,
                               [this](int, const QString &typed) { return ChallanRules::startingWith(m_names, typed); }),
         LineColumn::edited(QStringLiteral("Quantity"), RecordKeys::qty, 100,
                            formatters(NumericTextFormatter(), LengthLimitingTextFormatter(3)), Qt::ImhDigitsOnly),
         LineColumn::edited(QStringLiteral("Rate per unit"), RecordKeys::rateperunit, 100,
                            formatters(AllowPatternFormatter(QStringLiteral("^\\d+\\.?\\d{0,2}")), LengthLimitingTextFormatter(5)),
                            Qt::ImhFormattedNumbersOnly),
         LineColumn::edited(QStringLiteral("Amount"), RecordKeys::amount, 150,
                            formatters(NumericTextFormatter(), LengthLimitingTextFormatter(5)), Qt::ImhDigitsOnly),
         LineColumn::edited(QStringLiteral("GST Amount"), RecordKeys::gstAmnt, 150,
                            formatters(NumericTextFormatter(), LengthLimitingTextFormatter(5)), Qt::ImhDigitsOnly),
         LineColumn::computed(QStringLiteral("Total"), RecordKeys::totalAmnt, 150),
         LineColumn::removeAndAddColumn(QStringLiteral("Action"), 150)},
        this);
    m_lines->setAddOfferedOn([this](int line) { return ChallanRules::addOffered(itemLines(), line); });
    m_lines->setLines({cellsOf({})});
    addLineTable(outer, m_lines, QStringLiteral(" Product Details"));

    m_total = addGrandTotal(outer);

    m_save = addButtonRow(outer, QStringLiteral("SAVE")).main;
    setSaveButton(m_save);
    finishPage(body, route);
}

void SampleDC::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this] { submititemDataToDatabase(); });
    connect(m_form->inputAs<QLineEdit>(invoiceLabel), &QLineEdit::textChanged, this,
            [this](const QString &text) { filterData(text); });
    auto *name = m_form->inputAs<TypeAheadField>(nameLabel);
    connect(name, &QLineEdit::textChanged, this, [this](const QString &text) { filterCodeData(text); });
    connect(name, &TypeAheadField::suggestionChosen, this, [this, name](const QString &, int index) {
        const QStringList names = ChallanRules::customerNames(m_customers, name->query());
        if (index < 0 || index >= names.size())
            return;
        name->setText(names.at(index));
        const std::optional<Row> chosen = ChallanRules::customerByName(m_customers, names.at(index));
        console(QStringLiteral("Selected Customer: ") + names.at(index) + QStringLiteral(", Customer Code: ")
                + (chosen ? rowText(*chosen, RecordKeys::custCode) : QString()));
    });
    for (const QString &label : {invoiceLabel, orderLabel, nameLabel, addressLabel, pincodeLabel, mobileLabel,
                                 transportLabel, placeLabel}) {
        connect(m_form->inputAs<QLineEdit>(label), &QLineEdit::textEdited, this, [this] { setErrorText(QString()); });
    }
    // The field always returns to the sum of the lines.
    connect(m_total, &QLineEdit::textEdited, this, [this] {
        setErrorText(QString());
        updateGrandTotal();
    });
    auto *date = m_form->inputAs<DatePickerField>(dateLabel);
    connect(date, &DatePickerField::dateChanged, this, [this, date](const QDate &picked) {
        if (!picked.isValid() || picked == m_challanDate.date())
            return;
        m_challanDate = QDateTime(picked, QTime(0, 0));
        console(Formatting::requestDateTime(m_challanDate) + QStringLiteral(": date"));
        date->setRange(QDate(2000, 1, 1), picked);
    });
    connect(m_lines, &LineTable::suggestionChosen, this, [this](int line, int column, const QString &text) {
        QList<ChallanRules::ItemLine> lines = itemLines();
        if (line < 0 || line >= lines.size())
            return;
        if (column == GroupColumn) {
            lines[line].itemGroup = m_groups.contains(text) ? text : QString();
            lines[line].itemName.clear();
        } else if (column == NameColumn) {
            lines[line].itemName = text;
            lines[line].qty.clear();
            console(QStringLiteral("Selected Item: ") + text);
        }
        m_lines->setLine(line, cellsOf(lines.at(line)));
    });
    connect(m_lines, &LineTable::cellEdited, this, [this](int line, int column, const QString &text) {
        QList<ChallanRules::ItemLine> lines = itemLines();
        if (line < 0 || line >= lines.size())
            return;
        ChallanRules::ItemLine &edited = lines[line];
        switch (column) {
        case QtyColumn: edited.qty = text; break;
        case RateColumn: edited.rateperunit = text; break;
        case AmountColumn: edited.amount = text; break;
        case GstColumn: edited.gstAmnt = text; break;
        default: return;
        }
        if (column == AmountColumn || column == GstColumn)
            edited.totalAmnt = ChallanRules::lineTotal(edited.amount, edited.gstAmnt);
        m_lines->setLine(line, cellsOf(edited));
        if (column == AmountColumn || column == GstColumn)
            updateGrandTotal();
    });
    connect(m_lines, &LineTable::actionPressed, this, [this](int line, const QString &action) {
        if (action == LineTable::addAction)
            addRow();
        else
            deleteRow(line);
    });
}

QWidget *SampleDC::freshEntry() const
{
    return new SampleDC;
}

MultiRowSave SampleDC::heldSave() const
{
    return heldChallanSave();
}

QString SampleDC::grandTotal() const
{
    return m_total->text();
}

QList<ChallanRules::ItemLine> SampleDC::itemLines() const
{
    QList<ChallanRules::ItemLine> lines;
    for (const LineTable::Line &cells : m_lines->lines())
        lines << itemLineOf(cells);
    return lines;
}

void SampleDC::showLines(const QList<ChallanRules::ItemLine> &lines)
{
    QList<LineTable::Line> cells;
    for (const ChallanRules::ItemLine &line : lines)
        cells << cellsOf(line);
    m_lines->setLines(cells);
}

void SampleDC::updateGrandTotal()
{
    m_total->setText(ChallanRules::grandTotal(itemLines()));
}

QCoro::Task<> SampleDC::addRow()
{
    const QList<ChallanRules::ItemLine> lines = itemLines();
    const QString refusal = ChallanRules::addRefusal(lines);
    if (!refusal.isEmpty()) {
        co_await showAlert(this, QStringLiteral("Alert"), refusal);
        co_return;
    }
    m_lines->appendLine(cellsOf({}));
}

QCoro::Task<> SampleDC::deleteRow(int line)
{
    const bool remove = co_await whileOpen(this, LineQuestions::askDeleteRow(this));
    if (!remove)
        co_return;
    showLines(ChallanRules::afterDelete(itemLines(), line));
    updateGrandTotal();
}

void SampleDC::filterData(const QString &invoiceNo)
{
    const std::optional<Row> sale = ChallanRules::firstSalesRow(m_sales, invoiceNo);
    m_form->showRow(sale, {RecordKeys::orderNo, RecordKeys::custName});
    m_total->setText(sale ? rowText(*sale, RecordKeys::grandTotal) : QString());
}

void SampleDC::filterCodeData(const QString &name)
{
    const std::optional<Row> customer = ChallanRules::customerByName(m_customers, name);
    m_form->showRow(customer, {RecordKeys::custAddress, RecordKeys::custMobile, RecordKeys::pincode});
}

QCoro::Task<> SampleDC::getitem(QString path, QString key, QStringList *into)
{
    startUpStep();
    const RequestOutcome read = co_await whileOpen(this, Records::list(path, {}, QStringLiteral("the item register")));
    if (!read.ok()) {
        console(read.failure);
    } else {
        QStringList texts;
        const QString problem = ChallanRules::distinctTexts(read.records, key, texts);
        if (problem.isEmpty()) {
            *into = texts;
            console(QStringLiteral("Item Groups: ") + texts.join(QStringLiteral(", ")));
        } else {
            console(QStringLiteral("Error: ") + problem);
        }
    }
    startUpStepDone();
}

ChallanRules::HandBillForm SampleDC::currentForm() const
{
    return m_form->read(ChallanRules::handBillFormFields(),
                        ChallanRules::HandBillForm{.grandTotal = m_total->text(), .date = m_challanDate});
}

QCoro::Task<> SampleDC::submititemDataToDatabase()
{
    co_await whileOpen(this, storeRows());
    Q_EMIT saveFinished();
}

QCoro::Task<> SampleDC::storeRows()
{
    SavePreparation prepare = [this] {
        m_checked = currentForm();
        return checkedSave(ChallanRules::handBillRefusal(m_checked), QStringLiteral("hand-bill challan"),
                           QStringLiteral("gethand_billdcno"), QStringLiteral("the hand-bill DC numbers"),
                           rowWrites(m_checked, itemLines()));
    };
    const QString number = co_await whileOpen(this, storeOnce(std::move(prepare)));
    if (number.isEmpty())
        co_return;
    console(QStringLiteral("All data inserted successfully"));
    const QList<HandBillChallanRow> rows = ChallanRules::handBillRows(m_checked, {ChallanRules::ItemLine{}}, number);
    confirmSaved(ChallanValues::of(rows.first()));
}

QCoro::Task<> SampleDC::confirmSaved(ChallanValues printed)
{
    QStringList buttons{QStringLiteral("OK"), QStringLiteral("PRINT")};
    const QString answer = co_await whileOpen(this, showAlert(this, QStringLiteral("Hand Bill DC"), QStringLiteral("Saved Succesfully"), buttons));
    if (answer == QStringLiteral("OK")) {
        openFresh<SampleDC>(this);
    } else if (answer == QStringLiteral("PRINT")) {
        console(printed.dcNo);
        openFresh<HandbilldcIndividualPDFView>(this, printed);
    }
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SampleDC)
