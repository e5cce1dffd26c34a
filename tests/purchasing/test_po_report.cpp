#include "purchasing/po_documents.h"
#include "purchasing/po_report.h"
#include "purchasing/purchase_order_rules.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/pdf_preview.h"
#include "platform/type_ahead_field.h"
#include "kit/view_state.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

namespace {

QJsonObject poReportRow(const QString &poNo, const QString &date, const QString &supName = QStringLiteral("Reel House"),
                     const QString &supCode = QStringLiteral("S001"), const QString &prodCode = QStringLiteral("CB7"))
{
    return {{"poNo", poNo},         {"date", date},           {"supName", supName},     {"supCode", supCode},
            {"prodCode", prodCode}, {"prodName", "CORE BOARD"}, {"unit", "NOS"},        {"qty", "40"},
            {"deliveryDate", "20-12-2026"}};
}

QStringList poReportValues(const QList<Row> &rows, const QString &key)
{
    QStringList out;
    for (const Row &row : rows)
        out << rowText(row, key);
    return out;
}

// The order numbers a printed page lists ("PO" and four digits).
QStringList poNumbersOn(const PdfProbe &probe, int page)
{
    static const QRegularExpression number(QStringLiteral("\\bPO(\\d{4})\\b"));
    QStringList found;
    for (auto match = number.globalMatch(probe.text(page)); match.hasNext();)
        found << match.next().captured(0);
    return found;
}

} // namespace

// The purchase order report against the real data server, the order's view and reprint it opens, and the printed
// list of the orders shown.
class TestPoReport : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

    static QStringList shown(ReportFrame *screen, const QString &key = QStringLiteral("poNo"))
    {
        screen->runPendingSearch();
        return poReportValues(screen->shownRecords(), key);
    }
    template<typename Document>
    static QByteArray pdfOf(Document *document)
    {
        [&] {
            QTRY_VERIFY(!document->preview()->isBuilding() &&
                        (!document->preview()->pdf().isEmpty() || !document->preview()->errorText().isEmpty()));
        }();
        return document->preview()->pdf();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure()));
        server->seed("supplier", QJsonArray{QJsonObject{{"supCode", "S001"}, {"supName", "Reel House"},
                                                        {"supAddress", "Salem"}, {"pincode", "636001"},
                                                        {"supMobile", "9123456789"}}});
    }
    void cleanup() { stopScreensWithFiles(); }

    // The delivery date the order entry stores ("dd-MM-yyyy") reads as well as an ISO one; a row's cell and the
    // order's view tell one that does not read on the console.
    void shownDeliveryDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("asWritten");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("told");
        QTest::newRow("as the entry stores it") << "20-12-2026" << false << "20-12-2026" << false;
        QTest::newRow("ISO date") << "2026-12-20" << false << "20-12-2026" << false;
        QTest::newRow("ISO date-time") << "2026-12-20 23:30:00.000" << true << "20-12-2026" << false;
        QTest::newRow("none") << "" << false << "" << false;
        QTest::newRow("unreadable") << "soon" << false << "" << true;
        QTest::newRow("no such day") << "31-02-2026" << false << "" << true;
    }
    void shownDeliveryDate()
    {
        QFETCH(QString, stored);
        QFETCH(bool, asWritten);
        QFETCH(bool, told);
        QTEST(PurchaseOrderRules::shownDeliveryDate(stored, asWritten), "shown");
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        QTEST(PurchaseOrderRules::deliveryDateCell(stored, asWritten), "shown");
        setConsoleSink({});
        QCOMPARE(lines, told ? QStringList{PurchaseOrderRules::unreadableDateLine(stored)} : QStringList{});
        if (told)
            QVERIFY(lines.constFirst().startsWith(QStringLiteral("Error parsing date: ")));
    }

    // One line per order number, the first row the server holds of it, newest first; the table shows the days.
    void oneLinePerOrderNewestFirst()
    {
        server->seed("po_items", QJsonArray{poReportRow("PO0001", "2026-12-10 09:00:00.000"),
                                            poReportRow("PO0002", "2026-12-12 09:00:00.000", "Board Mills", "S002"),
                                            poReportRow("PO0001", "2026-12-13 09:00:00.000", "Later Name", "S001", "TB2"),
                                            poReportRow("PO0003", "2026-12-11 09:00:00.000")});
        PoReport *screen = openLoaded<PoReport>();
        QCOMPARE(shown(screen), (QStringList{"PO0002", "PO0003", "PO0001"}));
        QCOMPARE(shown(screen, "supName"), (QStringList{"Board Mills", "Reel House", "Reel House"}));
        QCOMPARE(ui::tableHeadings(screen->table()),
                 (QStringList{"S.No", "    Date", "PO Number", "Supplier Code", "Supplier/Company Name",
                              "Delivery Date", "     Action", ""}));
        QCOMPARE(ui::tableColumn(screen->table(), 1), (QStringList{"12-12-2026", "11-12-2026", "10-12-2026"}));
        QCOMPARE(ui::tableColumn(screen->table(), 5), (QStringList{"20-12-2026", "20-12-2026", "20-12-2026"}));
    }

    // The report starts with no dates, no search and no message. Its rows are numbered on over the pages; a
    // delivery date shows as its day, none or one that does not read leaves the cell empty, and a row without one
    // opens its view and its reprint with no delivery date.
    void rowsAndWhatTheyOpen()
    {
        QJsonArray rows;
        for (int i = 1; i <= 26; ++i) {
            QJsonObject row = poReportRow(QStringLiteral("PO%1").arg(i, 4, 10, QLatin1Char('0')),
                                          QStringLiteral("2026-11-%1 09:00:00.000").arg(i, 2, 10, QLatin1Char('0')));
            if (i == 26)
                row.insert("deliveryDate", "2024-05-10");
            else if (i == 25)
                row.remove("deliveryDate");
            else if (i == 24)
                row.insert("deliveryDate", "soon");
            rows.append(row);
        }
        server->seed("po_items", rows);
        PoReport *screen = openLoaded<PoReport>();
        QVERIFY(!screen->fromField()->date().isValid() && !screen->toField()->date().isValid());
        QCOMPARE(screen->searchField()->text(), QString());
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(ui::tableColumn(screen->table(), 5).mid(0, 4),
                 (QStringList{"10-05-2024", "", "", "20-12-2026"}));
        QCOMPARE(ui::tableColumn(screen->table(), 0).first(), QStringLiteral("1"));
        screen->table()->nextPage();
        QCOMPARE(ui::tableColumn(screen->table(), 0), QStringList{"26"});
        QCOMPARE(ui::tableColumn(screen->table(), 2), QStringList{"PO0001"});
        screen->table()->firstPage();

        ui::pressRowAction(screen->table(), 1, PoReport::ViewColumn);
        auto *view = ui::topPage<PoView>(navigator.get());
        QVERIFY(view);
        QTRY_VERIFY(view->hasLoaded());
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("PO Number"))->text(), QStringLiteral("PO0025"));
        QVERIFY(!ui::hasField(view, QStringLiteral("Expected Delivery Date")));
        navigator->closeTop();
        ui::pressRowAction(screen->table(), 1, PoReport::PrintColumn);
        auto *reprint = ui::topPage<PoPdfReport>(navigator.get());
        QVERIFY(reprint);
        const PdfProbe probe(pdfOf(reprint));
        QVERIFY2(reprint->preview()->errorText().isEmpty(), qPrintable(reprint->preview()->errorText()));
        QVERIFY(probe.text(0).contains(QStringLiteral("PO0025")));
        QVERIFY(!probe.text(0).contains(QStringLiteral("Expected Delivery Date")));
    }

    // From = To keeps the whole day and the next midnight; refused dates keep the search over every date, and
    // the search follows the text only after Generate.
    void generateNarrowsToTheDays()
    {
        server->seed("po_items", QJsonArray{poReportRow("PO0001", "2026-12-13 23:59:00.000"),
                                            poReportRow("PO0002", "2026-12-14 10:15:00.000"),
                                            poReportRow("PO0003", "2026-12-15 00:00:00.000", "Board Mills", "S002"),
                                            poReportRow("PO0004", "2026-12-15 00:00:01.000")});
        PoReport *screen = openLoaded<PoReport>();
        ui::type(screen, QStringLiteral("Search"), QStringLiteral("board"));
        QCOMPARE(shown(screen).size(), 4);
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a 'From and To Date'."));
        QCOMPARE(shown(screen), QStringList{"PO0003"});
        screen->searchField()->clear();
        QTRY_COMPARE(shown(screen).size(), 4);

        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2026, 12, 14));
        ui::pickDate(screen, QStringLiteral("To Date"), QDate(2026, 12, 14));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen), (QStringList{"PO0003", "PO0002"}));

        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2026, 12, 15));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QStringLiteral("* 'From Date' must be less than\n  or equal to 'To Date'."));
        QCOMPARE(shown(screen).size(), 4);
    }

    // Names, then codes, then numbers, each once; the search holds any of the three anywhere, ignoring case.
    void suggestionsAndSearch()
    {
        server->seed("po_items", QJsonArray{poReportRow("PO0001", "2026-12-10 09:00:00.000", "Pollachi Reels", "PO-S"),
                                            poReportRow("PO0002", "2026-12-11 09:00:00.000", "Reel House", "S001")});
        PoReport *screen = openLoaded<PoReport>();
        TypeAheadField *search = screen->searchField();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("po"));
        QCOMPARE(search->text(), QStringLiteral("Po"));
        QCOMPARE(search->suggestions(), (QStringList{"Pollachi Reels", "PO-S", "PO0001", "PO0002"}));
        ui::clickButton(screen, QStringLiteral("Generate"));
        screen->searchField()->setText(QStringLiteral("house"));
        QCOMPARE(shown(screen), QStringList{"PO0002"});
        screen->searchField()->setText(QStringLiteral("0001"));
        QCOMPARE(shown(screen), QStringList{"PO0001"});
    }

    // The eye opens the order's view with the supplier from the register and the items; a failing supplier
    // look-up shows its error in the supplier's places and leaves the items on show.
    void viewShowsTheOrder_data()
    {
        QTest::addColumn<bool>("supplierFails");
        QTest::newRow("both look-ups answer") << false;
        QTest::newRow("the supplier look-up fails") << true;
    }
    void viewShowsTheOrder()
    {
        QFETCH(bool, supplierFails);
        server->seed("po_items", QJsonArray{poReportRow("PO/1&2", "2026-12-10 09:00:00.000"),
                                            poReportRow("PO/1&2", "2026-12-10 09:00:00.000", "Reel House", "S001", "TB2")});
        if (supplierFails)
            server->failPath("GET", "fetch_sup_details", 500);
        PoReport *screen = openLoaded<PoReport>();
        ui::pressRowAction(screen->table(), 0, PoReport::ViewColumn);
        auto *view = ui::topPage<PoView>(navigator.get());
        QVERIFY(view);
        QTRY_VERIFY(view->hasLoaded());
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("PO Number"))->text(), QStringLiteral("PO/1&2"));
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("Order Date"))->text(), QStringLiteral("10-12-2026"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Expected Delivery Date"))->text(),
                 QStringLiteral("20-12-2026"));
        QCOMPARE(view->itemsTable()->rowCount(), 2);
        QCOMPARE(view->itemsTable()->item(1, 1)->text(), QStringLiteral("TB2"));
        if (supplierFails) {
            QVERIFY(view->supplierBox(QStringLiteral("Supplier Mobile"))->text().startsWith(QStringLiteral("Error: ")));
        } else {
            QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Mobile"))->text(), QStringLiteral("9123456789"));
            QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Pincode"))->text(), QStringLiteral("636001"));
        }
    }

    // The reprint: 19 items on the first page and 23 on each later one, numbered on over the pages, without the
    // unit, the total or the terms, with the supplier's code and the expected delivery date.
    void reprintPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("19") << 19 << QList<int>{19};
        QTest::newRow("20") << 20 << QList<int>{19, 1};
        QTest::newRow("43") << 43 << QList<int>{19, 23, 1};
    }
    void reprintPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        QJsonArray rows;
        for (int i = 1; i <= count; ++i)
            rows.append(poReportRow("PO0001", "2026-12-10 09:00:00.000", "Reel House", "S001",
                                 QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))));
        server->seed("po_items", rows);
        PoReport *screen = openLoaded<PoReport>();
        ui::pressRowAction(screen->table(), 0, PoReport::PrintColumn);
        auto *reprint = ui::topPage<PoPdfReport>(navigator.get());
        QVERIFY(reprint);
        const PdfProbe probe(pdfOf(reprint));
        QCOMPARE(probe.pageCount(), perPage.size());
        int first = 1;
        for (int page = 0; page < perPage.size(); ++page) {
            const QString text = probe.text(page);
            static const QRegularExpression code(QStringLiteral("\\bP(\\d{3})\\b"));
            QStringList codes;
            for (auto match = code.globalMatch(text); match.hasNext();)
                codes << match.next().captured(1);
            QCOMPARE(codes.size(), perPage.at(page));
            QCOMPARE(codes.first().toInt(), first);
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b%1\\s+P%2").arg(first).arg(codes.first()))));
            QVERIFY(text.contains(QStringLiteral("Purchase Order Report")));
            QVERIFY(!text.contains(QStringLiteral("Terms & Conditions")));
            QVERIFY(!text.contains(QStringLiteral("NOS")));
            QCOMPARE(text.contains(QStringLiteral("Expected Delivery Date")), true);
            first += perPage.at(page);
        }
        QVERIFY(probe.text(0).contains(QStringLiteral("Supplier Code")));
    }

    // The printed list: 18 orders on the first page, 21 on each later one, in the report's order, with the
    // delivery date as the entry stored it.
    void listPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("18") << 18 << QList<int>{18};
        QTest::newRow("19") << 19 << QList<int>{18, 1};
        QTest::newRow("40") << 40 << QList<int>{18, 21, 1};
    }
    void listPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        QJsonArray rows;
        for (int i = 1; i <= count; ++i)
            rows.append(poReportRow(QStringLiteral("PO%1").arg(i, 4, 10, QLatin1Char('0')), "2026-12-10 09:00:00.000"));
        auto *list = new PoOverallReport(rows);
        navigator->push(list);
        const PdfProbe probe(pdfOf(list));
        QCOMPARE(probe.pageCount(), perPage.size());
        int first = 1;
        for (int page = 0; page < perPage.size(); ++page) {
            const QStringList numbers = poNumbersOn(probe, page);
            QCOMPARE(numbers.size(), perPage.at(page));
            QCOMPARE(numbers.first(), QStringLiteral("PO%1").arg(first, 4, 10, QLatin1Char('0')));
            QVERIFY(probe.text(page).contains(QStringLiteral("PO Report")));
            QVERIFY(probe.text(page).contains(QStringLiteral("20-12-2026")));
            QVERIFY(probe.text(page).contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(perPage.size())));
            first += perPage.at(page);
        }
    }
};

CONEDESK_TEST_MAIN(TestPoReport)
#include "test_po_report.moc"
