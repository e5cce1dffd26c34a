#include "purchasing/no_return_purchase_individual_report.h"
#include "purchasing/poentry_pdf.h"

#include "platform/formatting.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"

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
            QJsonObject line{{"invoiceNo", invoiceNo}, {"prodCode", marker("PC", i)}, {"prodName", "CORE"},
                             {"unit", "NOS"}, {"rate", "10"}, {"amt", "20.00"}, {"amtGST", "12.5"}, {"total", ""}};
            if (i <= items)
                line.insert("qty", "2");
            else
                line.insert("sNo", QString::number(100 + i)), line.insert("totalWeight", "152.5");
            array.append(line);
        }
        server->seed("purchase_entry_item", array);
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
