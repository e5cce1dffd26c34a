#include "core/data_service.h"
#include "routes/all_routes.h"
#include "support/test_main.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList columnsOf(Storage &storage, const QString &table)
{
    QStringList names;
    storage.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), {},
                 [&](QSqlQuery &q) { names << q.value(1).toString(); });
    return names;
}

} // namespace

// The schema follows the declarations: missing tables and columns are created at start, nothing is dropped.
class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The entries read the last number before every save: the numbers are grouped through an index over the
    // number, made at start, so the read stays short however many rows are stored.
    void lastNumberReadsGroupThroughAnIndex_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("invoices") << "get_invoice_no" << "sales_invoice" << "invoiceNo";
        QTest::newRow("pending orders") << "pendingInvNo_fetch" << "pending_order" << "pendingOrderNo";
        QTest::newRow("quotations") << "quotationNo" << "quotation" << "quotNo";
        QTest::newRow("non-order bills") << "get_Noninvoice_no" << "nonsales" << "invoiceNo";
    }
    void lastNumberReadsGroupThroughAnIndex()
    {
        QFETCH(QString, path);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QTemporaryDir dir;
        DataService service;
        QString error;
        QVERIFY2(service.open(dir.filePath(QStringLiteral("data.sqlite")), declareAllRoutes, &error), qPrintable(error));

        const auto &routes = service.registry().routes();
        const auto route = std::find_if(routes.cbegin(), routes.cend(),
                                        [&](const RouteRegistry::Route &r) { return r.pattern == path; });
        QVERIFY(route != routes.cend());
        QCOMPARE(route->operation.kind, Operation::Kind::FirstPerKey);
        QCOMPARE(route->operation.table, table);
        QCOMPARE(route->operation.column, column);

        QString plan;
        service.storage().exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT min(id) FROM \"%1\" WHERE coalesce(\"%2\", '') <> '' "
                                              "GROUP BY \"%2\"")
                                   .arg(table, column),
                               {}, [&](QSqlQuery &q) { plan += q.value(3).toString() + QLatin1Char('\n'); });
        QVERIFY2(plan.contains(QStringLiteral("USING COVERING INDEX")), qPrintable(plan));
    }

    void startAddsMissingColumnsAndKeepsData()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data.sqlite"));
        {
            DataService first;
            QVERIFY(first.open(file, [](RouteRegistry &r) {
                r.table(QStringLiteral("item"), {text(QStringLiteral("itemName")), text(QStringLiteral("oldNote"))});
                r.table(QStringLiteral("retired"), {text(QStringLiteral("x"))});
            }));
            const Table &item = *first.registry().findTable(u"item");
            first.storage().insert(item, {{QStringLiteral("itemName"), QStringLiteral("Cone")},
                                          {QStringLiteral("oldNote"), QStringLiteral("kept")}});
        }
        DataService second;
        QString error;
        QVERIFY2(second.open(file, [](RouteRegistry &r) {
            r.table(QStringLiteral("item"), {text(QStringLiteral("itemName")), integer(QStringLiteral("unit"), 0)});
            r.table(QStringLiteral("unit"), {text(QStringLiteral("packsize"))});
        }, &error), qPrintable(error));

        QCOMPARE(columnsOf(second.storage(), QStringLiteral("item")),
                 QStringList({"id", "itemName", "oldNote", "unit"}));
        QCOMPARE(columnsOf(second.storage(), QStringLiteral("retired")), QStringList({"id", "x"}));
        QCOMPARE(columnsOf(second.storage(), QStringLiteral("unit")), QStringList({"id", "packsize"}));
        const QJsonArray rows = second.storage().select(*second.registry().findTable(u"item"));
        QCOMPARE(rows.size(), 1);
        // The new column reads back as its declared fallback; the undeclared old one is kept but not served.
        QCOMPARE(rows.first().toObject(), (QJsonObject{{"id", 1}, {"itemName", "Cone"}, {"unit", 0}}));
        int kept = 0;
        second.storage().exec(QStringLiteral("SELECT COUNT(*) FROM item WHERE oldNote = 'kept'"), {},
                              [&](QSqlQuery &q) { kept = q.value(0).toInt(); });
        QCOMPARE(kept, 1);
    }

    void lookupColumnsAreIndexed()
    {
        QTemporaryDir dir;
        DataService service;
        QVERIFY(service.open(dir.filePath(QStringLiteral("data.sqlite")), [](RouteRegistry &r) {
            r.table(QStringLiteral("sales"), {text(QStringLiteral("orderNo")), text(QStringLiteral("custName"))});
            r.path("GET", QStringLiteral("byOrder/{orderNo}"), Operation::listBy(QStringLiteral("sales"), {"orderNo"}));
            r.path("DELETE", QStringLiteral("byOrder/{orderNo}"), Operation::removeBy(QStringLiteral("sales"), {"orderNo"}));
            r.path("PUT", QStringLiteral("byId/{id}"), Operation::updateById(QStringLiteral("sales")));
        }));
        QStringList indexed;
        service.storage().exec(QStringLiteral("PRAGMA index_list(sales)"), {},
                               [&](QSqlQuery &q) { indexed << q.value(1).toString(); });
        QCOMPARE(indexed, QStringList{QStringLiteral("idx_sales_orderNo")});
    }

    void sqliteRunsSafely()
    {
        QTemporaryDir dir;
        DataService service;
        QVERIFY(service.open(dir.filePath(QStringLiteral("data.sqlite")), {}));
        const auto pragma = [&](const QString &name) {
            QVariant value;
            service.storage().exec(QStringLiteral("PRAGMA %1").arg(name), {}, [&](QSqlQuery &q) { value = q.value(0); });
            return value;
        };
        QCOMPARE(pragma(QStringLiteral("journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(pragma(QStringLiteral("synchronous")).toInt(), 2); // FULL
        QCOMPARE(pragma(QStringLiteral("foreign_keys")).toInt(), 1);
        QVERIFY(pragma(QStringLiteral("busy_timeout")).toInt() > 0);
    }

    void declarationMistakesStopTheStart_data()
    {
        QTest::addColumn<int>("mistake");
        QTest::newRow("path over an undeclared table") << 0;
        QTest::newRow("key that is no column") << 1;
        QTest::newRow("table name with SQL in it") << 2;
        QTest::newRow("column called id") << 3;
        QTest::newRow("same path twice") << 4;
        QTest::newRow("table declared twice") << 5;
        QTest::newRow("index over a column the table lacks") << 6;
    }

    void declarationMistakesStopTheStart()
    {
        QFETCH(int, mistake);
        QTemporaryDir dir;
        DataService service;
        QString error;
        const bool opened = service.open(dir.filePath(QStringLiteral("data.sqlite")), [mistake](RouteRegistry &r) {
            r.table(QStringLiteral("item"), {text(QStringLiteral("itemName"))});
            switch (mistake) {
            case 0: r.path("GET", QStringLiteral("x"), Operation::list(QStringLiteral("items"))); break;
            case 1: r.path("GET", QStringLiteral("x/{n}"), Operation::listBy(QStringLiteral("item"), {"name"})); break;
            case 2: r.table(QStringLiteral("item; DROP TABLE item"), {}); break;
            case 3: r.table(QStringLiteral("other"), {integer(QStringLiteral("ID"))}); break;
            case 4:
                r.path("GET", QStringLiteral("x"), Operation::list(QStringLiteral("item")));
                r.path("GET", QStringLiteral("x"), Operation::list(QStringLiteral("item")));
                break;
            case 5: r.table(QStringLiteral("item"), {}); break;
            case 6: r.table(QStringLiteral("other"), {text(QStringLiteral("code"))}, {{QStringLiteral("cod")}}); break;
            }
        }, &error);
        QVERIFY(!opened);
        QVERIFY(!error.isEmpty());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
