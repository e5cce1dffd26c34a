#include "sales_invoicing/nonrder_sale_entry.h"

#include "platform/console.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "sales_invoicing/non_sales_generate_pdf.h"
#include "shell/line_table.h"
#include "shell/navigation_actions.h"
#include "shell/record_requests.h"
#include "shell/text_formatters.h"
#include "shell/view_state.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const InvoiceEntryParts::NumberList billNumbers{QStringLiteral("get_Noninvoice_no"), QStringLiteral("invoiceNo"),
                                                QStringLiteral("poNo: "), QStringLiteral("the bill number list")};
const QString insertPath = QStringLiteral("nonsales_insert");
const QString insertWrapper = QStringLiteral("dataToInsertPurchaseReturnItem");
const QString invoiceNoKey = QStringLiteral("invoiceNo");

using ViewParts::captioned;

// The bill numbers of the list answer, in its order.
QStringList numbersOf(const QJsonArray &records)
{
    QStringList numbers;
    for (const QJsonValue &record : records) {
        const QJsonValue number = record.toObject().value(invoiceNoKey);
        numbers << (number.isString() ? number.toString() : QString());
    }
    return numbers;
}

// The bill number a save stores under, read afresh from the last one stored: another entry may have stored a bill
// since this one opened. No bill yet, or a last number without a counter: the month's first number.
QCoro::Task<MultiRowSave::Numbers> readBillNumber()
{
    const QDate today = QDate::currentDate();
    return InvoiceEntryParts::numberAtSave(
        billNumbers,
        [today](const QJsonArray &records) {
            return NonOrderSaleRules::nextBillNumber(NonOrderSaleRules::lastBillNumber(numbersOf(records)), today);
        },
        NonOrderSaleRules::firstBillNumber(today));
}

// One stored row per product line, each repeating the bill's number, date, customer and grand total.
MultiRowSave::Planner billWrites(const NonOrderBill &bill, const QList<NonOrderProductRow> &rows)
{
    return [bill, rows](const QStringList &numbers) {
        NonOrderBill numbered = bill;
        numbered.invoiceNo = numbers.first();
        const WriteTexts texts{QStringLiteral("TableData inserted successfully"),
                               QStringLiteral("Failed to insert data into the table")};
        QList<MultiRowSave::Write> writes;
        for (int row = 0; row < rows.size(); ++row)
            writes << MultiRowSave::rowInsert(insertPath, NonOrderSaleRules::saleRecord(numbered, rows.at(row)),
                                              insertWrapper, row, texts);
        return writes;
    };
}
} // namespace

NonrderSaleEntry::NonrderSaleEntry(QWidget *parent)
    : InvoiceEntryPage(parent)
{
    createLayout();
    connectHandlers();
    // The first line, the counter kept from earlier runs and the number the data server has reached.
    addRow();
    loadInvoiceNumber();
    reNoFetch();
}

void NonrderSaleEntry::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    addNumberTitleRow(outer, title, true, 100);
    addErrorLine(outer);

    addSectionHeading(outer, QStringLiteral("Customer Details"));
    auto *customers = new QHBoxLayout;
    m_name = customerField(nameLabel);
    attachFormatters(m_name, FirstLetterFormatter());
    m_mobile = customerField(mobileLabel);
    m_mobile->setPlaceholderText(QString());
    attachFormatters(m_mobile, NumericTextFormatter(), LengthLimitingTextFormatter(10));
    m_location = customerField(locationLabel);
    attachFormatters(m_location, FirstLetterFormatter());
    customers->addWidget(captioned(nameLabel, m_name));
    customers->addWidget(captioned(mobileLabel, withMobilePrefix(m_mobile)));
    customers->addWidget(captioned(locationLabel, m_location));
    customers->addStretch();
    outer->addLayout(customers);

    addSectionHeading(outer, QStringLiteral("Product Details"));
    QList<int> widths(headings.size(), 180);
    widths[0] = 80;
    m_grid = addProductTable(outer, headings, widths, 240);

    addTotalAndButtons(outer);
    finishInvoicePage(body, route);
}

void NonrderSaleEntry::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this]() { saveNonOrderSale(); });
}

QWidget *NonrderSaleEntry::freshEntry() const
{
    return new NonrderSaleEntry;
}

QCoro::Task<> NonrderSaleEntry::reNoFetch()
{
    QPointer<NonrderSaleEntry> self = this;
    const QDate today = QDate::currentDate();
    const InvoiceEntryParts::OpeningRead read =
        co_await readInvoiceNumber(billNumbers, [today](const QJsonArray &records) {
            return NonOrderSaleRules::nextBillNumber(NonOrderSaleRules::lastBillNumber(numbersOf(records)), today);
        });
    if (!read.screenAlive || !self)
        co_return;
    m_numberFetched = true;
    Q_EMIT numberFetched();
}

void NonrderSaleEntry::addRow()
{
    ProductLine line;
    // The first line shows 1; every later one the counter as raised by its add button.
    line.serial = m_serialCounter;
    line.serialLabel = new QLabel;
    line.serialLabel->setAlignment(Qt::AlignCenter);
    line.serialLabel->setFixedWidth(80);
    for (int cell = ProductName; cell <= Total; ++cell) {
        auto *edit = new QLineEdit;
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(180);
        attachFormatters(edit, UpperCaseTextFormatter());
        connect(edit, &QLineEdit::textEdited, this, [this, edit, cell]() { updateRowCell(edit, cell); });
        line.cells << edit;
    }
    const LineActions actions = lineActions();
    line.remove = actions.remove;
    line.add = actions.add;
    line.actions = actions.cell;
    QToolButton *remove = line.remove;
    connect(remove, &QToolButton::clicked, this, [this, remove]() {
        for (int row = 0; row < m_rows.size(); ++row) {
            if (m_rows.at(row).remove == remove) {
                askRemoveRow(row);
                return;
            }
        }
    });
    connect(line.add, &QToolButton::clicked, this, [this]() {
        ++m_serialCounter;
        addRow();
    });
    m_rows << line;
    relayRows();
    showGrandTotal();
    m_rows.last().cells.first()->setFocus();
}

QCoro::Task<> NonrderSaleEntry::askRemoveRow(int row)
{
    if (m_rows.size() < 2) {
        console(QStringLiteral("Cannot remove the first row. At least one row is required."));
        co_return;
    }
    const QPointer<QWidget> screen = this;
    const bool remove = co_await LineQuestions::askRemoveRow(screen);
    if (remove)
        removeRow(row);
}

void NonrderSaleEntry::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.size() < 2)
        return;
    // The numbers stay with the positions: the lines below move up into the numbers of the places they take.
    QList<int> serials;
    for (const ProductLine &line : std::as_const(m_rows))
        serials << line.serial;
    ProductLine gone = m_rows.takeAt(row);
    delete gone.serialLabel;
    qDeleteAll(gone.cells);
    delete gone.actions;
    for (int position = 0; position < m_rows.size(); ++position)
        m_rows[position].serial = serials.at(position);
    relayRows();
    showGrandTotal();
}

void NonrderSaleEntry::relayRows()
{
    for (const ProductLine &line : std::as_const(m_rows)) {
        m_grid->removeWidget(line.serialLabel);
        for (QLineEdit *edit : line.cells)
            m_grid->removeWidget(edit);
        m_grid->removeWidget(line.actions);
    }
    QWidget *previous = nullptr;
    for (int position = 0; position < m_rows.size(); ++position) {
        ProductLine &line = m_rows[position];
        const int gridRow = position + 1;
        line.serialLabel->setText(QString::number(line.serial));
        line.serialLabel->setAccessibleName(QStringLiteral("S.No %1").arg(position + 1));
        m_grid->addWidget(line.serialLabel, gridRow, 0);
        for (int cell = 0; cell < line.cells.size(); ++cell) {
            line.cells.at(cell)->setAccessibleName(
                QStringLiteral("%1 %2").arg(headings.at(cell + 1).trimmed()).arg(position + 1));
            m_grid->addWidget(line.cells.at(cell), gridRow, cell + 1);
        }
        line.remove->setAccessibleName(QStringLiteral("Remove row %1").arg(position + 1));
        line.add->setVisible(position == m_rows.size() - 1);
        m_grid->addWidget(line.actions, gridRow, 5);
        // Tab runs along the line, then on to the next one.
        const QList<QWidget *> order{line.cells.at(0), line.cells.at(1), line.cells.at(2), line.cells.at(3),
                                     line.remove, line.add};
        for (QWidget *next : order) {
            if (previous)
                setTabOrder(previous, next);
            previous = next;
        }
    }
}

void NonrderSaleEntry::updateRowCell(QLineEdit *edited, int cell)
{
    m_error->clear();
    if (cell == ProductName)
        return;
    for (ProductLine &line : m_rows) {
        if (!line.cells.contains(edited))
            continue;
        line.cells.at(Total - 1)->setText(
            NonOrderSaleRules::lineTotal(line.cells.at(Quantity - 1)->text(), line.cells.at(Rate - 1)->text()));
        break;
    }
    showGrandTotal();
}

void NonrderSaleEntry::showGrandTotal()
{
    m_grandTotal->setText(NonOrderSaleRules::grandTotal(productRows()));
}

QString NonrderSaleEntry::serialText(int row) const
{
    return m_rows.at(row).serialLabel->text();
}

QLineEdit *NonrderSaleEntry::cell(int row, Cell cell) const
{
    return m_rows.at(row).cells.at(cell - 1);
}

QList<NonOrderProductRow> NonrderSaleEntry::productRows() const
{
    QList<NonOrderProductRow> rows;
    for (const ProductLine &line : m_rows)
        rows << NonOrderProductRow{line.cells.at(0)->text(), line.cells.at(1)->text(), line.cells.at(2)->text(),
                                   line.cells.at(3)->text()};
    return rows;
}

NonOrderBill NonrderSaleEntry::bill() const
{
    return NonOrderBill{m_invoiceNo,        m_date, m_name->text(), m_location->text(), m_mobile->text(),
                        m_grandTotal->text()};
}

QCoro::Task<> NonrderSaleEntry::saveNonOrderSale()
{
    if (m_stored || m_saving.running())
        co_return;
    // A bill stopped part way goes on as it was checked, under its number; a fresh one is checked now.
    if (!m_billSave.holdsRows()) {
        const QList<NonOrderProductRow> rows = productRows();
        const QString refusal = NonOrderSaleRules::saveRefusal(bill(), rows);
        if (!refusal.isEmpty()) {
            m_error->setText(refusal);
            co_return;
        }
        m_savingBill = bill();
        m_billSave = MultiRowSave(QStringLiteral("bill"), readBillNumber, billWrites(m_savingBill, rows));
    }
    // Only a bill stored whole moves the counter on and may not be stored a second time.
    const bool whole = co_await sendHeldSave(m_billSave);
    if (!whole)
        co_return;
    NonOrderBill stored = m_savingBill;
    stored.invoiceNo = m_invoiceNo;
    openScreen(this, new NonSalesGeneratePDF(stored.invoiceNo, stored.custName, stored.custAddress, stored.custMobile,
                                             NonOrderSaleRules::dateText(stored.date), stored.grandTotal));
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(NonrderSaleEntry)
