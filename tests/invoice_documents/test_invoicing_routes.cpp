#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The sales invoice rows the invoice documents read, through the real HTTP front, each case on a fresh database.
class TestInvoicingRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject invoiceRow(const QString &invoiceNo, const QString &item, const QString &noNdate,
                                  const QJsonValue &mobile = QStringLiteral("9876543210"))
    {
        return QJsonObject{{"invoiceNo", invoiceNo},     {"date", "2024-04-01 10:30:00.000"},
                           {"orderNo", noNdate.section('/', 0, 0)}, {"custCode", "C001"},
                           {"custName", "Arun Traders"}, {"custAddress", "12 Mill Road"},
                           {"custMobile", mobile},       {"gstin", "33ABCDE1234F1Z5"},
                           {"itemGroup", "7-70"},        {"itemName", item},
                           {"qty", "2"},                 {"totalCone", "200"},
                           {"rate", "5"},                {"amt", "0.333"},
                           {"amtGST", "50.00"},          {"noNdate", noNdate},
                           {"transportNo", "TN01AB1234"}};
    }

    RawReply insert(const QJsonObject &row)
    {
        const QJsonObject body{{"dataToInsertPurchaseReturnItem", row}};
        return send("POST", "/sales_insert", QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
    }
    void cleanup() { stopServer(); }

    // Rows of one invoice in the order saved, matched exactly on the decoded number; amounts stay the text sent.
    void invoiceRowsAreReadBackByExactNumber()
    {
        QCOMPARE(insert(invoiceRow("IN2425/007", "Cone B", "SO001/2024-04-01")).status, 200);
        QCOMPARE(insert(invoiceRow("IN2425/0070", "Other", "SO009/2024-04-09")).status, 200);
        QCOMPARE(insert(invoiceRow("IN2425/007", "Cone A", "SO002/2024-04-02")).status, 200);
        QCOMPARE(insert(invoiceRow("IN2425", "Prefix", "SO003/2024-04-03")).status, 200);
        QCOMPARE(insert(invoiceRow("IN 24+25&x=1", "Odd", "SO004/2024-04-04")).status, 200);

        const RawReply items = send("GET", "/sales_item_view?invoiceNo=IN2425%2F007");
        QCOMPARE(items.status, 200);
        const QJsonArray rows = items.json().array();
        QCOMPARE(values(rows, "itemName"), (QStringList{"Cone B", "Cone A"}));
        const QJsonObject first = rows.at(0).toObject();
        QCOMPARE(first.value("amt"), QJsonValue("0.333"));
        QCOMPARE(first.value("qty"), QJsonValue("2"));
        QCOMPARE(first.value("itemGroup"), QJsonValue("7-70"));
        QCOMPARE(first.value("custMobile"), QJsonValue(9876543210.0));

        const RawReply odd = send("GET", "/sales_item_view?invoiceNo=IN%2024%2B25%26x%3D1");
        QCOMPARE(values(odd.json().array(), "itemName"), QStringList{"Odd"});
        QCOMPARE(send("GET", "/sales_item_view?invoiceNo=IN2425%2F00").json().array().size(), 0);
        QCOMPARE(send("GET", "/sales_item_view?invoiceNo=in2425%2F007").json().array().size(), 0);
    }

    // A mobile number that is not all digits is kept as the text it is, never refused.
    void mobileReadsBackAsANumberOnlyWhenAllDigits()
    {
        QCOMPARE(insert(invoiceRow("IN1", "A", "SO1/2024-04-01", QStringLiteral("98765 43210"))).status, 200);
        QCOMPARE(insert(invoiceRow("IN1", "B", "SO1/2024-04-01", QStringLiteral(""))).status, 200);
        QCOMPARE(insert(invoiceRow("IN1", "C", "SO1/2024-04-01", 9123456780.0)).status, 200);
        const QJsonArray rows = send("GET", "/sales_item_view?invoiceNo=IN1").json().array();
        QCOMPARE(rows.at(0).toObject().value("custMobile"), QJsonValue("98765 43210"));
        QCOMPARE(rows.at(1).toObject().value("custMobile"), QJsonValue(""));
        QCOMPARE(rows.at(2).toObject().value("custMobile"), QJsonValue(9123456780.0));
    }

    void referencesAreEachValueOnceFirstSeenFirst()
    {
        insert(invoiceRow("IN2425/007", "A", "SO002/2024-04-02"));
        insert(invoiceRow("IN2425/007", "B", "SO001/2024-04-01"));
        insert(invoiceRow("IN2425/008", "C", "SO003/2024-04-03"));
        insert(invoiceRow("IN2425/007", "D", "SO002/2024-04-02"));
        const RawReply references = send("GET", "/noAnddate?invoiceNo=IN2425%2F007");
        QCOMPARE(references.status, 200);
        const QJsonArray rows = references.json().array();
        QCOMPARE(values(rows, "noNdate"), (QStringList{"SO002/2024-04-02", "SO001/2024-04-01"}));
        QCOMPARE(rows.at(0).toObject().keys(), QStringList{"noNdate"});
        QCOMPARE(send("GET", "/noAnddate?invoiceNo=IN9").json().array(), QJsonArray());
    }

    void refusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("no wrapper") << QByteArray("POST") << QByteArray("/sales_insert")
                                    << QByteArray("{\"invoiceNo\":\"IN1\"}") << 400;
        QTest::newRow("unknown key") << QByteArray("POST") << QByteArray("/sales_insert")
                                     << QByteArray("{\"dataToInsertPurchaseReturnItem\":{\"invoiceNo\":\"IN1\",\"colour\":\"red\"}}")
                                     << 400;
        QTest::newRow("not json") << QByteArray("POST") << QByteArray("/sales_insert") << QByteArray("{oops") << 400;
        QTest::newRow("object value") << QByteArray("POST") << QByteArray("/sales_insert")
                                      << QByteArray("{\"dataToInsertPurchaseReturnItem\":{\"amt\":{\"x\":1}}}") << 400;
        QTest::newRow("rows without a number") << QByteArray("GET") << QByteArray("/sales_item_view") << QByteArray() << 400;
        QTest::newRow("references without a number") << QByteArray("GET") << QByteArray("/noAnddate?x=1")
                                                      << QByteArray() << 400;
    }
    void refusesMalformedRequests()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const RawReply reply = send(verb, target, body);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.json().object().contains("error"));
        QCOMPARE(server->rows("sales_invoice").size(), 0);
    }

    // Every invoice row in the order stored, each carrying the firm chosen for its invoice; the last choice wins.
    void salesEntriesCarryTheFirmOfTheirInvoice()
    {
        insert(invoiceRow("IN2425/007", "A", "SO001/2024-04-01"));
        insert(invoiceRow("IN2425/008", "B", "SO003/2024-04-03"));
        insert(invoiceRow("IN2425/007", "C", "SO001/2024-04-01"));
        insert(invoiceRow("IN2425/009", "D", "SO002/2024-04-02"));
        const auto choose = [this](const char *body) { return send("POST", "/update_admin", body).status; };
        QCOMPARE(choose("{\"invoiceNo\":\"IN2425/007\",\"admin\":\"TQcones\"}"), 200);
        QCOMPARE(choose("{\"invoiceNo\":\"IN2425/008\",\"admin\":\"TQcones\"}"), 200);
        QCOMPARE(choose("{\"invoiceNo\":\"IN2425/008\",\"admin\":\"ZTcones\"}"), 200);
        QCOMPARE(server->rows("sales_invoice_firm").size(), 2);

        const RawReply list = send("GET", "/get_sales_entry/");
        QCOMPARE(list.status, 200);
        const QJsonArray rows = list.json().array();
        QCOMPARE(values(rows, "itemName"), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(values(rows, "admin"), (QStringList{"TQcones", "ZTcones", "TQcones", ""}));
        QCOMPARE(rows.at(0).toObject().value("custMobile"), QJsonValue(9876543210.0));
        QCOMPARE(rows.at(0).toObject().value("grandTotal"), QJsonValue(""));
    }

    void refusesMalformedFirmChoices_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no number") << QByteArray("{\"admin\":\"TQcones\"}");
        QTest::newRow("no firm") << QByteArray("{\"invoiceNo\":\"IN1\"}");
        QTest::newRow("unknown key") << QByteArray("{\"invoiceNo\":\"IN1\",\"admin\":\"TQcones\",\"x\":1}");
        QTest::newRow("not json") << QByteArray("{oops");
    }
    void refusesMalformedFirmChoices()
    {
        QFETCH(QByteArray, body);
        const RawReply reply = send("POST", "/update_admin", body);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().object().contains("error"));
        QCOMPARE(server->rows("sales_invoice_firm").size(), 0);
    }

    // A row sent without its date gets the moment it was stored, as every dated table does.
    void insertAnswersTheStoredRow()
    {
        QJsonObject row = invoiceRow("IN5", "A", "SO1/2024-04-01");
        row.remove("date");
        const RawReply reply = insert(row);
        QCOMPARE(reply.status, 200);
        const QJsonObject stored = reply.json().object();
        QCOMPARE(stored.value("invoiceNo"), QJsonValue("IN5"));
        QVERIFY(!stored.value("date").toString().isEmpty());
        QCOMPARE(stored.value("custMobile"), QJsonValue(9876543210.0));
        QCOMPARE(stored.value("checkOrderNo"), QJsonValue(""));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestInvoicingRoutes)
#include "test_invoicing_routes.moc"
