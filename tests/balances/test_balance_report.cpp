#include "balances/balance_documents.h"
#include "balances/balance_sheet_report.h"
#include "balances/purchase_balance_report.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/pdf_preview.h"
#include "platform/type_ahead_field.h"
#include "records/record_keys.h"
#include "shell/calculator.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

namespace {

// One row of a receipt of `invoices` saved at `date`.
QJsonObject receiptRow(const QString &invoices, const QString &date, const QString &custName = "Arun Mills",
                       const QString &debit = "0.00", const QString &credit = "22.50")
{
    return QJsonObject{{"invoiceNo", invoices}, {"date", date},          {"custCode", custName.left(1) + "001"},
                       {"custName", custName},  {"chequeAmt", "200"},   {"deductionAmt", "5"},
                       {"receivedAmt", "150"},  {"grandTotal", "177.50"}, {"deductionType", "TDS"},
                       {"chequeNo", "123456"},  {"bankName", "Statebank"}, {"credit", credit},
                       {"debit", debit},        {"individual_invoice", invoices.left(6)}};
}

QJsonObject paymentRow(const QString &invoice, const QJsonValue &payType, const QJsonValue &grandTotal = "118.00")
{
    QJsonObject row{{"invoiceNo", invoice}, {"date", "2024-01-06 10:00:00.000"}, {"supCode", "S001"},
                    {"supName", "Reel House"}, {"chequeAmt", "200"}, {"payType", payType}, {"chequeNo", ""},
                    {"transId", "TX1"}, {"credit", "82.00"}, {"debit", "0.00"}};
    if (!grandTotal.isUndefined())
        row.insert("grandTotal", grandTotal);
    return row;
}

QStringList keysOf(const QList<Row> &rows, const QString &key)
{
    QStringList texts;
    for (const Row &row : rows)
        texts << rowText(row, key);
    return texts;
}

} // namespace

// The sales and purchase balance reports against the real data server: one line per save, the dates that leave
// the From midnight out and keep the whole To day, the picked name, the totals and their balance, the calculator
// and the printed documents read back from their pages.
class TestBalanceReport : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

    static QStringList shown(ReportFrame *screen, const QString &key = QStringLiteral("date"))
    {
        screen->runPendingSearch();
        return keysOf(screen->shownRecords(), key);
    }
    void generateBetween(ReportFrame *screen, const QDate &from, const QDate &to)
    {
        ui::pickDate(screen, QStringLiteral("From Date"), from);
        ui::pickDate(screen, QStringLiteral("To Date"), to);
        ui::clickButton(screen, QStringLiteral("Generate"));
    }
    template<typename Document>
    Document *printed(ReportFrame *screen)
    {
        ui::clickButton(screen, QStringLiteral("PRINT"));
        auto *document = ui::topPage<Document>(navigator.get());
        [&] { QTRY_VERIFY(!document->preview()->isBuilding() && !document->preview()->pdf().isEmpty()); }();
        return document;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure())); }
    void cleanup() { stopScreensWithFiles(); }

    // The rows of one save make one line; a second receipt against the same invoices is listed and counted.
    void oneLinePerSave()
    {
        server->seed("balanace_sheet", QJsonArray{receiptRow("INV010, INV002", "2024-01-05 10:00:00.000"),
                                                  receiptRow("INV010, INV002", "2024-01-05 10:00:00.000"),
                                                  receiptRow("INV010, INV002", "2024-01-06 11:00:00.000")});
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        // Until a Generate goes on, the headings stand alone, without totals or PRINT.
        QCOMPARE(ui::tableHeadings(screen->table()).size(), 12);
        QCOMPARE(ui::tableColumn(screen->table(), 0), QStringList{});
        QVERIFY(!screen->totalsShown());
        QVERIFY(!screen->printButton()->isVisibleTo(screen));
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(ui::tableColumn(screen->table(), 0).size(), 2);
        QVERIFY(screen->printButton()->isVisibleTo(screen));
        QCOMPARE(shown(screen), (QStringList{"2024-01-06 11:00:00.000", "2024-01-05 10:00:00.000"}));
        QVERIFY(screen->totalsShown());
        QCOMPARE(screen->totalShown(RecordKeys::grandTotal), QStringLiteral("355.00"));
        QCOMPARE(screen->totalShown(RecordKeys::credit), QStringLiteral("45.00"));
        QCOMPARE(ui::tableHeadings(screen->table()).size(), 12);
        // The totals row: each sum under its own amounts' column.
        QHeaderView *header = screen->table()->table()->horizontalHeader();
        const auto underColumn = [&](QWidget *part, int column) {
            const int left = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0)).x();
            const int right = left + header->sectionSize(column);
            const int partLeft = part->mapToGlobal(QPoint(0, 0)).x();
            return partLeft >= left && partLeft + part->width() <= right;
        };
        const QStringList keys = BalanceReportRules::totalKeys(BalanceBook::Sales);
        for (int i = 0; i < int(keys.size()); ++i)
            QTRY_VERIFY2(underColumn(screen->totalLabel(keys.at(i)), 6 + i), qPrintable(keys.at(i)));
    }

    // From 05-01-2024 leaves its own midnight out; To 07-01-2024 keeps the whole day, not the next midnight.
    void dateBounds()
    {
        server->seed("balanace_sheet", QJsonArray{receiptRow("A", "2024-01-05 00:00:00.000"), receiptRow("B", "2024-01-05 00:00:01.000"),
                                                  receiptRow("C", "2024-01-07 23:59:59.000"), receiptRow("D", "2024-01-08 00:00:00.000"),
                                                  receiptRow("E", "not a date")});
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QStringLiteral("Select FromDate and Todate"));
        QVERIFY(!screen->totalsShown());
        generateBetween(screen, QDate(2024, 1, 5), QDate(2024, 1, 7));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "invoiceNo"), (QStringList{"C", "B"}));
    }

    // Within the dates, only the customer picked from the suggestions, by the name exactly: a picked code or
    // invoice number lists nothing, the pick holds when the field is emptied, and typing narrows to the dates again
    // rather than searching the text.
    void pickedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("thenTyped");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("a name") << "Ba" << "Bala Traders" << "Ba" << QStringList{"B"};
        QTest::newRow("the field emptied after the pick") << "Ba" << "Bala Traders" << "" << QStringList{"B"};
        QTest::newRow("a code") << "B0" << "B001" << "B001" << QStringList{};
        QTest::newRow("an invoice number") << "C" << "C" << "C" << QStringList{};
        QTest::newRow("nothing picked: every customer, whatever is typed") << "" << "" << "Bala" << QStringList{"C", "B", "A"};
    }
    void pickedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, thenTyped);
        server->seed("balanace_sheet", QJsonArray{receiptRow("A", "2024-01-05 10:00:00.000"),
                                                  receiptRow("B", "2024-01-06 10:00:00.000", "Bala Traders"),
                                                  receiptRow("C", "2024-01-06 12:00:00.000", "Arun Mills"),
                                                  receiptRow("D", "2024-02-06 12:00:00.000", "Bala Traders")});
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        if (!picked.isEmpty())
            ui::chooseSuggestion(screen, QStringLiteral("Customer/Company Name"), typed, picked);
        ui::fill(screen, QStringLiteral("Customer/Company Name"), thenTyped);
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QTEST(shown(screen, "invoiceNo"), "listed");
        // Typing now narrows to the dates and the pick again; it searches nothing.
        ui::fill(screen, QStringLiteral("Customer/Company Name"), QStringLiteral("Zz"));
        QTEST(shown(screen, "invoiceNo"), "listed");
    }

    // Without dates, Generate searches the typed text in the names, codes and invoice numbers, in the order the
    // data server sent them; an empty text is refused.
    void aTextSearchWithoutDates()
    {
        server->seed("balanace_sheet", QJsonArray{receiptRow("A", "2024-01-07 10:00:00.000", "Bala Traders"),
                                                  receiptRow("BAR-2", "2024-01-09 10:00:00.000", "Kumar"),
                                                  receiptRow("C", "2024-01-06 12:00:00.000", "Arun Mills")});
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        ui::fill(screen, QStringLiteral("Customer/Company Name"), QStringLiteral("ar"));
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QString());
        QCOMPARE(shown(screen, "invoiceNo"), (QStringList{"BAR-2", "C"}));
        QVERIFY(screen->totalsShown());
        QCOMPARE(screen->totalShown(RecordKeys::chequeAmt), QStringLiteral("400.00"));
        ui::fill(screen, QStringLiteral("Customer/Company Name"), QString());
        ui::clickButton(screen, QStringLiteral("Generate"));
        QCOMPARE(screen->errorText(), QStringLiteral("Select FromDate and Todate"));
        QCOMPARE(shown(screen, "invoiceNo"), (QStringList{"BAR-2", "C"}));
    }

    // A day that would reverse the range is refused as it is picked; the field keeps its day.
    void aReversedRangeIsRefusedAtThePick_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("pickedSecond");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QDate>("fromKept");
        QTest::addColumn<QDate>("toKept");
        const QDate tenth(2024, 1, 10), twentieth(2024, 1, 20);
        QTest::newRow("To before From") << tenth << QDate() << "To Date" << QDate(2024, 1, 5)
                                        << "To Date must be after or equal to From Date" << tenth << QDate();
        QTest::newRow("From after To") << tenth << twentieth << "From Date" << QDate(2024, 1, 25)
                                       << "From Date must be before or equal to To Date" << tenth << twentieth;
        QTest::newRow("the same day") << tenth << twentieth << "To Date" << tenth << "" << tenth << tenth;
        QTest::newRow("To alone") << QDate() << QDate() << "To Date" << tenth << "" << QDate() << tenth;
    }
    void aReversedRangeIsRefusedAtThePick()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, pickedSecond);
        QFETCH(QDate, day);
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        if (from.isValid())
            ui::pickDate(screen, QStringLiteral("From Date"), from);
        if (to.isValid())
            ui::pickDate(screen, QStringLiteral("To Date"), to);
        ui::pickDate(screen, pickedSecond, day);
        QTEST(screen->errorText(), "message");
        QTEST(screen->fromField()->date(), "fromKept");
        QTEST(screen->toField()->date(), "toKept");
    }

    // The balance the debit and credit totals leave, in green as a credit and in red as a debit.
    void balance_data()
    {
        QTest::addColumn<QStringList>("debits");
        QTest::addColumn<QStringList>("credits");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("green");
        QTest::newRow("debit 150, credit 100") << QStringList{"150", "0"} << QStringList{"0", "100"} << "DEBIT BALANCE: "
                                               << "50.00" << false;
        QTest::newRow("both 100") << QStringList{"100", "0"} << QStringList{"0", "100"} << "CREDIT BALANCE: " << "0.00"
                                  << true;
        QTest::newRow("no rows") << QStringList{} << QStringList{} << "CREDIT BALANCE: " << "0.00" << true;
    }
    void balance()
    {
        QFETCH(QStringList, debits);
        QFETCH(QStringList, credits);
        QJsonArray rows;
        for (int i = 0; i < debits.size(); ++i)
            rows.append(receiptRow(QStringLiteral("R%1").arg(i), "2024-01-06 10:00:00.000", "Arun Mills", debits.at(i),
                                   credits.at(i)));
        if (!rows.isEmpty())
            server->seed("balanace_sheet", rows);
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QVERIFY(screen->totalsShown());
        QTEST(screen->balancePrefix()->text(), "prefix");
        QTEST(screen->balanceField()->text(), "amount");
        QFETCH(bool, green);
        QCOMPARE(screen->balancePrefix()->palette().color(QPalette::WindowText),
                 green ? QColor(Qt::darkGreen) : QColor(Qt::red));
    }

    void calculatorOpensFromTheTotals()
    {
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        screen->calculatorButton()->click();
        QVERIFY(ui::waitForAlert(Calculator::title));
        ui::fill(ui::waitForAlert(Calculator::title), QStringLiteral("Enter Value"), QStringLiteral("1/3"));
        ui::clickButton(ui::waitForAlert(Calculator::title), QStringLiteral("Calculate"));
        QCOMPARE(ui::field<QLineEdit>(ui::waitForAlert(Calculator::title), QStringLiteral("Answer"))->text(),
                 QStringLiteral("0.3333333333333333"));
    }

    // 23 receipts: pages of 10, 12 and 1, numbered on; the letterhead on the first page only; the six totals of
    // all the rows and the balance box on every page; A4 landscape whatever the preview picks.
    void salesDocument()
    {
        QJsonArray rows;
        for (int i = 1; i <= 23; ++i)
            rows.append(receiptRow(QStringLiteral("IN%1").arg(i, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("2024-01-%1 10:00:00.000").arg(i, 2, 10, QLatin1Char('0'))));
        server->seed("balanace_sheet", rows);
        BalanceSheetReport *screen = openLoaded<BalanceSheetReport>();
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        auto *document = printed<BalanaceSheetPDF>(screen);
        QCOMPARE(screen->totals().amount(RecordKeys::grandTotal), QStringLiteral("4082.50"));
        for (const PdfPageSetup &chosen : {PdfPageSetup::a4(), PdfPageSetup::letter()}) {
            const PdfProbe probe(document->_generatePdfWithCopies(chosen));
            QCOMPARE(probe.pageCount(), 3);
            static const QRegularExpression invoice(QStringLiteral("(\\d+)\\s+\\d\\d-01-2024\\s+IN(\\d{3})"));
            const QList<int> counts{10, 12, 1};
            const QList<int> firstSerials{1, 11, 23};
            for (int page = 0; page < 3; ++page) {
                QVERIFY(qAbs(probe.pageSize(page).width() - 841.89) < 1);
                const QString text = probe.text(page);
                QList<int> serials;
                for (auto match = invoice.globalMatch(text); match.hasNext();)
                    serials << match.next().captured(1).toInt();
                QCOMPARE(serials.size(), counts.at(page));
                QCOMPARE(serials.first(), firstSerials.at(page));
                QVERIFY(text.contains(QStringLiteral("Balance Sheet Report")));
                QVERIFY(text.contains(QStringLiteral("Grand Total")));
                for (const QString &total : {"4082.50", "4600.00", "115.00", "3450.00", "517.50"})
                    QVERIFY2(text.contains(total), qPrintable(total + QStringLiteral(" on page ") + QString::number(page)));
                QVERIFY(text.contains(QStringLiteral("(CREDIT BALANCE)")));
                QCOMPARE(text.contains(QStringLiteral("QUALITY PAPER CONES")), page == 0);
                QVERIFY(text.contains(QStringLiteral("Arun Mills - (A001)")));
            }
        }
    }

    // The purchase document: ten columns, four total boxes, and a payment type not chosen shown as "-".
    void purchaseDocument()
    {
        server->seed("balanace_sheet_purchase", QJsonArray{paymentRow("P-7", QJsonValue()), paymentRow("P-9", "NEFT")});
        PurchaseBalanceReport *screen = openLoaded<PurchaseBalanceReport>();
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(ui::tableColumn(screen->table(), 3), (QStringList{"-", "NEFT"}));
        QCOMPARE(screen->totals().keys, (QStringList{"grandTotal", "chequeAmt", "debit", "credit"}));
        auto *document = printed<purchaseBalanaceSheetPDF>(screen);
        const PdfProbe probe(document->preview()->pdf());
        QCOMPARE(probe.pageCount(), 1);
        const QString text = probe.text(0);
        for (const QString &expected : {"supplier Details", "Reel House - (S001)", "236.00", "400.00", "164.00", "NEFT",
                                        "Transaction Id", "(CREDIT BALANCE)"})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(!text.contains(QStringLiteral("Deduction")));
    }

    // A payment without its grand total shows 0.00 on the screen; its document cannot be built.
    void aMissingGrandTotal()
    {
        server->seed("balanace_sheet_purchase", QJsonArray{paymentRow("P-7", "Cash", QJsonValue::Undefined)});
        PurchaseBalanceReport *screen = openLoaded<PurchaseBalanceReport>();
        generateBetween(screen, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(ui::tableColumn(screen->table(), 7), QStringList{"0.00"});
        ui::clickButton(screen, QStringLiteral("PRINT"));
        auto *document = ui::topPage<purchaseBalanaceSheetPDF>(navigator.get());
        QTRY_VERIFY(!document->preview()->isBuilding());
        QVERIFY(document->preview()->pdf().isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestBalanceReport)
#include "test_balance_report.moc"
