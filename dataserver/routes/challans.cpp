#include "core/operation.h"
#include "core/route_registry.h"
#include "core/storage.h"

#include <QJsonObject>
#include <QStringList>

// Tables and paths of the delivery challans: a challan raised for a sales invoice (one row, its items always the
// invoice's own rows) and the hand-bill challan (one row per item line, each repeating the challan's header). The
// sales invoice rows are declared with sales invoicing; this file reads them by name.

namespace {

const QString challanTable = QStringLiteral("delivery_challan");
const QString handBillTable = QStringLiteral("handbill_dc");
const QString salesInvoiceTable = QStringLiteral("sales_invoice");

const QString dcNoKey = QStringLiteral("dcNo");
const QString invoiceNoKey = QStringLiteral("invoiceNo");
const QString custMobileKey = QStringLiteral("custMobile");
const QString custNameKey = QStringLiteral("custName");
const QString dateKey = QStringLiteral("date");

// The keys of a delivery challan, in the order the entry sends them.
const QStringList &challanKeys()
{
    static const QStringList keys{dcNoKey,         invoiceNoKey,    dateKey,
                                  QStringLiteral("orderNo"), QStringLiteral("custCode"), custNameKey,
                                  custMobileKey,   QStringLiteral("custAddress"), QStringLiteral("pincode"),
                                  QStringLiteral("supplyPlace"), QStringLiteral("transNo"), QStringLiteral("grandTotal")};
    return keys;
}

// The keys of a hand-bill challan row, in the order the entry sends them; no customer code.
const QStringList &handBillKeys()
{
    static const QStringList keys{
        dcNoKey,         invoiceNoKey,    dateKey,
        QStringLiteral("orderNo"), custNameKey, custMobileKey,
        QStringLiteral("custAddress"), QStringLiteral("pincode"), QStringLiteral("supplyPlace"),
        QStringLiteral("transNo"), QStringLiteral("itemGroup"), QStringLiteral("itemName"),
        QStringLiteral("qty"), QStringLiteral("rateperunit"), QStringLiteral("amount"),
        QStringLiteral("gstAmnt"), QStringLiteral("totalAmnt"), QStringLiteral("grandTotal")};
    return keys;
}

QList<Column> textColumns(const QStringList &keys)
{
    QList<Column> columns;
    for (const QString &key : keys)
        columns.append(text(key, QString()));
    return columns;
}

// The rows of one number only: an empty number names no challan and no invoice, whatever rows lack one. The rows
// listed hold the number asked for, so those with a number are the rows of a number that was not empty.
QList<Filter> numberedOnly(const QString &column)
{
    return {Filter{column, Filter::Test::TextIsNot, QString()}};
}

// The sales rows of one invoice, in the order stored, with what the challan's item table shows.
Operation invoiceItems()
{
    return Operation::listBy(salesInvoiceTable, {invoiceNoKey})
        .where(numberedOnly(invoiceNoKey))
        .keeping({invoiceNoKey, QStringLiteral("itemGroup"), QStringLiteral("itemName"), QStringLiteral("qty"),
                  QStringLiteral("rate"), QStringLiteral("amtGST"), QStringLiteral("total")});
}

} // namespace

void declareChallansRoutes(RouteRegistry &registry)
{
    registry.table(challanTable, textColumns(challanKeys()));
    // Item values stay null when a line has no item chosen; the documents print such a cell blank.
    QList<Column> handBillColumns;
    for (const QString &key : handBillKeys()) {
        const bool item = key == QLatin1String("itemGroup") || key == QLatin1String("itemName");
        handBillColumns.append(item ? text(key) : text(key, QString()));
    }
    registry.table(handBillTable, handBillColumns);

    // A number is one challan: a second challan under a stored number is refused, and the entry reads the last
    // number again and saves under the next.
    registry.path("POST", QStringLiteral("DC"),
                  Operation::insert(challanTable, QStringLiteral("dataToInsert")).refusingTaken(dcNoKey));
    // Every challan as stored, the customer's mobile as the number it is (none as null).
    registry.path("GET", QStringLiteral("getDC/"),
                  Operation::list(challanTable).numberWhenDigits(custMobileKey).nullWhenEmpty(custMobileKey));
    registry.path("GET", QStringLiteral("checkinvoice_fordc"),
                  Operation::list(challanTable).keeping({invoiceNoKey, dateKey}));
    // The numbers in the order they were stored: the last one is the latest, whatever its text sorts as.
    // The number whose first row came last, alone: the entry numbers on from it.
    registry.path("GET", QStringLiteral("getDcno"),
                  Operation::firstPerKey(challanTable, dcNoKey).keeping({dcNoKey}).lastOnly());
    registry.path("GET", QStringLiteral("dc_entries"), invoiceItems());
    registry.path("GET", QStringLiteral("dc_item_view"), invoiceItems());

    // The rows of one hand-bill challan share its number; a number that already holds another customer's rows was
    // taken by another desk, and the row is refused before anything of this challan is stored.
    registry.path("POST", QStringLiteral("handbill_DC"),
                  Operation::insert(handBillTable, QStringLiteral("dataToInsertorditem"))
                      .refusingTakenNumber(dcNoKey, QString(), custNameKey));
    registry.path("GET", QStringLiteral("gethand_billDC/"),
                  Operation::list(handBillTable).numberWhenDigits(custMobileKey).nullWhenEmpty(custMobileKey));
    registry.path("GET", QStringLiteral("hand_dc_item_view"),
                  Operation::listBy(handBillTable, {dcNoKey}).where(numberedOnly(dcNoKey)));
    registry.path("GET", QStringLiteral("gethand_billdcno"),
                  Operation::firstPerKey(handBillTable, dcNoKey).keeping({dcNoKey}).lastOnly());

    // Every sales invoice row with what the challan entries fill from it.
    registry.path("GET", QStringLiteral("getSales"),
                  Operation::list(salesInvoiceTable)
                      .keeping({invoiceNoKey, QStringLiteral("orderNo"), QStringLiteral("custCode"), custNameKey,
                                QStringLiteral("transportNo"), QStringLiteral("grandTotal")}));
}
