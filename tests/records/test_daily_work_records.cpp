/*
 * Checks the records that a day's work is saved with, each against the data server started for the
 * test. The status and production rows are posted and read back through their lists. The stock
 * updates have no list to read here, so their effect is checked in the server's own tables.
 * Between them the tests fix which keys each body carries and which values travel as numbers.
 */
#include "records/daily_work_status_row.h"
#include "records/finishing_output.h"
#include "records/printed_cone_change.h"
#include "records/production_entry_row.h"
#include "records/reel_weight_change.h"

#include "support/declared_columns.h"
#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The daily work status row, the production entry row and the stock-update bodies of a day's save against the
// tables the data server declares, each sent through its own path and read back.
class TestDailyWorkRecords : public QObject, RouteFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    // A key added to a record or to its table, and not to the other, fails here.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(DailyWorkStatusRow::keys(), declaredColumns(QStringLiteral("daily_work_status")));
        QCOMPARE(ProductionEntryRow::keys(), declaredColumns(QStringLiteral("production_entry")));
        // The change body need not fill the whole table, so each key is only looked up among the
        // columns; neither order nor completeness is compared.
        const QStringList changes = declaredColumns(QStringLiteral("winding_printing_production"));
        for (const QString &key : PrintedConeChange::keys())
            QVERIFY2(changes.contains(key), qPrintable(key));
    }

    void aDayRowReadsBackAsSent()
    {
        const DailyWorkStatusRow row{
            .machineType = "Printing", .shiftType = "General", .person1 = "Ravi", .person2 = "Mala",
            .person3 = "", .op_code = "", .ass_code1 = "E001", .ass_code2 = "E002", .machineName = "P 1",
            .productionQty = "14000", .extraproduction = "40", .createDate = "2024-05-01",
            .fromDate = "2024-05-01 08:00:00.000", .toDate = "2024-05-01 08:09:00.000", .gsm = "GSM 90",
            .finish_reel = "", .finish_weight = "", .itemGroup = "7-70", .itemName = "Cone A",
            .num_of_production = "14000", .sNo_id = "", .id_sNo = ""};
        QCOMPARE(row.toBody().keys(), DailyWorkStatusRow::keys());
        QCOMPARE(post("/daily_work_status_entry", "dataToInsertorditem", row.toBody().toObject()).status, 200);
        const QJsonArray rows = send("GET", "/get_daily_work_status").json().array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(DailyWorkStatusRow::fromRow(rows.first().toObject()), row);
        // Another person on the same day and machine is still the same entry, while another date
        // is not. The changed name stays in place for the second check, so the date alone turns
        // the answer.
        DailyWorkStatusRow other = row;
        other.person1 = "Someone else";
        QVERIFY(row.sameDayAndMachine(other));
        other.createDate = "2024-05-02";
        QVERIFY(!row.sameDayAndMachine(other));
    }

    void aProductionRowReadsBackAsSent()
    {
        // The two dates have different forms, day first in date and year first in createDate, and
        // each must come back as written. The counts agree: 1234 cones - 34 damaged = 1200.
        const ProductionEntryRow row{.date = "01-05-2024", .machineName = "F 1", .itemGroup = "7-70",
                                     .itemName = "Cone A", .qty = "1200", .num_of_cones = "1234", .damage = "34",
                                     .createDate = "2024-05-01 10:00:00.000"};
        QCOMPARE(post("/production_entry", "dataToInsert", row.toBody().toObject()).status, 200);
        const QJsonArray rows = send("GET", "/production_entry_get_report").json().array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(ProductionEntryRow::fromRow(rows.first().toObject()), row);
    }

    // Each update body in the keys and types its path takes; the data server answers 200 to every one.
    void stockUpdateBodiesArriveWhole()
    {
        // The reel starts at 150 so that the update to 90 can be seen in the table; the status
        // code alone would not show it.
        server->seed(QStringLiteral("raw_material"),
                     QJsonArray{QJsonObject{{"prodCode", "G1"}, {"prodName", "gsm 90"}, {"sNo", "R-1"},
                                            {"totalweight", "150"}}});
        const PrintedConeChange wound{.gsm = "gsm 90", .itemGroup = "7-70", .itemName = "Cone A",
                                      .numofcones = "500", .status = PrintedConeChange::withPrinting,
                                      .date = "2024-05-01 18:00:00.000"};
        // The printing path takes the change without itemGroup and itemName, leaving four keys in
        // this order.
        QCOMPARE(wound.withoutItemBody().keys(), (QStringList{"gsm", "numofcones", "status", "date"}));
        QCOMPARE(send("POST", "/updateproductiondailywork", wound.toBody().toJson()).status, 200);
        QCOMPARE(send("POST", "/updateprinting_production", wound.withoutItemBody().toJson()).status, 200);
        // Read after both posts, so the first row must still hold the item that only the first
        // body named.
        QCOMPARE(PrintedConeChange::fromRow(server->rows(QStringLiteral("winding_printing_production")).first().toObject()),
                 wound);

        const ReelWeightChange reel{.prodName = "gsm 90", .id = "1", .sNo = "R-1", .totalweight = "90",
                                    .modifyDate = "2024-05-01 18:00:00.000"};
        // The record holds id and totalweight as texts, but they travel as JSON numbers: "90" is
        // sent as 90.
        QVERIFY(reel.toBody().value("id").isDouble());
        QVERIFY(reel.toBody().value("totalweight").isDouble());
        QCOMPARE(send("POST", "/updateRawMaterial_daily_work", reel.toBody().toJson()).status, 200);
        // The number sent is kept as text in this table, so the expected value is "90" and not 90.
        QCOMPARE(server->rows(QStringLiteral("raw_material")).first().toObject().value("totalweight"), QJsonValue("90"));

        const FinishingOutput output{.qty = "2", .totalcones = "1499", .itemGroup = "7-70", .itemName = "Cone A",
                                     .date = "2024-05-01 18:00:00.000"};
        QCOMPARE(send("POST", "/update_finishing_dailywork", output.toBody().toJson()).status, 200);
        // This test seeds no finished stock, so the row read here comes from the update. Its cones
        // are kept as a number, unlike the reel's weight above.
        QCOMPARE(server->rows(QStringLiteral("finished_stock")).first().toObject().value("totalcones"), QJsonValue(1499));
    }
};

CONEDESK_TEST_MAIN(TestDailyWorkRecords)
#include "test_daily_work_records.moc"
