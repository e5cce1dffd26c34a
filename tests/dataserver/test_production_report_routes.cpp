#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The lists the production and stock reports read, through the real HTTP front: the daily work rows and the
// production entries under the reports' paths, and the printed-cone stock changes, each with its own day as the
// week a report's Generate reads.
class TestProductionReportRoutes : public QObject, RouteFixture
{
    Q_OBJECT
private:
    QJsonArray list(const QByteArray &target) const
    {
        const RawReply reply = send("GET", target);
        [&] { QCOMPARE(reply.status, 200); }();
        return reply.json().array();
    }

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    // The daily work rows come back as the entry wrote them, the same under both spellings of the path.
    void dailyWorkRowsAsWritten()
    {
        const QJsonObject row{{"fromDate", "2025-03-10 08:30:00.000"}, {"createDate", "2025-03-10"},
                              {"machineType", "Winding"}, {"shiftType", "Day"}, {"machineName", "W-1"},
                              {"person1", "Arun"}, {"person2", "Bala"}, {"person3", ""},
                              {"productionQty", "22000"}, {"extraproduction", "40"}, {"finish_reel", "3"},
                              {"finish_weight", "12.5"}};
        QCOMPARE(post("/daily_work_status_entry", "dataToInsertorditem", row).status, 200);
        const QJsonArray rows = list("/get_daily_work_status/");
        QCOMPARE(rows.size(), 1);
        for (auto key = row.begin(); key != row.end(); ++key)
            QCOMPARE(rows.first().toObject().value(key.key()), key.value());
        QCOMPARE(rows, list("/get_daily_work_status"));
    }

    // The production entries with the moment each was saved and its cones as text.
    void productionEntriesForTheMachineReport()
    {
        const QJsonObject entry{{"date", "10-03-2025"}, {"machineName", "F-1"}, {"itemGroup", "Cones"},
                                {"itemName", "Cone 40"}, {"num_of_cones", "1234"}, {"damage", "34"}, {"qty", "1200"},
                                {"createDate", "2025-03-10 17:45:12.345"}};
        QCOMPARE(post("/production_entry", "dataToInsert", entry).status, 200);
        const QJsonArray rows = list("/production_overall_get_report/");
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QCOMPARE(row.value("createDate").toString(), QStringLiteral("2025-03-10 17:45:12.345"));
        QCOMPARE(row.value("num_of_cones"), QJsonValue("1234"));
        QCOMPARE(row.value("damage"), QJsonValue("34"));
        QCOMPARE(row.value("qty"), QJsonValue("1200"));
        QCOMPARE(rows, list("/production_entry_get_report"));
    }

    // Each change of the printed-cone stock is one row, in the order written, with the values it was sent and its
    // own day's midnight as its week's start and end; a refused change leaves no row.
    void printedConeChangesWithTheirDay()
    {
        const QJsonObject winding{{"gsm", "180"}, {"itemGroup", "Cones"}, {"itemName", "Cone 40"},
                                  {"numofcones", "500"}, {"status", "without printing"},
                                  {"date", "2025-03-10 14:22:05.123"}};
        QCOMPARE(send("POST", "/updateproductiondailywork", winding).status, 200);
        const QJsonObject printing{{"gsm", "180"}, {"numofcones", "200"}, {"status", "with printing"},
                                   {"date", "2025-03-11T23:59:59"}};
        QCOMPARE(send("POST", "/updateprinting_production", printing).status, 200);
        const QJsonObject refused{{"gsm", "180"}, {"numofcones", "200"}, {"status", "printed"},
                                  {"date", "2025-03-12 10:00:00.000"}};
        QVERIFY(send("POST", "/updateprinting_production", refused).status >= 400);
        const QJsonObject taken{{"gsm", "180"}, {"numofcones", "200"}, {"status", "without printing"},
                                {"date", "2025-03-12 09:00:00.000"}};
        QCOMPARE(send("POST", "/updatewithoutprinting_production", taken).status, 200);

        const QJsonArray rows = list("/winding_printing_production_get_report");
        QCOMPARE(values(rows, "status"), (QStringList{"without printing", "with printing", "without printing"}));
        QCOMPARE(values(rows, "numofcones"), (QStringList{"500", "200", "200"}));
        QCOMPARE(values(rows, "gsm"), (QStringList{"180", "180", "180"}));
        QCOMPARE(values(rows, "itemName"), (QStringList{"Cone 40", "", ""}));
        QCOMPARE(values(rows, "fromDate"),
                 (QStringList{"2025-03-10 00:00:00.000", "2025-03-11 00:00:00.000", "2025-03-12 00:00:00.000"}));
        QCOMPARE(values(rows, "toDate"), values(rows, "fromDate"));
        QVERIFY(values(rows, "date").first().startsWith("2025-03-10"));
    }

    // The report paths only read.
    void writesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("daily work") << QByteArray("/get_daily_work_status/");
        QTest::newRow("production") << QByteArray("/production_overall_get_report/");
        QTest::newRow("printed cones") << QByteArray("/winding_printing_production_get_report");
    }
    void writesAreRefused()
    {
        QFETCH(QByteArray, target);
        const RawReply reply = send("POST", target, QJsonObject{{"gsm", "1"}});
        QVERIFY(reply.status >= 400 && reply.status < 500);
        QVERIFY(reply.json().object().contains("error"));
        QCOMPARE(list(target).size(), 0);
    }
};

CONEDESK_TEST_MAIN(TestProductionReportRoutes)
#include "test_production_report_routes.moc"
