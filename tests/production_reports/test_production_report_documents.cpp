/*
 * Builds the lists' PDFs from made-up rows and reads them back through `PdfProbe` to check page
 * breaks, page sizes, headings and the text put in place of missing values. `rows` gives each
 * record a numbered id, and `id` rebuilds that same text, so a test can tell which records landed
 * on which page. `layoutNamed` turns the list name of a data row into its layout. The page test
 * walks the expected row counts and carries the serial number on from one page to the next.
 */
#include "production_reports/production_report_documents.h"

#include "platform/pdf_page_setup.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// A row every list can print: each list's first column after S.No and the key that tells its rows apart ("R0011"
// under the machine, the item name or the gsm, whichever the list prints).
QJsonArray rows(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        // Padding to four digits keeps one id from being found inside another: "R1" would also
        // match in "R10", but "R0001" does not match in "R0010".
        const QString id = QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
        // The keys for a single day hold 16 March and the week's ends 10 and 15 March, so the
        // "16-03-2025" expected after S.No cannot come from a week's end.
        rows.append(QJsonObject{{"shiftdate", "2025-03-16 10:00:00.000"}, {"fromDate", "2025-03-10"},
                                {"toDate", "2025-03-15"}, {"createDate", "2025-03-16"}, {"date", "2025-03-16T09:00:00"},
                                {"machName", id}, {"machineName", id}, {"itemName", id}, {"gsm", id},
                                {"itemGroup", "Cones"}, {"shiftType", "Day"}, {"status", "with printing"},
                                {"opOneName", "Arun"}, {"assOne", "Bala"}, {"asstwo", "Chitra"},
                                {"machineType", "Winding"}, {"person1", "Arun"}, {"person2", "Bala"},
                                {"person3", "Chitra"}, {"finish_reel", "4"}, {"finish_weight", "12.5"},
                                {"productionQty", "22000"}, {"extraproduction", "40"}, {"num_of_cones", "100"},
                                {"damage", "2"}, {"qty", "98"}, {"numofcones", "500"}, {"totalcones", 1200}});
    }
    return rows;
}

// Must format exactly as `rows` does. Numbers outside the list are useful too: `id(0)` is "R0000",
// which no row carries.
QString id(int row)
{
    return QStringLiteral("R%1").arg(row, 4, 10, QLatin1Char('0'));
}

// Any name not matched above the last return gets the printed-cone layout, so a new list needs its
// own branch here and not only a data row.
const ListLayout &layoutNamed(const QString &name)
{
    if (name == "winding")
        return windingListLayout();
    if (name == "printing")
        return printingListLayout();
    if (name == "finishing")
        return finishingListLayout();
    if (name == "daily work")
        return dailyWorkStatusListLayout();
    if (name == "stock")
        return stockListLayout();
    if (name == "machine production")
        return machineProductionListLayout();
    return printedConeListLayout();
}

} // namespace

// The printed lists of the production and stock reports, read back from their PDF: the landscape lists stay on
// A4 landscape whatever the preview chooses, the portrait ones follow it.
class TestProductionReportDocuments : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> files;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls `init` and `cleanup` around each data row as well, so every row gets fresh
        // files.
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
    }
    void cleanup() { files.reset(); }

    void pagesOfEachList_data()
    {
        // The values streamed into each `newRow` must follow this column order, and the names and
        // types must match the `QFETCH` lines of the test.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("afterSerial"); // the text of the cell after S.No
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QSizeF>("pageSize");
        // Sizes are in PDF points, 72 to the inch: Letter is 8.5 by 11 inches, so 612 by 792.
        const QSizeF a4Landscape(841.89, 595.28);
        const QSizeF letter(612, 792);
        for (const QString &list : {QStringLiteral("winding"), QStringLiteral("printing"), QStringLiteral("finishing"),
                                    QStringLiteral("daily work")}) {
            const QString title = list == "winding"     ? "Winding Report"
                                  : list == "printing"  ? "Printing Report"
                                  : list == "finishing" ? "Finishing Report"
                                                        : "Daily Work Status";
            // The first page holds 10 rows and later ones 12, so 23 rows split into 10, 12 and 1.
            QTest::newRow(qPrintable(list + ", 23 rows")) << list << title << "16-03-2025" << 23
                                                          << QList<int>{10, 12, 1} << a4Landscape;
            // Exactly 10 rows fill the first page and must not start an empty second one.
            QTest::newRow(qPrintable(list + ", 10 rows")) << list << title << "16-03-2025" << 10 << QList<int>{10}
                                                          << a4Landscape;
            // An empty list has no pages, so only the page count is compared and the page loop
            // does not run.
            QTest::newRow(qPrintable(list + ", none")) << list << title << "" << 0 << QList<int>{} << a4Landscape;
        }
        // Portrait pages hold 18 rows first and then 21, so 40 rows leave 1 for a third page.
        QTest::newRow("stock, 40 rows") << "stock" << "Stock Report" << "Cones" << 40 << QList<int>{18, 21, 1} << letter;
        // One row more than the first page holds is enough to start a second.
        QTest::newRow("stock, 19 rows") << "stock" << "Stock Report" << "Cones" << 19 << QList<int>{18, 1} << letter;
        QTest::newRow("machine production, 40 rows") << "machine production" << "Machine Production Report"
                                                     << "16-03-2025" << 40 << QList<int>{18, 21, 1} << letter;
        // 18 and 21 make 39, which fills two pages exactly, without a third.
        QTest::newRow("machine production, 39 rows") << "machine production" << "Machine Production Report"
                                                     << "16-03-2025" << 39 << QList<int>{18, 21} << letter;
        QTest::newRow("printed cones, 40 rows") << "printed cones" << "Winding Printing Production Report"
                                                << "16-03-2025" << 40 << QList<int>{18, 21, 1} << letter;
        QTest::newRow("printed cones, none") << "printed cones" << "Winding Printing Production Report" << "" << 0
                                             << QList<int>{} << letter;
    }
    void pagesOfEachList()
    {
        QFETCH(QString, list);
        QFETCH(QString, title);
        QFETCH(QString, afterSerial);
        QFETCH(int, count);
        QFETCH(QList<int>, pages);
        QFETCH(QSizeF, pageSize);
        // Letter is chosen in the preview every time.
        const PdfProbe probe(buildListDocument(layoutNamed(list), rows(count), PdfPageSetup::letter()));
        QCOMPARE(probe.pageCount(), pages.size());
        // Serial number of the page's first row. With 10, 12 and 1 rows the pages run 1 to 10, 11
        // to 22 and 23 to 23.
        int first = 1;
        for (int page = 0; page < pages.size(); ++page) {
            const QString text = probe.text(page);
            const int last = first + pages.at(page) - 1;
            // Both sizes are rounded to whole points, so 841.89 compares as 842 and small
            // fractions in the PDF do not matter.
            QCOMPARE(probe.pageSize(page).toSize(), pageSize.toSize());
            // Checking the two end rows fixes the page's range; on a page with a single row both
            // are the same.
            for (int serial : {first, last}) {
                QVERIFY2(text.contains(QStringLiteral("%1 %2").arg(serial).arg(afterSerial)), qPrintable(text));
                QVERIFY2(text.contains(id(serial)), qPrintable(text));
            }
            // The neighbours on either side must be absent, which shows that the break falls
            // exactly here. At the ends of the list these ids belong to no row.
            QVERIFY(!text.contains(id(first - 1)));
            QVERIFY(!text.contains(id(last + 1)));
            QCOMPARE(text.contains("(Manufactures of : QUALITY PAPER CONES)"), page == 0);
            QVERIFY(text.contains(title));
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
            // The page's last row stays above its footer.
            const QRectF footer = probe.textBox(page, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size()));
            // Heights grow downwards in these boxes, so a bottom smaller than the footer's top
            // means the row ends above it.
            QVERIFY(probe.textBox(page, id(last)).bottom() < footer.top());
            first = last + 1;
        }
    }

    // The daily work list prints "-" for a missing or empty third person, reels or weight, and "null" for a
    // missing department, shift, machine or extra production; a row without its day has an empty Shift Date.
    void dailyWorkBlanks()
    {
        // `person3` and `finish_reel` are empty while `finish_weight` is missing, so both ways to
        // reach "-" are covered. The keys for day, department, shift and extra production are left
        // out.
        const QJsonObject row{{"person1", "Arun"}, {"person2", "Bala"}, {"person3", ""}, {"finish_reel", ""},
                              {"productionQty", "900"}, {"machineName", "Finisher-7"}};
        const PdfProbe probe(buildListDocument(dailyWorkStatusListLayout(), QJsonArray{row}, PdfPageSetup::a4()));
        QCOMPARE(probe.pageCount(), 1);
        const QString text = probe.text(0);
        // The empty Shift Date leaves no text between the serial "1" and the first "null", which
        // stands for the department.
        QVERIFY2(text.contains("1 null null Finisher-7 Arun Bala - - - 900 null"), qPrintable(text));
        // A heading wider than its column wraps: its words are read line by line.
        for (const char *word : {"Department", "Reels", "Weight", "Production", "Extra"})
            QVERIFY2(text.contains(word), qPrintable(word));
    }

    // The headings keep their spelling; a stock row without cones or packs prints "0".
    void headingsAndStockZeros()
    {
        const PdfProbe finishing(buildListDocument(finishingListLayout(), rows(1), PdfPageSetup::a4()));
        for (const char *heading : {"Shiftdate", "FromDate", "Todate", "Person -1", "Person -2"})
            QVERIFY2(finishing.text(0).contains(heading), qPrintable(heading));
        // The printing list heads "Fromdate" a point smaller than its other headings.
        const PdfProbe printing(buildListDocument(printingListLayout(), rows(1), PdfPageSetup::a4()));
        // The height of a word's box grows with its font size, so comparing the two shows the
        // smaller heading.
        const qreal from = printing.textBox(0, QStringLiteral("Fromdate")).height();
        const qreal to = printing.textBox(0, QStringLiteral("Todate")).height();
        // The lower bound matters because a height of zero would also pass the second test; 0.95
        // asks for a clear difference, not a rounding one.
        QVERIFY2(from > 0 && from < 0.95 * to, qPrintable(QStringLiteral("%1 %2").arg(from).arg(to)));
        const PdfProbe machines(buildListDocument(machineProductionListLayout(), rows(1), PdfPageSetup::a4()));
        QVERIFY(machines.text(0).contains("Item Name"));
        QVERIFY(machines.text(0).contains("Quantity"));
        // The rows do carry a `damage` value, so this shows that the list has no such column.
        QVERIFY(!machines.text(0).contains("Damaged"));
        const QJsonObject bare{{"itemGroup", "Cones"}, {"itemName", "Cone 40"}};
        const PdfProbe stock(buildListDocument(stockListLayout(), QJsonArray{bare}, PdfPageSetup::a4()));
        // The two zeros at the end stand for the cones and packs that the row lacks.
        QVERIFY2(stock.text(0).contains("1 Cones Cone 40 0 0"), qPrintable(stock.text(0)));
        // A4 was chosen here and the page is upright A4, where the page test gets Letter for the
        // same list: the portrait list follows the choice.
        QCOMPARE(stock.pageSize(0).toSize(), QSizeF(595.28, 841.89).toSize());
    }
};

CONEDESK_TEST_MAIN(TestProductionReportDocuments)
#include "test_production_report_documents.moc"
