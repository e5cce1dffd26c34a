#include "report_fixture.h"

#include "kit/report_row_actions.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QTableView>

// The screens a row's View and Print open in the frame's test: each keeps the record's code it was opened with.
struct OpenedRecordView : QWidget
{
    OpenedRecordView(const QString &code, QWidget *parent) : QWidget(parent), code(code) {}
    QString code;
};
struct OpenedRecordDocument : QWidget
{
    OpenedRecordDocument(const QString &code, QWidget *parent) : QWidget(parent), code(code) {}
    QString code;
};

// Report screens' classes over the customer register, as a report's class declares itself: one whose refresh
// opens the kit's fresh screen, one naming another screen for it, one without refresh and back icons.
ReportDescription refreshedReportDescription()
{
    ReportDescription report = ReportDescription::of("customer_report", QStringLiteral("Refreshed Report"));
    report.registerList(QStringLiteral("getcustomers/"), QStringLiteral("the test list"));
    report.keys.searchKeys = {"custName"};
    report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Name", "custName")};
    return report;
}
struct RefreshedReport : ReportScreen<RefreshedReport>
{
    using ReportScreen::ReportScreen;
    static ReportDescription description() { return refreshedReportDescription(); }
};
struct ReportRefreshingElsewhere : ReportScreen<ReportRefreshingElsewhere>
{
    using ReportScreen::ReportScreen;
    static ReportDescription description()
    {
        ReportDescription report = refreshedReportDescription();
        report.freshScreen = []() {
            auto *elsewhere = new QWidget;
            elsewhere->setObjectName(QStringLiteral("elsewhere"));
            return elsewhere;
        };
        return report;
    }
};
struct ReportWithoutRefresh : ReportScreen<ReportWithoutRefresh>
{
    using ReportScreen::ReportScreen;
    static ReportDescription description()
    {
        ReportDescription report = refreshedReportDescription();
        report.refreshAndBack = false;
        return report;
    }
};

// The report frame, tested once through a small report over the customer register; each report then tests only
// its own rules and columns.
class TestReportFrame : public ReportFrameFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        calls = {};
        QVERIFY2(startScreens(), qPrintable(server->errorString()));
    }

    void cleanup() { stopScreens(); }

    // Each order over the item register as the data server sends it: b-small, Alpha, A-large, alpha, Zed.
    void ordersListTheRegister_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("names");
        const auto newest = int(ReportOrder::Kind::NewestByKey);
        QTest::newRow("newest by its key; one moment in the order sent; undated last")
            << newest << QStringList{"createdDate"} << QStringList{"Alpha", "alpha", "b-small", "Zed", "A-large"};
        QTest::newRow("newest by a key no record has: as sent")
            << newest << QStringList{"date"} << QStringList{"b-small", "Alpha", "A-large", "alpha", "Zed"};
        QTest::newRow("ascending by group, then name, by character codes")
            << int(ReportOrder::Kind::AscendingByKeys) << QStringList{"itemGroup", "itemName"}
            << QStringList{"Zed", "A-large", "b-small", "Alpha", "alpha"};
        QTest::newRow("ascending by group alone: equal groups as sent")
            << int(ReportOrder::Kind::AscendingByKeys) << QStringList{"itemGroup"}
            << QStringList{"Zed", "b-small", "A-large", "Alpha", "alpha"};
        QTest::newRow("as sent") << int(ReportOrder::Kind::AsSent) << QStringList{}
                                 << QStringList{"b-small", "Alpha", "A-large", "alpha", "Zed"};
    }

    void ordersListTheRegister()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, names);
        seed({item("Box", "b-small", "2026-02-01 09:00:00.000"), item("Cone", "Alpha", "2026-03-01 09:00:00.000"),
              item("Box", "A-large", QString()), item("Cone", "alpha", "2026-03-01 09:00:00.000"),
              item("Bag", "Zed", "2026-01-15 09:00:00.000")},
             QStringLiteral("item"));
        ReportDescription report = itemReport();
        report.keys.order = {ReportOrder::Kind(kind), keys};
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(valuesOf(frame->shownRecords(), "itemName"), names);
        QCOMPARE(ui::tableColumn(frame->table(), 1), names);
        // A search keeps the order.
        ui::fill(frame, "Search", "l");
        ui::clickButton(frame, "Generate");
        QStringList withL = names;
        withL.removeAll(QStringLiteral("Zed"));
        QCOMPARE(valuesOf(frame->shownRecords(), "itemName"), withL);
        // The plain-row form of the order is the frame's.
        QList<Row> rows;
        for (const QJsonValue &row : server->rows(QStringLiteral("item")))
            rows << row.toObject();
        QCOMPARE(valuesOf(ReportRecords::ordered(rows, report.keys.order), "itemName"), names);
    }

    // A summary of the frame follows the records shown, a picked date and a Generate that passed the dates, and
    // a document made of the frame sees them too.
    void summaryLineAndDocumentOfTheFrame()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.dates = ReportDateRule::onDay("date");
        report.summaryLine = [](const ReportFrame &frame) {
            return QStringLiteral("%1 shown, %2 applied, from %3")
                .arg(frame.shownCount())
                .arg(frame.datesApplied() ? "dates" : "no dates")
                .arg(frame.fromField()->date().toString(Qt::ISODate));
        };
        report.generateText = QStringLiteral("Calculate");
        report.printWhenEmpty = true;
        report.printScreenOf = [this](const ReportFrame &frame, const QJsonArray &shown) {
            calls.actions << QStringLiteral("printed %1 of %2, %3 given")
                                 .arg(frame.shownCount())
                                 .arg(frame.toField()->date().day())
                                 .arg(shown.size());
            return new QWidget;
        };
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->totalText(), QStringLiteral("2 shown, no dates applied, from "));
        ui::fill(frame, "Search", "bal");
        QCOMPARE(frame->totalText(), QStringLiteral("1 shown, no dates applied, from "));
        ui::pickDate(frame, "From Date", QDate(2026, 1, 1));
        QCOMPARE(frame->totalText(), QStringLiteral("1 shown, no dates applied, from 2026-01-01"));
        ui::pickDate(frame, "To Date", QDate(2026, 1, 31));
        ui::clickButton(frame, "Calculate");
        QCOMPARE(frame->totalText(), QStringLiteral("0 shown, dates applied, from 2026-01-01"));
        QVERIFY(labelShown(frame, frame->totalText()));
        ui::clickButton(frame, "PRINT");
        QCOMPARE(calls.actions, QStringList{"printed 0 of 31, 0 given"});
    }

    // A total beside the heading that comes with the search text, grows by lines and goes with the text keeps its
    // place once taken: the table under it stays where it is, as tall as it was, while a clerk types and erases.
    void aTotalBesideTheHeadingKeepsTheTableInPlace()
    {
        seed({record("C1", "Arun", "2026-01-01 09:00:00.000"), record("C2", "Bala", "2026-02-01 09:00:00.000")});
        ReportDescription report = description(TextSearchPart::fromLoad(), DateNarrowingPart::onGeneratePress());
        report.totalBesideHeading = true;
        report.summaryLine = [](const ReportFrame &frame) {
            const QString typed = frame.searchField()->text();
            if (typed.isEmpty())
                return QString();
            return typed.size() == 1 ? QStringLiteral("Shown: %1").arg(frame.shownCount())
                                     : QStringLiteral("Shown: %1\nTyped: %2").arg(frame.shownCount()).arg(typed);
        };
        ReportFrame *frame = openLoaded(report);
        QTableView *table = frame->table()->table();
        const auto place = [&]() {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            return QRect(table->mapTo(frame, QPoint(0, 0)), table->size());
        };
        QCOMPARE(frame->totalText(), QString());
        const QRect before = place();
        ui::fill(frame, "Search", "ar");
        QCOMPARE(frame->totalText(), QStringLiteral("Shown: 1\nTyped: Ar"));
        QVERIFY(labelShown(frame, frame->totalText()));
        const QRect typed = place();
        QVERIFY(typed.top() >= before.top());
        ui::fill(frame, "Search", "a");
        QCOMPARE(frame->totalText(), QStringLiteral("Shown: 2"));
        QCOMPARE(place(), typed);
        ui::fill(frame, "Search", "");
        QCOMPARE(frame->totalText(), QString());
        QCOMPARE(place(), typed);
        ui::fill(frame, "Search", "bal");
        QCOMPARE(frame->totalText(), QStringLiteral("Shown: 1\nTyped: Bal"));
        QCOMPARE(place(), typed);
    }

    void loadsPagesAndShowsNoDataWhenEmpty()
    {
        ReportFrame *empty = openLoaded(description());
        QVERIFY(labelShown(empty, "No Data Available"));
        QVERIFY(!empty->printButton()->isVisibleTo(empty));
        navigator->closeTop();

        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportFrame *frame = openLoaded(description());
        QVERIFY(!labelShown(frame, "No Data Available"));
        QVERIFY(frame->printButton()->isVisibleTo(frame));
        QCOMPARE(ui::tableColumn(frame->table(), 1), (QStringList{"C3", "C2"}));
        frame->table()->nextPage();
        QCOMPARE(ui::tableColumn(frame->table(), 0), QStringList{"3"});
        QVERIFY(consoleLines.contains("Data: 3 records"));
    }

    // PRINT hands over the records shown, newest first: a list that reads within a frame at once, a longer one
    // read in a worker while PRINT waits disabled, then the same records in the same order; a document made of the
    // frame too is given them the same way.
    void printReadsALongListOffTheWindowsThread_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("inWorker");
        QTest::addColumn<bool>("ofFrame");
        QTest::newRow("as many as read at once") << ReportFrame::printRowsReadAtOnce << false << false;
        QTest::newRow("one more: read in a worker") << ReportFrame::printRowsReadAtOnce + 1 << true << false;
        QTest::newRow("of the frame, as many as read at once") << ReportFrame::printRowsReadAtOnce << false << true;
        QTest::newRow("of the frame, one more: read in a worker") << ReportFrame::printRowsReadAtOnce + 1 << true << true;
    }

    void printReadsALongListOffTheWindowsThread()
    {
        QFETCH(int, count);
        QFETCH(bool, inWorker);
        QFETCH(bool, ofFrame);
        QList<Row> rows;
        QStringList newestFirst;
        for (int i = 0; i < count; ++i) {
            const QString code = QStringLiteral("C%1").arg(i);
            rows << record(code, "Arun", QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(i).toString(Qt::ISODate));
            newestFirst.prepend(code);
        }
        seed(rows);
        ReportDescription report = description();
        if (ofFrame) {
            report.printScreenOf = [this](const ReportFrame &frame, const QJsonArray &shown) {
                calls.actions << QStringLiteral("%1 shown").arg(frame.shownCount());
                calls.printed = shown;
                return new QWidget;
            };
        }
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->shownCount(), count);
        ui::clickButton(frame, "PRINT");
        QCOMPARE(frame->printPending(), inWorker);
        QCOMPARE(frame->printButton()->isEnabled(), !inWorker);
        QCOMPARE(calls.printed.isEmpty(), inWorker);
        QVERIFY(QTest::qWaitFor([&] { return !calls.printed.isEmpty(); }));
        QVERIFY(!frame->printPending());
        QVERIFY(frame->printButton()->isEnabled());
        QCOMPARE(calls.printed, frame->shownArray());
        QStringList printed;
        for (const QJsonValue &row : std::as_const(calls.printed))
            printed << row["custCode"].toString();
        QCOMPARE(printed, newestFirst);
        QCOMPARE(calls.actions, ofFrame ? QStringList{QStringLiteral("%1 shown").arg(count)} : QStringList{});
    }

    void oneLinePerDocumentTotalAndPrintOfTheShown()
    {
        seed({record("WO1", "Arun", "2026-01-01", 10.5), record("WO1", "Arun", "2026-01-01", 99),
              record("WO2", "Bala", "2026-02-01", 2.25)});
        ReportDescription report = description();
        report.keys.documentKey = "custCode";
        report.keys.amountKey = "pincode";
        // The total names the text searched: it follows the text as typed, before the search does.
        report.totalLine = [](const ShownTotal &shown, const QString &search) {
            return QStringLiteral("Total%1: %2")
                .arg(search.isEmpty() ? QString() : " of " + search, LineArithmetic::amountText(shown.amount));
        };
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(numbersOf(frame->shownRecords()), (QStringList{"WO2", "WO1"}));
        QCOMPARE(frame->totalText(), QStringLiteral("Total: 12.75"));
        ui::fill(frame, "Search", "arun");
        QCOMPARE(frame->totalText(), QStringLiteral("Total of Arun: 12.75"));
        ui::clickButton(frame, "Generate");
        QCOMPARE(frame->totalText(), QStringLiteral("Total of Arun: 10.50"));
        ui::clickButton(frame, "PRINT");
        QCOMPARE(calls.printed.size(), 1);
        QCOMPARE(calls.printed.first()["custCode"].toString(), QStringLiteral("WO1"));
        navigator->closeTop();
        ui::fill(frame, "Search", "nobody");
        QCOMPARE(frame->totalText(), QString());
    }

    void rowActionsGetTheShownRecord()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01"),
              record("C3", "Chitra", "2026-03-01")});
        ReportFrame *frame = openLoaded(description());
        frame->table()->nextPage();
        ui::pressRowAction(frame->table(), 0, 3);
        QCOMPARE(calls.actions, QStringList{"Edit C1"});
        ui::fill(frame, "Search", "bala");
        ui::clickButton(frame, "Generate");
        ui::pressRowAction(frame->table(), 0, 3);
        QCOMPARE(calls.actions, (QStringList{"Edit C1", "Edit C2"}));
    }

    // A row's View opens the view of its record and its Print the record's document, each fresh above the report;
    // another action opens nothing.
    void viewAndPrintOpenTheRecordsScreens()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description();
        report.columns[3] = RecordColumn::actionsColumn(
            "Action", {CellAction{"👁", "View"}, CellAction{"🖶", "Print"}, CellAction{"✎", "Edit"}});
        report.rowAction = ReportRowActions::viewAndPrint<OpenedRecordView, OpenedRecordDocument>(
            "View", "Print", [](const Row &row) { return row.value("custCode").toString(); });
        ReportFrame *frame = openLoaded(report);
        ui::pressRowAction(frame->table(), 0, 3, "View");
        auto *view = dynamic_cast<OpenedRecordView *>(navigator->top());
        QVERIFY(view);
        QCOMPARE(view->code, QStringLiteral("C2"));
        navigator->closeTop();
        QCOMPARE(navigator->top(), frame);
        ui::pressRowAction(frame->table(), 1, 3, "Print");
        auto *document = dynamic_cast<OpenedRecordDocument *>(navigator->top());
        QVERIFY(document);
        QCOMPARE(document->code, QStringLiteral("C1"));
        navigator->closeTop();
        ui::pressRowAction(frame->table(), 0, 3, "Edit");
        QCOMPARE(navigator->top(), frame);
    }

    // A text column may draw its cells in a colour of the record's, and in a size and weight of its own; an action
    // column may offer several actions.
    void columnsLookAndSeveralActions()
    {
        seed({record("C1", "Arun", "2026-01-01"), record("C2", "Bala", "2026-02-01")});
        ReportDescription report = description();
        RecordColumn name = RecordColumn::key("Name", "custName");
        name.colourOf = [](const Row &row) { return row.value("custCode") == "C1" ? QColor(Qt::red) : QColor(); };
        name.pointSize = 15;
        name.bold = true;
        report.columns[2] = name;
        // an action column of two actions side by side, each reported by its name
        report.columns[3] = RecordColumn::actionsColumn("Action", {CellAction{"✎", "Edit"}, CellAction{"✖", "Delete"}});
        ReportFrame *frame = openLoaded(report);
        QCOMPARE(frame->table()->cellActions(0, 3).size(), 2);
        ui::pressRowAction(frame->table(), 0, 3, "Delete");
        ui::pressRowAction(frame->table(), 1, 3, "Edit");
        QCOMPARE(calls.actions, (QStringList{"Delete C2", "Edit C1"}));
        const QModelIndex bala = frame->table()->viewIndex(0, 2);
        const QModelIndex arun = frame->table()->viewIndex(1, 2);
        QCOMPARE(arun.data().toString(), QStringLiteral("Arun"));
        QCOMPARE(arun.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!bala.data(Qt::ForegroundRole).isValid()); // the view's own colour
        for (const QModelIndex &cell : {arun, bala}) {
            const QFont font = cell.data(Qt::FontRole).value<QFont>();
            QCOMPARE(font.pointSize(), 15);
            QVERIFY(font.bold());
        }
        QVERIFY(!frame->table()->viewIndex(0, 1).data(Qt::FontRole).isValid()); // a plain column
    }

    // A report may set its table's cells and headings in a size of its own; others keep the window's.
    void aReportSetsItsTablesSize()
    {
        seed({record("C1", "Arun", "2026-01-01")});
        ReportDescription report = description();
        report.tablePointSize = 11;
        ReportFrame *smaller = openLoaded(report);
        QTableView *view = smaller->table()->table();
        QCOMPARE(view->font().pointSizeF(), 11.0);
        QCOMPARE(view->horizontalHeader()->font().pointSizeF(), 11.0);
        ReportFrame *plain = openLoaded(description());
        QCOMPARE(plain->table()->table()->font().pointSizeF(), QApplication::font().pointSizeF());
        QCOMPARE(plain->table()->table()->horizontalHeader()->font().pointSizeF(), QApplication::font().pointSizeF());
    }

    void failedLoadsLeaveAnEmptyReport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("refused") << 500 << "Error: 500";
        QTest::newRow("not a list") << 200 << "Error: the test list is not a list of records";
        QTest::newRow("dropped") << 0 << "Error: ";
    }

    void failedLoadsLeaveAnEmptyReport()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        seed({record("C1", "Arun", "2026-01-01")});
        if (status == 0)
            server->dropPath("GET", "getcustomers/");
        else if (status == 200)
            server->failPath("GET", "getcustomers/", 200, QByteArray("[1, 2]"));
        else
            server->failPath("GET", "getcustomers/", status);
        ReportFrame *frame = openLoaded(description());
        QVERIFY2(frame->loadFailure().startsWith(line), qPrintable(frame->loadFailure()));
        QVERIFY(consoleLines.contains(frame->loadFailure()));
        QVERIFY(frame->allRecords().isEmpty());
        QVERIFY(labelShown(frame, "No Data Available"));
        // The failure is told on the page with a way to read the list again; once the data server answers, the
        // records come and the failure goes.
        QWidget *failure = frame->loadFailureRow();
        QVERIFY(failure->isVisible());
        QVERIFY(labelShown(failure, frame->loadFailure()));
        server->clearFailures();
        ui::clickButton(failure, QStringLiteral("Retry"));
        QTRY_COMPARE(frame->allRecords().size(), 1);
        QVERIFY(frame->loadFailure().isEmpty());
        QVERIFY(!failure->isVisible());
        QVERIFY(!labelShown(frame, "No Data Available"));
    }

    // What a report asks of its buttons and icons: CANCEL only beside records, neither refresh nor back, and a
    // CANCEL that opens the home dashboard before it asks, its "Yes" opening another.
    void buttonsAndIconsAsTheReportAsks()
    {
        ReportDescription report = description();
        report.cancelWhenEmpty = false;
        report.refreshAndBack = false;
        report.homeBeforeCancelQuestion = true;
        ReportFrame *empty = openLoaded(report);
        QVERIFY(!buttonShown(empty, "CANCEL"));
        QVERIFY(!ui::hasField(empty, "Refresh"));
        QVERIFY(!ui::hasField(empty, "Back"));
        navigator->closeTop();

        seed({record("C1", "Arun", "2026-01-01")});
        ReportFrame *frame = openLoaded(report);
        QVERIFY(buttonShown(frame, "CANCEL"));
        ui::fill(frame, "Search", "nobody");
        ui::clickButton(frame, "Generate");
        QVERIFY(!buttonShown(frame, "CANCEL"));
        ui::fill(frame, "Search", "");
        ui::clickButton(frame, "Generate");
        const int pages = navigator->depth();
        ui::clickButton(frame, "CANCEL");
        QCOMPARE(navigator->depth(), pages + 1);
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton("Confirmation", "Yes");
        QTRY_COMPARE(navigator->depth(), pages + 2);
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));

        // By default CANCEL stays with an empty list and asks over the report itself.
        ReportFrame *plain = openLoaded(description());
        QVERIFY(ui::hasField(plain, "Refresh"));
        ui::fill(plain, "Search", "nobody");
        ui::clickButton(plain, "Generate");
        QVERIFY(buttonShown(plain, "CANCEL"));
        const int before = navigator->depth();
        ui::clickButton(plain, "CANCEL");
        QCOMPARE(navigator->depth(), before);
        ui::pressAlertButton("Confirmation", "No");
    }

    // A report screen's refresh opens a fresh screen of its own class, or the screen its description names; one
    // without the refresh icon has nothing to open.
    void aReportScreensRefreshOpensAFreshOneOfItsClass()
    {
        seed({record("C1", "Arun", "2026-01-01")});
        navigator->push(new Home);
        auto *screen = new RefreshedReport;
        navigator->push(screen);
        QTRY_VERIFY(screen->hasFetched());
        ui::clickButton(screen, "Refresh");
        QTRY_VERIFY(navigator->top() != screen);
        auto *fresh = dynamic_cast<RefreshedReport *>(navigator->top());
        QVERIFY(fresh);
        QTRY_VERIFY(fresh->hasFetched());

        auto *elsewhere = new ReportRefreshingElsewhere;
        navigator->push(elsewhere);
        QTRY_VERIFY(elsewhere->hasFetched());
        ui::clickButton(elsewhere, "Refresh");
        QTRY_VERIFY(navigator->top() != elsewhere);
        QVERIFY(!dynamic_cast<ReportFrame *>(navigator->top()));
        QCOMPARE(navigator->top()->objectName(), QStringLiteral("elsewhere"));

        auto *without = new ReportWithoutRefresh;
        navigator->push(without);
        QTRY_VERIFY(without->hasFetched());
        QVERIFY(!ui::hasField(without, "Refresh"));
        QVERIFY(!without->description().freshScreen);
    }

    void closingWhileLoadingIsSafe()
    {
        seed({record("C1", "Arun", "2026-01-01")});
        navigator->push(new Home);
        QPointer<ReportFrame> frame = new ReportFrame(description());
        navigator->push(frame);
        navigator->closeTop();
        QTRY_VERIFY(frame.isNull());
        QTRY_VERIFY(!server->requests("GET", "getcustomers/").isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestReportFrame)
#include "test_report_frame.moc"
