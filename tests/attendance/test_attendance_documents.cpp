/*
 * Builds attendance and salary sheets as PDF bytes from made-up JSON rows and checks them by the
 * text and page size that PdfProbe reads back. The paging tests share one page check, which
 * follows the serials from page to page, and run it once with A4 and once with Letter chosen. The
 * other tests look at single cells, at the counts of present and absent days and at the salary
 * totals. Application files are set up before each test row and released after it.
 */
#include "attendance/attendance_documents.h"

#include "platform/pdf_page_setup.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// The codes count up from W0001 while the date stays 2025-03-03, so a list of any length covers a
// single day. Each row is 90 minutes short: 690 required, 600 worked.
QJsonArray attendanceDays(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"emp_code", QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0'))},
                                {"first_name", "Arun"},
                                {"inDate", "2025-03-03"},
                                {"shiftType", "Morning"},
                                {"check_in", "08:00:00"},
                                {"lunch_out", "13:00:00"},
                                {"lunch_in", "13:30:00"},
                                {"check_out", "20:00:00"},
                                {"req_time", "690"},
                                {"act_time", "600"},
                                {"salary", "500"},
                                {"calculated_extraproduction", "12.50"}});
    return rows;
}

// The rows of each page, told by the serial and code at the start of each row, which run on over the pages.
void compareSheetPages(const QByteArray &pdf, const QList<int> &rowsPerPage, const QString &title, const QString &box)
{
    // A failed check returns from this helper alone; the calling loop still goes on to its next
    // paper size.
    const PdfProbe probe(pdf);
    // An empty list is expected to give no pages at all, and the loop below then has nothing to
    // check.
    QCOMPARE(probe.pageCount(), rowsPerPage.size());
    int first = 1;
    for (int page = 0; page < rowsPerPage.size(); ++page) {
        const QString text = probe.text(page);
        const int last = first + rowsPerPage.at(page) - 1;
        for (int serial : {first, last})
            QVERIFY2(text.contains(QStringLiteral("%1 2025-03-03 W%2").arg(serial).arg(serial, 4, 10, QLatin1Char('0'))),
                     qPrintable(text));
        // With 10 rows on the first page, W0011 must not be there too; on the last page the code
        // looked for lies past the end of the list.
        QVERIFY(!text.contains(QStringLiteral("W%1").arg(last + 1, 4, 10, QLatin1Char('0'))));
        QCOMPARE(text.contains("(Manufactures of : QUALITY PAPER CONES)"), page == 0);
        QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(rowsPerPage.size())));
        QVERIFY(text.contains(title));
        QVERIFY2(text.contains(box), qPrintable(text)); // the box under the table, on every page
        // A4 landscape whatever the preview chose.
        QCOMPARE(probe.pageSize(page).toSize(), QSize(842, 595));
        // For pages of 10, 12 and 1 rows the serials run 1 to 10, 11 to 22 and 23 to 23.
        first = last + 1;
    }
}

} // namespace

// The attendance and salary sheets, read back from their PDF.
class TestAttendanceDocuments : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> files;

private Q_SLOTS:
    void init()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY(files->isValid());
    }
    // make_unique builds the new files before the pointer lets the old ones go, so without this
    // reset two sets would exist side by side for a moment.
    void cleanup() { files.reset(); }

    void attendancePages_data()
    {
        // The first page holds 10 rows and a later one 12; the counts stand on both sides of each
        // limit, 10 and 11, then 22 and 23.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("10") << 10 << QList<int>{10};
        QTest::newRow("11") << 11 << QList<int>{10, 1};
        QTest::newRow("22") << 22 << QList<int>{10, 12};
        QTest::newRow("23") << 23 << QList<int>{10, 12, 1};
    }
    void attendancePages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        // layoutFor prints the counts it is given: the box says 5 days present whether 10 or 23
        // rows are listed.
        for (const PdfPageSetup &chosen : {PdfPageSetup::a4(), PdfPageSetup::letter()})
            compareSheetPages(buildListDocument(AttendancePdf::layoutFor(5, 2), attendanceDays(count), chosen),
                              rowsPerPage, QStringLiteral("Attendance Report"), QStringLiteral("Present: 5 Days"));
    }

    // The sheet of the report's dates counts the rows it is built of: every row present, every chosen day without
    // a row absent; no counts without both dates.
    void attendanceCountsOfTheRowsPrinted_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        // The 1st to the 5th are five days, both ends included, and the three rows share one of
        // them, which leaves 4 absent. Present counts rows rather than days, so the two figures
        // need not add up to five.
        QTest::newRow("three rows of one day in five") << 3 << QDate(2025, 3, 1) << QDate(2025, 3, 5)
                                                       << "Present: 3 Days" << "Absent: 4 Days";
        // A default QDate is invalid and stands for the date not chosen; the two rows are still
        // printed, but not counted.
        QTest::newRow("no From date") << 2 << QDate() << QDate(2025, 3, 5) << "Present: 0 Days" << "Absent: 0 Days";
    }
    void attendanceCountsOfTheRowsPrinted()
    {
        QFETCH(int, count);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        const PdfProbe probe(buildListDocument(AttendancePdf::layoutBetween(from, to), attendanceDays(count), PdfPageSetup::a4()));
        QCOMPARE(probe.pageCount(), 1);
        const QString text = probe.text(0);
        QVERIFY2(text.contains(present) && text.contains(absent), qPrintable(text));
    }

    void salaryPages_data()
    {
        // Here the first page takes 12 rows and a later one 15, so 27 rows fill two pages and the
        // 28th opens a third.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("12") << 12 << QList<int>{12};
        QTest::newRow("13") << 13 << QList<int>{12, 1};
        QTest::newRow("27") << 27 << QList<int>{12, 15};
        QTest::newRow("28") << 28 << QList<int>{12, 15, 1};
    }
    void salaryPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        // The total is that of the whole list and not of the page: with 28 rows, each of the three
        // pages must say 28 days.
        for (const PdfPageSetup &chosen : {PdfPageSetup::a4(), PdfPageSetup::letter()})
            compareSheetPages(buildListDocument(SalaryPdf::sheetLayout(), attendanceDays(count), chosen),
                              rowsPerPage, QStringLiteral("Salary Payment"),
                              QStringLiteral("Total Days: %1").arg(count));
    }

    void attendanceCells()
    {
        QJsonArray rows;
        // The 17:45 stored as lunch out, with no later punch, is expected in the check-out place,
        // and the two lunch places show 0. The 690 minutes print as 11 h 30 m.
        rows.append(QJsonObject{{"emp_code", "E1"}, {"inDate", "2025-03-03"}, {"shiftType", "General"},
                                {"check_in", "09:00:00"}, {"lunch_out", "17:45:00"}, {"lunch_in", ""},
                                {"check_out", ""}, {"act_time", "690"}});
        // Keys left out altogether print as 0 just as empty texts do.
        rows.append(QJsonObject{{"emp_code", "E2"}, {"inDate", "2025-03-03"}, {"shiftType", "Morning"},
                                {"check_in", "08:00:00"}, {"lunch_in", "13:30:00"}, {"act_time", "0"}});
        const QString text = PdfProbe(buildListDocument(AttendancePdf::layoutFor(0, 0), rows, PdfPageSetup::a4())).text(0);
        QVERIFY2(text.contains("1 2025-03-03 E1 General 9:00 AM 0 0 5:45 PM 11 h 30 m HD"), qPrintable(text));
        QVERIFY2(text.contains("2 2025-03-03 E2 Morning 8:00 AM 0 1:30 PM 0 A"), qPrintable(text));
        // Two rows are printed, yet the counts stay at the zeros handed to layoutFor.
        QVERIFY(text.contains("Present: 0 Days"));
        QVERIFY(text.contains("Absent: 0 Days"));
    }

    void salaryTotals_data()
    {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<QStringList>("lines");
        QJsonArray week = attendanceDays(2);
        QJsonObject longer = week.at(1).toObject();
        longer["act_time"] = "700";
        // toObject() gave a copy, so the changed row has to be put back into the array.
        week.replace(1, longer);
        // Required are 2 x 690 = 1380 minutes, worked 600 + 700 = 1300, late 80. The second row's
        // 10 minutes over make up for part of the first row's 90 short. The salary is 2 x 500 plus
        // the 25 of extra production.
        QTest::newRow("net late time")
            << week
            << QStringList{"Total Days: 2", "Req Time: 23 h 0 m", "Act Time: 21 h 40 m", "Late: 1 h 20 m",
                           "Extra Production: 25", "Salary: 1025.00"};
        QJsonArray idle = attendanceDays(1);
        QJsonObject fiveMinutes = idle.at(0).toObject();
        fiveMinutes["act_time"] = "5";
        idle.replace(0, fiveMinutes);
        // 690 - 5 leaves 685 minutes late, and the lines for extra production and salary are
        // missing from the list.
        QTest::newRow("five minutes worked show no salary")
            << idle << QStringList{"Total Days: 1", "Req Time: 11 h 30 m", "Act Time: 0 h 5 m", "Late: 11 h 25 m"};
    }
    void salaryTotals()
    {
        QFETCH(QJsonArray, rows);
        QFETCH(QStringList, lines);
        // The whole list is compared here, so a line too many fails; the search in the PDF below
        // would not notice one.
        QCOMPARE(SalaryPdf::totalsLines(rows), lines);
        const QString text = PdfProbe(buildListDocument(SalaryPdf::sheetLayout(), rows, PdfPageSetup::a4())).text(0);
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(text));
        // The extra production of a single row, which is in the table; the totals show 25 or leave
        // it out.
        QVERIFY(text.contains("12.5"));
    }
};

CONEDESK_TEST_MAIN(TestAttendanceDocuments)
#include "test_attendance_documents.moc"
