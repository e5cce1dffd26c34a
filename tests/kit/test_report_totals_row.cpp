#include "report_fixture.h"

#include "kit/report_totals_row.h"
#include "platform/column_fit.h"
#include "platform/icons.h"
#include "shell/calculator.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

// The totals row a report's description lists, under a small report over the customer register: its pincode and
// address stand in for two amounts.
class TestReportTotalsRow : public ReportFrameFixture
{
    Q_OBJECT

    static Row amounts(const QString &number, const QString &name, const QString &first, const QString &second)
    {
        Row row = record(number, name, QStringLiteral("2026-01-0%1 09:00:00.000").arg(number.right(1)));
        row.insert("pincode", first);
        row.insert("custAddress", second);
        return row;
    }

    // The test report with two amount columns and their totals under them; the balance is the second total less
    // the first.
    ReportDescription summing(TextSearchPart text, DateNarrowingPart dates)
    {
        ReportDescription report = description(text, dates);
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Number", "custCode"),
                          RecordColumn::key("Name", "custName"), RecordColumn::key("First", "pincode"),
                          RecordColumn::key("Second", "custAddress")};
        report.rowsPerPage = 10;
        TotalsRowPart totals;
        totals.totals = {{"pincode", 3, "First Amount"}, {"custAddress", 4, "Second Amount"}};
        totals.sign = Icons::rupee;
        totals.balance = [](const QList<LineArithmetic::Paise> &sums) {
            const LineArithmetic::Paise left = sums.at(1) - sums.at(0);
            return TotalsRowPart::Balance{left < 0 ? "SHORT: " : "LEFT: ", left < 0 ? QColor(Qt::red) : QColor(Qt::darkGreen),
                                          LineArithmetic::amountText(left < 0 ? -left : left)};
        };
        report.totalsRow = totals;
        return report;
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    // Each total is the exact sum of the amounts shown (0.1 + 0.2 is 0.30), follows the search, and stands under
    // its own column; the balance follows the sums in its colour.
    void totalsFollowTheRecordsShown()
    {
        seed({amounts("C1", "Arun", "0.1", "10"), amounts("C2", "Bala", "0.2", "0.05"),
              amounts("C3", "Arjun", "100", "not a number")});
        ReportFrame *frame = openLoaded(summing(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()));
        ReportTotalsRow *row = frame->totalsRow();
        QVERIFY(row);
        QTRY_VERIFY(row->isVisibleTo(frame));
        QCOMPARE(row->totalText("pincode"), QStringLiteral("100.30"));
        QCOMPARE(row->totalText("custAddress"), QStringLiteral("10.05"));
        QCOMPARE(row->balanceCaption()->text(), QStringLiteral("SHORT: "));
        QCOMPARE(row->balanceCaption()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(row->balanceField()->text(), QStringLiteral("90.25"));
        QCOMPARE(row->totalLabel("pincode")->accessibleName(), QStringLiteral("First Amount"));
        QVERIFY(!row->totalLabel("custName"));
        QCOMPARE(row->totalText("custName"), QString());

        ui::fill(frame, "Search", "Ar");
        frame->runPendingSearch();
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"C3", "C1"})); // newest first
        QCOMPARE(row->totalText("pincode"), QStringLiteral("100.10"));
        QCOMPARE(row->totalText("custAddress"), QStringLiteral("10.00"));
        QCOMPARE(row->sums(), (QList<LineArithmetic::Paise>{10010, 1000}));
        QCOMPARE(row->balanceField()->text(), QStringLiteral("90.10"));

        ui::fill(frame, "Search", "Bala");
        frame->runPendingSearch();
        QCOMPARE(row->balanceCaption()->text(), QStringLiteral("SHORT: "));
        ui::fill(frame, "Search", "nobody");
        frame->runPendingSearch();
        QCOMPARE(row->totalText("pincode"), QStringLiteral("0.00"));
        QCOMPARE(row->balanceCaption()->text(), QStringLiteral("LEFT: "));
        QCOMPARE(row->balanceCaption()->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));

        // Each total stands within its column, the sign with it.
        ui::fill(frame, "Search", "");
        frame->runPendingSearch();
        QHeaderView *header = frame->table()->table()->horizontalHeader();
        for (const auto &[key, column] : {std::pair{"pincode", 3}, std::pair{"custAddress", 4}}) {
            QWidget *cell = row->alignedRow()->cell(column);
            QVERIFY(cell);
            QVERIFY(cell->isAncestorOf(row->totalLabel(key)));
            QTRY_VERIFY2([&] {
                const int left = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0)).x();
                const int cellLeft = cell->mapToGlobal(QPoint(0, 0)).x();
                return cellLeft >= left && cellLeft + cell->width() <= left + header->sectionSize(column);
            }(), key);
            QVERIFY(labelShown(cell, Icons::rupee));
        }
    }

    // The totals stand with the rows: a report that holds its rows back until a Generate goes on holds its totals
    // back too, a refused Generate included.
    void totalsStandWithTheRows_data()
    {
        QTest::addColumn<bool>("afterGenerate");
        QTest::newRow("rows from the load") << false;
        QTest::newRow("rows after a Generate") << true;
    }

    void totalsStandWithTheRows()
    {
        QFETCH(bool, afterGenerate);
        seed({amounts("C1", "Arun", "12.5", "20")});
        ReportDescription report = summing(TextSearchPart::afterGenerate(), DateNarrowingPart::withinChosenDates());
        report.rowsAfterGenerate = afterGenerate;
        report.headingsWhenEmpty = true;
        report.dates = ReportDateRule::between("date");
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->totalsRow()->isVisibleTo(frame), !afterGenerate);
        ui::clickButton(frame, "Generate");
        QVERIFY(!frame->errorText().isEmpty());
        QCOMPARE(frame->totalsRow()->isVisibleTo(frame), !afterGenerate);
        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        ui::pickDate(frame, "To Date", QDate(2026, 1, 31));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->errorText(), QString());
        QVERIFY(frame->totalsRow()->isVisibleTo(frame));
        QCOMPARE(frame->totalsRow()->totalText("pincode"), QStringLiteral("12.50"));
    }

    // The keys of the totals are summed with the report's own sum keys, in place where the report names them too.
    void totalsJoinTheReportsSumKeys()
    {
        seed({amounts("C1", "Arun", "1.25", "3"), amounts("C2", "Bala", "2", "4")});
        ReportDescription report = summing(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.keys.sumKeys = {"custAddress"};
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->description().keys.sumKeys, (QStringList{"custAddress", "pincode"}));
        QCOMPARE(frame->shownPaiseSums(), (QList<LineArithmetic::Paise>{700, 325}));
        QCOMPARE(frame->totalsRow()->sums(), (QList<LineArithmetic::Paise>{325, 700}));
    }

    // A total shown its own way; a row without a balance, a sign or the calculator has none of them.
    void totalsShownTheReportsWay()
    {
        seed({amounts("C1", "Arun", "1.5", "3")});
        ReportDescription report = summing(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.totalsRow->shown = [](LineArithmetic::Paise sum) { return QString::number(sum) + " p"; };
        report.totalsRow->balance = nullptr;
        report.totalsRow->sign.clear();
        report.totalsRow->calculator = false;
        report.totalsRow->lead = QStringLiteral("Total");
        ReportFrame *frame = openLoaded(report);
        ReportTotalsRow *row = frame->totalsRow();
        QCOMPARE(row->totalText("pincode"), QStringLiteral("150 p"));
        QVERIFY(!row->balanceField());
        QVERIFY(!row->balanceCaption());
        QVERIFY(!row->calculatorButton());
        QVERIFY(labelShown(row, QStringLiteral("Total")));
        QVERIFY(!labelShown(row, Icons::rupee));
    }

    // The calculator button opens the calculator, which keeps what was left in it between two openings.
    void calculatorOpensFromTheRow()
    {
        seed({amounts("C1", "Arun", "1", "2")});
        ReportFrame *frame = openLoaded(summing(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress()));
        QVERIFY(labelShown(frame->totalsRow(), QStringLiteral("GrandTotal")));
        frame->totalsRow()->calculatorButton()->click();
        QDialog *calculator = ui::waitForAlert(Calculator::title);
        QVERIFY(calculator);
        ui::fill(calculator, QStringLiteral("Enter Value"), QStringLiteral("1+2"));
        calculator->reject();
        QTRY_VERIFY(!calculator->isVisible());
        frame->totalsRow()->calculatorButton()->click();
        QCOMPARE(ui::field<QLineEdit>(ui::waitForAlert(Calculator::title), QStringLiteral("Enter Value"))->text(),
                 QStringLiteral("1+2"));
    }
};

CONEDESK_TEST_MAIN(TestReportTotalsRow)
#include "test_report_totals_row.moc"
