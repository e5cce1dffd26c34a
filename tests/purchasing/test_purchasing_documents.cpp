#include "purchasing/no_return_purchase_individual_report.h"
#include "purchasing/po_creation.h"
#include "purchasing/poentry_pdf.h"
#include "purchasing/purchase_individual_report.h"

#include "platform/formatting.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString marker(const QString &prefix, int number)
{
    return prefix + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

QStringList markersOn(const PdfProbe &probe, int page, const QString &prefix)
{
    const QRegularExpression any(QStringLiteral("\\b(") + prefix + QStringLiteral("\\d{3})\\b"));
    QStringList found;
    for (auto match = any.globalMatch(probe.text(page)); match.hasNext();)
        found << match.next().captured(1);
    return found;
}

int serialBefore(const PdfProbe &probe, int page, const QString &code)
{
    const QRegularExpression row(QStringLiteral("(\\d+)\\s+") + code + QStringLiteral("\\b"));
    const auto match = row.match(probe.text(page));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// The printed purchase order and purchase invoice, built from what the real data server answers and read back
// from their PDFs.
class TestPurchasingDocuments : public QObject, private ScreenFixture
{
    Q_OBJECT

    template<typename Document>
    PdfProbe built(Document *screen)
    {
        navigator->push(screen);
        [&] {
            QTRY_VERIFY(!screen->preview()->isBuilding() &&
                        (!screen->preview()->pdf().isEmpty() || !screen->preview()->errorText().isEmpty()));
        }();
        return PdfProbe(screen->preview()->pdf());
    }
    void seedOrder(const QString &poNo, int rows)
    {
        QJsonArray array;
        for (int i = 1; i <= rows; ++i)
            array.append(QJsonObject{{"poNo", poNo}, {"prodCode", marker("PC", i)}, {"prodName", "CORE"},
                                     {"unit", "NOS"}, {"qty", QString::number(i)}, {"supCode", "S001"}});
        server->seed("po_items", array);
    }
    void seedPurchase(const QString &invoiceNo, int items, int reels)
    {
        QJsonArray array;
        for (int i = 1; i <= items + reels; ++i) {
            QJsonObject line{{"invoiceNo", invoiceNo}, {"supCode", "S001"}, {"prodCode", marker("PC", i)}, {"prodName", "CORE"},
                             {"unit", "NOS"}, {"rate", "10"}, {"amt", "20.00"}, {"amtGST", "12.5"}, {"total", ""}};
            if (i <= items)
                line.insert("qty", "2");
            else
                line.insert("sNo", QString::number(100 + i)), line.insert("totalWeight", "152.5");
            array.append(line);
        }
        server->seed("purchase_entry_item", array);
    }
    void seedReturns(const QString &invoiceNo, const QStringList &totals)
    {
        QJsonArray array;
        for (qsizetype i = 1; i <= totals.size(); ++i) {
            QJsonObject line{{"invoiceNo", invoiceNo}, {"supCode", "S001"}, {"preturnNo", "PR001"}, {"prodCode", marker("RT", int(i))},
                             {"prodName", "CORE"}, {"unit", "NOS"}, {"rate", "10"}, {"amt", "10.00"},
                             {"amtGST", "0"}, {"total", totals.at(i - 1)}};
            if (i == 1)
                line.insert("totalWeight", "152.5");
            else
                line.insert("qty", "1");
            array.append(line);
        }
        server->seed("purchase_return", array);
    }
    // The first page of the invoice of 500 with its returns, built as the preview builds it, its blanks made one.
    QString printedWithReturns(const QString &invoiceNo, int reels, const QStringList &returnTotals)
    {
        seedPurchase(invoiceNo, 1, reels);
        seedReturns(invoiceNo, returnTotals);
        PurchaseRow invoice = invoiceRow(invoiceNo);
        invoice.grandTotal = QStringLiteral("500");
        const PdfProbe probe = built(new PurchaseIndividualReport(invoice));
        return probe.pageCount() == 1 ? probe.text(0).simplified() : QString();
    }
    static PurchaseRow invoiceRow(const QString &invoiceNo)
    {
        return PurchaseRow{.date = "2026-12-14 10:00:00.000", .supName = "Reel House", .supCode = "S001",
                           .supAddress = "Salem", .pincode = "636001", .supMobile = "9123456789",
                           .grandTotal = "1180.00", .invoiceNo = invoiceNo, .payType = "Cash"};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(QSize(1280, 900)), qPrintable(server->errorString()));
        server->seed("supplier", QJsonArray{QJsonObject{{"supCode", "S001"}, {"supName", "Reel House"},
                                                        {"supAddress", "Salem"}, {"pincode", "636001"},
                                                        {"supMobile", "9123456789"}}});
    }
    void cleanup() { stopScreens(); }

    void orderPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("ten") << 10 << QList<int>{10};
        QTest::newRow("eleven") << 11 << QList<int>{10, 1};
        QTest::newRow("twenty-six") << 26 << QList<int>{10, 15, 1};
        QTest::newRow("none") << 0 << QList<int>{};
    }
    // Ten rows on the first page and fifteen on later ones, numbered from 1 on each page; the letterhead on the
    // first page only; the total of every row's quantity on the last page only; other orders left out.
    void orderPages()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, perPage);
        seedOrder("PO2612/001", rows);
        seedOrder("PO2612/0011", 3);
        auto *screen = new PoentryPDF({"PO2612/001", "2026-12-16 09:00:00.000", "Reel House", "S001", ""});
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), perPage.size());
        int first = 1;
        for (int page = 0; page < perPage.size(); ++page) {
            const QStringList markers = markersOn(probe, page, "PC");
            QCOMPARE(markers.size(), perPage.at(page));
            QCOMPARE(markers.first(), marker("PC", first));
            QCOMPARE(serialBefore(probe, page, markers.first()), 1);
            const QString text = probe.text(page);
            QCOMPARE(text.contains(QStringLiteral("QUALITY PAPER CONES")), page == 0);
            QCOMPARE(text.contains(QStringLiteral("Total")), page == perPage.size() - 1);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(perPage.size())));
            QVERIFY2(text.contains(QStringLiteral("PO Number")) && text.contains(QStringLiteral("PO2612/001")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("+91 9123456789")));
            QVERIFY(!text.contains(QStringLiteral("Delivery Date")));
            first += perPage.at(page);
        }
        if (rows == 26)
            QVERIFY(probe.text(2).contains(QString::number(26 * 27 / 2)));
    }

    // The order's back arrow opens a fresh order entry over the document, which stays beneath; the reprint's goes
    // back to the page it came from.
    void backArrows_data()
    {
        QTest::addColumn<bool>("reprint");
        QTest::newRow("the order just saved") << false;
        QTest::newRow("the reprint") << true;
    }
    void backArrows()
    {
        QFETCH(bool, reprint);
        seedOrder("PO/5", 1);
        navigator->push(new QWidget);
        const int beneath = navigator->depth();
        const PoentryPDF::Order order{"PO/5", "2026-12-16 09:00:00.000", "Reel House", "S001", ""};
        PoentryPDF *document = reprint ? new PoPdfReport(order) : new PoentryPDF(order);
        built(document);
        ui::clickButton(document, QStringLiteral("Back"));
        if (reprint) {
            QTRY_COMPARE(navigator->depth(), beneath);
        } else {
            QTRY_VERIFY(ui::topPage<PoCreation>(navigator.get()));
            QCOMPARE(navigator->depth(), beneath + 2);
        }
    }

    void orderWithDeliveryDateAndFailures()
    {
        seedOrder("PO/7", 2);
        auto *dated = new PoentryPDF({"PO/7", "2026-12-16 09:00:00.000", "Reel House", "S001", "20-12-2026"});
        QVERIFY(built(dated).text(0).contains(QStringLiteral("20-12-2026")));
        auto *unknown = new PoentryPDF({"PO/7", "2026-12-16 09:00:00.000", "Nobody", "S404", ""});
        built(unknown);
        QVERIFY(unknown->preview()->errorText().startsWith(QStringLiteral("Failed to load unit entries: ")));
        server->failPath("GET", QStringLiteral("po_view_item?poNo=PO%2F7"), 500);
        auto *failed = new PoentryPDF({"PO/7", "2026-12-16 09:00:00.000", "Reel House", "S001", ""});
        built(failed);
        QCOMPARE(failed->preview()->errorText(), QStringLiteral("Failed to load unit entries: Error loading unit entries: 500"));
    }

    void invoicePages_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("reels");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("nineteen") << 19 << 0 << QList<int>{19};
        QTest::newRow("twenty") << 18 << 2 << QList<int>{19, 1};
        QTest::newRow("forty-three") << 40 << 3 << QList<int>{19, 23, 1};
    }
    // Nineteen lines on the first page and twenty-three on later ones, numbered on over the pages; a reel shows
    // its weight and serial number; one totals line over the whole invoice on every page, the GST taken once.
    void invoicePages()
    {
        QFETCH(int, items);
        QFETCH(int, reels);
        QFETCH(QList<int>, perPage);
        seedPurchase("INV/7", items, reels);
        seedPurchase("INV/8", 2, 0);
        auto *screen = new NoReturnPurchaseIndividualReport(invoiceRow("INV/7"));
        QCOMPARE(screen->preview()->pageSetup(), PdfPageSetup::a4());
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), perPage.size());
        const QString quantity = Formatting::shortestDouble(2.0 * items + 152.5 * reels);
        const QString amount = Formatting::shortestDouble(20.0 * (items + reels));
        int first = 1;
        for (int page = 0; page < perPage.size(); ++page) {
            const QStringList markers = markersOn(probe, page, "PC");
            QCOMPARE(markers.size(), perPage.at(page));
            QCOMPARE(serialBefore(probe, page, markers.first()), first);
            const QString text = probe.text(page);
            QCOMPARE(text.contains(QStringLiteral("QUALITY PAPER CONES")), page == 0);
            for (const QString &total : {quantity, amount, QStringLiteral("12.50"), QStringLiteral("1180.00")})
                QVERIFY2(text.contains(total), qPrintable(total + " in " + text));
            QVERIFY(text.contains(QStringLiteral("Invoice Number")) && text.contains(QStringLiteral("INV/7")));
            QVERIFY(text.contains(QStringLiteral("14-12-2026")));
            first += perPage.at(page);
        }
        if (reels > 0)
            QVERIFY(probe.text(perPage.size() - 1).contains(QStringLiteral("152.5 Kg - %1").arg(100 + items + reels)));
    }

    // The amounts of the totals line are summed as the decimals they are: as doubles 0.1 + 0.2 printed
    // 0.30000000000000004.
    void invoiceAmountsAreSummedExactly()
    {
        const QJsonArray lines{QJsonObject{{"qty", "1"}, {"amt", "0.1"}, {"amtGST", "0.02"}},
                               QJsonObject{{"qty", "2"}, {"amt", " 0.2"}, {"amtGST", "0.02"}},
                               QJsonObject{{"totalWeight", "0.5"}, {"amt", "1e2"}, {"amtGST", "0.02"}}};
        const NoReturnPurchaseIndividualReport::Totals totals = NoReturnPurchaseIndividualReport::totalsOf(lines);
        QCOMPARE(LineArithmetic::decimalText(totals.amount), QStringLiteral("100.3"));
        QCOMPARE(LineArithmetic::decimalText(totals.quantity), QStringLiteral("3.5"));
        QCOMPARE(LineArithmetic::amountText(totals.gst), QStringLiteral("0.02"));
        // The reels' weights too, and the GST amount is the decimal stored: as doubles the weights summed to
        // 302.79999999999995 and 2.675 showed 2.67.
        const QJsonArray reels{QJsonObject{{"totalWeight", "152.35"}, {"amt", "1"}, {"amtGST", "2.675"}},
                               QJsonObject{{"totalWeight", "150.45"}, {"amt", "1"}, {"amtGST", "2.675"}},
                               QJsonObject{{"qty", "1"}, {"totalWeight", "99"}, {"amt", "1"}, {"amtGST", "2.675"}}};
        const NoReturnPurchaseIndividualReport::Totals weighed = NoReturnPurchaseIndividualReport::totalsOf(reels);
        QCOMPARE(LineArithmetic::decimalText(weighed.quantity), QStringLiteral("303.8"));
        QCOMPARE(LineArithmetic::amountText(weighed.gst), QStringLiteral("2.68"));
        const NoReturnPurchaseIndividualReport::Totals closed =
            NoReturnPurchaseIndividualReport::totalsOf({QJsonObject{{"qty", "1"}, {"amt", "1"}, {"amtGST", ""}}});
        QCOMPARE(LineArithmetic::amountText(closed.gst), QStringLiteral("0.00"));
    }

    // Every slice of 19 returns is printed with every slice of 19 purchases, one page each, in that order; the
    // letterhead heads the pages of the first purchase slice, and each table numbers its rows from 1 on the page.
    void invoiceWithReturnsPages_data()
    {
        QTest::addColumn<int>("purchases");
        QTest::addColumn<int>("returns");
        // Per page: first purchase, purchases, first return, returns, letterhead.
        QTest::addColumn<QList<QList<int>>>("pages");
        QTest::newRow("19 and 19") << 19 << 19 << QList<QList<int>>{{1, 19, 1, 19, 1}};
        QTest::newRow("25 and 3") << 25 << 3 << QList<QList<int>>{{1, 19, 1, 3, 1}, {20, 6, 1, 3, 0}};
        QTest::newRow("3 and 20") << 3 << 20 << QList<QList<int>>{{1, 3, 1, 19, 1}, {1, 3, 20, 1, 1}};
        QTest::newRow("20 and 20") << 20 << 20
                                   << QList<QList<int>>{{1, 19, 1, 19, 1}, {20, 1, 1, 19, 0}, {1, 19, 20, 1, 1},
                                                        {20, 1, 20, 1, 0}};
        QTest::newRow("nothing returned") << 5 << 0 << QList<QList<int>>{};
    }
    void invoiceWithReturnsPages()
    {
        QFETCH(int, purchases);
        QFETCH(int, returns);
        QFETCH(QList<QList<int>>, pages);
        seedPurchase("INV/7", purchases, 0);
        seedPurchase("INV/8", 2, 0);
        seedReturns("INV/7", QStringList(returns, QStringLiteral("10")));
        seedReturns("INV/8", {QStringLiteral("99")});
        auto *screen = new PurchaseIndividualReport(invoiceRow("INV/7"));
        // It starts in the format of the system's region, the invoice without returns in A4.
        QCOMPARE(screen->preview()->pageSetup(), PdfPageSetup::startingHere());
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), pages.size());
        const QString returnTotal = Formatting::amount(10.0 * returns);
        for (int page = 0; page < pages.size(); ++page) {
            const QList<int> expected = pages.at(page);
            const QStringList bought = markersOn(probe, page, "PC");
            const QStringList returned = markersOn(probe, page, "RT");
            QCOMPARE(bought.size(), expected.at(1));
            QCOMPARE(bought.first(), marker("PC", expected.at(0)));
            QCOMPARE(returned.size(), expected.at(3));
            QCOMPARE(returned.first(), marker("RT", expected.at(2)));
            QCOMPARE(serialBefore(probe, page, bought.first()), 1);
            QCOMPARE(serialBefore(probe, page, returned.first()), 1);
            const QString text = probe.text(page);
            QCOMPARE(text.contains(QStringLiteral("QUALITY PAPER CONES")), expected.at(4) == 1);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
            QVERIFY2(text.contains(returnTotal), qPrintable(text));
        }
        // On A4 and on Letter alike every line stands above the footer.
        for (const PdfPageSetup &setup : pages.isEmpty() ? QList<PdfPageSetup>() : QList{PdfPageSetup::a4(), PdfPageSetup::letter()}) {
            screen->preview()->setPageSetup(setup);
            QTRY_VERIFY(!screen->preview()->isBuilding()
                        && PdfProbe(screen->preview()->pdf()).pageSize(0).toSize() == setup.pageSizePoints().toSize());
            const PdfProbe placed(screen->preview()->pdf());
            for (int page = 0; page < placed.pageCount(); ++page)
                QVERIFY2(placed.textBelowFooter(page).isEmpty(), qPrintable(placed.textBelowFooter(page).join("; ")));
        }
    }

    // The summary box: the grand total as given, the returns' totals summed and the net; a reel bought prints its
    // weight and serial number, a reel returned its weight.
    void invoiceWithReturnsTotals()
    {
        // A cell's text may wrap: the parts of a quantity are read with any blank between them.
        const QString text = printedWithReturns("INV/9", 1, {QStringLiteral("100.5"), QStringLiteral("20")});
        for (const QString &figure : {QStringLiteral("500"), QStringLiteral("120.50"), QStringLiteral("379.50"),
                                      QStringLiteral("152.5 Kg - 102"), QStringLiteral("152.5 Kg")})
            QVERIFY2(text.contains(figure), qPrintable(figure + " in " + text));

        seedReturns("INV/10", {QStringLiteral("ten")});
        seedPurchase("INV/10", 1, 0);
        auto *broken = new PurchaseIndividualReport(invoiceRow("INV/10"));
        built(broken);
        QCOMPARE(broken->preview()->errorText(), QStringLiteral("Invalid double"));
    }

    // The returns' totals are summed and taken off the grand total as the decimals they are: as doubles 100.5 and
    // 20.005 summed to 120.50 and 150.50 less 2.675 printed 147.82.
    void invoiceWithReturnsTotalsAreDecimals_data()
    {
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("grandTotal");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("net");
        QTest::newRow("0.1 + 0.2") << QStringList{"0.1", "0.2"} << "1" << "0.30" << "0.70";
        QTest::newRow("100.5 and 20.005") << QStringList{"100.5", "20.005"} << "500" << "120.51" << "379.50";
        QTest::newRow("150.50 less 2.675") << QStringList{"2.675"} << "150.50" << "2.68" << "147.83";
        QTest::newRow("0.1 three times") << QStringList{"0.1", "0.1", "0.1"} << "0.3" << "0.30" << "0.00";
        QTest::newRow("0.7 seven times") << QStringList{"0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7"} << "4.905"
                                          << "4.90" << "0.01";
        QTest::newRow("a grand total that is no number") << QStringList{"1"} << "n/a" << "1.00" << "0.00";
    }
    void invoiceWithReturnsTotalsAreDecimals()
    {
        QFETCH(QStringList, totals);
        QFETCH(QString, grandTotal);
        QJsonArray returns;
        for (const QString &total : totals)
            returns << QJsonObject{{"total", total}};
        const ExactAmount returned = PurchaseIndividualReport::returnTotalOf(returns);
        QTEST(LineArithmetic::amountText(returned), "returned");
        QTEST(LineArithmetic::amountText(PurchaseIndividualReport::netAmountOf(grandTotal, returned)), "net");
    }

    void invoiceWithReturnsPrintsItsTotalsExactly()
    {
        const QString text = printedWithReturns("INV/11", 0, {QStringLiteral("100.5"), QStringLiteral("20.005")});
        for (const QString &figure : {QStringLiteral("120.51"), QStringLiteral("379.50")})
            QVERIFY2(text.contains(figure), qPrintable(figure + " in " + text));
        QVERIFY2(!text.contains(QStringLiteral("120.50")), qPrintable(text));
    }

    void invoiceWithoutNumberOrLinesBuildsNoPages()
    {
        auto *unnumbered = new NoReturnPurchaseIndividualReport(invoiceRow(QString()));
        built(unnumbered);
        QVERIFY(!unnumbered->preview()->errorText().isEmpty());
        auto *empty = new NoReturnPurchaseIndividualReport(invoiceRow("INV/0"));
        QCOMPARE(built(empty).pageCount(), 0);
    }
};

CONEDESK_TEST_MAIN(TestPurchasingDocuments)
#include "test_purchasing_documents.moc"
