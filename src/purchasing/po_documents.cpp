/*
 * Turns the few texts of a report line into the description of a read-only order page, and lays
 * out the printed order list. Each view's constructor calls its own description function, which
 * passes what differs to supplierOrderView, adjusts the result and hands it to the base class. The
 * description holds two look-ups, the item lines and the supplier, and its fields and table refer
 * to them by position, so the order of the look-ups matters.
 */
#include "purchasing/po_documents.h"

#include "platform/icons.h"
#include "purchasing/purchase_order_rules.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QHash>

namespace {
const QString viewedOrderRowsPath = QStringLiteral("po_view_item");
// The printed order asks these same two paths, so the page and the paper draw on the same records.
// A change of path has to be made in both places.
const QString viewedSupplierPath = QStringLiteral("fetch_sup_details");
} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for every
// list document that is given it.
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
                                           // A custom column, so that the wording of the delivery
                                           // day comes from the purchase order rules and not from
                                           // the list's own date column.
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

// What both views of an order share: the title row, the supplier's code and name as given and the rest of the
// supplier from the register, and the order's lines.
RecordViewDescription supplierOrderView(QString route, QString title, const QString &date,
                                        QList<std::pair<QString, QString>> numbers, const QString &supCode,
                                        const QString &supName, const QStringList &supplierKeys,
                                        ViewLookUp items, QList<RecordColumn> columns)
{
    namespace Keys = RecordKeys;
    // Positions in .lookUps below: rows is 0, the item lines, and supplier is 1. Swapping the
    // look-ups without this enum would point the address fields at the item lines and the table at
    // the supplier.
    enum { rows, supplier };
    // A key outside this hash gives an empty label, so a new supplier field needs an entry here as
    // well as in the caller's supplierKeys.
    static const QHash<QString, QString> labels{{Keys::supAddress, QStringLiteral("Supplier Address")},
                                                {Keys::pincode, QStringLiteral("Supplier Pincode")},
                                                {Keys::supMobile, QStringLiteral("Supplier Mobile")}};
    // Code and name are already known from the report line, so they do not depend on the supplier
    // look-up as the fields added below do.
    QList<ViewField> fields{ViewField::given(QStringLiteral("Supplier Code"), supCode),
                            ViewField::given(QStringLiteral("Supplier Name"), supName)};
    // The fields appear in the order the caller lists the keys.
    for (const QString &key : supplierKeys)
        fields << ViewField::looked(supplier, labels.value(key), key);
    return {
        .route = std::move(route),
        .title = {.text = std::move(title), .glyph = Icons::cart},
        .date = PurchaseOrderRules::shownDeliveryDate(date, true),
        .numbers = std::move(numbers),
        .numberLook = {.width = 95, .datePoints = 13, .dateName = QStringLiteral("Order Date")},
        .lookUps = {std::move(items), ViewLookUp::by(viewedSupplierPath, Keys::supCode, supCode)},
        .fieldsHeading = {QStringLiteral(" Supplier Details")},
        .fields = {fields},
        .fieldWidth = 200,
        .lines = {{.heading = {QStringLiteral("  Product Details")},
                   .lookUp = rows,
                   .columns = std::move(columns),
                   .emptyText = QStringLiteral("No Data Available")}},
    };
}

// Uses the order number both as the number shown and as the key of the item look-up.
RecordViewDescription poViewDescription(const PoentryPDF::Order &order)
{
    namespace Keys = RecordKeys;
    RecordViewDescription view = supplierOrderView(
        QString::fromLatin1(PoView::route), QStringLiteral("  PO Report"), order.date,
        {{QStringLiteral("PO Number"), order.poNo}}, order.supCode, order.supName,
        {Keys::supAddress, Keys::pincode, Keys::supMobile},
        ViewLookUp::by(viewedOrderRowsPath, Keys::poNo, order.poNo),
        {sized(RecordColumn::serial(QStringLiteral("S.No")), 150),
         sized(RecordColumn::key(QStringLiteral("Product Code"), Keys::prodCode), 230),
         sized(RecordColumn::key(QStringLiteral("Product Name"), Keys::prodName), 230),
         sized(RecordColumn::key(QStringLiteral("Unit"), Keys::unit), 230),
         sized(RecordColumn::key(QStringLiteral("Quantity"), Keys::qty), 230)});
    const QString expected = PurchaseOrderRules::deliveryDateCell(order.deliveryDate, true);
    // The shared description has a single group of fields, so first() is the supplier's and the
    // date lands after the mobile number. An empty text leaves the field out altogether instead of
    // showing a label with nothing beside it.
    if (!expected.isEmpty())
        view.fields.first() << ViewField::given(QStringLiteral("Expected Delivery Date"), expected);
    return view;
}

// Differs from the saved order's page in more than its title: the items are looked up by the
// pending order number, the invoice number is shown too, and there is neither a pincode nor a unit
// column.
RecordViewDescription pendingViewDescription(const POPendingView::Pending &pending)
{
    namespace Keys = RecordKeys;
    RecordViewDescription view = supplierOrderView(
        QString::fromLatin1(POPendingView::route), QStringLiteral("Pending PO Report"), pending.date,
        {{QStringLiteral("Pending PO Number"), pending.pendingOrderNo}, {QStringLiteral("Invoice No"), pending.invoiceNo}},
        pending.supCode, pending.supName, {Keys::supAddress, Keys::supMobile},
        ViewLookUp::by(QStringLiteral("pending_po_item_view"), QStringLiteral("pendingOrderNo"), pending.pendingOrderNo),
        {sized(RecordColumn::serial(QStringLiteral("S.No")), 200),
         sized(RecordColumn::key(QStringLiteral("Product Code"), Keys::prodCode), 200),
         sized(RecordColumn::key(QStringLiteral("Product Name"), Keys::prodName), 200),
         sized(RecordColumn::key(QStringLiteral("Quantity"), Keys::qty), 150)});
    // The shared description always holds one set of lines, so first() has something to return.
    // Its empty text is cleared so that the message is given once, by the closing line.
    ViewLines &lines = view.lines.first();
    lines.emptyText.clear();
    lines.statusEmptyText = QStringLiteral("No data available.");
    return view;
}

} // namespace

// The page has no member for the order, so whatever it is to show must go into the description
// before the base class is built.
PoView::PoView(const PoentryPDF::Order &order, QWidget *parent)
    : SupplierOrderView(poViewDescription(order), parent)
{
}

POPendingView::POPendingView(const Pending &pending, QWidget *parent)
    : SupplierOrderView(pendingViewDescription(pending), parent)
{
}
