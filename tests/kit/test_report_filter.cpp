/*
 * Pins down how a report's date rule decides which rows stay between a picked From and To, and
 * when it refuses the pair. Qt Test calls each slot ending in _data first, then runs the slot of
 * the same name once per table row, which fetches the columns by name. The bounds are tried on
 * small JSON rows through passes(), and the refusals through refusal(), whose optional text is
 * empty when the pair is accepted. The checks share no state, so their order doesn't matter.
 */
#include "kit/report_filter.h"
#include "support/test_main.h"

#include <QtTest>

// How a test's rule is made: the house's, or one of the refusing makers.
enum class RuleMade { House, OnlyMissing, Alike, Silently };

class TestReportFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Where each rule's ends lie, to the millisecond; From and To are picked days at midnight.
    void dateRules_data()
    {
        // The enum travels as an int and is cast back in dateRules(). Each newRow must stream its
        // values in the order and types of these columns.
        QTest::addColumn<int>("bounds");
        QTest::addColumn<QJsonValue>("start");
        QTest::addColumn<QJsonValue>("end");
        QTest::addColumn<bool>("passes");
        const auto whole = int(ReportDateRule::Bounds::WholeToDay);
        const auto exclusive = int(ReportDateRule::Bounds::Exclusive);
        const auto overlap = int(ReportDateRule::Bounds::Overlap);
        // Undefined marks a key to be left out of the row altogether, which is not the same as a
        // JSON null.
        const QJsonValue none(QJsonValue::Undefined);
        // From 2024-03-05, To 2024-03-06.
        QTest::newRow("whole: start of the From day") << whole << QJsonValue("2024-03-05 00:00:00.000") << none << true;
        QTest::newRow("whole: 1 ms before From") << whole << QJsonValue("2024-03-04 23:59:59.999") << none << false;
        QTest::newRow("whole: late on the To day") << whole << QJsonValue("2024-03-06T23:59:59.999") << none << true;
        // The upper end is To plus one day, itself included: To 2024-03-06 ends at 2024-03-07
        // 00:00:00.000, and one millisecond more is out.
        QTest::newRow("whole: 00:00 after the To day") << whole << QJsonValue("2024-03-07 00:00:00.000") << none << true;
        QTest::newRow("whole: 1 ms later") << whole << QJsonValue("2024-03-07 00:00:00.001") << none << false;
        QTest::newRow("whole: date only is midnight") << whole << QJsonValue("2024-03-05") << none << true;
        // A date that can't be read drops the row, as a missing one does; it is neither an error
        // nor a pass.
        QTest::newRow("whole: unreadable") << whole << QJsonValue("05-03-2024") << none << false;
        QTest::newRow("whole: missing") << whole << none << none << false;
        QTest::newRow("whole: not a text") << whole << QJsonValue(20240305) << none << false;
        // Here both ends are left out: From's own midnight fails, and so does the midnight after
        // the To day, which WholeToDay accepts.
        QTest::newRow("exclusive: at From") << exclusive << QJsonValue("2024-03-05 00:00:00.000") << none << false;
        QTest::newRow("exclusive: 1 ms after From") << exclusive << QJsonValue("2024-03-05 00:00:00.001") << none << true;
        QTest::newRow("exclusive: late on the To day") << exclusive << QJsonValue("2024-03-06 23:59:59.999") << none
                                                       << true;
        QTest::newRow("exclusive: 00:00 after the To day") << exclusive << QJsonValue("2024-03-07 00:00:00.000")
                                                           << none << false;
        QTest::newRow("exclusive: missing") << exclusive << none << none << false;
        // An overlap passes when the start is not after To and the end is not before From. To
        // counts as its midnight, with no day added, so a start at 2024-03-06 00:00:00.001 is
        // already too late.
        QTest::newRow("overlap: inside") << overlap << QJsonValue("2024-03-05 10:00:00.000")
                                         << QJsonValue("2024-03-05 12:00:00.000") << true;
        QTest::newRow("overlap: ends at From") << overlap << QJsonValue("2024-03-01") << QJsonValue("2024-03-05")
                                               << true;
        QTest::newRow("overlap: ends 1 ms before From") << overlap << QJsonValue("2024-03-01")
                                                        << QJsonValue("2024-03-04 23:59:59.999") << false;
        QTest::newRow("overlap: begins at To") << overlap << QJsonValue("2024-03-06") << QJsonValue("2024-04-01")
                                               << true;
        QTest::newRow("overlap: begins later on the To day") << overlap << QJsonValue("2024-03-06 00:00:00.001")
                                                             << QJsonValue("2024-04-01") << false;
        // Neither end lies between From and To, yet the row passes, so looking for an end inside
        // the range would not be enough.
        QTest::newRow("overlap: spans From to To") << overlap << QJsonValue("2024-01-01") << QJsonValue("2024-12-31")
                                                   << true;
        // The start alone would fit, but a missing end is not taken as open-ended.
        QTest::newRow("overlap: no end") << overlap << QJsonValue("2024-03-05") << none << false;
        QTest::newRow("overlap: unreadable start") << overlap << QJsonValue("soon") << QJsonValue("2024-03-05")
                                                   << false;
    }
    void dateRules()
    {
        QFETCH(int, bounds);
        QFETCH(QJsonValue, start);
        QFETCH(QJsonValue, end);
        QFETCH(bool, passes);
        ReportDateRule rule;
        // A Bounds value without a case here would leave the default-built rule under test.
        switch (ReportDateRule::Bounds(bounds)) {
        case ReportDateRule::Bounds::WholeToDay: rule = ReportDateRule::onDay("shiftdate"); break;
        case ReportDateRule::Bounds::Exclusive: rule = ReportDateRule::between("shiftdate"); break;
        case ReportDateRule::Bounds::Overlap: rule = ReportDateRule::overlapping("shiftdate", "toDate"); break;
        }
        // "date" always holds a moment inside the range, so a rule reading it instead of
        // "shiftdate" would wrongly pass the rows where that key is missing.
        QJsonObject row{{"id", 1}, {"date", "2024-03-05 10:00:00.000"}};
        if (!start.isUndefined())
            row.insert(QStringLiteral("shiftdate"), start);
        if (!end.isUndefined())
            row.insert(QStringLiteral("toDate"), end);
        QCOMPARE(rule.passes(row, QDate(2024, 3, 5).startOfDay(), QDate(2024, 3, 6).startOfDay()), passes);
    }

    void zonedDateIsTheSameInstant()
    {
        const QDateTime instant(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
        const QDateTime local = instant.toLocalTime();
        const QJsonObject row{{"date", "2024-03-05T10:00:00.000Z"}};
        const ReportDateRule rule = ReportDateRule::onDay("date");
        // From equals the row's instant, and that end is included. East of UTC, say at +5:30, From
        // reads 15:30; if the Z were ignored, the row would read as 10:00 local and fail here.
        QVERIFY(rule.passes(row, local, local));
        // From is now 1 ms past the row. West of UTC, ignoring the Z would make the row later than
        // From and let it pass, so the two checks together cover both sides.
        QVERIFY(!rule.passes(row, local.addMSecs(1), local.addMSecs(1)));
    }

    // How a rule refuses From and To: the house's messages, a rule of its own that only checks that both are
    // chosen, and one message for a missing and a reversed pair alike (or none).
    void refusals_data()
    {
        QTest::addColumn<int>("made");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        const QDate day(2024, 3, 5);
        const QString both = QStringLiteral("* Select both From and To Date.");
        const int house = int(RuleMade::House), onlyMissing = int(RuleMade::OnlyMissing);
        const int alike = int(RuleMade::Alike), silently = int(RuleMade::Silently);
        // A null QDate stands for a date not picked; its startOfDay() is an invalid QDateTime,
        // which is what the rule receives.
        QTest::newRow("no From") << house << QDate() << day << true << kEnterFromAndToDate;
        QTest::newRow("no To") << house << day << QDate() << true << kEnterFromAndToDate;
        QTest::newRow("From after To") << house << day.addDays(1) << day << true << kFromDateAfterToDate;
        QTest::newRow("the same day") << house << day << day << false << QString();
        QTest::newRow("a rule of its own: no To") << onlyMissing << day << QDate() << true << both;
        QTest::newRow("a rule of its own: From after To passes") << onlyMissing << day.addDays(1) << day << false
                                                                 << QString();
        QTest::newRow("alike: no From") << alike << QDate() << day << true << both;
        QTest::newRow("alike: From after To") << alike << day.addDays(1) << day << true << both;
        QTest::newRow("alike: the same day") << alike << day << day << false << QString();
        // Refused with an empty message: the optional holds a text, but an empty one. This is why
        // "refused" is a column of its own.
        QTest::newRow("silently: no To") << silently << day << QDate() << true << QString();
        QTest::newRow("silently: From after To") << silently << day.addDays(1) << day << true << QString();
    }
    void refusals()
    {
        QFETCH(int, made);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, refused);
        QFETCH(QString, message);
        ReportDateRule rule = ReportDateRule::onDay("date");
        const QString both = QStringLiteral("* Select both From and To Date.");
        switch (RuleMade(made)) {
        case RuleMade::House: break;
        case RuleMade::OnlyMissing: rule = rule.refusingOnlyMissing(both); break;
        case RuleMade::Alike: rule = rule.refusingAlike(both); break;
        case RuleMade::Silently: rule = rule.refusingAlike(QString()); break;
        }
        const std::optional<QString> refusal = rule.refusal(from.startOfDay(), to.startOfDay());
        // Must be checked apart from the message, since value_or() below gives the same empty text
        // for a silent refusal and for none.
        QCOMPARE(refusal.has_value(), refused);
        QCOMPARE(refusal.value_or(QString()), message);
        // The table compares this constant with itself, so its wording and line break are spelled
        // out once here.
        QCOMPARE(kFromDateAfterToDate, QStringLiteral("* 'From Date' must be less than\n  or equal to 'To Date'."));
    }

    void fieldValidators()
    {
        QCOMPARE(enterDateValidator(""), QStringLiteral("* Enter Date"));
        QCOMPARE(enterFromDateValidator(""), QStringLiteral("* Enter From Date"));
        QCOMPARE(enterToDateValidator(""), QStringLiteral("* Enter To Date"));
        // An empty result means no complaint. This day-first text is accepted here, although
        // dateRules() drops a row dated with the same text.
        QCOMPARE(enterToDateValidator("05-03-2024"), QString());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
CONEDESK_TEST_GUILESS_MAIN(TestReportFilter)
#include "test_report_filter.moc"
