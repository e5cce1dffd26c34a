#include "purchasing/no_return_purchase_individual_report.h"
#include "purchasing/purchase_individual_report.h"
#include "purchasing/purchase_report.h"
#include "purchasing/purchase_view.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

QJsonObject purchaseReportRow(const QString &invoiceNo, const QString &date, const QJsonValue &grandTotal = "1000",
                        const QJsonValue &returnTotal = "0.00")
{
    QJsonObject row{{"invoiceNo", invoiceNo}, {"date", date},           {"supCode", "S001"},
                    {"supName", "Reel House"}, {"supAddress", "Salem"}, {"pincode", "636001"},
                    {"supMobile", "9123456789"}, {"prodCode", "CB7"},   {"prodName", "CORE BOARD"},
                    {"unit", "NOS"},           {"qty", "10"},           {"rate", "100"},
                    {"amt", "1000.00"},        {"grandTotal", grandTotal}};
    if (!returnTotal.isUndefined())
        row.insert("returnTotal", returnTotal);
    return row;
}

QStringList purchaseReportValues(const QList<Row> &rows, const QString &key)
{
    QStringList out;
    for (const Row &row : rows)
        out << rowText(row, key);
    return out;
}

} // namespace

// The purchase report against the real data server: one line per invoice, the dates that leave both midnights
// out, the total net of the returns on the screen and on the printed list.
class TestPurchaseReport : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

    static QStringList shown(ReportFrame *screen)
    {
        screen->runPendingSearch();
        return purchaseReportValues(screen->shownRecords(), "invoiceNo");
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure())); }
    void cleanup() { stopScreensWithFiles(); }

    // The Grand Total a line shows, and which invoice document its print icon opens.
    void netGrandTotal_data()
    {
        QTest::addColumn<QJsonValue>("grandTotal");
        QTest::addColumn<QJsonValue>("returnTotal");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("withReturns");
        QTest::newRow("nothing returned") << QJsonValue("1000") << QJsonValue("0.00") << "1000.00" << false;
        QTest::newRow("150 returned") << QJsonValue("1000") << QJsonValue("150") << "850.00" << true;
        QTest::newRow("no return total: as stored") << QJsonValue("1000") << QJsonValue(QJsonValue::Undefined) << "1000"
                                                    << false;
        QTest::newRow("a return total that is no number") << QJsonValue("1000") << QJsonValue("n/a") << "1000" << false;
        QTest::newRow("a grand total that is no number") << QJsonValue("abc") << QJsonValue("10") << "abc" << true;
        // The net is worked as decimals: the differences of doubles would print 147.82 and 0.00.
        QTest::newRow("150.50 less 2.675") << QJsonValue("150.50") << QJsonValue("2.675") << "147.83" << true;
        QTest::newRow("100 less 99.995") << QJsonValue(100) << QJsonValue(99.995) << "0.01" << true;
        QTest::newRow("0.3 less 0.1 + 0.2") << QJsonValue("0.3") << QJsonValue("0.30") << "0.00" << true;
    }
    void netGrandTotal()
    {
        QFETCH(QJsonValue, grandTotal);
        QFETCH(QJsonValue, returnTotal);
        const QJsonObject line = purchaseReportRow("INV-1", "2026-12-14 10:00:00.000", grandTotal, returnTotal);
        QTEST(PurchaseReportRules::netGrandTotal(line), "shown");
        QTEST(PurchaseReportRules::hasReturns(line), "withReturns");
    }

    // The first row the server holds of an invoice gives its line, newest first; the total is net of returns.
    void oneLinePerInvoiceAndItsNetTotal()
    {
        server->seed("purchase_entry_item",
                     QJsonArray{purchaseReportRow("A", "2026-12-10 09:00:00.000", "1000", "150.00"),
                                purchaseReportRow("A", "2026-12-10 09:00:00.000", "9999", "0.00"),
                                purchaseReportRow("B", "2026-12-11 09:00:00.000", "500", "0.00")});
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        QCOMPARE(shown(screen), (QStringList{"B", "A"}));
        QCOMPARE(ui::tableColumn(screen->table(), 5), (QStringList{"500.00", "850.00"}));
        // The total shows once a Generate went on, or while a search text stands.
        QCOMPARE(screen->totalText(), QString());
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->totalText(), QString());
        screen->searchField()->setText(QStringLiteral("Reel"));
        QCOMPARE(shown(screen).size(), 2);
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹1350.00"));
        screen->searchField()->clear();
        QCOMPARE(shown(screen).size(), 2);
        QCOMPARE(screen->totalText(), QString());
        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2026, 12, 1));
        ui::pickDate(screen, QStringLiteral("To Date"), QDate(2026, 12, 11));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->totalText(), QStringLiteral("Total : ₹1350.00"));
        QCOMPARE(PurchaseReportRules::netTotal(screen->shownArray()), qint64(135000));
    }

    // Both dates stand at the moment the report opened until picked: a To day picked first lies before it and is
    // refused; a From day after the To day is refused; the same day for both is taken.
    void pickedDatesAreChecked()
    {
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        ui::pickDate(screen, QStringLiteral("To Date"), QDate(2026, 12, 14));
        QCOMPARE(screen->errorText(), PurchaseReport::toBeforeFrom);
        QVERIFY(!screen->toField()->date().isValid());
        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2026, 12, 14));
        ui::pickDate(screen, QStringLiteral("To Date"), QDate(2026, 12, 14));
        QCOMPARE(screen->toField()->date(), QDate(2026, 12, 14));
        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2026, 12, 15));
        QCOMPARE(screen->errorText(), PurchaseReport::fromAfterTo);
        QCOMPARE(screen->fromField()->date(), QDate(2026, 12, 14));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QString());
    }

    // Both bounds are left out: From = To keeps the day's 10:15 and drops its midnight and the next one. No dates
    // and no search is refused with its message; the search follows the text only after Generate.
    void generateLeavesBothMidnightsOut()
    {
        server->seed("purchase_entry_item",
                     QJsonArray{purchaseReportRow("MID-1", "2026-12-14 00:00:00.000"),
                                purchaseReportRow("DAY", "2026-12-14 10:15:00.000"),
                                purchaseReportRow("MID-2", "2026-12-15 00:00:00.000"),
                                purchaseReportRow("OTHER", "2026-12-01 10:00:00.000")});
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        screen->searchField()->setText(QStringLiteral("mid"));
        QCOMPARE(shown(screen).size(), 4);
        screen->searchField()->clear();
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), PurchaseReport::missingDates);
        QCOMPARE(shown(screen).size(), 4);
        screen->searchField()->setText(QStringLiteral("mid"));
        QCOMPARE(shown(screen), (QStringList{"MID-2", "MID-1"}));
        // A search text lets Generate go on without dates.
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen), (QStringList{"MID-2", "MID-1"}));
        screen->searchField()->clear();
        QCOMPARE(shown(screen).size(), 4);

        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2026, 12, 14));
        ui::pickDate(screen, QStringLiteral("To Date"), QDate(2026, 12, 14));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen), QStringList{"DAY"});
        // The search that follows stays within the picked dates.
        screen->searchField()->setText(QStringLiteral("mid"));
        QCOMPARE(shown(screen), QStringList());
    }

    // The print icon prints the invoice with its returns when its return total is a number other than 0, else
    // without them; the eye opens the invoice's view.
    void rowIconsOpenTheInvoice_data()
    {
        QTest::addColumn<QJsonValue>("returnTotal");
        QTest::addColumn<bool>("withReturns");
        QTest::newRow("nothing returned") << QJsonValue("0.00") << false;
        QTest::newRow("150 returned") << QJsonValue("150.00") << true;
        QTest::newRow("no return total") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("a return total that is no number") << QJsonValue("n/a") << false;
    }
    void rowIconsOpenTheInvoice()
    {
        QFETCH(QJsonValue, returnTotal);
        QFETCH(bool, withReturns);
        server->seed("purchase_entry_item",
                     QJsonArray{purchaseReportRow("INV-9", "2026-12-10 09:00:00.000", "1000", returnTotal)});
        PurchaseReport *screen = openLoaded<PurchaseReport>();
        ui::pressRowAction(screen->table(), 0, PurchaseReport::PrintColumn);
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        QCOMPARE(bool(qobject_cast<PurchaseIndividualReport *>(ui::topPage(navigator.get()))), withReturns);
        QCOMPARE(bool(qobject_cast<NoReturnPurchaseIndividualReport *>(ui::topPage(navigator.get()))), !withReturns);
        navigator->closeTop();
        ui::pressRowAction(screen->table(), 0, PurchaseReport::ViewColumn);
        auto *view = ui::topPage<purchaseView>(navigator.get());
        QVERIFY(view);
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("Invoice Number"))->text(), QStringLiteral("INV-9"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Mobile"))->text(), QStringLiteral("9123456789"));
    }

    // 18 lines on the first page and 22 on each later one, the total of all of them on every page.
    void listPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("18") << 18 << QList<int>{18};
        QTest::newRow("19") << 19 << QList<int>{18, 1};
        QTest::newRow("41") << 41 << QList<int>{18, 22, 1};
    }
    void listPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        QJsonArray lines;
        for (int i = 1; i <= count; ++i)
            lines.append(purchaseReportRow(QStringLiteral("IN%1").arg(i, 4, 10, QLatin1Char('0')), "2026-12-10 09:00:00.000",
                                     "100", i == 1 ? "40" : "0.00"));
        auto *list = new PurchaseOverallReport(lines);
        navigator->push(list);
        // The preview starts in the format of the system's region.
        QCOMPARE(list->preview()->pageSetup(), PdfPageSetup::startingHere());
        QTRY_VERIFY(!list->preview()->isBuilding() && !list->preview()->pdf().isEmpty());
        const PdfProbe probe(list->preview()->pdf());
        QCOMPARE(probe.pageCount(), perPage.size());
        const QString total = QString::number(count * 100 - 40) + QStringLiteral(".00");
        static const QRegularExpression number(QStringLiteral("\\bIN\\d{4}\\b"));
        int first = 1;
        for (int page = 0; page < perPage.size(); ++page) {
            const QString text = probe.text(page);
            QStringList numbers;
            for (auto match = number.globalMatch(text); match.hasNext();)
                numbers << match.next().captured(0);
            QCOMPARE(numbers.size(), perPage.at(page));
            QCOMPARE(numbers.first(), QStringLiteral("IN%1").arg(first, 4, 10, QLatin1Char('0')));
            QVERIFY2(text.contains(total), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Purchase Report")));
            first += perPage.at(page);
        }
        QVERIFY(probe.text(0).contains(QStringLiteral("60.00")));
    }
};

CONEDESK_TEST_MAIN(TestPurchaseReport)
#include "test_purchase_report.moc"
