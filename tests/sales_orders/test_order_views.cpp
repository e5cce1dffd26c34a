/*
 * Opens the order screens in a window and compares what they show, or the text of the PDF they
 * build, with records seeded into the test's data server. A test seeds records or sets a failing
 * path first, then pushes the screen through a helper that waits for it to finish, and only then
 * reads fields, tables or pages. That order matters because a screen starts loading once it is
 * shown. Several tests add a record whose number is a cut-off form of the one asked for, which
 * would show up if special characters were lost on the way.
 */
#include "platform/date_picker_field.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "platform/pdf_preview.h"
#include "platform/system_settings.h"
#include "sales_orders/order_report_screen.h"
#include "sales_orders/pending_order_view.h"
#include "sales_orders/quotation_document.h"
#include "sales_orders/sales_order_view.h"
#include "sales_orders/sales_order_view_document.h"
#include "shell/app_services.h"
#include "kit/view_state.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// QTableWidget has no item object for a cell that was never set, so such a cell is read as an
// empty string instead of following a null pointer.
QStringList tableLine(const QTableWidget *table, int line)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(line, column) ? table->item(line, column)->text() : QString());
    return cells;
}

QStringList modelLine(const QAbstractItemModel *model, int line)
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(line, column).data().toString();
    return cells;
}

// Pads the number to three digits, so marker("GR", 7) is GR007. viewMarkersOn looks for exactly
// three digits and would miss an unpadded one; the same holds for numbers above 999.
QString marker(const QString &prefix, int number)
{
    return prefix + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// Collects the markers in the order of the page's text and keeps repeats, so the size of the list
// is the number of item rows printed. The word boundaries keep it from picking a part out of a
// longer word.
QStringList viewMarkersOn(const PdfProbe &probe, int page, const QString &prefix)
{
    const QRegularExpression any(QStringLiteral("\\b(") + prefix + QStringLiteral("\\d{3})\\b"));
    QStringList found;
    for (auto match = any.globalMatch(probe.text(page)); match.hasNext();)
        found << match.next().captured(1);
    return found;
}

// Finds the number printed just before the name, with nothing but white space between. It returns
// -1 when the name isn't there, which can't be mistaken for a serial.
int viewSerialBefore(const PdfProbe &probe, int page, const QString &name)
{
    const QRegularExpression row(QStringLiteral("(\\d+)\\s+") + name + QStringLiteral("\\b"));
    const auto match = row.match(probe.text(page));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

const QString unitFailure500 =
    QStringLiteral("Error: Failed to load unit entries: Error loading unit entries: 500");

} // namespace

// The sales order and pending order views, the order's and the quotation's documents, and the order report page,
// against the real data server.
class TestOrderViews : public QObject, private ScreenFixture
{
    Q_OBJECT

    std::unique_ptr<TestAppFiles> files;

    PurchaseView *openOrder(const QString &orderNo, const QString &custCode)
    {
        auto *view = new PurchaseView({orderNo, QStringLiteral("2026-03-05 09:00:00.000"), QStringLiteral("Arun Traders"),
                                       custCode, QString(), QString()});
        navigator->push(view);
        // On failure QTRY_VERIFY returns without a value, which a function returning a pointer
        // can't do, so it sits in a lambda. A timeout is then recorded as a failure, but the view
        // is still returned and the caller goes on.
        [&] { QTRY_VERIFY(view->hasLoaded()); }();
        return view;
    }
    PendingSaleView *openPending(const QString &pendingNo)
    {
        auto *view = new PendingSaleView({pendingNo, QStringLiteral("9876543210"), QStringLiteral("2026-03-05 09:00:00.000"),
                                          QStringLiteral("Arun"), QStringLiteral("C001"), QStringLiteral("Salem"),
                                          QStringLiteral("Door"), QStringLiteral("WO-9")});
        navigator->push(view);
        [&] { QTRY_VERIFY(view->hasLoaded()); }();
        return view;
    }
    template<typename Document>
    PdfProbe built(Document *screen)
    {
        navigator->push(screen);
        // A preview that isn't building may not have begun yet, so the wait also asks for a
        // result, either PDF bytes or an error text.
        [&] { QTRY_VERIFY(!screen->preview()->isBuilding() && (!screen->preview()->pdf().isEmpty() || !screen->preview()->errorText().isEmpty())); }();
        // After a failed build the probe has no document to read, so callers check errorText()
        // before they look at pages.
        return PdfProbe(screen->preview()->pdf());
    }
    // Row i gets the marker GR with i and the quantity i, so markers show which rows are on a page
    // and the total is known beforehand: 3 rows give 1 + 2 + 3 = 6.
    void seedOrder(const QString &orderNo, int rows)
    {
        QJsonArray array;
        for (int i = 1; i <= rows; ++i)
            array.append(QJsonObject{{"orderNo", orderNo}, {"itemGroup", marker("GR", i)}, {"itemName", "Cone"},
                                     {"qty", i}, {"custCode", "C001"}, {"date", "2026-03-05 09:00:00.000"}});
        server->seed("sales_order", array);
    }
    void seedCustomer()
    {
        // The mobile is cast to qint64 because ten digits starting with 98 don't fit in 32 bits.
        server->seed("customer", {QJsonObject{{"custCode", "C001"}, {"custName", "Arun Traders"},
                                              {"custMobile", qint64(9876543210)}, {"custAddress", "12 Mill Road"},
                                              {"pincode", "636001"}, {"gstin", "33ABCDE1234F1Z5"}}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
        FirmParticulars firm = files->settings().firm(Firm::First);
        // The PDF tests search for Sivakasi to tell whether a page carries the firm's address. It
        // must not turn up in the seeded customers or items, or those checks would lose their
        // meaning.
        firm.addressLines = {QStringLiteral("7, Mill Road"), QStringLiteral("Sivakasi"), QStringLiteral("Ph: 04562 000000")};
        files->settings().setFirm(Firm::First, firm);
    }
    void cleanupTestCase() { files.reset(); }
    // Qt Test calls init and cleanup around each table row too, so the screens are started anew
    // and every row has to seed its own records.
    void init() { QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void orderViewShowsItsRowsAndCustomer()
    {
        seedCustomer();
        // The order number holds /, & and #, which have a meaning of their own in a URL. The
        // record under WO/1 is what a number cut off at the & would find. The first row has no
        // item group and must show N/A.
        server->seed("sales_order", {QJsonObject{{"orderNo", "WO/1&2#3"}, {"itemName", "Cone 4"}, {"qty", 7}},
                                     QJsonObject{{"orderNo", "WO/1&2#3"}, {"itemGroup", "Cone"}, {"itemName", "Cone 5"}, {"qty", 3}},
                                     QJsonObject{{"orderNo", "WO/1"}, {"itemName", "Other"}, {"qty", 1}}});
        PurchaseView *view = openOrder(QStringLiteral("WO/1&2#3"), QStringLiteral("C001"));
        // The whole number reached the server: only its two rows came back.
        QCOMPARE(view->itemsTable()->rowCount(), 2);
        QCOMPARE(tableLine(view->itemsTable(), 0), (QStringList{"1", "N/A", "Cone 4", "7"}));
        QCOMPARE(tableLine(view->itemsTable(), 1), (QStringList{"2", "Cone", "Cone 5", "3"}));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Customer Mobile"))->text(), QStringLiteral("9876543210"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("GSTIN"))->text(), QStringLiteral("33ABCDE1234F1Z5"));
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("Order Date"))->text(), QStringLiteral("05-03-2026"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Expected Delivery Date"))->text(), QString());
        QCOMPARE(view->itemsBox()->state(), ViewStateBox::Filled);
    }

    void orderViewShowsEachLookUpsOwnState()
    {
        // Only the request for the items fails. The customer look-up still gets its answer, so the
        // two boxes must end in different states.
        server->failPath("GET", QStringLiteral("purchase_item_view?orderNo=WO-1"), 500);
        PurchaseView *view = openOrder(QStringLiteral("WO-1"), QStringLiteral("C404"));
        QCOMPARE(view->itemsBox()->state(), ViewStateBox::Failed);
        QCOMPARE(view->itemsBox()->text(), unitFailure500);
        // The customer is unknown: its fields stay blank, the particulars of the row still show.
        for (const QString &label : PurchaseView::customerLabels) {
            // No customer was seeded, so C404 finds nothing. That is Empty and not Failed, and no
            // message is shown.
            QCOMPARE(view->customerBox(label)->state(), ViewStateBox::Empty);
            QCOMPARE(view->customerBox(label)->text(), QString());
        }
        // The code comes from the values the view was opened with and doesn't depend on the
        // look-up.
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Customer Code"))->text(), QStringLiteral("C404"));
    }

    void pendingViewStates_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("status");
        QTest::newRow("three items") << 3 << false << QString();
        QTest::newRow("none") << 0 << false << QStringLiteral("No data available.");
        QTest::newRow("refused") << 0 << true << unitFailure500;
    }
    void pendingViewStates()
    {
        QFETCH(int, items);
        QFETCH(bool, fails);
        QFETCH(QString, status);
        QJsonArray rows;
        for (int i = 1; i <= items; ++i)
            rows.append(QJsonObject{{"pendingOrderNo", "PO#1&2"}, {"itemGroup", "Cone"}, {"itemName", marker("IT", i)}, {"qty", "4"}});
        // A request cut off at the # would ask for PO and bring back this row, so the row count
        // would be wrong in each of the three cases.
        rows.append(QJsonObject{{"pendingOrderNo", "PO"}, {"itemName", "Elsewhere"}});
        server->seed("pending_order", rows);
        // The path is matched in its encoded form, with %23 for # and %26 for &, so the failure
        // takes effect only if the view encodes the number.
        if (fails)
            server->failPath("GET", QStringLiteral("pending_sale_item_view?pendingOrderNo=PO%231%262"), 500);
        PendingSaleView *view = openPending(QStringLiteral("PO#1&2"));
        // The status line speaks for both an empty result and a failure, while the items box has
        // text for a failure only.
        QCOMPARE(view->statusLine()->text(), status);
        QCOMPARE(view->itemsBox()->text(), fails ? unitFailure500 : QString());
        QCOMPARE(view->itemsTable()->rowCount(), items);
        // Line index 2 exists only in the case with three items; reading it is skipped for the
        // empty table.
        if (items > 0)
            QCOMPARE(tableLine(view->itemsTable(), 2), (QStringList{"3", "Cone", "IT003", "4"}));
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("Order Number"))->text(), QStringLiteral("WO-9"));
    }

    void orderTotalReadsEveryQuantity()
    {
        // Quantities arrive as text or as numbers. Text that is no number, a zero and a missing
        // quantity each add nothing, which leaves 10 + 2.5 = 12.5.
        const QJsonArray rows{QJsonObject{{"qty", "10"}}, QJsonObject{{"qty", "2.5"}}, QJsonObject{{"qty", "abc"}},
                              QJsonObject{{"qty", 0}}, QJsonObject{}};
        QCOMPARE(CustomerOrderIndividualReport::totalQuantity(rows), 12.5);
    }

    // 19 items on the first page, the rest on the second numbered on from 20, one total of all on both.
    void orderDocumentPagesAndTotal()
    {
        seedCustomer();
        // Twenty rows are one more than the first page holds, the smallest number that forces a
        // second page. The two rows of WO/7 would raise both the count and the total if the & were
        // lost.
        seedOrder(QStringLiteral("WO/7&8"), 20);
        seedOrder(QStringLiteral("WO/7"), 2);
        auto *screen = new CustomerOrderIndividualReport({QStringLiteral("WO/7&8"), QStringLiteral("2026-03-05 09:00:00.000"),
                                                          QStringLiteral("Arun Traders"), QStringLiteral("C001"),
                                                          QString(), QStringLiteral("Door")});
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), 2);
        QCOMPARE(viewMarkersOn(probe, 0, "GR").size(), 19);
        // The serial goes on across pages, so the single row on page two is number 20. The
        // quotation below starts again at 1 instead.
        QCOMPARE(viewMarkersOn(probe, 1, "GR"), QStringList{"GR020"});
        QCOMPARE(viewSerialBefore(probe, 1, "GR020"), 20);
        for (int page = 0; page < 2; ++page) {
            const QString text = probe.text(page);
            QVERIFY2(text.contains(QStringLiteral("210.0")), qPrintable(text)); // 1 + 2 + ... + 20
            // The firm's address is printed on the first page only, while the total of 210.0 is on
            // both.
            QCOMPARE(text.contains(QStringLiteral("Sivakasi")), page == 0);
            QVERIFY(text.contains(QStringLiteral("Order Number  :  WO/7&8")) || text.contains(QStringLiteral("WO/7&8")));
            QVERIFY(text.contains(QStringLiteral("Delivery Type")));
            // The delivery date was passed empty, so its label is left out altogether; the
            // delivery type was given and is printed.
            QVERIFY(!text.contains(QStringLiteral("Expected Delivery Date")));
        }
        // The mobile isn't among the values passed to the screen, so it can only come from the
        // customer look-up. The +91 is added in the document.
        QVERIFY(probe.text(0).contains(QStringLiteral("+91 9876543210")));
    }

    void orderDocumentFailsWithItsLookUp()
    {
        // The order's rows load, and the customer look-up alone is refused. That is enough to stop
        // the document, and the wording is the one used for items.
        server->failPath("GET", QStringLiteral("customer_view?custCode=C001"), 500);
        seedOrder(QStringLiteral("WO-1"), 2);
        auto *screen = new CustomerOrderIndividualReport({QStringLiteral("WO-1"), QString(), QStringLiteral("Arun"),
                                                          QStringLiteral("C001"), QString(), QString()});
        // The probe is dropped, as no PDF is expected; the call is made for its wait.
        built(screen);
        QCOMPARE(screen->preview()->errorText(),
                 QStringLiteral("Failed to load unit entries: Error loading unit entries: 500"));
    }

    void quotationDocumentNumbersEachPageFromOne_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("one") << 1 << QList<int>{1};
        // A page holds 19 rows. Twenty rows leave one for page two, and 38 fill two pages exactly,
        // with no blank third.
        QTest::newRow("twenty") << 20 << QList<int>{19, 1};
        QTest::newRow("thirty-eight") << 38 << QList<int>{19, 19};
        QTest::newRow("none") << 0 << QList<int>{};
    }
    void quotationDocumentNumbersEachPageFromOne()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, perPage);
        QJsonArray stored;
        for (int i = 1; i <= rows; ++i)
            stored.append(QJsonObject{{"quotNo", "Q#1&2"}, {"itemGroup", marker("GR", i)}, {"itemName", "Cone"},
                                      {"unit", "500"}, {"rate", "12.5"}});
        // This row belongs to Q#1, the number left if Q#1&2 is cut at the &. Its marker GR999
        // would then appear among the expected ones.
        stored.append(QJsonObject{{"quotNo", "Q#1"}, {"itemGroup", "GR999"}});
        server->seed("quotation", stored);
        auto *screen = new QuotationEntryPDF(QStringLiteral("Q#1&2"), QStringLiteral("Arun"), QStringLiteral("9876543210"),
                                             QStringLiteral("Salem"), QStringLiteral("636001"));
        const PdfProbe probe = built(screen);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        QCOMPARE(probe.pageCount(), perPage.size());
        // Counts through all rows while the printed serial starts again on each page. With 20
        // rows, page two must begin with GR020, yet the number before it must be 1.
        int first = 1;
        // Without rows there are no pages to go through, and the page count above is the whole
        // check.
        for (int page = 0; page < perPage.size(); ++page) {
            const QStringList markers = viewMarkersOn(probe, page, "GR");
            QCOMPARE(markers.size(), perPage.at(page));
            QCOMPARE(markers.first(), marker("GR", first));
            QCOMPARE(viewSerialBefore(probe, page, markers.first()), 1);
            const QString text = probe.text(page);
            QCOMPARE(text.contains(QStringLiteral("Sivakasi")), page == 0);
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(perPage.size())));
            QVERIFY(text.contains(QStringLiteral("Terms & Conditions")));
            QVERIFY(text.contains(QStringLiteral("+91 9876543210")));
            first += perPage.at(page);
        }
    }

    void orderReportPageKeepsOneDate()
    {
        auto *screen = new OrderReport;
        navigator->push(screen);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(screen->fromField()->text(), today);
        QCOMPARE(screen->toField()->text(), today);
        // Picking either date must change both fields. The picks go forward to 2031 and then back
        // to 2001, so neither field may hold on to the later or the earlier date.
        ui::pickDate(screen, QStringLiteral("To Date"), QDate(2031, 7, 9));
        QCOMPARE(screen->fromField()->text(), QStringLiteral("2031-07-09"));
        QCOMPARE(screen->toField()->text(), QStringLiteral("2031-07-09"));
        ui::pickDate(screen, QStringLiteral("From Date"), QDate(2001, 1, 2));
        QCOMPARE(screen->toField()->text(), QStringLiteral("2001-01-02"));
        // The helper finds the button by its caption, so this spelling must stay the same as the
        // one on the screen.
        ui::clickButton(screen, QStringLiteral("Genarate"));
        ui::type(screen, QStringLiteral("Search.."), QStringLiteral("abc"));
        // Neither the button nor the search text changes the table: it keeps one row of 11 blank
        // cells, one for each heading below.
        QCOMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(screen->model()->columnCount(), 11);
        QCOMPARE(modelLine(screen->model(), 0), QStringList(11, QString()));
        QCOMPARE(ui::tableHeadings(screen->table()),
                 (QStringList{"S.no", "Date", "Order Number", "Customer Name", "Mobile Number", "Total Quantity",
                              "Sub Total", "Tax Value", "Discount%", "Grant Total", "Action"}));
        // Requests still on their way are waited for first. Otherwise the list could be empty just
        // because one had not arrived yet, and the next line would pass by chance.
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestOrderViews)
#include "test_order_views.moc"
