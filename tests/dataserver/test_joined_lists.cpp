#include "support/route_fixture.h"
#include "support/test_main.h"

#include <QtTest>

// The lists made of more than one table's rows, or of the rows a request names in its own order, held byte for
// byte through the real HTTP front on a fresh database: the item groups of the group register and of the items,
// both employee registers one after the other, an order's lines with their item's unit, rate and GST, and the
// picked invoices' values; and the order references of an invoice, each once.
class TestJoinedLists : public QObject, RouteFixture
{
    Q_OBJECT

    QByteArray body(const QByteArray &target) const
    {
        const RawReply reply = send("GET", target);
        [&] { QCOMPARE(reply.status, 200); }();
        return reply.body;
    }

    void seedItems() const
    {
        server->seed(QStringLiteral("item_group"),
                     QJsonArray{QJsonObject{{"itemGroup", "Reels"}}, QJsonObject{{"itemGroup", "7-70"}},
                                QJsonObject{{"itemGroup", "Cones"}}});
        const auto item = [](const QJsonValue &group, const QString &name, const QString &unit, const QString &rate,
                             const QJsonValue &gst) {
            return QJsonObject{{"itemGroup", group}, {"itemName", name}, {"unit", unit}, {"rate", rate}, {"gst", gst}};
        };
        server->seed(QStringLiteral("item"),
                     QJsonArray{item("Paper", "Kraft", "Kg", "42.50", "12"), item("Cones", "Cone 4", "Nos", "3", "18"),
                                item("Paper", "Kraft", "Ton", "40000", "5"), item("Cones", "Kraft", "Box", "9", "18"),
                                item("", "Tape", "Roll", "20", QJsonValue()), item(QJsonValue(), "Glue", "L", "7", "5"),
                                item("Dyes", "Blue", "Kg", "310", "18"), item("Paper", "Board", "Kg", "50", "12")});
    }

private Q_SLOTS:
    void init() { QVERIFY2(startServer(), qPrintable(server->errorString())); }
    void cleanup() { stopServer(); }

    // The default group first, then the group register's groups, then the groups only items name, each once in
    // the order first stored; as objects on three paths and as texts on the sales page's.
    void itemGroupsOfBothRegisters_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray objects = R"([{"itemGroup":"7-70"},{"itemGroup":"Reels"},{"itemGroup":"Cones"},)"
                                   R"({"itemGroup":"Paper"},{"itemGroup":"Dyes"}])";
        for (const char *path : {"/itemGroups", "/getitemGroup/", "/itemGroups/"}) {
            QTest::addRow("%s", path) << true << QByteArray(path) << objects;
            QTest::addRow("%s, none stored", path) << false << QByteArray(path)
            << QByteArray(
                   R"([{"itemGroup":"7-70"}])");
        }
        QTest::newRow("sales page") << true << QByteArray("/get_item_Group_in_sales_page")
                                    << QByteArray(R"(["7-70","Reels","Cones","Paper","Dyes"])");
        QTest::newRow("sales page, none stored")
            << false << QByteArray("/get_item_Group_in_sales_page") << QByteArray(R"(["7-70"])");
    }
    void itemGroupsOfBothRegisters()
    {
        QFETCH(bool, seeded);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, answer);
        if (seeded)
            seedItems();
        QCOMPARE(body(target), answer);
    }

    // The profiles, then the employee IDs, each row as stored; either register may be empty.
    void bothEmployeeRegisters_data()
    {
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<bool>("ids");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray profile1
            = R"({"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":31,"bank":null,"bloodgroup":null,"branch":null,"date":"2025-01-05 09:00:00.000","deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empMobile":9876543210,"empPhoto":null,"empPosition":null,"emp_code":"101","endingDate":null,"fatherMobile":null,"fatherName":null,"first_name":"Mani raj","gender":null,"id":1,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"pincode":null,"salary":450,"salaryType":null,"shift":null,"spouseMobile":null,"spouseName":null})";
        const QByteArray profile2
            = R"({"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":null,"bank":null,"bloodgroup":null,"branch":null,"date":null,"deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empMobile":null,"empPhoto":null,"empPosition":null,"emp_code":"102","endingDate":null,"fatherMobile":null,"fatherName":null,"first_name":"Selvi","gender":null,"id":2,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"pincode":null,"salary":null,"salaryType":null,"shift":null,"spouseMobile":null,"spouseName":null})";
        const QByteArray id1
            = R"({"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":null,"bank":null,"bloodgroup":null,"branch":null,"date":"2025-01-06 10:00:00.000","deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empID":"E001","empMobile":9000000001,"empName":"Mani raj","empPhoto":null,"empPosition":null,"endingDate":null,"fatherMobile":null,"fatherName":null,"gender":null,"id":1,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"salary":"Weekly","shift":null,"spouseMobile":null,"spouseName":null})";
        const QByteArray id2
            = R"({"Status":null,"aadhar":null,"acHoldername":null,"acNumber":null,"age":"40","bank":null,"bloodgroup":null,"branch":null,"date":null,"deptName":null,"dob":null,"doj":null,"education":null,"empAddress":null,"empID":"E002","empMobile":null,"empName":null,"empPhoto":null,"empPosition":null,"endingDate":null,"fatherMobile":null,"fatherName":null,"gender":null,"id":2,"ifsc":null,"maritalStatus":null,"modifyDate":null,"pan":null,"salary":null,"shift":null,"spouseMobile":null,"spouseName":null})";
        QTest::newRow("both") << true << true << QByteArray("[" + profile1 + "," + profile2 + "," + id1 + "," + id2 + "]");
        QTest::newRow("profiles alone") << true << false << QByteArray("[" + profile1 + "," + profile2 + "]");
        QTest::newRow("IDs alone") << false << true << QByteArray("[" + id1 + "," + id2 + "]");
        QTest::newRow("neither") << false << false << QByteArray("[]");
    }
    void bothEmployeeRegisters()
    {
        QFETCH(bool, profiles);
        QFETCH(bool, ids);
        QFETCH(QByteArray, answer);
        if (profiles)
            server->seed(QStringLiteral("employee_profile"),
                         QJsonArray{QJsonObject{{"emp_code", "101"}, {"first_name", "Mani raj"}, {"age", 31},
                                                {"empMobile", 9876543210.0}, {"salary", 450},
                                                {"date", "2025-01-05 09:00:00.000"}},
                                    QJsonObject{{"emp_code", "102"}, {"first_name", "Selvi"}}});
        if (ids)
            server->seed(QStringLiteral("employee"),
                         QJsonArray{QJsonObject{{"empID", "E001"}, {"empName", "Mani raj"}, {"salary", "Weekly"},
                                                {"empMobile", 9000000001.0}, {"date", "2025-01-06 10:00:00.000"}},
                                    QJsonObject{{"empID", "E002"}, {"age", "40"}}});
        QCOMPARE(body("/employee_get_report/"), answer);
    }

    // Each line of the order in the order taken, with the unit, rate and GST of the first item of exactly its group
    // and name ("" where the register holds none, or holds no text); an empty order number names no order.
    void orderLinesWithTheirItems_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("an order") << QByteArray("/get_sales_items?orderNo=SO%2F1")
            << QByteArray(
                   R"([{"gst":"12","itemGroup":"Paper","itemName":"Kraft","orderNo":"SO/1","qty":5,"rate":"42.50","unit":"Kg"},{"gst":"18","itemGroup":"Cones","itemName":"Kraft","orderNo":"SO/1","qty":2,"rate":"9","unit":"Box"},{"gst":"","itemGroup":"Paper","itemName":"Glossy","orderNo":"SO/1","qty":1,"rate":"","unit":""},{"gst":"","itemGroup":"","itemName":"Tape","orderNo":"SO/1","qty":3,"rate":"20","unit":"Roll"},{"gst":"","itemGroup":"","itemName":"Glue","orderNo":"SO/1","qty":4,"rate":"","unit":""},{"gst":"","itemGroup":"Dyes","itemName":"","orderNo":"SO/1","qty":0,"rate":"","unit":""}])");
        QTest::newRow("another order") << QByteArray("/get_sales_items?orderNo=SO2")
            << QByteArray(
                   R"([{"gst":"18","itemGroup":"Cones","itemName":"Cone 4","orderNo":"SO2","qty":100,"rate":"3","unit":"Nos"}])");
        QTest::newRow("no such order") << QByteArray("/get_sales_items?orderNo=SO9") << QByteArray("[]");
        QTest::newRow("an empty number") << QByteArray("/get_sales_items?orderNo=") << QByteArray("[]");
    }
    void orderLinesWithTheirItems()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, answer);
        seedItems();
        const auto line = [](const QString &orderNo, const QJsonValue &group, const QJsonValue &name, int qty) {
            return QJsonObject{{"orderNo", orderNo}, {"itemGroup", group}, {"itemName", name}, {"qty", qty},
                               {"custName", "Arun Mills"}, {"date", "2025-02-01 10:00:00.000"}};
        };
        server->seed(QStringLiteral("sales_order"),
                     QJsonArray{line("SO/1", "Paper", "Kraft", 5), line("SO2", "Cones", "Cone 4", 100),
                                line("SO/1", "Cones", "Kraft", 2), line("SO/1", "Paper", "Glossy", 1),
                                line("SO/1", "", "Tape", 3), line("SO/1", QJsonValue(), "Glue", 4),
                                line("SO/1", "Dyes", QJsonValue(), 0), line("", "Paper", "Kraft", 9)});
        QCOMPARE(body(target), answer);
    }

    void orderLinesNeedTheNumber()
    {
        const RawReply reply = send("GET", "/get_sales_items");
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.json().object().contains("error"), reply.body.constData());
    }

    // The first row of each asked invoice, in the order asked, each asked number once; every value a text.
    void pickedInvoicesInTheOrderAsked_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("sales") << QByteArray("/balance_sheet_values_get_for_table?invoiceNos=INV3,X1,INV1,,INV3,INV2")

            << QByteArray(
                   R"([{"custCode":"C003","custName":"Arun Mills","grandTotal":"","invoiceNo":"INV3"},{"custCode":"C001","custName":"Arun Mills","grandTotal":"118.00","invoiceNo":"INV1"},{"custCode":"","custName":"Arun Mills","grandTotal":"59.50","invoiceNo":"INV2"}])");
        QTest::newRow("sales, one") << QByteArray("/balance_sheet_values_get_for_table?invoiceNos=INV2")

            << QByteArray(
                   R"([{"custCode":"","custName":"Arun Mills","grandTotal":"59.50","invoiceNo":"INV2"}])");
        QTest::newRow("sales, none") << QByteArray("/balance_sheet_values_get_for_table?invoiceNos=") << QByteArray("[]");
        QTest::newRow("sales, spliced SQL")
            << QByteArray("/balance_sheet_values_get_for_table?invoiceNos=INV1%27%20OR%20%271%27%3D%271")
            << QByteArray("[]");
        QTest::newRow("purchases") << QByteArray("/balance_sheet_values_purchase?invoiceNos=P-9,P-7,P-8")

            << QByteArray(
                   R"([{"grandTotal":"59.5","invoiceNo":"P-9","supCode":"S002","supName":"S002 Reels"},{"grandTotal":"118","invoiceNo":"P-7","supCode":"S001","supName":"S001 Reels"},{"grandTotal":"","invoiceNo":"P-8","supCode":"S004","supName":"S004 Reels"}])");
    }
    void pickedInvoicesInTheOrderAsked()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, answer);
        const auto sale = [](const QString &invoiceNo, const QJsonValue &total, const QJsonValue &code) {
            return QJsonObject{{"invoiceNo", invoiceNo}, {"grandTotal", total}, {"custCode", code},
                               {"custName", "Arun Mills"}, {"itemName", "Cone"}};
        };
        server->seed(QStringLiteral("sales_invoice"),
                     QJsonArray{sale("INV1", "118.00", "C001"), sale("INV2", "59.50", QJsonValue()),
                                sale("INV1", "120.00", "C002"), sale("INV3", QJsonValue(), "C003"),
                                sale("INV2", "60", "C009")});
        const auto purchase = [](const QString &invoiceNo, const QJsonValue &total, const QString &supCode) {
            return QJsonObject{{"invoiceNo", invoiceNo}, {"grandTotal", total}, {"supCode", supCode},
                               {"supName", supCode + " Reels"}, {"prodCode", "CB7"}};
        };
        server->seed(QStringLiteral("purchase_entry_item"),
                     QJsonArray{purchase("P-7", 118, "S001"), purchase("P-9", 59.5, "S002"),
                                purchase("P-7", 1, "S003"), purchase("P-8", QJsonValue(), "S004")});
        QCOMPARE(body(target), answer);
    }

    // The order references of one invoice, each text once in the order first stored ("" and none as one more),
    // exactly the number asked.
    void referencesOfAnInvoice_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("an invoice") << QByteArray("/noAnddate?invoiceNo=IN2425%2F007")
                                    << QByteArray(R"([{"noNdate":"SO002/2024-04-02"},{"noNdate":"SO001/2024-04-01"},)"
                                                  R"({"noNdate":""}])");
        QTest::newRow("another") << QByteArray("/noAnddate?invoiceNo=IN2425%2F008")
                                 << QByteArray(R"([{"noNdate":"SO003/2024-04-03"},{"noNdate":""}])");
        QTest::newRow("letter case counts") << QByteArray("/noAnddate?invoiceNo=in2425%2F007") << QByteArray("[]");
        QTest::newRow("an empty number") << QByteArray("/noAnddate?invoiceNo=")
                                         << QByteArray(R"([{"noNdate":"SO009/2024-04-09"}])");
    }
    void referencesOfAnInvoice()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, answer);
        const auto row = [](const QString &invoiceNo, const QJsonValue &reference) {
            return QJsonObject{{"invoiceNo", invoiceNo}, {"noNdate", reference}, {"itemName", "Cone"}};
        };
        server->seed(QStringLiteral("sales_invoice"),
                     QJsonArray{row("IN2425/007", "SO002/2024-04-02"), row("IN2425/007", "SO001/2024-04-01"),
                                row("IN2425/008", "SO003/2024-04-03"), row("IN2425/007", "SO002/2024-04-02"),
                                row("IN2425/007", ""), row("IN2425/007", QJsonValue()), row("", "SO009/2024-04-09"),
                                row("IN2425/008", QJsonValue())});
        QCOMPARE(body(target), answer);
    }

    void referencesNeedTheNumber()
    {
        const RawReply reply = send("GET", "/noAnddate?x=1");
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.json().object().contains("error"), reply.body.constData());
    }
};

CONEDESK_TEST_MAIN(TestJoinedLists)
#include "test_joined_lists.moc"
