/*
 * Pins the date range rule that rows are filtered by and the messages shown for missing or
 * reversed dates. The predicate gets a row and the starts of the From and To days, and the tests
 * probe its limits to the millisecond.
 */
#include "shell/report_filter.h"
#include "support/test_main.h"

#include <QtTest>

class TestReportFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dateRange_data()
    {
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("passes");
        const QDate day(2024, 3, 5);
        // From counts from its first millisecond. To is given as the start of its day and reaches
        // 24 hours further, that last instant included: for 5 March, 00:00:00.000 on the 6th
        // passes and 00:00:00.001 does not.
        QTest::newRow("start of the From day") << QJsonValue("2024-03-05 00:00:00.000") << day << day << true;
        QTest::newRow("1 ms before From") << QJsonValue("2024-03-04 23:59:59.999") << day << day << false;
        QTest::newRow("late on the To day") << QJsonValue("2024-03-05T23:59:59.999") << day << day << true;
        QTest::newRow("00:00 of the next day") << QJsonValue("2024-03-06 00:00:00.000") << day << day << true;
        QTest::newRow("1 ms after the next midnight") << QJsonValue("2024-03-06 00:00:00.001") << day << day << false;
        QTest::newRow("date only is midnight") << QJsonValue("2024-03-05") << day << day << true;
        QTest::newRow("date only, day before") << QJsonValue("2024-03-04") << day << day << false;
        // The range runs from 24 February to 15 March, wide around the day, so this row and the
        // two after it can fail only because their date cannot be read.
        QTest::newRow("unreadable") << QJsonValue("05-03-2024") << day.addDays(-10) << day.addDays(10) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << day.addDays(-10) << day.addDays(10) << false;
        QTest::newRow("not a text") << QJsonValue(20240305) << day.addDays(-10) << day.addDays(10) << false;
    }
    void dateRange()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, passes);
        QJsonObject row{{"id", 1}};
        if (!date.isUndefined())
            row.insert(QStringLiteral("date"), date);
        QCOMPARE(dateRangePredicate(row, from.startOfDay(), to.startOfDay()), passes);
    }

    void zonedDateIsTheSameInstant()
    {
        const QDateTime instant(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
        const QDateTime local = instant.toLocalTime();
        const QJsonObject row{{"date", "2024-03-05T10:00:00.000Z"}};
        // From and To are the very instant, then one millisecond later. Were the "Z" ignored,
        // 10:00 would be read as local time, and away from UTC one of the two checks would fail.
        QVERIFY(dateRangePredicate(row, local, local));
        QVERIFY(!dateRangePredicate(row, local.addMSecs(1), local.addMSecs(1)));
    }

    void rangeMessages()
    {
        const QDateTime day = QDate(2024, 3, 5).startOfDay();
        QCOMPARE(validateDateRange({}, day), kEnterFromAndToDate);
        QCOMPARE(validateDateRange(day, {}), kEnterFromAndToDate);
        QCOMPARE(validateDateRange(day.addDays(1), day), kFromDateAfterToDate);
        // An empty text means the range is accepted; From and To on one day are in order.
        QCOMPARE(validateDateRange(day, day), QString());
        QCOMPARE(kFromDateAfterToDate, QStringLiteral("* 'From Date' must be less than\n  or equal to 'To Date'."));
    }

    void fieldValidators()
    {
        QCOMPARE(enterDateValidator(""), QStringLiteral("* Enter Date"));
        QCOMPARE(enterFromDateValidator(""), QStringLiteral("* Enter From Date"));
        QCOMPARE(enterToDateValidator(""), QStringLiteral("* Enter To Date"));
        // Just presence is checked here: this day-first text is accepted, though the same form in
        // a row's date is unreadable to the predicate above.
        QCOMPARE(enterToDateValidator("05-03-2024"), QString());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestReportFilter)
#include "test_report_filter.moc"
