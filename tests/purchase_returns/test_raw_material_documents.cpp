#include "purchase_returns/purchase_return_document.h"
#include "purchase_returns/raw_material_documents.h"

#include "platform/pdf_page_setup.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

Q_DECLARE_METATYPE(PreturnIndividualReport::Page)

namespace {

QString code(const QString &prefix, int number)
{
    return prefix + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// The codes of a prefix on a page, in the order the page reads.
QStringList codesOn(const PdfProbe &probe, int page, const QString &prefix)
{
    const QRegularExpression any(QStringLiteral("\\b(") + prefix + QStringLiteral("\\d{3})\\b"));
    QStringList found;
    for (auto match = any.globalMatch(probe.text(page)); match.hasNext();)
        found << match.next().captured(1);
    return found;
}

// The S.No printed before a code on a page; -1 when the code is not there.
int serialOf(const PdfProbe &probe, int page, const QString &rowCode)
{
    const QRegularExpression row(QStringLiteral("(\\d+)\\s+") + rowCode + QStringLiteral("\\b"));
    const auto match = row.match(probe.text(page));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QJsonArray rows(const QString &prefix, int count, const QJsonObject &shared = {})
{
    QJsonArray array;
    for (int i = 1; i <= count; ++i) {
        QJsonObject row = shared;
        row.insert("prodCode", code(prefix, i));
        row.insert("prodName", "CORE");
        row.insert("qty", QString::number(i));
        row.insert("rate", "10");
        row.insert("amtGST", "1.80");
        row.insert("total", "11.80");
        row.insert("unit", "NOS");
        row.insert("date", "2026-12-14 10:00:00.000");
        array.append(row);
    }
    return array;
}

} // namespace

// The purchase return's document and the three printed lists of the returns and the raw material, read back from
// their PDFs.
class TestRawMaterialDocuments : public QObject, private ScreenFixture
{
    Q_OBJECT

    template<typename Document>
    PdfProbe built(Document *screen)
    {
        navigator->push(screen);
        [&] {
            QTRY_VERIFY(!screen->preview()->isBuilding()
                        && (!screen->preview()->pdf().isEmpty() || !screen->preview()->errorText().isEmpty()));
        }();
        return PdfProbe(screen->preview()->pdf());
    }
    static PurchaseReturnRow returnOf(const QString &number, const QString &total)
    {
        return PurchaseReturnRow{.date = "2026-12-14 10:00:00.000", .invoiceNo = "PI0007", .preturnNo = number,
                                 .supCode = "S001", .supName = "Reel House", .supAddress = "Salem",
                                 .supMobile = "9123456789", .pincode = "636001", .grandTotal = total};
    }

private Q_SLOTS:
    void init() { QVERIFY(startScreens()); }
    void cleanup() { stopScreens(); }

    // Return runs of 5 then 8, each with the purchase rows in runs of that size; one S.No over both tables.
    void returnDocumentPages_data()
    {
        using Page = PreturnIndividualReport::Page;
        QTest::addColumn<int>("returns");
        QTest::addColumn<int>("purchases");
        QTest::addColumn<QList<Page>>("pages");
        QTest::newRow("3 and 3") << 3 << 3 << QList<Page>{{0, 3, 0, 3, 1, true}};
        QTest::newRow("3 and 12") << 3 << 12
                                  << QList<Page>{{0, 5, 0, 3, 1, true}, {5, 5, 0, 3, 9, false}, {10, 2, 0, 3, 17, false}};
        QTest::newRow("7 and 3") << 7 << 3 << QList<Page>{{0, 3, 0, 5, 1, true}, {0, 3, 5, 2, 9, true}};
        QTest::newRow("7 and 12") << 7 << 12
                                  << QList<Page>{{0, 5, 0, 5, 1, true}, {5, 5, 0, 5, 11, false}, {10, 2, 0, 5, 21, false},
                                                 {0, 8, 5, 2, 28, true}, {8, 4, 5, 2, 38, false}};
        QTest::newRow("no purchase rows") << 3 << 0 << QList<Page>{};
        QTest::newRow("no return rows") << 0 << 3 << QList<Page>{};
    }
    void returnDocumentPages()
    {
        QFETCH(int, returns);
        QFETCH(int, purchases);
        QFETCH(QList<PreturnIndividualReport::Page>, pages);
        QCOMPARE(PreturnIndividualReport::pagesOf(returns, purchases), pages);
    }

    // 7 returned rows and 12 purchase rows: five pages, the letterhead on pages 1 and 4, the S.No running on from
    // the purchase table into the return table and over the pages, and the same totals everywhere: the purchase's
    // grand total, the return's total as stored, the difference.
    void returnDocumentReadBack()
    {
        server->seed("purchase_return", rows("RT", 7, {{"preturnNo", "PR2612/042"}, {"invoiceNo", "PI0007"}}));
        server->seed("purchase_return", QJsonArray{QJsonObject{{"preturnNo", "PR2612/043"}, {"invoiceNo", "PI0007"},
                                                               {"prodCode", "ZZ999"}}});
        server->seed("purchase_entry_item", rows("PU", 12, {{"invoiceNo", "PI0007"}, {"grandTotal", "500"}}));
        const PdfProbe probe = built(new PreturnIndividualReport(returnOf("PR2612/042", "120")));
        QCOMPARE(probe.pageCount(), 5);
        for (int page = 0; page < 5; ++page) {
            const QString text = probe.text(page);
            QCOMPARE(text.contains(QStringLiteral("QUALITY PAPER CONES")), page == 0 || page == 3);
            QVERIFY(text.contains(QStringLiteral("Page %1 of 5").arg(page + 1)));
            QVERIFY2(text.contains(QStringLiteral("Rs.500.00")) && text.contains(QStringLiteral("Rs.120"))
                         && text.contains(QStringLiteral("Rs.380.00")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("PR2612/042")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("ZZ999")));
        }
        QCOMPARE(codesOn(probe, 0, "PU"), (QStringList{"PU001", "PU002", "PU003", "PU004", "PU005"}));
        QCOMPARE(codesOn(probe, 3, "RT"), (QStringList{"RT006", "RT007"}));
        QCOMPARE(codesOn(probe, 4, "PU").size(), 4);
        QCOMPARE(serialOf(probe, 0, "PU001"), 1);
        QCOMPARE(serialOf(probe, 0, "RT001"), 6);
        QCOMPARE(serialOf(probe, 1, "PU006"), 11);
        QCOMPARE(serialOf(probe, 3, "RT006"), 36);
        QCOMPARE(serialOf(probe, 4, "RT007"), 43);
    }

    // Every page of the document, at the runs that fill a page and one row more, holds its rows, its totals box and
    // its footer on the paper and the footer below them, on A4 and on Letter alike.
    void returnDocumentAboveTheFooter_data()
    {
        QTest::addColumn<int>("returns");
        QTest::addColumn<int>("purchases");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("5 and 5") << 5 << 5 << 1;
        QTest::newRow("6 and 6") << 6 << 6 << 3;
        QTest::newRow("13 and 13") << 13 << 13 << 5;
        QTest::newRow("14 and 14") << 14 << 14 << 7;
    }
    void returnDocumentAboveTheFooter()
    {
        QFETCH(int, returns);
        QFETCH(int, purchases);
        QFETCH(int, pageCount);
        const QJsonArray returned = rows("RT", returns, {{"preturnNo", "PR2612/042"}, {"invoiceNo", "PI0007"}});
        const QJsonArray bought = rows("PU", purchases, {{"invoiceNo", "PI0007"}, {"grandTotal", "500"}});
        for (const PdfPageSetup &setup : {PdfPageSetup::a4(), PdfPageSetup::letter()}) {
            const QString format = setup == PdfPageSetup::a4() ? QStringLiteral("A4") : QStringLiteral("Letter");
            QByteArray pdf;
            try {
                pdf = PreturnIndividualReport::build(returnOf("PR2612/042", "120"), returned, bought, setup);
            } catch (const std::exception &failure) {
                QFAIL(failure.what());
            }
            const PdfProbe probe(pdf);
            QCOMPARE(probe.pageCount(), pageCount);
            for (int page = 0; page < pageCount; ++page) {
                const QStringList stray = probe.textBelowFooter(page);
                QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("%1 page %2: %3").arg(format).arg(page + 1)
                                                         .arg(stray.mid(0, 3).join(QStringLiteral("; ")))));
                QVERIFY2(probe.text(page).contains(QStringLiteral("Grand Total: Rs.380.00")),
                         qPrintable(QStringLiteral("%1 page %2").arg(format).arg(page + 1)));
            }
        }
    }

    // A return total that is no number is printed as stored and leaves the grand total at 0.00; a return the data
    // server has no rows of builds nothing.
    void returnDocumentEdges()
    {
        server->seed("purchase_return", rows("RT", 1, {{"preturnNo", "PR2612/042"}, {"invoiceNo", "PI0007"}}));
        server->seed("purchase_entry_item", rows("PU", 1, {{"invoiceNo", "PI0007"}, {"grandTotal", "500"}}));
        const PdfProbe odd = built(new PreturnIndividualReport(returnOf("PR2612/042", "n/a")));
        QVERIFY(odd.text(0).contains(QStringLiteral("Rs.n/a")));
        QVERIFY(odd.text(0).contains(QStringLiteral("Grand Total: Rs.0.00")));
        // The grand total is the purchase's less the return's as decimals: as doubles 150.50 less 2.675 printed
        // 147.82.
        server->seed("purchase_return", rows("RX", 1, {{"preturnNo", "PR2612/044"}, {"invoiceNo", "PI0008"}}));
        server->seed("purchase_entry_item", rows("PX", 1, {{"invoiceNo", "PI0008"}, {"grandTotal", "150.50"}}));
        const PdfProbe exact = built(new PreturnIndividualReport(returnOf("PR2612/044", "2.675")));
        QVERIFY2(exact.text(0).contains(QStringLiteral("Purchase Total: Rs.150.50"))
                     && exact.text(0).contains(QStringLiteral("Return Total: Rs.2.675"))
                     && exact.text(0).contains(QStringLiteral("Grand Total: Rs.147.83")),
                 qPrintable(exact.text(0)));
        auto *missing = new PreturnIndividualReport(returnOf("PR2612/999", "1"));
        built(missing);
        QVERIFY(missing->preview()->errorText().contains(QStringLiteral("Failed to load unit entries")));
    }

    // The lists' page breaks: the returns 18 then 22, the issues and the stock 18 then 21.
    void listPages_data()
    {
        QTest::addColumn<int>("list"); // 0 returns, 1 issues, 2 stock
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("returns 18") << 0 << 18 << QList<int>{18};
        QTest::newRow("returns 19") << 0 << 19 << QList<int>{18, 1};
        QTest::newRow("returns 40") << 0 << 40 << QList<int>{18, 22};
        QTest::newRow("returns 41") << 0 << 41 << QList<int>{18, 22, 1};
        QTest::newRow("issues 19") << 1 << 19 << QList<int>{18, 1};
        QTest::newRow("issues 40") << 1 << 40 << QList<int>{18, 21, 1};
        QTest::newRow("stock 39") << 2 << 39 << QList<int>{18, 21};
        QTest::newRow("stock 40") << 2 << 40 << QList<int>{18, 21, 1};
        QTest::newRow("no stock") << 2 << 0 << QList<int>{};
    }
    void listPages()
    {
        QFETCH(int, list);
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        const QJsonArray records = rows("RM", count, {{"preturnNo", "PR2612/001"}});
        const ListLayout &layout = list == 0 ? RawMaterialDocuments::returnListLayout()
            : list == 1                      ? RawMaterialDocuments::issueListLayout()
                                             : RawMaterialDocuments::stockListLayout();
        const PdfProbe probe(buildListDocument(layout, records, PdfPageSetup::a4()));
        QCOMPARE(probe.pageCount(), int(perPage.size()));
        int first = 1;
        for (qsizetype page = 0; page < perPage.size(); ++page) {
            const QStringList codes = codesOn(probe, int(page), "RM");
            QCOMPARE(codes.size(), perPage.at(page));
            // Every list has the date right after the S.No.
            QCOMPARE(serialOf(probe, int(page), QStringLiteral("14-12-2026")), first);
            QCOMPARE(probe.text(int(page)).contains(QStringLiteral("QUALITY PAPER CONES")), page == 0);
            // The whole list's total on every page of the issues: 1 + 2 + ... + count.
            if (list == 1)
                QVERIFY(probe.text(int(page)).contains(QString::number(count * (count + 1) / 2)));
            first += perPage.at(page);
        }
        // A full page's rows stay above its footer, on A4 and on Letter alike.
        for (const PdfPageSetup &setup : {PdfPageSetup::a4(), PdfPageSetup::letter()}) {
            const PdfProbe placed(buildListDocument(layout, records, setup));
            int last = 0;
            for (qsizetype page = 0; page < perPage.size(); ++page) {
                last += perPage.at(page);
                const QRectF row = placed.textBox(int(page), code("RM", last));
                const QRectF footer =
                    placed.textBox(int(page), QStringLiteral("Page %1 of %2").arg(page + 1).arg(perPage.size()));
                QVERIFY2(!row.isEmpty() && row.bottom() < footer.top(),
                         qPrintable(QStringLiteral("page %1: row to %2, footer from %3").arg(page + 1).arg(row.bottom()).arg(footer.top())));
            }
        }
    }

    // What a cell prints for what a row lacks: the return list "null", the stock "-" for a reel's quantity and a
    // product's serial number and weight; an issue's decimal quantity stops the build.
    void cellsOfMissingValues()
    {
        const QJsonObject reel{{"prodCode", "AB-1"}, {"prodName", "GSM 120"}, {"sNo", "101"}, {"totalweight", "152.5"}};
        QCOMPARE(RawMaterialDocuments::textOrDash(reel, "qty"), QStringLiteral("-"));
        QCOMPARE(RawMaterialDocuments::textOrDash(reel, "totalweight"), QStringLiteral("152.5"));
        QCOMPARE(RawMaterialDocuments::textOrNull(QJsonObject{}, "prodCode"), QStringLiteral("null"));
        QCOMPARE(RawMaterialDocuments::issuedTotal(QJsonArray{QJsonObject{{"qty", "5"}}, QJsonObject{{"qty", "7"}},
                                                              QJsonObject{{"qty", "10"}}, QJsonObject{}}),
                 qint64(22));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 RawMaterialDocuments::issuedTotal(QJsonArray{QJsonObject{{"qty", "2.5"}}}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 buildListDocument(RawMaterialDocuments::issueListLayout(),
                                                   QJsonArray{QJsonObject{{"prodCode", "RM1"}, {"qty", "2.5"}}},
                                                   PdfPageSetup::a4()));
        const PdfProbe undated(buildListDocument(RawMaterialDocuments::returnListLayout(),
                                                 QJsonArray{QJsonObject{{"preturnNo", "PR2612/001"}}}, PdfPageSetup::a4()));
        QVERIFY(undated.text(0).contains(QStringLiteral("null")));
    }
};

CONEDESK_TEST_MAIN(TestRawMaterialDocuments)
#include "test_raw_material_documents.moc"
