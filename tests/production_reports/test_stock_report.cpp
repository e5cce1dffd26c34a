/*
 * Checks how the stock screen orders, searches, pages and prints its rows, and what it does when
 * the list can't be loaded. Stock or a failure is set on the server first, then the screen is
 * opened, and the results are read from its table, its PRINT button, the console lines and the
 * opened document.
 */
#include "production_reports/production_report_documents.h"
#include "production_reports/stock_report.h"

#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QPushButton>
#include <QtTest>

// The stock report over the finished stock the data server keeps.
class TestStockReport : public QObject, private ScreenFixture
{
    Q_OBJECT
private:
    // Looks through the screen's buttons at any depth for one with this exact text. It gives false
    // both when there is none and when it is hidden; isVisibleTo asks about visibility relative to
    // the screen, whether or not the window itself is showing.
    static bool generateShown(QWidget *screen)
    {
        const QList<QPushButton *> buttons = screen->findChildren<QPushButton *>();
        return std::any_of(buttons.begin(), buttons.end(), [screen](QPushButton *button) {
            return button->text() == QStringLiteral("Generate") && button->isVisibleTo(screen);
        });
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void theStockSortedSearchedAndPrinted()
    {
        server->seed("finished_stock",
                     QJsonArray{QJsonObject{{"itemGroup", "alpha"}, {"itemName", "a1"}, {"totalcones", 50}, {"qty", 1}},
                                QJsonObject{{"itemGroup", "Zeta"}, {"itemName", "z2"}, {"qty", "3"}},
                                QJsonObject{{"itemGroup", "Zeta"}, {"itemName", "Z1"}, {"totalcones", "120"},
                                            {"qty", "2"}}});
        StockReport *screen = openLoaded<StockReport>();
        QVERIFY(!generateShown(screen));
        QVERIFY(!screen->fromField());
        // The order fits an ascending comparison by character code, where capitals come before
        // small letters: Zeta before alpha, then Z1 before z2. Ignoring case would put alpha
        // first.
        QCOMPARE(ui::tableColumn(screen->table(), 2), (QStringList{"Z1", "z2", "a1"}));
        // Counts may arrive as numbers or as text, 50 or "120", and a missing one shows as 0.
        QCOMPARE(ui::tableColumn(screen->table(), 3), (QStringList{"120", "0", "50"}));
        QCOMPARE(ui::tableColumn(screen->table(), 4), (QStringList{"2", "3", "1"}));
        QVERIFY(screen->printButton()->isVisibleTo(screen));

        ui::fill(screen, "Search", "zeta");
        QCOMPARE(screen->searchField()->text(), QStringLiteral("zeta")); // no change of case
        QVERIFY(!screen->searchField()->isPopupVisible());
        QCOMPARE(ui::tableColumn(screen->table(), 2), (QStringList{"Z1", "z2"}));
        QVERIFY(consoleLines.contains("Search Text: zeta"));
        QVERIFY(consoleLines.contains("Filtered Data Length: 2"));

        ui::fill(screen, "Search", "nothing");
        QCOMPARE(screen->shownCount(), 0);
        QVERIFY(!screen->printButton()->isVisibleTo(screen));
        // A1 finds a1, so case is ignored, and the PRINT button hidden by the empty result comes
        // back.
        ui::fill(screen, "Search", "A1");
        QVERIFY(screen->printButton()->isVisibleTo(screen));
        ui::clickButton(screen, "PRINT");
        auto *document = ui::topPage<StockeportPDF>(navigator.get());
        QVERIFY(document);
        // Only the row found by the search is printed, not all three loaded.
        QCOMPARE(document->records().size(), 1);
        QCOMPARE(document->records().first().toObject().value("itemName").toString(), QStringLiteral("a1"));
    }

    // 26 rows fill the first page with 25 and the second with one, numbered 26.
    void twentySixRowsOnTwoPages()
    {
        QJsonArray stock;
        // Names are padded to two digits so that text order equals number order. Unpadded, N10
        // would sort before N2 and the last row would be N9 instead of N26.
        for (int i = 1; i <= 26; ++i)
            stock.append(QJsonObject{{"itemGroup", "Cones"}, {"itemName", QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))}});
        server->seed("finished_stock", stock);
        StockReport *screen = openLoaded<StockReport>();
        QCOMPARE(screen->table()->pageCount(), 2);
        QCOMPARE(ui::tableLines(screen->table()), 25);
        // The table helpers read the current page only, so after this step each column holds one
        // cell.
        screen->table()->nextPage();
        QCOMPARE(ui::tableColumn(screen->table(), 0), QStringList{"26"});
        QCOMPARE(ui::tableColumn(screen->table(), 2), QStringList{"N26"});
    }

    // A list that cannot be read leaves the table empty, says so on the console only and offers no PRINT.
    void aFailedLoad()
    {
        // The failure has to be set before the screen opens, because opening it triggers the load.
        server->failPath("GET", "stock_get_report/", 500);
        StockReport *screen = openLoaded<StockReport>();
        QCOMPARE(screen->shownCount(), 0);
        QVERIFY(!screen->printButton()->isVisibleTo(screen));
        QVERIFY(!ui::alertShown("Error"));
        // The line may stand anywhere in the console output, but it must carry the status code 500
        // set above.
        QVERIFY(std::any_of(consoleLines.begin(), consoleLines.end(),
                            [](const QString &line) { return line.startsWith("Error: ") && line.contains("500"); }));
    }
};

CONEDESK_TEST_MAIN(TestStockReport)
#include "test_stock_report.moc"
