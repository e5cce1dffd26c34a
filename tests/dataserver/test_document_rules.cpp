#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The same document entered at two desks: the data server holds each entry's own rule inside the write. A row of
// the document that is already stored is taken (its other rows come after it), a row of a second document with
// the same values is refused with 409 and "duplicate", nothing written, and a document of other values goes in.
class TestDocumentRules : public QObject, RouteFixture
{
    Q_OBJECT

    static QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    void aDocumentIsStoredOnce_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("wrapper");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("first");     // the first row of the first document
        QTest::addColumn<QByteArray>("sameDoc");   // its next row
        QTest::addColumn<QByteArray>("otherDoc");  // a row of a second document with the same values: refused
        QTest::addColumn<QByteArray>("otherOnes"); // a row of a document of other values: stored

        QTest::newRow("a sales return per invoice, letter case aside")
            << QByteArray("/sales_returns") << "dataToInsertSalesReturn" << "sales_return"
            << QByteArray(R"({"salRetNo":"SR001","invoiceNo":"IN2612/004","itemName":"A"})")
            << QByteArray(R"({"salRetNo":"SR001","invoiceNo":"IN2612/004","itemName":"B"})")
            << QByteArray(R"({"salRetNo":"SR002","invoiceNo":"in2612/004","itemName":"A"})")
            << QByteArray(R"({"salRetNo":"SR002","invoiceNo":"IN2612/005","itemName":"A"})");
        QTest::newRow("a purchase return per supplier's bill")
            << QByteArray("/purchase_ret_item") << "dataToInsertPurchaseReturnItem" << "purchase_return"
            << QByteArray(R"({"preturnNo":"PR2612/001","supCode":"S001","supName":"Reel House","invoiceNo":"PI7","prodCode":"CB7"})")
            << QByteArray(R"({"preturnNo":"PR2612/001","supCode":"S001","supName":"Reel House","invoiceNo":"PI7","prodCode":"PX"})")
            << QByteArray(R"({"preturnNo":"PR2612/002","supCode":"S001","supName":"Reel House","invoiceNo":"pi7","prodCode":"CB7"})")
            << QByteArray(R"({"preturnNo":"PR2612/002","supCode":"S002","supName":"Paper Mill","invoiceNo":"PI7","prodCode":"CB7"})");
        QTest::newRow("a receipt's invoice paid on one sheet")
            << QByteArray("/balanace_sheet") << "dataToInsert" << "balanace_sheet"
            << QByteArray(R"({"invoiceNo":"IN001,IN002","date":"2026-12-16 09:00:00.000","individual_invoice":"IN001"})")
            << QByteArray(R"({"invoiceNo":"IN001,IN002","date":"2026-12-16 09:00:00.000","individual_invoice":"IN002"})")
            << QByteArray(R"({"invoiceNo":"in001,in002","date":"2026-12-16 09:05:00.000","individual_invoice":"in001"})")
            << QByteArray(R"({"invoiceNo":"IN001,IN002","date":"2026-12-16 09:05:00.000","individual_invoice":"IN003"})");
        QTest::newRow("a payment's invoice paid on one sheet")
            << QByteArray("/balanace_sheet_purchase") << "dataToInsert" << "balanace_sheet_purchase"
            << QByteArray(R"({"invoiceNo":"PI9,PI8","date":"2026-12-16 09:00:00.000","individual_invoice":"PI9"})")
            << QByteArray(R"({"invoiceNo":"PI9,PI8","date":"2026-12-16 09:00:00.000","individual_invoice":"PI8"})")
            << QByteArray(R"({"invoiceNo":"PI9,PI8","date":"2026-12-16 09:05:00.000","individual_invoice":"PI8"})")
            << QByteArray(R"({"invoiceNo":"PI10","date":"2026-12-16 09:05:00.000","individual_invoice":"PI10"})");
        QTest::newRow("a machine's shift of one day")
            << QByteArray("/daily_work_status_entry") << "dataToInsertorditem" << "daily_work_status"
            << QByteArray(R"({"machineType":"Winding","shiftType":"Day","machineName":"W1","createDate":"2026-12-16",)"
                          R"("fromDate":"2026-12-16 08:00:00.000","itemName":"A"})")
            << QByteArray(R"({"machineType":"Winding","shiftType":"Day","machineName":"W1","createDate":"2026-12-16",)"
                          R"("fromDate":"2026-12-16 08:00:00.000","itemName":"B"})")
            << QByteArray(R"({"machineType":"Winding","shiftType":"Day","machineName":"W1","createDate":"2026-12-16",)"
                          R"("fromDate":"2026-12-16 08:03:00.000","itemName":"A"})")
            << QByteArray(R"({"machineType":"Winding","shiftType":"Night","machineName":"W1","createDate":"2026-12-16",)"
                          R"("fromDate":"2026-12-16 08:03:00.000","itemName":"A"})");
        QTest::newRow("a supplier's bill, item rows")
            << QByteArray("/purchase_entry_item") << "dataToInsertSupItem" << "purchase_entry_item"
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-77","date":"2026-12-16 09:00:00.000","prodCode":"CB7"})")
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-77","date":"2026-12-16 09:00:00.000","prodCode":"PX"})")
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-77","date":"2026-12-16 09:04:00.000","prodCode":"CB7"})")
            << QByteArray(R"({"supCode":"S002","invoiceNo":"B-77","date":"2026-12-16 09:04:00.000","prodCode":"CB7"})");
        QTest::newRow("a supplier's bill, reel rows")
            << QByteArray("/purchase_entry_item_gsm") << "dataToInsertSupItemGsm" << "purchase_entry_item"
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-78","date":"2026-12-16 09:00:00.000","sNo":"1"})")
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-78","date":"2026-12-16 09:00:00.000","sNo":"2"})")
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-78","date":"2026-12-16 09:04:00.000","sNo":"3"})")
            << QByteArray(R"({"supCode":"S001","invoiceNo":"B-79","date":"2026-12-16 09:04:00.000","sNo":"3"})");
        QTest::newRow("an order invoiced once, any of the orders an invoice names")
            << QByteArray("/sales_insert") << "dataToInsertPurchaseReturnItem" << "sales_invoice"
            << QByteArray(R"({"invoiceNo":"IN001","orderNo":"SO001, SO002","custCode":"C1","custName":"Anbu"})")
            << QByteArray(R"({"invoiceNo":"IN001","orderNo":"SO001, SO002","custCode":"C1","custName":"Anbu"})")
            << QByteArray(R"({"invoiceNo":"IN002","orderNo":"so002","custCode":"C1","custName":"Anbu"})")
            << QByteArray(R"({"invoiceNo":"IN002","orderNo":"SO003","custCode":"C1","custName":"Anbu"})");
    }
    void aDocumentIsStoredOnce()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, wrapper);
        QFETCH(QString, table);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, sameDoc);
        QFETCH(QByteArray, otherDoc);
        QFETCH(QByteArray, otherOnes);

        QCOMPARE(post(path, wrapper, object(first)).status, 200);
        QCOMPARE(post(path, wrapper, object(sameDoc)).status, 200);
        const RawReply refused = post(path, wrapper, object(otherDoc));
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.json().object().value("duplicate"), QJsonValue(true));
        QVERIFY(!refused.json().object().value("error").toString().isEmpty());
        QCOMPARE(server->rows(table).size(), 2);
        QCOMPARE(post(path, wrapper, object(otherOnes)).status, 200);
        QCOMPARE(server->rows(table).size(), 3);
    }

    // A return number another desk stored for another supplier is the number guard's refusal: no "duplicate", so
    // the entry stores under the next number.
    void aReturnNumberHoldsOneSupplier()
    {
        QCOMPARE(post("/purchase_ret_item", "dataToInsertPurchaseReturnItem",
                      object(R"({"preturnNo":"PR2612/001","supCode":"S001","supName":"Reel House","invoiceNo":"PI7"})"))
                     .status,
                 200);
        const RawReply refused =
            post("/purchase_ret_item", "dataToInsertPurchaseReturnItem",
                 object(R"({"preturnNo":"PR2612/001","supCode":"S002","supName":"Paper Mill","invoiceNo":"PI8"})"));
        QCOMPARE(refused.status, 409);
        QVERIFY(!refused.json().object().contains("duplicate"));
        QCOMPARE(server->rows("purchase_return").size(), 1);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestDocumentRules)
#include "test_document_rules.moc"
