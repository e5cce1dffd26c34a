/*
 * Sends raw HTTP requests for non-order sales and checks both the answers and the rows left in the
 * nonsales table. Inserts go in wrapped under one key and are read back through three paths: the
 * full list, the last bill number and the rows of one bill. The cases fix which values change type
 * on the way in, which bodies are refused with 400, and that a bill number is matched as a whole
 * after URL decoding.
 */
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The non-order sale paths through the real HTTP front, each case on a fresh database.
class TestNonOrderRoutes : public QObject, RouteFixture
{
    Q_OBJECT

    RawReply insert(const QJsonObject &row)
    {
        // The row has to sit under this key; a body without it is refused with 400.
        return send("POST", "/nonsales_insert",
                    QJsonDocument(QJsonObject{{"dataToInsertPurchaseReturnItem", row}}).toJson(QJsonDocument::Compact));
    }
    // All values are texts, the mobile included, as the entry screen sends them. The customer
    // stays the same by default because a number that holds one customer's rows takes no row of
    // another.
    static QJsonObject saleRow(const QString &invoiceNo, const QString &product, const QString &customer = "Kumar")
    {
        return QJsonObject{{"invoiceNo", invoiceNo},      {"date", "2024-06-09 10:15:00.250"},
                           {"custName", customer},        {"custAddress", "Salem"},
                           {"custMobile", "9876543210"},  {"prodName", product},
                           {"rate", "10.50"},             {"qty", "2"},
                           {"total", "21.00"},            {"grandTotal", "21.00"}};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startServer(), qPrintable(server->errorString()));
    }
    void cleanup() { stopServer(); }

    void aStoredRowReadsBackWithTheMobileAsANumber()
    {
        const RawReply reply = insert(saleRow("IN2406/013", "CONE 4"));
        QCOMPARE(reply.status, 200);
        const QJsonArray rows = server->rows("nonsales");
        QCOMPARE(rows.size(), 1);
        const QJsonObject stored = rows.first().toObject();
        // The mobile arrives as text and is stored as a number, which needs more than 32 bits for
        // ten digits like these. The rate stays text and so keeps its closing zero.
        QCOMPARE(stored.value("custMobile"), QJsonValue(9876543210LL));
        QCOMPARE(stored.value("rate"), QJsonValue("10.50"));
        QCOMPARE(stored.value("date"), QJsonValue("2024-06-09 10:15:00.250"));

        const RawReply list = send("GET", "/get_non_sales_order_entry/");
        QCOMPARE(list.status, 200);
        const QJsonObject listed = QJsonDocument::fromJson(list.body).array().first().toObject();
        QCOMPARE(listed.value("custMobile"), QJsonValue(9876543210LL));
        QCOMPARE(listed.value("grandTotal"), QJsonValue("21.00"));
    }

    void refusedInsertsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no wrapper") << QByteArray("{\"invoiceNo\":\"IN2406/001\"}");
        QTest::newRow("unknown key") << QByteArray("{\"dataToInsertPurchaseReturnItem\":{\"colour\":\"red\"}}");
        QTest::newRow("a mobile that is no number")
            << QByteArray("{\"dataToInsertPurchaseReturnItem\":{\"custMobile\":\"ninety\"}}");
        QTest::newRow("malformed JSON") << QByteArray("{\"dataToInsertPurchaseReturnItem\":");
    }
    void refusedInsertsWriteNothing()
    {
        QFETCH(QByteArray, body);
        const RawReply reply = send("POST", "/nonsales_insert", body);
        QCOMPARE(reply.status, 400);
        QVERIFY(QJsonDocument::fromJson(reply.body).object().contains("error"));
        // The database is new for the case, so an empty table shows that nothing was written
        // before the refusal.
        QVERIFY(server->rows("nonsales").isEmpty());
    }

    void theBillNumberFirstStoredLastAlone()
    {
        // With no bill stored the answer is an empty array.
        QCOMPARE(QJsonDocument::fromJson(send("GET", "/get_Noninvoice_no").body).array(), QJsonArray());
        // Five rows under three numbers, one of them taken up again after another bill began; the
        // answer is a single entry.
        for (const auto &[number, product] : {std::pair{"IN2405/011", "A"}, {"IN2405/011", "B"},
                                              {"IN2405/012", "C"}, {"IN2405/011", "D"}, {"IN2406/013", "E"}})
            QCOMPARE(insert(saleRow(number, product)).status, 200);
        const RawReply reply = send("GET", "/get_Noninvoice_no");
        QCOMPARE(reply.status, 200);
        const QJsonArray numbers = QJsonDocument::fromJson(reply.body).array();
        QCOMPARE(values(numbers, "invoiceNo"), QStringList{"IN2406/013"});
    }

    void oneBillsRowsByItsEncodedNumber()
    {
        QCOMPARE(insert(saleRow("IN2406/013", "CONE 4")).status, 200);
        QCOMPARE(insert(saleRow("IN2406/014", "CONE 9")).status, 200);
        QCOMPARE(insert(saleRow("IN2406/013", "CONE 5")).status, 200);
        QCOMPARE(insert(saleRow("A&B=1 2", "ODD")).status, 200);

        RawReply reply = send("GET", "/nonsales_item_view?invoiceNo=IN2406%2F013");
        QCOMPARE(reply.status, 200);
        QCOMPARE(values(QJsonDocument::fromJson(reply.body).array(), "prodName"), (QStringList{"CONE 4", "CONE 5"}));
        // The number is matched as decoded and exactly: "&", "=" and blanks are part of it.
        reply = send("GET", "/nonsales_item_view?invoiceNo=A%26B%3D1%202");
        QCOMPARE(values(QJsonDocument::fromJson(reply.body).array(), "prodName"), QStringList{"ODD"});
        // IN2406 is the beginning of two stored numbers, yet matches neither of them and gives an
        // empty array.
        reply = send("GET", "/nonsales_item_view?invoiceNo=IN2406");
        QCOMPARE(QJsonDocument::fromJson(reply.body).array(), QJsonArray());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestNonOrderRoutes)
#include "test_nonorder_routes.moc"
