/*
 * Tests the printed non-order bill at two levels: NonSalesBill::build called directly with a
 * heading and rows, and the NonSalesGeneratePDF screen that fetches the rows of its bill from the
 * server by invoice number. Both use the same sample heading and rows, and the resulting PDF is
 * read back for its page count, page size and text. The app files last for the whole run, while
 * server and screens are started anew for each test. A failed read has to show as an error text in
 * the preview.
 */
#include "platform/pdf_preview.h"
#include "support/test_main.h"
#include "platform/system_settings.h"
#include "sales_invoicing/non_sales_generate_pdf.h"
#include "sales_invoicing/nonrder_sale_entry.h"
#include "shell/app_services.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// The printed bill of a non-order sale: its pages built from stored rows, and the screen that reads them back.
class TestNonSalesBill : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> m_files;

    static NonSalesBillHeading heading()
    {
        return {"IN2406/013", "Kumar Traders", "Salem", "9876543210", "2024-06-09 10:15:00.250", "1234.50"};
    }
    // Values are texts, as build expects them: a quantity given as a number makes it throw.
    // Products are numbered from 1, so CONE 20 is the first line of a second page.
    static QList<Row> rows(int count)
    {
        QList<Row> out;
        for (int row = 0; row < count; ++row)
            out << Row{{"prodName", QStringLiteral("CONE %1").arg(row + 1)}, {"qty", "2"}, {"rate", "10.5"},
                       {"total", "21.00"}};
        return out;
    }
    // The same lines as the server stores them, each with the number of its bill so that the
    // screen's read can pick them out.
    static QJsonArray stored(const QString &invoiceNo, int count)
    {
        QJsonArray out;
        for (const Row &row : rows(count)) {
            Row record = row;
            record.insert("invoiceNo", invoiceNo);
            out.append(record);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_files = std::make_unique<TestAppFiles>();
        QVERIFY2(m_files->isValid(), qPrintable(m_files->failure()));
    }
    void cleanupTestCase() { m_files.reset(); }
    void init() { QVERIFY2(startScreens(QSize(1200, 900)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void nineteenLinesToAPage_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("one line") << 1 << 1;
        QTest::newRow("a full page") << 19 << 1;
        // The twentieth line opens a second page, and the thirty-ninth a third.
        QTest::newRow("one over") << 20 << 2;
        QTest::newRow("two full pages") << 38 << 2;
        QTest::newRow("three") << 39 << 3;
    }
    void nineteenLinesToAPage()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        const PdfProbe pdf(NonSalesBill::build(heading(), rows(lines), LetterheadAssets::load()));
        QVERIFY(pdf.isValid());
        QCOMPARE(pdf.pageCount(), pages);
        for (int page = 0; page < pages; ++page) {
            // Every page repeats the customer, the date, the number, the grand total and the notes.
            const QString text = pdf.text(page);
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages)), qPrintable(text));
            for (const QString &part : {QStringLiteral("Kumar Traders,"), QStringLiteral("Salem,"),
                                        QStringLiteral("9876543210."), QStringLiteral("09-06-2024"),
                                        QStringLiteral("IN2406/013"), QStringLiteral("1234.50"),
                                        QStringLiteral("Once Product Sold,can't take return back."),
                                        QStringLiteral("Computer generated copy,Signature is not needed.")})
                QVERIFY2(text.contains(part), qPrintable(part + " missing on page " + QString::number(page + 1)));
        }
        // The lines of a later page are numbered from 1 again.
        if (pages > 1) {
            const QStringList second = pdf.lines(1);
            QVERIFY2(pdf.text(1).contains("CONE 20"), qPrintable(pdf.text(1)));
            // CONE 19 closed the first page. The blank after it ends the product name, so the
            // match is on the whole number.
            QVERIFY(!pdf.text(1).contains("CONE 19 "));
            QVERIFY2(second.contains("1 CONE 20 2 10.5 21.00"), qPrintable(second.join('|')));
        }
    }

    void whatCannotBePrintedIsAnError_data()
    {
        QTest::addColumn<QString>("saleDate");
        QTest::addColumn<QJsonValue>("qty");
        QTest::newRow("an unreadable sale date") << "not a date" << QJsonValue("2");
        // A quantity of 2 is refused as a JSON number while the text "2" prints, so the type
        // matters and not only the value.
        QTest::newRow("a quantity stored as a number") << "2024-06-09 10:15:00.250" << QJsonValue(2);
    }
    void whatCannotBePrintedIsAnError()
    {
        QFETCH(QString, saleDate);
        QFETCH(QJsonValue, qty);
        NonSalesBillHeading bill = heading();
        bill.saleDate = saleDate;
        QList<Row> lines = rows(1);
        lines[0].insert("qty", qty);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, NonSalesBill::build(bill, lines, LetterheadAssets::load()));
    }

    void theScreenPrintsTheStoredRowsOnA4Always()
    {
        server->seed("nonsales", stored("IN2406/013", 20));
        // A second bill in the same table, which the read by number has to leave alone.
        server->seed("nonsales", stored("IN2406/014", 3));
        const NonSalesBillHeading bill = heading();
        auto *screen = new NonSalesGeneratePDF(bill.invoiceNo, bill.custName, bill.custAddress, bill.custMobile,
                                               bill.saleDate, bill.grandTotal);
        navigator->push(screen);
        // The pages arrive after the read and the build, so the test waits for them.
        QTRY_VERIFY(!screen->preview()->pdf().isEmpty());
        PdfProbe a4(screen->preview()->pdf());
        QCOMPARE(a4.pageCount(), 2);
        const QSizeF pageSize = a4.pageSize(0);
        // A4 in points is 595.28 by 841.89; the comparison allows for less than one point of
        // rounding.
        QVERIFY(qAbs(pageSize.width() - 595.28) < 1 && qAbs(pageSize.height() - 841.89) < 1);
        // Its number travels encoded: the "/" arrives as part of the value.
        QVERIFY(!server->requests("GET", "nonsales_item_view?invoiceNo=IN2406%2F013").isEmpty());

        // The spy is set before the page setup changes, so that a build finishing early is not
        // missed. Letter is asked for, yet page count and size stay those of A4.
        QSignalSpy built(screen->preview(), &PdfPreview::built);
        screen->preview()->setPageSetup(PdfPageSetup::letter());
        QVERIFY(built.wait());
        PdfProbe letter(screen->preview()->pdf());
        QCOMPARE(letter.pageCount(), 2);
        QCOMPARE(letter.pageSize(0), pageSize);

        // Back opens a new, empty entry above the bill, by the entry's route name.
        QStringList asked;
        // The wrapper notes the route asked for and still builds the real page, so both the name
        // and the resulting entry can be checked.
        navigator->setRouteTable([&asked](const QString &route, QWidget *parent) {
            asked << route;
            return getPageWidget(route, parent);
        });
        ui::field<QToolButton>(screen, "Back")->click();
        auto *entry = ui::topPage<NonrderSaleEntry>(navigator.get());
        QCOMPARE(asked, QStringList{QStringLiteral("non_order_entry_sales")});
        QCOMPARE(entry->rowCount(), 1);
        // The bill stays in the navigator beneath the new entry.
        QCOMPARE(navigator->findChildren<NonSalesGeneratePDF *>().size(), 1);
    }

    void aFailedReadShowsInPlaceOfThePages()
    {
        server->failPath("GET", "nonsales_item_view?invoiceNo=IN2406%2F013", 500);
        const NonSalesBillHeading bill = heading();
        auto *screen = new NonSalesGeneratePDF(bill.invoiceNo, bill.custName, bill.custAddress, bill.custMobile,
                                               bill.saleDate, bill.grandTotal);
        navigator->push(screen);
        // The status of the failed read, 500, ends up in the message.
        QTRY_VERIFY(!screen->preview()->errorText().isEmpty());
        QCOMPARE(screen->preview()->errorText(),
                 QStringLiteral("Failed to load unit entries: Error loading unit entries: 500"));
    }
};

CONEDESK_TEST_MAIN(TestNonSalesBill)
#include "test_non_sales_bill.moc"
