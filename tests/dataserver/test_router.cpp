/*
 * Checks how Router accepts patterns and matches request paths against them. One router is filled
 * once and shared by the later tests, so a pattern's position in that list is the route number a
 * match must report. The matching test is driven by a table of requests with the expected route,
 * parameters and miss reason. The last test offers patterns that must be refused and leave the
 * router as it was.
 */
#include "core/router.h"
#include "support/test_main.h"

#include <QtTest>

class TestRouter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // QtTest runs this slot once, before the tests. Route numbers follow the order of adding,
        // so a new pattern belongs at the end or the numbers in match_data shift. Pattern 2 with
        // its parameter comes before the literal pattern 3, which lets a later row show that a
        // literal wins even when it was added second.
        const QList<QPair<QByteArray, QString>> patterns = {
            {"GET", QStringLiteral("getitemGroup")},          // 0
            {"GET", QStringLiteral("getitemGroup/")},         // 1
            {"GET", QStringLiteral("getOrder/{orderNo}")},    // 2
            {"GET", QStringLiteral("getOrder/pending")},      // 3
            {"PUT", QStringLiteral("updateOrder/{orderNo}/{id}")}, // 4
            {"DELETE", QStringLiteral("getOrder/{orderNo}")}, // 5
            {"GET", QStringLiteral("/Customer")},             // 6: a leading "/" in a pattern is the same path
        };
        for (const auto &[verb, pattern] : patterns)
            QVERIFY(router.add(verb, pattern));
    }

    void match_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("params"); // name=value pairs joined by ";"
        QTest::addColumn<int>("miss");

        const int none = int(Router::Miss::None);
        const int unknown = int(Router::Miss::UnknownPath);
        const int wrongVerb = int(Router::Miss::WrongVerb);
        QTest::newRow("bare") << QByteArray("GET") << "getitemGroup" << 0 << "" << none;
        QTest::newRow("trailing slash is another path") << QByteArray("GET") << "getitemGroup/" << 1 << "" << none;
        QTest::newRow("double slash is unknown") << QByteArray("GET") << "getitemGroup//" << -1 << "" << unknown;
        QTest::newRow("case matters") << QByteArray("GET") << "getItemGroup" << -1 << "" << unknown;
        QTest::newRow("param") << QByteArray("GET") << "getOrder/SO001" << 2 << "orderNo=SO001" << none;
        // The path has to be cut into segments before %2F is decoded: WO%2F2412%2F001 stays one
        // segment and arrives as WO/2412/001.
        QTest::newRow("encoded slash stays in one segment")
            << QByteArray("GET") << "getOrder/WO%2F2412%2F001" << 2 << "orderNo=WO/2412/001" << none;
        QTest::newRow("encoded blank and utf-8")
            << QByteArray("GET") << "getOrder/A%20B%C3%A9" << 2 << QString::fromUtf8("orderNo=A Bé") << none;
        QTest::newRow("literal wins over param") << QByteArray("GET") << "getOrder/pending" << 3 << "" << none;
        // %67 is the letter g, so this segment equals "pending" once decoded and must reach the
        // literal route, not the parameter.
        QTest::newRow("encoded literal still literal") << QByteArray("GET") << "getOrder/pendin%67" << 3 << "" << none;
        QTest::newRow("empty param does not match") << QByteArray("GET") << "getOrder/" << -1 << "" << unknown;
        QTest::newRow("extra segment") << QByteArray("GET") << "getOrder/SO1/x" << -1 << "" << unknown;
        QTest::newRow("two params") << QByteArray("PUT") << "updateOrder/SO%2F1/7" << 4 << "orderNo=SO/1;id=7" << none;
        QTest::newRow("same pattern other verb") << QByteArray("DELETE") << "getOrder/SO1" << 5 << "orderNo=SO1" << none;
        QTest::newRow("known path wrong verb") << QByteArray("POST") << "getitemGroup" << -1 << "" << wrongVerb;
        QTest::newRow("leading slash in request") << QByteArray("GET") << "/Customer" << 6 << "" << none;
        QTest::newRow("empty path") << QByteArray("GET") << "" << -1 << "" << unknown;
    }

    void match()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, route);
        QFETCH(QString, params);
        QFETCH(int, miss);

        Router::Miss actualMiss = Router::Miss::None;
        const auto found = router.match(verb, path, &actualMiss);
        QCOMPARE(int(actualMiss), miss);
        // A request without a match counts as route -1, the value its data row holds.
        QCOMPARE(found ? found->route : -1, route);
        if (!found)
            return;
        PathParams expected;
        // Skipping empty parts turns an empty text into an empty map. The value is everything
        // after the first "=", so "orderNo=SO/1;id=7" gives orderNo SO/1 and id 7.
        for (const QString &pair : params.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            expected.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QCOMPARE(found->params, expected);
    }

    void refusesBadPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("declared twice") << "getitemGroup";
        QTest::newRow("same shape, other param name") << "getOrder/{other}";
        QTest::newRow("brace inside literal") << "get{x";
        QTest::newRow("empty param name") << "getOrder/{}";
    }

    void refusesBadPatterns()
    {
        QFETCH(QString, pattern);
        // The router still holds the patterns from initTestCase, with which the first two rows
        // collide. An equal size afterwards shows that the refused pattern was not kept.
        const qsizetype before = router.size();
        QString problem;
        QVERIFY(!router.add("GET", pattern, &problem));
        QVERIFY(!problem.isEmpty());
        QCOMPARE(router.size(), before);
    }

private:
    Router router;
};

CONEDESK_TEST_GUILESS_MAIN(TestRouter)
#include "test_router.moc"
