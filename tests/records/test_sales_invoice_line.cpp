#include "records/sales_invoice_line.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

Q_DECLARE_METATYPE(SalesInvoiceLine)

namespace {

// Every key with a value of its own, so a value stored under another key shows.
SalesInvoiceLine everyKey(const QString &mobile)
{
    return {.invoiceNo = "IN2425/007",        .date = "2025-01-08 11:00:00.000",
            .orderNo = "SO001, SO002",         .custCode = "C001",
            .custName = "Arun Traders",        .custAddress = "12 Mill Road",
            .custMobile = mobile,              .gstin = "33ABCDE1234F1Z5",
            .deliveryType = "Partial",         .payType = "Cash",
            .unit = "500",                     .itemGroup = "7-70",
            .itemName = "CONE 4",              .totalCone = "3000",
            .rate = "0.45",                    .gst = "18",
            .qty = "6",                        .amt = "1350.00",
            .amtGST = "243.00",                .total = "1593.00",
            .grandTotal = "1593.00",           .salesQty = "10",
            .pincode = "641001",               .pendingQty = "4",
            .checkOrderNo = "SO009",           .individualOrderNo = "SO001",
            .orderDate = "05-01-25",           .noNdate = "SO001/05-01-25",
            .transportNo = "TN01AB1234"};
}

} // namespace

// The sales invoice line against the data server's table: the keys the entries send and the readers read are the
// columns it declares, and a line stored reads back as it was sent.
class TestSalesInvoiceLine : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataServer> server;

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<TestDataServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }
    void cleanup() { server.reset(); }

    // A key added to the line or to the table, and not to the other, fails here.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(SalesInvoiceLine::keys(), declaredColumns(QStringLiteral("sales_invoice")));
    }

    void aStoredLineReadsBackAsSent_data()
    {
        QTest::addColumn<bool>("olderEntry");
        QTest::addColumn<SalesInvoiceLine>("sent");
        QTest::addColumn<SalesInvoiceLine>("read");

        const SalesInvoiceLine digits = everyKey("9876543210");
        QTest::newRow("sales entry, mobile answered as a number") << false << digits << digits;
        const SalesInvoiceLine spaced = everyKey("98765 43210");
        QTest::newRow("sales entry, mobile answered as text") << false << spaced << spaced;

        // The older entry sends twenty keys; the rest read back empty.
        SalesInvoiceLine older = digits;
        older.totalCone = older.gst = older.pincode = older.pendingQty = older.checkOrderNo = older.individualOrderNo =
            older.orderDate = older.noNdate = older.transportNo = QString();
        QTest::newRow("older entry") << true << digits << older;
    }
    void aStoredLineReadsBackAsSent()
    {
        QFETCH(bool, olderEntry);
        QFETCH(SalesInvoiceLine, sent);
        QFETCH(SalesInvoiceLine, read);

        const JsonBody body = olderEntry ? sent.olderEntryBody() : sent.toBody();
        const RawReply stored =
            RawHttp::send(server->port(), "POST", "/sales_insert",
                          body.wrappedIn(QStringLiteral("dataToInsertPurchaseReturnItem")).toJson(),
                          {{"Content-Type", "application/json"}});
        QCOMPARE(stored.status, 200);
        QCOMPARE(SalesInvoiceLine::fromRow(stored.json().object()), read);

        // The invoice's own lines (its view, printed report, edit and tax invoice) and the report's list.
        for (const QByteArray &target : {QByteArray("/sales_item_view?invoiceNo=IN2425%2F007"),
                                        QByteArray("/get_sales_entry/")}) {
            const RawReply reply = RawHttp::send(server->port(), "GET", target);
            QCOMPARE(reply.status, 200);
            const QJsonArray rows = reply.json().array();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(SalesInvoiceLine::fromRow(rows.first().toObject()), read);
        }
    }

    // What a reader takes from a value of any JSON type.
    void valuesAreReadAsText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QString("itemName") << QJsonValue("CONE 4") << QString("CONE 4");
        QTest::newRow("whole number") << QString("qty") << QJsonValue(12) << QString("12");
        QTest::newRow("fraction") << QString("rate") << QJsonValue(0.45) << QString("0.45");
        QTest::newRow("ten-digit mobile") << QString("custMobile") << QJsonValue(9876543210.0) << QString("9876543210");
        QTest::newRow("null") << QString("amt") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("missing") << QString("gst") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void valuesAreReadAsText()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QJsonObject row{{"invoiceNo", "IN1"}, {"unknownKey", "ignored"}};
        if (!value.isUndefined())
            row.insert(key, value);
        const JsonBody read = SalesInvoiceLine::fromRow(row).toBody();
        QCOMPARE(read.value(key).toString(), text);
        QCOMPARE(read.value("invoiceNo").toString(), QStringLiteral("IN1"));
        QCOMPARE(read.keys(), RecordType::keys(SalesInvoiceLine::entryFields()));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestSalesInvoiceLine)
#include "test_sales_invoice_line.moc"
