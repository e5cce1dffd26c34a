#include "kit/list_document.h"
#include "support/test_main.h"
#include "platform/formatting.h"
#include "platform/navigator.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"

#include <QPdfDocument>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace {

// A list of orders with an amount column, three rows on the first page and four on each later one.
ListLayout orderLayout(std::optional<ListTotals> totals)
{
    ListLayout layout;
    layout.pageTitle = QStringLiteral("Order List");
    layout.documentTitle = QStringLiteral("Order List");
    layout.columns = {ListColumn::serial(QStringLiteral("S.No")),
                      ListColumn::text(QStringLiteral("Order No"), QStringLiteral("orderNo")),
                      ListColumn::amount(QStringLiteral("Amount"), QStringLiteral("amount"))};
    layout.firstPageRows = 3;
    layout.laterPageRows = 4;
    layout.footer = FooterKind::PageNumberOnly;
    layout.titleStyle = {.size = 10, .bold = true};
    layout.headingStyle = {.size = 8, .bold = true};
    layout.cellStyle = {.size = 8};
    layout.frameFactor = 0.6;
    layout.firstPageAddend = 280;
    layout.laterPageAddend = 395;
    layout.totals = std::move(totals);
    return layout;
}

// Nine orders: amounts as numbers and as text, one absent; the last page sums to an exact tie (1000.125).
QJsonArray orders()
{
    const QList<QJsonValue> amounts = {100, "12.5", 0.1, 0.2, QJsonValue::Undefined, 1234.567, 99.99, "1000", 0.125};
    QJsonArray rows;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        QJsonObject row{{QStringLiteral("orderNo"), QStringLiteral("A%1").arg(101 + i)}};
        if (!amounts.at(i).isUndefined())
            row.insert(QStringLiteral("amount"), amounts.at(i));
        rows.append(row);
    }
    return rows;
}

// The serial printed before each order number on the page, in reading order.
QList<QPair<int, QString>> serialsAndOrders(const QString &text)
{
    static const QRegularExpression row(QStringLiteral("(\\d+)\\s+(A1\\d\\d)\\b"));
    QList<QPair<int, QString>> found;
    for (auto match = row.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        found.append({m.captured(1).toInt(), m.captured(2)});
    }
    return found;
}

QStringList captures(const QString &pattern, const QString &text)
{
    QStringList found;
    for (auto match = QRegularExpression(pattern).globalMatch(text); match.hasNext();)
        found.append(match.next().captured(1));
    return found;
}

} // namespace

class TestListDocument : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> files;

private Q_SLOTS:
    void initTestCase()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
    }
    void cleanupTestCase() { files.reset(); }

    void totalsAndSerials_data()
    {
        QTest::addColumn<bool>("perPage");
        QTest::addColumn<bool>("grand");
        QTest::newRow("per page and grand") << true << true;
        QTest::newRow("per page only") << true << false;
        QTest::newRow("grand only") << false << true;
        QTest::newRow("no totals") << false << false;
    }
    // Each page's total sums that page's amounts; the grand total sums all of them on the last page only; the
    // serials run on over the pages. Amounts show two decimals, an exact tie rounded away from zero.
    void totalsAndSerials()
    {
        QFETCH(bool, perPage);
        QFETCH(bool, grand);
        const ListLayout layout = orderLayout(perPage || grand
                                                  ? std::optional(ListTotals{.columns = {QStringLiteral("amount")},
                                                                             .perPage = perPage, .grand = grand})
                                                  : std::nullopt);
        const PdfProbe probe(buildListDocument(layout, orders(), PdfPageSetup::a4()));
        QCOMPARE(probe.pageCount(), 3);

        const QList<QStringList> pageTotals = {{"112.60"}, {"1334.76"}, {"1000.13"}};
        const QList<QList<QPair<int, QString>>> rows = {
            {{1, "A101"}, {2, "A102"}, {3, "A103"}},
            {{4, "A104"}, {5, "A105"}, {6, "A106"}, {7, "A107"}},
            {{8, "A108"}, {9, "A109"}},
        };
        for (int page = 0; page < 3; ++page) {
            const QString text = probe.text(page);
            QCOMPARE(serialsAndOrders(text), rows.at(page));
            QCOMPARE(captures(QStringLiteral("(?<!Grand )Total\\s+(\\d+\\.\\d\\d)"), text),
                     perPage ? pageTotals.at(page) : QStringList());
            QCOMPARE(captures(QStringLiteral("Grand Total\\s+(\\d+\\.\\d\\d)"), text),
                     grand && page == 2 ? QStringList{"2447.48"} : QStringList());
            QVERIFY2(text.contains(QStringLiteral("Page %1 of 3").arg(page + 1)), qPrintable(text));
        }
        // The cells of the amount column, the absent amount left blank.
        const QString second = probe.text(1);
        QVERIFY2(QRegularExpression(QStringLiteral("4\\s+A104\\s+0\\.20\\s+5\\s+A105\\s+6\\s+A106\\s+1234\\.57"))
                     .match(second)
                     .hasMatch(),
                 qPrintable(second));
    }

    // The amounts are the decimals they are written as, summed so: as doubles 0.1 + 0.2 + 0.705 is 1.0049999… and
    // printed 1.00, and the double nearest 2.675 printed 2.67.
    void amountsAndTotalsAreExactDecimals()
    {
        QJsonArray rows;
        const QList<QJsonValue> amounts = {"0.1", 0.2, "0.705"};
        for (qsizetype i = 0; i < amounts.size(); ++i)
            rows.append(QJsonObject{{QStringLiteral("orderNo"), QStringLiteral("A%1").arg(101 + i)},
                                    {QStringLiteral("amount"), amounts.at(i)}});
        const ListLayout layout = orderLayout(ListTotals{.columns = {QStringLiteral("amount")}, .perPage = false, .grand = true});
        const PdfProbe probe(buildListDocument(layout, rows, PdfPageSetup::a4()));
        const QString text = probe.text(0);
        QCOMPARE(captures(QStringLiteral("Grand Total\\s+(\\d+\\.\\d\\d)"), text), QStringList{"1.01"});
        QVERIFY2(QRegularExpression(QStringLiteral("3\\s+A103\\s+0\\.71")).match(text).hasMatch(), qPrintable(text));
        const ListColumn amount = ListColumn::amount(QStringLiteral("Amount"), QStringLiteral("amount"));
        QCOMPARE(listCell(amount, QJsonObject{{"amount", 2.675}}, 1), QStringLiteral("2.68"));
    }

    // The block above the table sees its page: the first serial on it and the sums of the whole list.
    void blockAboveTheTableOnEveryPage()
    {
        ListLayout layout = orderLayout(ListTotals{.columns = {QStringLiteral("amount")}, .perPage = true});
        layout.aboveTable = [](const ListPage &page) {
            return PdfBlock::text(QStringLiteral("Sheet %1 of %2 from No. %3, list total %4")
                                      .arg(page.number)
                                      .arg(page.pageCount)
                                      .arg(page.firstSerial)
                                      .arg(LineArithmetic::amountText(page.grandTotals.value(0))));
        };
        const PdfProbe probe(buildListDocument(layout, orders(), PdfPageSetup::a4()));
        const QList<int> firstSerials = {1, 4, 8};
        for (int page = 0; page < 3; ++page) {
            const QString expected = QStringLiteral("Sheet %1 of 3 from No. %2, list total 2447.48")
                                         .arg(page + 1)
                                         .arg(firstSerials.at(page));
            QVERIFY2(probe.text(page).contains(expected), qPrintable(probe.text(page)));
        }
    }

    // A list that gives its own room: the cells padded and ruled as it says, the table in from the frame's sides,
    // and a heading at the start of a cell wider than it.
    void ownRoomInsideTheFrame()
    {
        ListLayout plain = orderLayout(std::nullopt);
        plain.columns[0] = ListColumn::serial(QStringLiteral("S.No"), 4).headingAtStart();
        plain.columns[1].share = 1;
        plain.columns[2].share = 1;
        ListLayout spaced = plain;
        spaced.spacing = ListSpacing{.titleTop = 5, .tableSide = 16, .tableAbove = 5, .tableBelow = 10};
        spaced.cellPadding = 8;
        spaced.cellBorder = 1;
        const PdfPageSetup a4 = PdfPageSetup::a4();
        const PdfProbe before(buildListDocument(plain, orders(), a4));
        const PdfProbe after(buildListDocument(spaced, orders(), a4));
        // the heading stands at the start of its cell: the inset and the padding in from the frame (5 and 3 without)
        const qreal left = a4.margins.left();
        const QRectF heading = after.textBox(1, QStringLiteral("S.No"));
        QVERIFY2(qAbs(heading.left() - (left + 16 + 8)) < 1.5, qPrintable(QString::number(heading.left() - left)));
        const qreal moved = heading.left() - before.textBox(1, QStringLiteral("S.No")).left();
        QVERIFY2(qAbs(moved - (16 + 8 - 5 - 3)) < 1, qPrintable(QString::number(moved)));
        // two rows lie the two paddings' difference (2 × 5) and the rules' (0.5) further apart
        const auto rowStep = [](const PdfProbe &probe) {
            return probe.textBox(1, QStringLiteral("A105")).top() - probe.textBox(1, QStringLiteral("A104")).top();
        };
        QVERIFY2(qAbs(rowStep(after) - rowStep(before) - 10.5) < 0.75,
                 qPrintable(QStringLiteral("%1 against %2").arg(rowStep(after)).arg(rowStep(before))));
        const auto titleToHeading = [](const PdfProbe &probe) {
            return probe.textBox(1, QStringLiteral("Order No")).top() - probe.textBox(1, QStringLiteral("Order List")).top();
        };
        // title and table: 5 + 3 padding without, 5 above + 8 padding + 1 rule with
        QVERIFY(titleToHeading(after) - titleToHeading(before) > 3);
    }

    // A layout's cells keep the space it gives them around their text, and a column its own heading size.
    void cellPaddingAndHeadingSizeOfALayout()
    {
        const auto rowPitch = [](const ListLayout &layout) {
            const PdfProbe probe(buildListDocument(layout, orders(), PdfPageSetup::a4()));
            return probe.textBox(0, QStringLiteral("A102")).top() - probe.textBox(0, QStringLiteral("A101")).top();
        };
        ListLayout layout = orderLayout(std::nullopt);
        const qreal kitPitch = rowPitch(layout);
        layout.cellPadding = 8;
        layout.cellBorder = 1;
        QCOMPARE(qRound(rowPitch(layout) - kitPitch), 10);

        layout.columns[1] = layout.columns.at(1).headingSized(4);
        const PdfProbe probe(buildListDocument(layout, orders(), PdfPageSetup::a4()));
        const qreal smaller = probe.textBox(0, QStringLiteral("Order No")).height();
        const qreal regular = probe.textBox(0, QStringLiteral("Amount")).height();
        QVERIFY2(smaller > 0 && smaller < 0.7 * regular, qPrintable(QStringLiteral("%1 %2").arg(smaller).arg(regular)));
    }

    // A block over the frame in place of the gap, the title left out of the frame, and a table of its own width
    // in the middle of the frame with room around it.
    void blockOverTheFrameAndATableOfItsOwnWidth()
    {
        ListLayout layout = orderLayout(std::nullopt);
        layout.aboveFrame = [](const ListPage &page) {
            return PdfBlock::text(QStringLiteral("Over frame %1").arg(page.number));
        };
        layout.titleInFrame = false;
        layout.frameColour = Qt::lightGray;
        layout.frameRadius = 10;
        layout.framePadding = 0;
        layout.tableWidth = 200;
        layout.tableMargins = QMarginsF(0, 12, 0, 0);
        const PdfPageSetup setup = PdfPageSetup::a4();
        const PdfProbe probe(buildListDocument(layout, orders(), setup));
        QCOMPARE(probe.pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            QVERIFY2(!probe.contains(page, QStringLiteral("Order List")), qPrintable(probe.text(page)));
            const QRectF over = probe.textBox(page, QStringLiteral("Over frame %1").arg(page + 1));
            const QRectF heading = probe.textBox(page, QStringLiteral("S.No"));
            QVERIFY(!over.isEmpty() && !heading.isEmpty());
            QVERIFY2(heading.top() > over.bottom() + 12, qPrintable(QStringLiteral("%1 %2").arg(heading.top()).arg(over.bottom())));
            // The table's left edge stands where a 200-point table in the middle of the page's room begins.
            const qreal tableLeft = setup.margins.left() + (setup.contentSize().width() - 200) / 2;
            QVERIFY2(heading.left() > tableLeft && heading.left() < tableLeft + 20, qPrintable(QString::number(heading.left())));
        }
    }

    void amounts_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("sum");
        QTest::newRow("number") << QJsonObject{{"amount", 37.5}} << "37.50" << 37.5;
        QTest::newRow("text") << QJsonObject{{"amount", " 12.5 "}} << "12.50" << 12.5;
        // The decimal as written rounds, not the double nearest it (2.67499999…).
        QTest::newRow("a tie as written") << QJsonObject{{"amount", 2.675}} << "2.68" << 2.675;
        QTest::newRow("exact tie") << QJsonObject{{"amount", 0.125}} << "0.13" << 0.125;
        QTest::newRow("negative") << QJsonObject{{"amount", -4}} << "-4.00" << -4.0;
        QTest::newRow("absent") << QJsonObject{} << "" << 0.0;
        QTest::newRow("null") << QJsonObject{{"amount", QJsonValue::Null}} << "" << 0.0;
        QTest::newRow("blank text") << QJsonObject{{"amount", ""}} << "0.00" << 0.0;
    }
    void amounts()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, cell);
        QFETCH(double, sum);
        const ListColumn column = ListColumn::amount(QStringLiteral("Amount"), QStringLiteral("amount"));
        QCOMPARE(listCell(column, record, 1), cell);
        QCOMPARE(listAmount(record, QStringLiteral("amount")), sum);
    }

    // An amount that is not a number fails the build with its text, rather than printing a wrong total.
    void unreadableAmountFailsTheBuild()
    {
        QJsonArray rows = orders();
        rows.replace(7, QJsonObject{{"orderNo", "A108"}, {"amount", "lots"}});
        const ListLayout layout = orderLayout(ListTotals{.columns = {QStringLiteral("amount")}});
        try {
            buildListDocument(layout, rows, PdfPageSetup::a4());
            QFAIL("the build went on");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid amount: lots"));
        }
    }

    // The preview page builds the list in a worker: the same document as a build on the window's thread.
    void previewPageShowsTheList()
    {
        Navigator navigator;
        navigator.resize(1000, 800);
        navigator.show();
        static const ListLayout layout = orderLayout(ListTotals{.columns = {QStringLiteral("amount")}, .perPage = true});
        auto *screen = new ListDocument(layout, orders());
        navigator.push(screen);
        QTRY_VERIFY(!screen->preview()->isBuilding());
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        const PdfProbe shown(screen->preview()->pdf());
        const PdfProbe direct(screen->_generatePdfWithCopies(PdfPageSetup::a4()));
        QCOMPARE(shown.pageCount(), 3);
        QCOMPARE(shown.pageTexts(), direct.pageTexts());
    }

    // A list of hundreds of pages builds in the preview's worker and is read into the preview's document there too:
    // meanwhile the window's timers fire and the indicator moves on, against a total known from the start, and the
    // finished document is the one a build on the window's thread makes, every page and row of it.
    void aLongListBuildsWhileTheWindowTurns()
    {
        Navigator navigator;
        navigator.resize(1000, 800);
        navigator.show();
        static const ListLayout layout = orderLayout(std::nullopt);
        QJsonArray records;
        for (int i = 1; i <= 1203; ++i)
            records.append(QJsonObject{{QStringLiteral("orderNo"), QStringLiteral("L%1").arg(i)},
                                       {QStringLiteral("amount"), i}});
        const int pages = 1 + 1200 / 4;
        auto *screen = new ListDocument(layout, records);
        navigator.push(screen);
        PdfPreview *preview = screen->preview();
        int ticksWhileBuilding = 0;
        QList<int> steps;
        QSet<int> totals;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            if (!preview->isBuilding())
                return;
            ++ticksWhileBuilding;
            if (preview->progressBar()->maximum() > 0) {
                totals.insert(preview->progressBar()->maximum());
                steps.append(preview->progressBar()->value());
            }
        });
        ticker.start(1);
        QVERIFY(QTest::qWaitFor([&] { return !preview->isBuilding(); }, 120000));
        QVERIFY2(preview->errorText().isEmpty(), qPrintable(preview->errorText()));
        // The window turned while the list was built: a build on the window's thread would leave no turn to count.
        // (How many turns a loaded machine gives it is no measure of anything.)
        QVERIFY(ticksWhileBuilding > 2);
        // A step a page laid out and a step a page painted, counted from the first step on.
        QCOMPARE(totals, QSet<int>{2 * pages});
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));
        QVERIFY(QSet<int>(steps.begin(), steps.end()).size() > 2);

        QCOMPARE(preview->document()->status(), QPdfDocument::Status::Ready);
        QCOMPARE(preview->document()->thread(), QThread::currentThread());
        QCOMPARE(preview->document()->pageCount(), pages);
        const PdfProbe shown(preview->pdf());
        const PdfProbe direct(buildListDocument(layout, records, PdfPageSetup::a4()));
        QCOMPARE(shown.pageCount(), pages);
        QCOMPARE(shown.pageTexts(), direct.pageTexts());
        QVERIFY(shown.contains(0, QStringLiteral("L1")));
        QVERIFY(shown.contains(pages - 1, QStringLiteral("1203")));
        QVERIFY(shown.contains(pages - 1, QStringLiteral("L1203")));
    }

    // What a layout makes of the whole list (a total by its own rule, on every page) is made in the build's thread,
    // from every record, and is the same in a build on the calling thread.
    void aLayoutOfTheWholeListIsMadeInTheBuildsThread()
    {
        static std::atomic<QThread *> madeIn = nullptr;
        static const ListLayout layout = [] {
            ListLayout l = orderLayout(std::nullopt);
            l.ofRecords = [](ListLayout whole, const QJsonArray &records) {
                madeIn = QThread::currentThread();
                const QString line = QStringLiteral("Orders: %1").arg(records.size());
                whole.belowTable = [line](const ListPage &) { return PdfBlock::text(line); };
                return whole;
            };
            return l;
        }();
        Navigator navigator;
        navigator.resize(1000, 800);
        navigator.show();
        auto *screen = new ListDocument(layout, orders());
        navigator.push(screen);
        QVERIFY(QTest::qWaitFor([&] { return !screen->preview()->isBuilding(); }));
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QVERIFY(madeIn.load() != nullptr);
        QVERIFY(madeIn.load() != QThread::currentThread());
        const PdfProbe shown(screen->preview()->pdf());
        QCOMPARE(shown.pageCount(), 3);
        for (int page = 0; page < shown.pageCount(); ++page)
            QVERIFY(shown.contains(page, QStringLiteral("Orders: 9")));
        madeIn = nullptr;
        QCOMPARE(PdfProbe(buildListDocument(layout, orders(), PdfPageSetup::a4())).pageTexts(), shown.pageTexts());
        QCOMPARE(madeIn.load(), QThread::currentThread());
    }
};

CONEDESK_TEST_MAIN(TestListDocument)
#include "test_list_document.moc"
