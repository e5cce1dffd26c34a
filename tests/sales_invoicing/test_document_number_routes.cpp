#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The document rows stored one POST per row: a number that holds one customer's rows takes no row of another,
// whatever the order the rows of two desks arrive in.
class TestDocumentNumberRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    struct Document
    {
        QByteArray path;
        QString wrapper;
        QString table;
        QString numberKey;
        bool hasCode;
        QString itemKey = QStringLiteral("itemName");
    };
    static Document document(const QString &name)
    {
        if (name == "sales invoice")
            return {"/sales_insert", "dataToInsertPurchaseReturnItem", "sales_invoice", "invoiceNo", true};
        if (name == "non-order bill")
            return {"/nonsales_insert", "dataToInsertPurchaseReturnItem", "nonsales", "invoiceNo", false, "prodName"};
        if (name == "pending order")
            return {"/pending_insert", "datapendingInsert", "pending_order", "pendingOrderNo", true};
        if (name == "pending order of unavailable stock")
            return {"/pending_insert_unavailable", "datapendingInsertunavailablestock", "pending_order",
                    "pendingOrderNo", true};
        return {"/quotation", "dataToInsert", "quotation", "quotNo", false};
    }
    // One row of `customer` ("C001/Kumar", or "/Kumar" without a code) under `number`.
    static QJsonObject row(const Document &d, const QString &number, const QString &customer, const QString &item)
    {
        QJsonObject r{{d.numberKey, number}, {"custName", customer.section('/', 1)}, {d.itemKey, item}};
        if (d.hasCode && !customer.section('/', 0, 0).isEmpty())
            r.insert("custCode", customer.section('/', 0, 0));
        return r;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    void aNumberHoldsTheRowsOfOneCustomer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("second"); // the customer of the second row under the same number
        QTest::addColumn<int>("status");

        for (const char *kind : {"sales invoice", "pending order", "pending order of unavailable stock"}) {
            QTest::addRow("%s: the same customer", kind) << kind << "C001/Kumar" << 200;
            QTest::addRow("%s: the same code under another name", kind) << kind << "C001/Kumar Traders" << 200;
            QTest::addRow("%s: another customer", kind) << kind << "C002/Kumar" << 409;
            QTest::addRow("%s: no code, another name", kind) << kind << "/Ravi" << 409;
            QTest::addRow("%s: no code, the same name", kind) << kind << "/Kumar" << 200;
        }
        for (const char *kind : {"non-order bill", "quotation"}) {
            QTest::addRow("%s: the same customer", kind) << kind << "/Kumar" << 200;
            QTest::addRow("%s: another customer", kind) << kind << "/Ravi" << 409;
        }
    }
    void aNumberHoldsTheRowsOfOneCustomer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, second);
        QFETCH(int, status);
        const Document d = document(kind);
        QCOMPARE(post(d.path, d.wrapper, row(d, "N001", "C001/Kumar", "Cone 4")).status, 200);

        const RawReply reply = post(d.path, d.wrapper, row(d, "N001", second, "Cone 5"));
        QVERIFY2(reply.status == status, reply.body.constData());
        const QJsonArray rows = server->rows(d.table);
        if (status == 200) {
            QCOMPARE(values(rows, d.itemKey), (QStringList{"Cone 4", "Cone 5"}));
            return;
        }
        QVERIFY(!reply.json().object().value("error").toString().isEmpty());
        QCOMPARE(values(rows, d.itemKey), QStringList{"Cone 4"});
        // The refused desk stores its rows under the next number.
        QCOMPARE(post(d.path, d.wrapper, row(d, "N002", second, "Cone 5")).status, 200);
        QCOMPARE(values(server->rows(d.table), d.numberKey), (QStringList{"N001", "N002"}));
    }

    // Two desks that read the same last number, their rows interleaved request by request: the second desk's first
    // row is refused, and none of its rows joins the first desk's invoice.
    void interleavedDesksNeverShareAnInvoice()
    {
        const Document d = document("sales invoice");
        QCOMPARE(post(d.path, d.wrapper, row(d, "IN2425/002", "C001/Kumar", "A1")).status, 200);
        QCOMPARE(post(d.path, d.wrapper, row(d, "IN2425/002", "C002/Ravi", "B1")).status, 409);
        QCOMPARE(post(d.path, d.wrapper, row(d, "IN2425/002", "C001/Kumar", "A2")).status, 200);
        QCOMPARE(post(d.path, d.wrapper, row(d, "IN2425/002", "C002/Ravi", "B2")).status, 409);
        const QJsonArray invoice = send("GET", "/sales_item_view?invoiceNo=IN2425%2F002").json().array();
        QCOMPARE(values(invoice, "itemName"), (QStringList{"A1", "A2"}));
        QCOMPARE(values(invoice, "custCode"), (QStringList{"C001", "C001"}));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestDocumentNumberRoutes)
#include "test_document_number_routes.moc"
