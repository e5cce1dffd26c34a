/*
 * Checks how one employee's record becomes the lines of the details view and of the profile sheet,
 * and how the two printed lists split their rows over pages. The fixtures number their names, so
 * the text read back from a PDF through PdfProbe shows which row landed on which page. Qt Test
 * runs a slot that has a _data partner once per table row, with init() before and cleanup() after,
 * so nothing carries over from one run to the next.
 */
#include "employees/employee_details.h"
#include "employees/employee_report_documents.h"
#include "employees/employee_sheet.h"
#include "employees/other_worker_report_documents.h"

#include "platform/pdf_page_setup.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"
#include "support/test_main.h"

#include <QLabel>
#include <QtTest>

namespace {

// Dates are in the year-first stored form. The blanks and zeros matter: valueRules() expects "-"
// for the empty address, an empty line for the empty gender and "0" for the age. The ending date
// is left unset, which gives its "-". Designated initializers must follow the order in which
// EmployeeProfile declares its members.
EmployeeProfile sample()
{
    return EmployeeProfile{.emp_code = "E012",
                           .first_name = "Mani raj",
                           .empAddress = "",
                           .pincode = "636001",
                           .empMobile = "9876543210",
                           .gender = "",
                           .dob = "1990-01-15",
                           .age = "0",
                           .bloodgroup = "",
                           .maritalStatus = "Married",
                           .spouseName = "",
                           .education = "Bsc",
                           .aadhar = "0",
                           .doj = "2024-03-07",
                           .empPosition = "Operator",
                           .salaryType = "Daily",
                           .salary = "450",
                           .ifsc = "SBIN0000123",
                           .pan = "ABCDE1234F"};
}

// Goes through a section's left lines before its right ones and returns the first match. The
// fallback text differs from "" and "-", which are real values here, so a missing line can't pass
// for an empty one.
QString valueOf(const QList<EmployeeSheet::Section> &sections, const QString &label)
{
    for (const EmployeeSheet::Section &section : sections)
        for (const QList<EmployeeSheet::Line> *group : {&section.left, &section.right})
            for (const EmployeeSheet::Line &line : *group)
                if (line.label == label)
                    return line.value;
    return QStringLiteral("(no such line)");
}

QJsonArray employees(int count)
{
    QJsonArray rows;
    // Row i carries "Worker i" and the mobile 9000000000 + i, so row 18 gets 9000000018. The dot
    // makes the literal a double, as JSON numbers are; the value would not fit a 32-bit int.
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"emp_code", QStringLiteral("C%1").arg(i)}, {"first_name", QStringLiteral("Worker %1").arg(i)},
                                {"empMobile", 9000000000. + i}, {"empPosition", "Operator"}, {"salary", 400 + i}});
    return rows;
}

// Other work of one person a row, the n-th on the n-th of March; the second row has no shift date.
QJsonArray otherWork(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        // The day wraps after 28 to stay a valid date in March: i = 28 gives 03-28, i = 29 gives
        // 03-01 again.
        QJsonObject row{{"shiftdate", QStringLiteral("2025-03-%1 00:00:00.000").arg((i - 1) % 28 + 1, 2, 10, QLatin1Char('0'))},
                        {"fromDate", "2025-03-03 00:00:00.000"}, {"toDate", "2025-03-09 00:00:00.000"},
                        {"shiftType", "Morning"}, {"opOneName", QStringLiteral("Person %1 (P%1)").arg(i)},
                        {"workingType", "Loading"}};
        if (i == 2)
            row.remove("shiftdate");
        rows.append(row);
    }
    return rows;
}

} // namespace

// The details view, the profile sheet and the printed list of the employee report.
class TestEmployeeDocuments : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> files;

private Q_SLOTS:
    void init()
    {
        // Each data row gets new files too, not just each test function. If the check below fails,
        // Qt Test skips the test function, so none runs on files that couldn't be set up.
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
    }
    void cleanup() { files.reset(); }

    void valueRules_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("document");
        QTest::newRow("an empty address: a dash") << "Address" << "-" << "-";
        QTest::newRow("an empty gender: an empty line") << "Genter" << "" << "";
        QTest::newRow("the day of joining in the shown form") << "Date of Join" << "07-03-2024" << "07-03-2024";
        QTest::newRow("no ending date: a dash") << "Ending Date" << "-" << "-";
        QTest::newRow("the birthday as stored") << "DOB" << "1990-01-15" << "1990-01-15";
        QTest::newRow("an Aadhar number of 0 is 0") << "Aadhar No" << "0" << "0";
        QTest::newRow("an age of 0 is 0") << "Age" << "0" << "0";
        QTest::newRow("no family contact: a dash") << "Spouse Name/Father Name" << "-" << "-";
        // The same pay has two labels, one in the view and one in the document. Each of these two
        // rows expects 450 on one side and no line on the other, so a label that turns up in the
        // wrong list fails.
        QTest::newRow("pay per day") << "Salary Per Date" << "450" << "(no such line)";
        QTest::newRow("pay per day, printed") << "Salary per Day" << "(no such line)" << "450";
    }
    void valueRules()
    {
        QFETCH(QString, label);
        QTEST(valueOf(EmployeeSheet::viewSections(sample()), label), "view");
        QTEST(valueOf(EmployeeSheet::documentSections(sample()), label), "document");
    }

    void days_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a day") << "2023-06-01" << "01-06-2023";
        QTest::newRow("a day and a time") << "2023-06-01 08:30:00" << "01-06-2023";
        QTest::newRow("none") << "" << "-";
        QTest::newRow("unreadable") << "null" << "-";
    }
    void days()
    {
        QFETCH(QString, stored);
        QTEST(EmployeeSheet::day(stored), "shown");
    }

    void theDetailsViewShowsTheLines()
    {
        EmployeeDetails view(sample());
        QMap<QString, QString> shown;
        // findChildren() searches at every depth, so the layout may nest freely. The accessible
        // name is the key: renaming one breaks these checks even if the view looks the same, and
        // of two labels with one name the later replaces the earlier.
        for (QLabel *label : view.findChildren<QLabel *>())
            if (!label->accessibleName().isEmpty())
                shown.insert(label->accessibleName(), label->text());
        QCOMPARE(shown.value("Employee ID"), QStringLiteral("E012"));
        QCOMPARE(shown.value("Date of Join"), QStringLiteral("07-03-2024"));
        QCOMPARE(shown.value("DOB"), QStringLiteral("1990-01-15"));
        QCOMPARE(shown.value("Address"), QStringLiteral("-"));
        QCOMPARE(shown.value("Salary Per Date"), QStringLiteral("450"));
    }

    // One page: the letterhead once, both sections, no page number.
    void theProfileSheet()
    {
        const PdfProbe probe(EmployeeReportPdf::_generatePdfWithCopies(PdfPageSetup::a4(), sample()));
        QCOMPARE(probe.pageCount(), 1);
        const QString text = probe.text(0);
        for (const char *expected : {"(Manufactures of : QUALITY PAPER CONES)", "Employee Report", "Personal Details",
                                     "Other Details", "Employee Name", "Mani raj", "07-03-2024", "1990-01-15", "450",
                                     "SBIN0000123", "Qualification", "Bsc"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains("Page 1"));
    }

    void theListPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("18 fill one page") << 18 << QList<int>{18};
        QTest::newRow("19: the second page holds number 19") << 19 << QList<int>{18, 1};
        // The first page takes 18 rows and a later one 21, so 39 is the last count that fits on
        // two pages and 40 puts one row on a third.
        QTest::newRow("39") << 39 << QList<int>{18, 21};
        QTest::newRow("40") << 40 << QList<int>{18, 21, 1};
    }
    void theListPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        const PdfProbe probe(buildListDocument(employeeListLayout(), employees(count), PdfPageSetup::a4()));
        QCOMPARE(probe.pageCount(), rowsPerPage.size());
        int first = 1;
        for (int page = 0; page < rowsPerPage.size(); ++page) {
            const QString text = probe.text(page);
            // Row numbers count from 1 and carry on from page to page. With 40 rows the pages hold
            // 1 to 18, 19 to 39 and 40 to 40.
            const int last = first + rowsPerPage.at(page) - 1;
            QVERIFY2(text.contains(QStringLiteral("Worker %1").arg(first)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Worker %1").arg(last)), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("Worker %1 ").arg(last + 1)));
            // The mobile comes in as a double, so this also requires plain digits in print: row 39
            // must show 9000000039, not an exponent form. Padding to two digits works up to row
            // 99.
            QVERIFY(text.contains(QStringLiteral("90000000%1").arg(last, 2, 10, QLatin1Char('0'))));
            QCOMPARE(text.contains("(Manufactures of : QUALITY PAPER CONES)"), page == 0);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(rowsPerPage.size())));
            QVERIFY(text.contains("Employee Report"));
            first = last + 1;
        }
    }

    // The other workers' list: 19 rows on the first page and 23 on each later one, numbered on, always A4 landscape.
    void otherWorkersListPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("19 fill one page") << 19 << QList<int>{19};
        QTest::newRow("20: the second page holds number 20") << 20 << QList<int>{19, 1};
        QTest::newRow("42") << 42 << QList<int>{19, 23};
        QTest::newRow("43") << 43 << QList<int>{19, 23, 1};
    }
    void otherWorkersListPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        // Letter chosen in the preview still prints A4 landscape
        const PdfProbe probe(buildListDocument(otherWorkerListLayout(), otherWork(count), PdfPageSetup::letter()));
        QCOMPARE(probe.pageCount(), rowsPerPage.size());
        int first = 1;
        for (int page = 0; page < rowsPerPage.size(); ++page) {
            // A4 on its side measures 841.89 by 595.28 points, which rounds to this; Letter on its
            // side would be 792 by 612.
            QCOMPARE(probe.pageSize(page).toSize(), QSize(842, 595));
            const QString text = probe.text(page);
            const int last = first + rowsPerPage.at(page) - 1;
            QVERIFY2(text.contains(QStringLiteral("Person %1 (P%1)").arg(first)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Person %1 (P%1)").arg(last)), qPrintable(text));
            // The opening parenthesis closes off the number, so "Person 2 (" would not match
            // "Person 20 (".
            QVERIFY(!text.contains(QStringLiteral("Person %1 (").arg(last + 1)));
            QVERIFY(text.contains(QStringLiteral("%1 ").arg(first)));
            QCOMPARE(text.contains("(Manufactures of : QUALITY PAPER CONES)"), page == 0);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(rowsPerPage.size())));
            QVERIFY(text.contains("Other Workers"));
            QVERIFY(text.contains("ShiftDate") && text.contains("WorkType"));
            first = last + 1;
        }
        if (count > 0) {
            const QString firstPage = probe.text(0);
            QVERIFY(firstPage.contains("01-03-2025")); // the first row's shift date, in local time
            QVERIFY(firstPage.contains("03-03-2025") && firstPage.contains("09-03-2025"));
        }
    }

    // The footer is 4-point, the page number at the right, far from the date and time.
    void otherWorkersListFooter()
    {
        const PdfProbe probe(buildListDocument(otherWorkerListLayout(), otherWork(1), PdfPageSetup::a4()));
        const QRectF page = probe.textBox(0, "Page 1 of 1");
        // An empty box must be ruled out first, since a height of 0 would pass the next check. The
        // limit of 600 lies beyond the whole width of a portrait A4 page, 595 points, and leaves
        // at most 242 of the 842 on a landscape one.
        QVERIFY(!page.isEmpty());
        QVERIFY2(page.height() < 5, qPrintable(QString::number(page.height())));
        QVERIFY2(page.left() > 600, qPrintable(QString::number(page.left())));
    }
};

// The class is defined in a .cpp file, so its moc output is included below it; without that the
// Q_OBJECT members would have no definition and the program would not link.
CONEDESK_TEST_MAIN(TestEmployeeDocuments)
#include "test_employee_documents.moc"
