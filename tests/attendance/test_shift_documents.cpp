#include "attendance/shift_documents.h"

#include "platform/pdf_page_setup.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

QJsonArray weeks(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        QJsonObject row{{"id", i},
                        {"emp_code", QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))},
                        {"first_name", QStringLiteral("Worker")},
                        {"fromDate", "2025-03-03"},
                        {"toDate", "2025-03-09"},
                        {"shiftType", "Morning"}};
        rows.append(row);
    }
    return rows;
}

QJsonArray punches(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"emp_code", QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))},
                                {"date", "2025-03-05T08:00:00"},
                                {"punch_time", "2025-03-05T08:01:02"}});
    return rows;
}

} // namespace

// The printed shift and punch lists, read back from their PDF.
class TestShiftDocuments : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> files;

    static void comparePages(const QByteArray &pdf, const QList<int> &rowsPerPage, const QString &title)
    {
        const PdfProbe probe(pdf);
        QCOMPARE(probe.pageCount(), rowsPerPage.size());
        int first = 1;
        for (int page = 0; page < rowsPerPage.size(); ++page) {
            const QString text = probe.text(page);
            const int last = first + rowsPerPage.at(page) - 1;
            // Each row starts with its serial, which runs on over the pages: "19 C0019 …".
            for (int serial : {first, last})
                QVERIFY2(text.contains(QStringLiteral("%1 C%2 ").arg(serial).arg(serial, 4, 10, QLatin1Char('0'))),
                         qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("C%1").arg(last + 1, 4, 10, QLatin1Char('0'))));
            QVERIFY(!text.contains(QStringLiteral("C%1").arg(first - 1, 4, 10, QLatin1Char('0'))));
            QCOMPARE(text.contains("(Manufactures of : QUALITY PAPER CONES)"), page == 0);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(rowsPerPage.size())));
            QVERIFY(text.contains(title));
            first = last + 1;
        }
    }

private Q_SLOTS:
    void init()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY(files->isValid());
    }
    void cleanup() { files.reset(); }

    void shiftListPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("18 fill one page") << 18 << QList<int>{18};
        QTest::newRow("19") << 19 << QList<int>{18, 1};
        QTest::newRow("40") << 40 << QList<int>{18, 21, 1};
    }
    void shiftListPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        comparePages(buildListDocument(shiftListLayout(), weeks(count), PdfPageSetup::a4()), rowsPerPage,
                     QStringLiteral("Shift Report"));
        // Built again for another format, the serials start from 1 again.
        comparePages(buildListDocument(shiftListLayout(), weeks(count), PdfPageSetup::letter()), rowsPerPage,
                     QStringLiteral("Shift Report"));
    }

    void punchListPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("40") << 40 << QList<int>{18, 22};
        QTest::newRow("41") << 41 << QList<int>{18, 22, 1};
    }
    void punchListPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        comparePages(buildListDocument(punchListLayout(), punches(count), PdfPageSetup::a4()), rowsPerPage,
                     QStringLiteral("Punch Report"));
        comparePages(buildListDocument(punchListLayout(), punches(count), PdfPageSetup::letter()), rowsPerPage,
                     QStringLiteral("Punch Report"));
    }

    // Both lists stand their "S.No" at the start of its cell, the table 16 points in from the frame and its cells
    // padded 8 points.
    void serialHeadingStandsAtTheStart_data()
    {
        QTest::addColumn<bool>("punchList");
        QTest::newRow("shifts") << false;
        QTest::newRow("punches") << true;
    }
    void serialHeadingStandsAtTheStart()
    {
        QFETCH(bool, punchList);
        const PdfProbe probe(punchList ? buildListDocument(punchListLayout(), punches(2), PdfPageSetup::a4())
                                       : buildListDocument(shiftListLayout(), weeks(2), PdfPageSetup::a4()));
        const qreal left = PdfPageSetup::a4().margins.left();
        const QRectF heading = probe.textBox(0, QStringLiteral("S.No"));
        // the inset and the padding (and the shift list's leading blank, some 2 points at 8 point)
        QVERIFY2(qAbs(heading.left() - (left + 16 + 8)) < 2.5, qPrintable(QString::number(heading.left() - left)));
        // the first serial is centred in that column, to the right of its heading's start
        QVERIFY(probe.textBox(0, QStringLiteral("C0001")).top() > heading.bottom());
    }

    void cellsOfAShiftRow()
    {
        const QJsonArray rows{
            QJsonObject{{"first_name", "Arun"}, {"emp_code", "E01"}, {"fromDate", "2025-03-03"},
                        {"toDate", "2025-03-09"}, {"shiftType", "Night"}, {"alterEmp", "Bala"}, {"alterEmpID", "E05"}},
            QJsonObject{{"first_name", "Selvi"}, {"fromDate", "2025-03-10"}}};
        const QString text = PdfProbe(buildListDocument(shiftListLayout(), rows, PdfPageSetup::a4())).text(0);
        QVERIFY2(text.contains("Bala - (E05)"), qPrintable(text));
        QVERIFY(text.contains("03-03-2025"));
        QVERIFY(text.contains("09-03-2025"));
        QVERIFY(text.contains("10-03-2025"));
        QVERIFY(text.contains("null")); // the second row's code and shift type
    }

    // A punch time that is no date prints empty cells, never the moment of printing.
    void anUnreadablePunchTimePrintsNothing()
    {
        const QJsonArray rows{QJsonObject{{"id", 1}, {"emp_code", "E01"}, {"punch_time", "yesterday"}},
                              QJsonObject{{"id", 2}, {"emp_code", "E02"}, {"punch_time", "2025-03-05T06:07:08Z"}}};
        const QDateTime printedAt(QDate(2026, 1, 2), QTime(10, 11, 12));
        const QString text =
            PdfProbe(buildListDocument(punchListLayout(), rows, PdfPageSetup::a4(), printedAt)).text(0);
        QVERIFY2(text.contains("2025-03-05"), qPrintable(text));
        QVERIFY(text.contains("06:07:08"));
        QVERIFY(!text.contains("2026-01-02"));
        QVERIFY(!text.contains("10:11"));
    }
};

CONEDESK_TEST_MAIN(TestShiftDocuments)
#include "test_shift_documents.moc"
