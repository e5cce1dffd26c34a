#include "purchasing/po_documents.h"

#include "platform/icons.h"
#include "platform/json_body.h"
#include "purchasing/purchase_order_rules.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/record_keys.h"
#include "shell/view_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString viewedOrderRowsPath = QStringLiteral("po_view_item");
const QString viewedSupplierPath = QStringLiteral("fetch_sup_details");
} // namespace

const ListLayout &poListLayout()
{
    static const ListLayout layout = ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("PO Report PDF"),
        .documentTitle = QStringLiteral("PO Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::date(QStringLiteral("Date"), QStringLiteral("date")),
                    ListColumn::text(QStringLiteral("PO Number"), RecordKeys::poNo),
                    ListColumn::text(QStringLiteral("Supplier Code"), RecordKeys::supCode),
                    ListColumn::text(QStringLiteral("Supplier/Company Name"), RecordKeys::supName),
                    ListColumn::custom(QStringLiteral("Delivery Date"),
                                       [](const QJsonObject &record, int) {
                                           return PurchaseOrderRules::shownDeliveryDate(
                                               jsonText(record.value(QStringLiteral("deliveryDate"))));
                                       })},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("po_report.pdf"),
    });
    return layout;
}

namespace {

SupplierOrderView::Options poViewOptions(const PoentryPDF::Order &order)
{
    return {.route = QString::fromLatin1(PoView::route),
            .title = QStringLiteral("  PO Report"),
            .date = order.date,
            .numbers = {{QStringLiteral("PO Number"), order.poNo}},
            .givenFields = {{QStringLiteral("Supplier Code"), order.supCode}, {QStringLiteral("Supplier Name"), order.supName}},
            .supplierFields = {{QStringLiteral("Supplier Address"), RecordKeys::supAddress},
                               {QStringLiteral("Supplier Pincode"), RecordKeys::pincode},
                               {QStringLiteral("Supplier Mobile"), RecordKeys::supMobile}},
            .supCode = order.supCode,
            .expectedDelivery = PurchaseOrderRules::deliveryDateCell(order.deliveryDate, true),
            .itemsPath = viewedOrderRowsPath,
            .itemsKey = RecordKeys::poNo,
            .itemsValue = order.poNo,
            .itemColumns = {{QStringLiteral("Product Code"), RecordKeys::prodCode},
                            {QStringLiteral("Product Name"), RecordKeys::prodName},
                            {QStringLiteral("Unit"), RecordKeys::unit},
                            {QStringLiteral("Quantity"), RecordKeys::qty}},
            .itemWidths = {150, 230, 230, 230, 230}};
}

SupplierOrderView::Options pendingViewOptions(const POPendingView::Pending &pending)
{
    return {.route = QString::fromLatin1(POPendingView::route),
            .title = QStringLiteral("Pending PO Report"),
            .date = pending.date,
            .numbers = {{QStringLiteral("Pending PO Number"), pending.pendingOrderNo},
                        {QStringLiteral("Invoice No"), pending.invoiceNo}},
            .givenFields = {{QStringLiteral("Supplier Code"), pending.supCode},
                            {QStringLiteral("Supplier Name"), pending.supName}},
            .supplierFields = {{QStringLiteral("Supplier Address"), RecordKeys::supAddress},
                               {QStringLiteral("Supplier Mobile"), RecordKeys::supMobile}},
            .supCode = pending.supCode,
            .expectedDelivery = {},
            .itemsPath = QStringLiteral("pending_po_item_view"),
            .itemsKey = QStringLiteral("pendingOrderNo"),
            .itemsValue = pending.pendingOrderNo,
            .itemColumns = {{QStringLiteral("Product Code"), RecordKeys::prodCode},
                            {QStringLiteral("Product Name"), RecordKeys::prodName},
                            {QStringLiteral("Quantity"), RecordKeys::qty}},
            .itemWidths = {200, 200, 200, 150},
            .closingEmptyText = QStringLiteral("No data available.")};
}

} // namespace

PoView::PoView(const PoentryPDF::Order &order, QWidget *parent)
    : SupplierOrderView(poViewOptions(order), parent)
{
}

POPendingView::POPendingView(const Pending &pending, QWidget *parent)
    : SupplierOrderView(pendingViewOptions(pending), parent)
{
}

SupplierOrderView::SupplierOrderView(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    createLayout();
    fetchUnitEntries();
    fetchEntries();
}

void SupplierOrderView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(Icons::label(Icons::cart));
    titleRow->addWidget(ViewParts::boldLabel(m_options.title, 20));
    titleRow->addStretch();
    const QString date = PurchaseOrderRules::shownDeliveryDate(m_options.date, true);
    titleRow->addWidget(ViewParts::numberBox(date, m_options.numbers,
                                             {.width = 95, .datePoints = 13, .dateName = QStringLiteral("Order Date")})
                            .box);
    outer->addLayout(titleRow);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral(" Supplier Details"), 17));
    auto *fields = new QWidget;
    auto *flow = new FlowLayout(fields);
    const ViewParts::FieldLook look{.width = 200};
    for (const auto &[label, value] : m_options.givenFields)
        flow->addWidget(ViewParts::readOnlyField(label, value, look));
    for (const auto &field : m_options.supplierFields) {
        QLineEdit *edit = nullptr;
        auto *box = new ViewStateBox(ViewParts::readOnlyField(field.first, QString(), {.width = 200, .edit = &edit}));
        box->setFixedWidth(220);
        m_supplierBoxes.insert(field.first, box);
        m_supplierFields.insert(field.first, edit);
        flow->addWidget(box);
    }
    if (!m_options.expectedDelivery.isEmpty())
        flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Expected Delivery Date"), m_options.expectedDelivery, look));
    outer->addWidget(fields);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral("  Product Details"), 17));
    QStringList headings{QStringLiteral("S.No")};
    for (const auto &column : m_options.itemColumns)
        headings << column.first;
    m_items = ViewParts::linesTable(headings, m_options.itemWidths);
    const bool closing = !m_options.closingEmptyText.isEmpty();
    m_itemsBox = new ViewStateBox(m_items, closing ? QString() : QStringLiteral("No Data Available"));
    outer->addWidget(m_itemsBox);
    if (closing) {
        outer->addSpacing(20);
        m_closingBox = new ViewStateBox(nullptr, m_options.closingEmptyText);
        outer->addWidget(m_closingBox);
    }

    ViewParts::addBackRow(outer, this);
    outer->addStretch();

    fillWith(this, new MyScaffold(body, m_options.route, this));
}

QCoro::Task<> SupplierOrderView::fetchUnitEntries()
{
    QPointer<SupplierOrderView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(m_options.itemsPath, m_options.itemsKey, m_options.itemsValue, kUnitEntriesRefusal);
    if (!self)
        co_return;
    QList<QStringList> lines;
    for (const QJsonValue &value : entries.records) {
        const Row row = value.toObject();
        QStringList line{QString::number(lines.size() + 1)};
        for (const auto &column : m_options.itemColumns)
            line << jsonText(row.value(column.second));
        lines << line;
    }
    ViewParts::fillCentred(m_items, lines);
    m_itemsBox->showEntries(entries);
    if (m_closingBox)
        m_closingBox->showEntries(entries);
    lookUpDone();
}

QCoro::Task<> SupplierOrderView::fetchEntries()
{
    QPointer<SupplierOrderView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(viewedSupplierPath, RecordKeys::supCode, m_options.supCode, kUnitEntriesRefusal);
    if (!self)
        co_return;
    const Row supplier = entries.records.isEmpty() ? Row() : entries.records.first().toObject();
    for (const auto &[label, key] : m_options.supplierFields) {
        m_supplierFields.value(label)->setText(jsonText(supplier.value(key)));
        m_supplierBoxes.value(label)->showEntries(entries);
    }
    lookUpDone();
}

void SupplierOrderView::lookUpDone()
{
    if (--m_pending == 0)
        Q_EMIT loaded();
}
