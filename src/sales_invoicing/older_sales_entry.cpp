#include "sales_invoicing/older_sales_entry.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "shell/flow_layout.h"
#include "shell/line_table.h"
#include "shell/list_helpers.h"
#include "shell/record_requests.h"
#include "shell/text_formatters.h"
#include "shell/view_state.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace OlderSalesEntryRules;

namespace {
const InvoiceEntryParts::NumberList invoiceNumbers{QStringLiteral("get_invoice_no"), QStringLiteral("invoiceNo"),
                                                   QStringLiteral("poNo: "), QStringLiteral("the invoice number list")};
const QString insertPath = QStringLiteral("sales_insert");
const QString insertWrapper = QStringLiteral("dataToInsertPurchaseReturnItem");
const QString stockPath = QStringLiteral("sales_to_update_Stock");

// Widths of the item table's columns, by column; the unit column is there but not seen. The whole line, its
// Action icons included, fits the page of the default window beside the side menu.
const QList<int> columnWidths{124, 124, 80, 0, 80, 80, 124, 124, 124, 84};
const QStringList columnHeadings{QStringLiteral("Item Group"), QStringLiteral("Item Name"),
                                 QStringLiteral("Rate\nper Unit"), QString(),
                                 QStringLiteral("Qty"),        QStringLiteral("GST(%)"),
                                 QStringLiteral("Amount"),     QStringLiteral("GST Amount"),
                                 QStringLiteral("Total"),      QStringLiteral("Action")};

// The invoice number a save stores under, read afresh: another entry may have saved an invoice since this one
// opened.
QCoro::Task<MultiRowSave::Numbers> readInvoiceNumberAtSave()
{
    const QDate today = QDate::currentDate();
    return InvoiceEntryParts::numberAtSave(
        invoiceNumbers, [today](const QJsonArray &records) { return nextInvoiceNumber(lastInvoiceNumber(records), today); },
        firstInvoiceNumber(today));
}

// Every line's invoice row, then every line's packs off the stock: a line's stock is taken once its row and the
// rows before it are stored.
MultiRowSave::Planner invoiceWrites(const OlderSaleHeader &header, const QList<OlderSaleRow> &rows)
{
    return [header, rows](const QStringList &numbers) {
        OlderSaleHeader numbered = header;
        numbered.invoiceNo = numbers.first();
        const WriteTexts insertTexts{QStringLiteral("TableData inserted successfully"),
                                     QStringLiteral("Failed to insert data into the table")};
        const WriteTexts stockTexts{QStringLiteral("Update successful"), QStringLiteral("Failed to update")};
        QList<MultiRowSave::Write> writes;
        for (int row = 0; row < rows.size(); ++row) {
            const JsonBody record = invoiceRecord(numbered, rows.at(row));
            MultiRowSave::Write insert = MultiRowSave::rowInsert(insertPath, record, insertWrapper, row, insertTexts);
            insert.before = QStringList{QStringLiteral("Inserting data for row %1").arg(row),
                                        QStringLiteral("Inserting data: ") + QString::fromUtf8(record.toJson())};
            writes << insert;
        }
        for (int row = 0; row < rows.size(); ++row)
            writes << MultiRowSave::rowPart(stockPath, stockDecrement(rows.at(row)).toJson(), DataServer::jsonPlain,
                                            row, QStringLiteral("the stock update"), stockTexts);
        return writes;
    };
}

QString compact(const QJsonArray &records)
{
    return QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

// A read the screen fills itself from: none when it failed or its answer is not the list or the object expected,
// which the console says.
enum class Answer { List, Object };
QCoro::Task<std::optional<QJsonDocument>> readAnswer(QString path, RequestQuery query, Answer expected)
{
    const HttpReply reply = co_await DataServer::shared().get(path, query);
    if (reply.status == 0) {
        console(QStringLiteral("Error: ") + reply.error);
        co_return std::nullopt;
    }
    if (!reply.ok()) {
        console(QStringLiteral("Error: ") + QString::number(reply.status));
        co_return std::nullopt;
    }
    const QJsonDocument document = reply.json();
    const bool list = expected == Answer::List;
    if (list ? !document.isArray() : !document.isObject()) {
        const QString shape = list ? QStringLiteral("list") : QStringLiteral("object");
        console(QStringLiteral("Error: the answer of %1 is no %2").arg(path, shape));
        co_return std::nullopt;
    }
    co_return document;
}

QCoro::Task<std::optional<QJsonArray>> readList(QString path, RequestQuery query = {})
{
    const std::optional<QJsonDocument> answer = co_await readAnswer(path, query, Answer::List);
    if (!answer)
        co_return std::nullopt;
    co_return answer->array();
}

QComboBox *dropDown(const QString &hint, const QStringList &items)
{
    auto *box = new QComboBox;
    box->setAccessibleName(hint);
    box->setPlaceholderText(hint);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setFixedWidth(220);
    return box;
}
} // namespace

OldEntrySales::OldEntrySales(QWidget *parent)
    : InvoiceEntryPage(parent)
{
    createLayout();
    connectHandlers();
    // One blank line before anything is read; then the opening reads, side by side.
    addRow();
    fetchData();
    fetchItemGroup();
    loadInvoiceNumber();
    reNoFetch();
    fetchData2();
    fetchDataByOrderNumber(m_orderNo->text());
}

void OldEntrySales::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    QVBoxLayout *numberColumn = addNumberTitleRow(outer, title, false, 0);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    m_orderNo = new TypeAheadField(orderNoLabel);
    m_orderNo->setPlaceholderText(orderNoLabel);
    m_orderNo->setFixedWidth(200);
    attachFormatters(m_orderNo, UpperCaseTextFormatter());
    numberColumn->addWidget(divider);
    numberColumn->addWidget(m_orderNo);
    addErrorLine(outer);

    addSectionHeading(outer, QStringLiteral("Customer Details"));
    auto *customerBox = new QWidget;
    auto *customers = new FlowLayout(customerBox);
    m_custCode = customerField(custCodeLabel);
    m_custCode->setReadOnly(true);
    m_custName = customerField(custNameLabel);
    m_custName->setReadOnly(true);
    m_custMobile = customerField(custMobileLabel);
    m_custMobile->setPlaceholderText(QString());
    m_custAddress = customerField(custAddressLabel);
    m_gstin = customerField(gstinLabel);
    m_gstin->setMaxLength(16);
    attachFormatters(m_gstin, UpperCaseTextFormatter());
    m_deliveryBox = dropDown(deliveryTypeLabel, {QStringLiteral("Partial"), QStringLiteral("Complete")});
    m_payBox = dropDown(payTypeLabel,
                        {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("NEFT"), QStringLiteral("RTGS")});
    customers->addWidget(ViewParts::captioned(custCodeLabel, m_custCode));
    customers->addWidget(ViewParts::captioned(custNameLabel, m_custName));
    customers->addWidget(ViewParts::captioned(custMobileLabel, withMobilePrefix(m_custMobile)));
    customers->addWidget(ViewParts::captioned(custAddressLabel, m_custAddress));
    customers->addWidget(ViewParts::captioned(gstinLabel, m_gstin));
    customers->addWidget(ViewParts::captioned(deliveryTypeLabel, m_deliveryBox));
    customers->addWidget(ViewParts::captioned(payTypeLabel, m_payBox));
    outer->addWidget(customerBox);

    addSectionHeading(outer, QStringLiteral("Product Details"));
    // The lines' area grows with the window; at 1280×800 it leaves SAVE in view.
    m_grid = addProductTable(outer, columnHeadings, columnWidths, 180);

    addTotalAndButtons(outer);
    finishInvoicePage(body, route);
}

void OldEntrySales::connectHandlers()
{
    m_orderNo->setSuggestions([this](const QString &typed) { return orderSuggestions(m_salesOrders, typed); });
    connect(m_orderNo, &TypeAheadField::suggestionChosen, this,
            [](const QString &number) { console(QStringLiteral("Selected Invoice Number: ") + number); });
    connect(m_orderNo, &QLineEdit::textEdited, this, [this]() { m_error->clear(); });
    connect(m_orderNo, &QLineEdit::textChanged, this, &OldEntrySales::orderNumberChanged);
    connect(m_custCode, &QLineEdit::textChanged, this, &OldEntrySales::filterData2);
    connect(m_deliveryBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_deliveryType = m_deliveryBox->itemText(index);
    });
    connect(m_payBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_payType = m_payBox->itemText(index);
    });
    connect(m_save, &QPushButton::clicked, this, [this]() { saveInvoice(); });
}

QWidget *OldEntrySales::freshEntry() const
{
    return new OldEntrySales;
}

void OldEntrySales::openingReadDone()
{
    ++m_openingReads;
}

QCoro::Task<> OldEntrySales::fetchData()
{
    return readOpeningList(QStringLiteral("get_sales_name/"), &OldEntrySales::m_salesOrders);
}

QCoro::Task<> OldEntrySales::fetchData2()
{
    return readOpeningList(QStringLiteral("fetch_customer_details/"), &OldEntrySales::m_customers);
}

// One of the lists the screen reads when it opens, kept whole in `target`; a failed read leaves it as it was.
QCoro::Task<> OldEntrySales::readOpeningList(QString path, QJsonArray OldEntrySales::*target)
{
    QPointer<OldEntrySales> self = this;
    const std::optional<QJsonArray> rows = co_await readList(path);
    if (!self)
        co_return;
    if (rows) {
        this->*target = *rows;
        console(QStringLiteral("Data: ") + compact(this->*target));
    }
    openingReadDone();
}

QCoro::Task<> OldEntrySales::fetchItemGroup()
{
    QPointer<OldEntrySales> self = this;
    const std::optional<QJsonArray> rows = co_await readList(QStringLiteral("getitemGroup/"));
    if (!self)
        co_return;
    if (rows)
        m_itemGroups = distinctTexts(*rows, QStringLiteral("itemGroup"));
    openingReadDone();
}

QCoro::Task<> OldEntrySales::reNoFetch()
{
    QPointer<OldEntrySales> self = this;
    const QDate today = QDate::currentDate();
    const InvoiceEntryParts::OpeningRead read =
        co_await readInvoiceNumber(invoiceNumbers, [today](const QJsonArray &records) {
            return nextInvoiceNumber(lastInvoiceNumber(records), today);
        });
    if (!read.screenAlive || !self)
        co_return;
    openingReadDone();
    if (read.read)
        console(m_invoiceNo);
}

void OldEntrySales::orderNumberChanged(const QString &orderNo)
{
    filterData(orderNo);
    fetchDataByOrderNumber(orderNo);
}

void OldEntrySales::filterData(const QString &orderNo)
{
    if (orderNo.isEmpty()) {
        m_custName->clear();
        m_custCode->clear();
        return;
    }
    // The lines of another order never stay under this number; one blank line stays until the order's come.
    replaceRows({});
    const std::optional<OlderSaleOrder> order = matchingOrder(m_salesOrders, orderNo);
    if (!order) {
        m_custName->clear();
        m_custCode->clear();
        return;
    }
    m_custName->setText(order->custName);
    m_custCode->setText(order->custCode);
    setDeliveryType(order->deliveryType);
}

void OldEntrySales::filterData2(const QString &custCode)
{
    const std::optional<OlderSaleCustomer> customer = customerWithCode(m_customers, custCode);
    m_custMobile->setText(customer ? customer->custMobile : QString());
    m_custAddress->setText(customer ? customer->custAddress : QString());
    m_gstin->setText(customer ? customer->gstin : QString());
}

void OldEntrySales::setDeliveryType(const std::optional<QString> &deliveryType)
{
    // A type the order carries stays chosen even when the list does not offer it; the list then shows its hint.
    m_deliveryBox->setCurrentIndex(deliveryType ? m_deliveryBox->findText(*deliveryType) : -1);
    m_deliveryType = deliveryType;
}

QCoro::Task<> OldEntrySales::fetchDataByOrderNumber(QString orderNo)
{
    const quint64 load = ++m_orderLoad;
    const bool opening = load == 1;
    QPointer<OldEntrySales> self = this;
    const RequestQuery query(QStringLiteral("orderNo"), orderNo);
    const std::optional<QJsonArray> items = co_await readList(QStringLiteral("get_sales_items"), query);
    if (!self)
        co_return;
    if (opening)
        openingReadDone();
    // The number changed while this was on its way: only the answer for the number in the field fills the table.
    if (load != m_orderLoad || orderNo != m_orderNo->text() || !items)
        co_return;
    replaceRows(orderRows(*items));
    Q_EMIT orderItemsLoaded(orderNo);
}

void OldEntrySales::replaceRows(QList<OlderSaleRow> rows)
{
    // The table keeps one line, so that an item can still be entered by hand.
    if (rows.isEmpty())
        rows << OlderSaleRow{};
    m_rows = std::move(rows);
    m_lineIds.clear();
    for (int row = 0; row < m_rows.size(); ++row)
        m_lineIds << m_nextLineId++;
    rebuildTable();
    showGrandTotal();
}

QCoro::Task<> OldEntrySales::fetchItemName(QString itemGroup)
{
    QPointer<OldEntrySales> self = this;
    const RequestQuery query(QStringLiteral("itemGroup"), itemGroup);
    const std::optional<QJsonArray> items = co_await readList(QStringLiteral("getitemname_by_itemgroup"), query);
    if (!self || !items)
        co_return;
    m_itemNames = distinctTexts(*items, QStringLiteral("itemName"));
    Q_EMIT itemNamesLoaded();
}

QCoro::Task<std::optional<QString>> OldEntrySales::lookUp(QString path, QString key, QString itemGroup,
                                                         QString itemName)
{
    RequestQuery query;
    query.add(QStringLiteral("itemGroup"), itemGroup);
    query.add(QStringLiteral("itemName"), itemName);
    const std::optional<QJsonDocument> answer = co_await readAnswer(path, query, Answer::Object);
    if (!answer)
        co_return std::nullopt;
    co_return jsonText(answer->object().value(key));
}

QCoro::Task<> OldEntrySales::fetchRateAndUnit(int row, QString itemGroup, QString itemName)
{
    if (row < 0 || row >= m_rows.size())
        co_return;
    const quint64 line = m_lineIds.at(row);
    QPointer<OldEntrySales> self = this;
    // Unit, rate and GST one after the other; each fills its cell of the line, wherever the line now stands.
    struct Cell
    {
        QString path;
        QString key;
        QString OlderSaleRow::*value;
    };
    static const Cell cells[] = {{QStringLiteral("get_unit_by_iG_iN"), QStringLiteral("unit"), &OlderSaleRow::unit},
                                 {QStringLiteral("get_rate_by_iG_iN"), QStringLiteral("rate"), &OlderSaleRow::rate},
                                 {QStringLiteral("get_gst_by_iG_iN"), QStringLiteral("gst"), &OlderSaleRow::gst}};
    for (const Cell &cell : cells) {
        const std::optional<QString> found = co_await lookUp(cell.path, cell.key, itemGroup, itemName);
        if (!self)
            co_return;
        if (found && positionOf(line) >= 0) {
            m_rows[positionOf(line)].*cell.value = *found;
            showRow(positionOf(line));
        }
    }
    Q_EMIT itemLookedUp(positionOf(line));
}

int OldEntrySales::positionOf(quint64 line) const
{
    return int(m_lineIds.indexOf(line));
}

bool OldEntrySales::rowOffersAdd(int row) const
{
    return row == m_rows.size() - 1 && m_rows.at(row).fromOrder;
}

void OldEntrySales::addRow()
{
    m_rows << OlderSaleRow{};
    m_lineIds << m_nextLineId++;
    rebuildTable();
    showGrandTotal();
}

QCoro::Task<> OldEntrySales::askRemoveRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        co_return;
    if (m_rows.size() < 2) {
        console(QStringLiteral("Cannot remove the last row. At least one row is required."));
        co_return;
    }
    const quint64 line = m_lineIds.at(row);
    const QPointer<QWidget> screen = this;
    const bool remove = co_await LineQuestions::askRemoveRow(screen);
    if (remove)
        removeRow(positionOf(line));
}

void OldEntrySales::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.size() < 2)
        return;
    m_rows.removeAt(row);
    m_lineIds.removeAt(row);
    rebuildTable();
    showGrandTotal();
}

void OldEntrySales::rebuildTable()
{
    // The old cells may be the ones whose signal runs now (a chosen suggestion, a pressed icon): they go later.
    for (const LineWidgets &widgets : std::as_const(m_lines)) {
        for (QLineEdit *cell : widgets.cells) {
            m_grid->removeWidget(cell);
            cell->hide();
            cell->deleteLater();
        }
        m_grid->removeWidget(widgets.actions);
        widgets.actions->hide();
        widgets.actions->deleteLater();
    }
    m_lines.clear();

    for (int row = 0; row < m_rows.size(); ++row) {
        const quint64 line = m_lineIds.at(row);
        const QString number = QString::number(row + 1);
        LineWidgets widgets;
        auto *group = new TypeAheadField(cellNames.at(ItemGroup) + QLatin1Char(' ') + number);
        group->setSuggestions([this](const QString &typed) { return startingWith(m_itemGroups, typed, false); });
        connect(group, &QLineEdit::textEdited, this,
                [this, line](const QString &text) { rowEdited(line, ItemGroup, text); });
        connect(group, &TypeAheadField::suggestionChosen, this, [this, line](const QString &chosen) {
            rowEdited(line, ItemGroup, chosen);
            fetchItemName(chosen);
        });
        auto *name = new TypeAheadField(cellNames.at(ItemName) + QLatin1Char(' ') + number);
        name->setShowOnFocus(true);
        name->setSuggestions([this](const QString &typed) { return startingWith(m_itemNames, typed, true); });
        connect(name, &QLineEdit::textEdited, this,
                [this, line](const QString &text) { rowEdited(line, ItemName, text); });
        connect(name, &TypeAheadField::suggestionChosen, this, [this, line](const QString &chosen) {
            rowEdited(line, ItemName, chosen);
            const int position = positionOf(line);
            if (position >= 0)
                fetchRateAndUnit(position, m_rows.at(position).itemGroup, chosen);
        });
        widgets.cells << group << name;
        for (int column = Rate; column <= Total; ++column) {
            auto *cell = new QLineEdit;
            cell->setAccessibleName(cellNames.at(column) + QLatin1Char(' ') + number);
            const bool editable = column == Qty || column == Gst;
            cell->setReadOnly(!editable);
            cell->setAlignment(column == GstAmount || column == Total ? Qt::AlignRight : Qt::AlignCenter);
            if (editable) {
                const auto edited = Column(column);
                connect(cell, &QLineEdit::textEdited, this,
                        [this, line, edited](const QString &text) { rowEdited(line, edited, text); });
            }
            widgets.cells << cell;
        }
        for (int column = ItemGroup; column <= Total; ++column) {
            QLineEdit *cell = widgets.cells.at(column);
            cell->setFixedWidth(qMax(0, columnWidths[column] - 4));
            m_grid->addWidget(cell, row + 1, column);
            cell->setVisible(column != Unit);
        }

        const LineActions actions = lineActions();
        widgets.remove = actions.remove;
        widgets.add = actions.add;
        widgets.actions = actions.cell;
        widgets.remove->setAccessibleName(QStringLiteral("Remove row ") + number);
        connect(widgets.remove, &QToolButton::clicked, this, [this, line]() { askRemoveRow(positionOf(line)); });
        connect(widgets.add, &QToolButton::clicked, this, &OldEntrySales::addRow);
        widgets.actions->setFixedWidth(columnWidths[Action]);
        qobject_cast<QHBoxLayout *>(widgets.actions->layout())->addStretch();
        widgets.add->setVisible(rowOffersAdd(row));
        m_grid->addWidget(widgets.actions, row + 1, Action);
        m_lines << widgets;
        showRow(row);
    }
}

void OldEntrySales::showRow(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    const OlderSaleRow &values = m_rows.at(row);
    const QStringList texts{values.itemGroup, values.itemName, values.rate,   values.unit,     values.qty,
                            values.gst,       values.amount,   values.gstAmount, values.total};
    const QList<QLineEdit *> &cells = m_lines.at(row).cells;
    for (int column = ItemGroup; column <= Total; ++column) {
        // A cell being typed in keeps its caret: only what differs is written.
        if (cells.at(column)->text() != texts.at(column))
            cells.at(column)->setText(texts.at(column));
    }
}

void OldEntrySales::rowEdited(quint64 line, Column column, const QString &text)
{
    const int row = positionOf(line);
    if (row < 0)
        return;
    OlderSaleRow &values = m_rows[row];
    switch (column) {
    case ItemGroup:
        values.itemGroup = text;
        return;
    case ItemName:
        values.itemName = text;
        return;
    case Qty:
        values.qty = text;
        break;
    case Gst:
        values.gst = text;
        break;
    default:
        return;
    }
    values = withAmounts(values);
    showRow(row);
    showGrandTotal();
}

void OldEntrySales::showGrandTotal()
{
    m_grandTotal->setText(grandTotal(m_rows));
}

OlderSaleHeader OldEntrySales::header() const
{
    return OlderSaleHeader{m_invoiceNo,           m_date,           m_orderNo->text(),    m_custCode->text(),
                           m_custName->text(),    m_custMobile->text(), m_custAddress->text(), m_gstin->text(),
                           m_deliveryType,        m_payType,        m_grandTotal->text()};
}

QCoro::Task<> OldEntrySales::saveInvoice()
{
    if (m_stored)
        co_return;
    if (m_saving.running())
        co_return;
    // Everything is checked before anything is sent, so that the invoice rows and the stock stay in step. An
    // invoice stopped part way goes on as it was checked, under its number.
    if (!m_invoiceSave.holdsRows()) {
        QString refusal = headerRefusal(header());
        const bool headerPasses = refusal.isEmpty();
        if (headerPasses)
            refusal = rowsRefusal(m_rows);
        if (!refusal.isEmpty()) {
            m_error->setText(refusal);
            // A line that cannot be counted off the stock is a failed save, as the user knows it.
            if (headerPasses && refusal != noItemsMessage) {
                console(QStringLiteral("Error inserting data: ") + refusal);
                showSnackBar(this, saveFailedMessage);
            }
            co_return;
        }
        m_invoiceSave = MultiRowSave(QStringLiteral("invoice"), readInvoiceNumberAtSave, invoiceWrites(header(), m_rows));
    }
    co_await sendHeldSave(m_invoiceSave);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(OldEntrySales)
