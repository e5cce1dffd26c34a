#include "sales_invoicing/nonrder_sale_entry.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/preferences.h"
#include "platform/snack_bar.h"
#include "sales_invoicing/non_sales_generate_pdf.h"
#include "shell/app_services.h"
#include "shell/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/record_requests.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"
#include "shell/view_state.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString numbersPath = QStringLiteral("get_Noninvoice_no");
const QString insertPath = QStringLiteral("nonsales_insert");
const QString insertWrapper = QStringLiteral("dataToInsertPurchaseReturnItem");
const QString invoiceNoKey = QStringLiteral("invoiceNo");

QLineEdit *customerField(const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    field->setFixedWidth(220);
    return field;
}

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
} // namespace

NonrderSaleEntry::NonrderSaleEntry(QWidget *parent)
    : QWidget(parent)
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

    auto *header = new QHBoxLayout;
    QLabel *icon = Icons::label(Icons::cart);
    auto *heading = new QLabel(title);
    QFont headingFont = Theme::displayLarge();
    headingFont.setPointSize(25);
    heading->setFont(headingFont);
    m_refresh = new QToolButton;
    Icons::put(m_refresh, Icons::refresh);
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_back = new QToolButton;
    Icons::put(m_back, Icons::back);
    m_back->setAccessibleName(QStringLiteral("Back"));
    header->addWidget(icon);
    header->addWidget(heading);
    header->addWidget(m_refresh);
    header->addWidget(m_back);
    header->addStretch();
    auto *numberBox = new QWidget;
    numberBox->setFixedWidth(100);
    auto *numberColumn = new QVBoxLayout(numberBox);
    numberColumn->setContentsMargins(0, 0, 0, 0);
    m_dateLabel = new QLabel;
    m_dateLabel->setAccessibleName(QStringLiteral("Date"));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    m_number = new QLabel;
    m_number->setAccessibleName(QStringLiteral("Invoice Number"));
    numberColumn->addWidget(m_dateLabel);
    numberColumn->addWidget(divider);
    numberColumn->addWidget(new QLabel(QStringLiteral("Invoice Number")));
    numberColumn->addWidget(m_number);
    header->addWidget(numberBox);
    outer->addLayout(header);

    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    outer->addWidget(m_error);

    auto *customerHeading = new QLabel(QStringLiteral("Customer Details"));
    customerHeading->setFont(Theme::displayMedium());
    outer->addWidget(customerHeading);
    auto *customers = new QHBoxLayout;
    m_name = customerField(nameLabel, body);
    attachFormatters(m_name, FirstLetterFormatter());
    m_mobile = customerField(mobileLabel, body);
    m_mobile->setPlaceholderText(QString());
    attachFormatters(m_mobile, NumericTextFormatter(), LengthLimitingTextFormatter(10));
    auto *mobileBox = new QWidget;
    auto *mobileRow = new QHBoxLayout(mobileBox);
    mobileRow->setContentsMargins(0, 0, 0, 0);
    mobileRow->addWidget(new QLabel(QStringLiteral("+91 ")));
    mobileRow->addWidget(m_mobile);
    m_location = customerField(locationLabel, body);
    attachFormatters(m_location, FirstLetterFormatter());
    customers->addWidget(captioned(nameLabel, m_name));
    customers->addWidget(captioned(mobileLabel, mobileBox));
    customers->addWidget(captioned(locationLabel, m_location));
    customers->addStretch();
    outer->addLayout(customers);

    auto *productHeading = new QLabel(QStringLiteral("Product Details"));
    productHeading->setFont(Theme::displayMedium());
    outer->addWidget(productHeading);
    auto *tableArea = new QScrollArea;
    tableArea->setWidgetResizable(true);
    auto *table = new QWidget;
    m_grid = new QGridLayout(table);
    m_grid->setSpacing(1);
    for (int column = 0; column < int(headings.size()); ++column) {
        auto *label = new QLabel(headings.at(column));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background: #d6ebff; border: 1px solid #888; padding: 4px;"));
        label->setFixedWidth(column == 0 ? 80 : 180);
        m_grid->addWidget(label, 0, column);
    }
    m_grid->setRowStretch(1000, 1);
    tableArea->setWidget(table);
    tableArea->setMinimumHeight(240);
    outer->addWidget(tableArea, 1);

    m_grandTotal = ViewParts::addGrandTotalRow(outer, grandTotalLabel);

    const FormButtons buttons = formButtonRow(QStringLiteral("SAVE"));
    m_save = buttons.main;
    m_reset = buttons.reset;
    m_cancel = buttons.cancel;
    outer->addLayout(buttons.row);
    m_saving.addControl(m_save);

    showInvoiceNumber();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void NonrderSaleEntry::connectHandlers()
{
    connect(m_save, &QPushButton::clicked, this, [this]() { saveNonOrderSale(); });
    connect(m_reset, &QPushButton::clicked, this, [this]() { confirmReset(); });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
    connect(m_refresh, &QToolButton::clicked, this, [this]() { openScreen(this, new NonrderSaleEntry); });
    connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
}

QCoro::Task<> NonrderSaleEntry::confirmReset()
{
    QPointer<NonrderSaleEntry> self = this;
    const bool yes = co_await confirm(this, QStringLiteral("Confirmation"), QStringLiteral("Do you want to Reset?"),
                                      QStringLiteral("Yes"), QStringLiteral("No"));
    if (self && yes)
        openScreen(this, new NonrderSaleEntry);
}

void NonrderSaleEntry::loadInvoiceNumber()
{
    const int stored = preferences().currentInvoiceNumber(0);
    if (stored > 0)
        m_counter = stored;
}

void NonrderSaleEntry::saveInvoiceNumber()
{
    preferences().setCurrentInvoiceNumber(m_counter);
}

QString NonrderSaleEntry::shownInvoiceNumber() const
{
    return m_invoiceNo.isEmpty() ? NonOrderSaleRules::firstBillNumber(QDate::currentDate()) : m_invoiceNo;
}

void NonrderSaleEntry::showInvoiceNumber()
{
    m_dateLabel->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_number->setText(shownInvoiceNumber());
}

QString NonrderSaleEntry::errorText() const
{
    return m_error->text();
}

QString NonrderSaleEntry::grandTotalText() const
{
    return m_grandTotal->text();
}

QCoro::Task<> NonrderSaleEntry::reNoFetch()
{
    QPointer<NonrderSaleEntry> self = this;
    const HttpReply reply = co_await DataServer::shared().get(numbersPath);
    if (!self)
        co_return;
    m_numberFetched = true;
    if (reply.status != 0 && !reply.ok()) {
        Q_EMIT numberFetched();
        openAlert(this, QStringLiteral("Error"), QStringLiteral("Failed to fetch data"));
        co_return;
    }
    const QJsonDocument document = reply.json();
    if (reply.status == 0 || !document.isArray()) {
        Q_EMIT numberFetched();
        openAlert(this, QStringLiteral("Error"),
                  QStringLiteral("An error occurred: ") + (reply.status == 0 ? reply.error
                                                                              : QStringLiteral("the answer is no list")));
        co_return;
    }
    const QStringList numbers = numbersOf(document.array());
    for (const QString &number : numbers)
        console(QStringLiteral("poNo: ") + number);
    const NonOrderSaleRules::NextNumber next =
        NonOrderSaleRules::nextBillNumber(NonOrderSaleRules::lastBillNumber(numbers), QDate::currentDate());
    m_invoiceNo = next.number;
    showInvoiceNumber();
    Q_EMIT numberFetched();
    if (!next.problem.isEmpty())
        openAlert(this, QStringLiteral("Error"), QStringLiteral("An error occurred: ") + next.problem);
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
    line.remove = new QToolButton;
    Icons::put(line.remove, Icons::remove);
    line.remove->setStyleSheet(QStringLiteral("color: red;"));
    line.add = new QToolButton;
    Icons::put(line.add, Icons::add);
    line.add->setStyleSheet(QStringLiteral("color: green;"));
    line.actions = new QWidget;
    auto *actionRow = new QHBoxLayout(line.actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addWidget(line.remove);
    actionRow->addWidget(line.add);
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
    QPointer<NonrderSaleEntry> self = this;
    const QStringList buttons{QStringLiteral("Cancel"), QStringLiteral("Remove")};
    const QString answer = co_await showAlert(this, QStringLiteral("Confirmation"),
                                              QStringLiteral("Are you sure you want to remove this row?"), buttons);
    if (self && answer == QStringLiteral("Remove"))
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
        line.add->setAccessibleName(QStringLiteral("Add row"));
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
    if (m_stored)
        co_return;
    const QList<NonOrderProductRow> rows = productRows();
    const QString refusal = NonOrderSaleRules::saveRefusal(bill(), rows);
    if (!refusal.isEmpty()) {
        m_error->setText(refusal);
        co_return;
    }
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    QPointer<NonrderSaleEntry> self = this;
    auto failed = [this](const QString &failure) {
        console(QStringLiteral("Error inserting data: ") + failure);
        showSnackBar(this, saveFailedMessage);
        Q_EMIT saveFinished(false);
    };

    // Another entry may have stored a bill since this one opened: the number is taken afresh from the last one.
    const RequestOutcome numbers = co_await Records::list(numbersPath, {}, QStringLiteral("the invoice numbers"));
    if (!lease.screenAlive())
        co_return;
    if (!numbers.ok()) {
        failed(numbers.failure);
        co_return;
    }
    const NonOrderSaleRules::NextNumber next = NonOrderSaleRules::nextBillNumber(
        NonOrderSaleRules::lastBillNumber(numbersOf(numbers.records)), QDate::currentDate());
    // No bill yet, or a last number without a counter: the month's first number, as the header shows it.
    m_invoiceNo = next.number.isEmpty() ? NonOrderSaleRules::firstBillNumber(QDate::currentDate()) : next.number;
    showInvoiceNumber();

    const NonOrderBill stored = bill();
    const WriteTexts texts{QStringLiteral("TableData inserted successfully"),
                           QStringLiteral("Failed to insert data into the table")};
    for (const NonOrderProductRow &row : rows) {
        const JsonBody record = NonOrderSaleRules::saleRecord(stored, row);
        const RequestOutcome outcome = co_await Records::insert(insertPath, record, texts, insertWrapper);
        if (!lease.screenAlive())
            co_return;
        if (!outcome.ok()) {
            failed(outcome.failure);
            co_return;
        }
    }
    console(QStringLiteral("All data inserted successfully"));
    // Only a bill stored whole moves the counter on and may not be stored a second time.
    m_stored = true;
    ++m_counter;
    saveInvoiceNumber();
    lease.release();
    m_save->setEnabled(false);
    Q_EMIT saveFinished(true);
    openScreen(this, new NonSalesGeneratePDF(stored.invoiceNo, stored.custName, stored.custAddress, stored.custMobile,
                                             NonOrderSaleRules::dateText(stored.date), stored.grandTotal));
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(NonrderSaleEntry)
