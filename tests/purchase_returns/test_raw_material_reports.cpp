#include "purchase_returns/edit_raw_material.h"
#include "purchase_returns/preturn_view.h"
#include "purchase_returns/purchase_return_report.h"
#include "purchase_returns/raw_material_reports.h"

#include "masters/product_code_creation.h"
#include "platform/paginated_data_table.h"
#include "kit/entry_form.h"
#include "shell/home.h"
#include "kit/view_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

QList<Row> returnRows()
{
    const auto row = [](const QJsonValue &number, const QString &date, const QString &supplier, const QString &total) {
        Row r{{"date", date}, {"supName", supplier}, {"supCode", "S001"}, {"grandTotal", total}, {"prodCode", "CB7"}};
        if (!number.isUndefined())
            r.insert("preturnNo", number);
        return r;
    };
    return {row("PR2612/001", "2026-12-01 10:00:00.000", "Reel House", "100.25"),
            row("PR2612/001", "2026-12-09 10:00:00.000", "Other", "100.25"),
            row("PR2612/002", "2026-12-03 00:00:00.000", "Reel Mart", "200.25"),
            row("PR2612/002", "2026-12-03 00:00:00.000", "Reel Mart", "200.25"),
            row(QJsonValue::Undefined, "2026-12-02 10:00:00.000", "Paper Co", "5")};
}

bool buttonShown(QWidget *screen, const QString &text)
{
    for (auto *button : screen->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button->isVisibleTo(screen);
    }
    return false;
}

} // namespace

// The purchase return report, the raw material stock and issue reports by what is their own (their keys, columns,
// totals and actions, over plain rows), and the return's view and the stock row's edit against the real data server.
class TestRawMaterialReports : public QObject, private ScreenFixture
{
    Q_OBJECT

    // The view of a return pushed and its look-ups answered.
    bool openedView(const PurchaseReturnRow &returned, preturnView **opened)
    {
        auto *view = new preturnView(returned);
        QSignalSpy loaded(view, &preturnView::loaded);
        navigator->push(view);
        *opened = view;
        return loaded.wait(ui::timeout());
    }

private Q_SLOTS:
    void init() { QVERIFY(startScreens(QSize(1400, 1000))); }
    void cleanup() { stopScreens(); }

    // One line per return, the first row the server sent of it; rows without a number make one line of "null".
    void oneLinePerReturn()
    {
        const ReportDescription report = PurchaseReturnReport::description();
        const QList<Row> listed = ReportRecords::listed(returnRows(), report.keys);
        QCOMPARE(listed.size(), 3);
        QStringList suppliers;
        for (const Row &line : listed)
            suppliers << line.value("supName").toString();
        QCOMPARE(suppliers, (QStringList{"Reel Mart", "Paper Co", "Reel House"}));
        QCOMPARE(report.columns.at(2).text(listed.at(1), 1), QStringLiteral("null"));
        // Each return counts once in the total, as a double reads.
        const QList<Row> two{listed.at(0), listed.at(2)};
        QCOMPARE(report.totalLine(ReportRecords::totalOf(two, report.keys), "reel"), QStringLiteral("Total : ₹300.5"));
        QCOMPARE(report.totalLine(ReportRecords::totalOf(two, report.keys), ""), QString());
        QCOMPARE(ReportRecords::searched(listed, report.keys, "REEL").size(), 2);
        QCOMPARE(ReportRecords::suggestions(listed, report.keys, "re"), (QStringList{"Reel Mart", "Reel House"}));
    }

    // From and To on the same day keep that day and a return dated at the next midnight.
    void oneDayKeepsTheNextMidnight()
    {
        const ReportDescription report = PurchaseReturnReport::description();
        QList<Row> rows{Row{{"preturnNo", "A"}, {"date", "2026-12-03 09:00:00.000"}},
                        Row{{"preturnNo", "B"}, {"date", "2026-12-04 00:00:00.000"}},
                        Row{{"preturnNo", "C"}, {"date", "2026-12-04 00:00:01.000"}},
                        Row{{"preturnNo", "D"}, {"date", "2026-12-02 23:59:59.000"}}};
        const ReportStore store = ReportStore::of(rows, report.keys, report.dates);
        const QDateTime day = QDate(2026, 12, 3).startOfDay();
        const QList<int> kept = store.withinDates(store.listed(), *report.dates, day, day);
        QStringList numbers;
        for (const Row &row : store.rows(kept))
            numbers << row.value("preturnNo").toString();
        numbers.sort();
        QCOMPARE(numbers, (QStringList{"A", "B"}));
    }

    // A reel shows its serial number and weight and "-" for a quantity; a product the other way round; the totals
    // read each as a double.
    void stockColumnsAndTotals()
    {
        const ReportDescription report = RawMaterialStockEntries::description();
        const Row reel{{"prodCode", "AB-1"}, {"prodName", "GSM 120"}, {"sNo", "101"}, {"totalweight", "2.75"}};
        const Row product{{"prodCode", "CB7"}, {"prodName", "CORE"}, {"qty", 12}};
        QCOMPARE(report.columns.at(4).text(reel, 0), QStringLiteral("101"));
        QCOMPARE(report.columns.at(6).text(reel, 0), QStringLiteral("-"));
        QCOMPARE(report.columns.at(4).text(product, 0), QStringLiteral("-"));
        QCOMPARE(report.columns.at(6).text(product, 0), QStringLiteral("12"));
        QCOMPARE(RawMaterialStockEntries::totalsOf({reel, product}), QStringLiteral("Quantity: 12.0    GSM: 2.75"));
        QCOMPARE(RawMaterialStockEntries::totalsOf({}), QStringLiteral("Quantity: 0.0    GSM: 0.0"));
        // Summed as decimals: as doubles the weights read 302.79999999999995 and the quantities 0.30000000000000004.
        const Row heavy{{"prodCode", "AB-2"}, {"prodName", "GSM 120"}, {"sNo", "102"}, {"totalweight", "152.35"}};
        const Row heavier{{"prodCode", "AB-3"}, {"prodName", "GSM 120"}, {"sNo", "103"}, {"totalweight", "150.45"}};
        const Row tenth{{"prodCode", "PX"}, {"prodName", "PASTE"}, {"qty", "0.1"}};
        const Row fifth{{"prodCode", "PY"}, {"prodName", "PASTE"}, {"qty", 0.2}};
        QCOMPARE(RawMaterialStockEntries::totalsOf({heavy, heavier, tenth, fifth}),
                 QStringLiteral("Quantity: 0.3    GSM: 302.8"));
        // Search anywhere in the name or code, suggestions only from the start.
        QCOMPARE(ReportRecords::searched({reel, product}, report.keys, "ore").size(), 1);
        QCOMPARE(ReportRecords::suggestions({reel, product}, report.keys, "c"), (QStringList{"CORE", "CB7"}));
        const ReportDescription issues = RawMaterialEntriesReport::description();
        QCOMPARE(issues.totalLine(ReportRecords::totalOf({product}, issues.keys), "c"), QStringLiteral("Total : 12.0"));
        QCOMPARE(issues.totalLine(ReportRecords::totalOf({}, issues.keys), "zz"), QStringLiteral("Total : 0.0"));
    }

    // The stock report on the server: a search shows both totals beside the heading, the edit opens from a row.
    void stockReportOnTheServer()
    {
        server->seed("raw_material", QJsonArray{QJsonObject{{"date", "2026-12-10 09:00:00.000"}, {"prodCode", "CB7"},
                                                            {"prodName", "CORE BOARD"}, {"unit", "NOS"}, {"qty", 30}},
                                                QJsonObject{{"date", "2026-12-12 09:00:00.000"}, {"prodCode", "AB-1"},
                                                            {"prodName", "GSM 120 X"}, {"unit", "KG"}, {"sNo", "101"},
                                                            {"totalweight", "152.5"}}});
        auto *report = openLoaded<RawMaterialStockEntries>();
        QVERIFY(buttonShown(report, "Cancel"));
        ui::fill(report, "Search", "zz");
        report->runPendingSearch();
        // "Print" stays for a list without rows; "Cancel" goes with the rows.
        QVERIFY(report->printButton()->isVisibleTo(report));
        QCOMPARE(report->printButton()->text(), QStringLiteral("Print"));
        QVERIFY(!buttonShown(report, "Cancel"));
        ui::fill(report, "Search", "core");
        QTRY_COMPARE(report->totalText(), QStringLiteral("Quantity: 30.0    GSM: 0.0"));
        ui::fill(report, "Search", "");
        QTRY_COMPARE(report->shownCount(), 2);
        QCOMPARE(report->totalText(), QString());
        auto *table = report->findChild<PaginatedDataTable *>();
        ui::pressRowAction(table, 1, 8, RawMaterialStockEntries::editAction);
        QTRY_VERIFY(qobject_cast<EditRawMaterial *>(ui::topPage(navigator.get())));
        auto *edit = qobject_cast<EditRawMaterial *>(ui::topPage(navigator.get()));
        QCOMPARE(edit->form()->value(EditRawMaterial::qtyLabel), QStringLiteral("30"));
    }

    // The view of a return: its rows and the purchase's, the return's total as the decimal it sums to, and the
    // purchase's grand total less it.
    void aReturnsView()
    {
        server->seed("purchase_return",
                     QJsonArray{QJsonObject{{"preturnNo", "PR2612/042"}, {"invoiceNo", "PI/7"}, {"prodCode", "CB7"},
                                            {"prodName", "CORE"}, {"total", "100.5"}},
                                QJsonObject{{"preturnNo", "PR2612/042"}, {"invoiceNo", "PI/7"}, {"prodCode", "PX"},
                                            {"prodName", "PASTE"}, {"total", "50"}}});
        server->seed("purchase_entry_item",
                     QJsonArray{QJsonObject{{"invoiceNo", "PI/7"}, {"prodCode", "CB7"}, {"grandTotal", "500.25"}},
                                QJsonObject{{"invoiceNo", "PI/7"}, {"prodCode", "PX"}, {"grandTotal", "500.25"}}});
        preturnView *view = nullptr;
        QVERIFY(openedView(PurchaseReturnRow{.date = "2026-12-14T22:30:00Z", .preturnNo = "PR2612/042"}, &view));
        QCOMPARE(view->resultBox()->state(), ViewStateBox::Filled);
        QCOMPARE(view->totalText(), QStringLiteral("Total:  150.5"));
        QCOMPARE(view->grandTotalText(), QStringLiteral("Grand Total: 349.75"));
        QCOMPARE(view->returnTable()->rowCount(), 2);
        QCOMPARE(view->purchaseTable()->item(1, 1)->text(), QStringLiteral("PX"));
        QCOMPARE(PurchaseReturnRules::viewDate("2026-12-14T22:30:00Z"), QStringLiteral("14-12-2026"));
        QCOMPARE(PurchaseReturnRules::viewDate("2026-12-14 23:30:00.000"), QStringLiteral("14-12-2026"));

        // Summed and taken off as decimals: as doubles the total read 0.30000000000000004 and the grand total 0.00.
        server->seed("purchase_return",
                     QJsonArray{QJsonObject{{"preturnNo", "PR2612/043"}, {"invoiceNo", "PI/8"}, {"prodCode", "CB7"},
                                            {"prodName", "CORE"}, {"total", "0.1"}},
                                QJsonObject{{"preturnNo", "PR2612/043"}, {"invoiceNo", "PI/8"}, {"prodCode", "PX"},
                                            {"prodName", "PASTE"}, {"total", "0.2"}}});
        server->seed("purchase_entry_item",
                     QJsonArray{QJsonObject{{"invoiceNo", "PI/8"}, {"prodCode", "CB7"}, {"grandTotal", "0.305"}}});
        preturnView *exact = nullptr;
        QVERIFY(openedView(PurchaseReturnRow{.date = "2026-12-14T10:30:00Z", .preturnNo = "PR2612/043"}, &exact));
        QCOMPARE(exact->totalText(), QStringLiteral("Total:  0.3"));
        QCOMPARE(exact->grandTotalText(), QStringLiteral("Grand Total: 0.01"));

        // A number the server has no rows of is a failure told in the result area.
        preturnView *missing = nullptr;
        QVERIFY(openedView(PurchaseReturnRow{.preturnNo = "PR2612/999"}, &missing));
        QCOMPARE(missing->resultBox()->state(), ViewStateBox::Failed);
        QVERIFY(missing->resultBox()->text().startsWith(QStringLiteral("Error: Exception: Failed to load unit entries: ")));

        // A refused look-up reads as the exceptions that carried it.
        server->failPath("GET", "get_preturn_view", 404);
        preturnView *refused = nullptr;
        QVERIFY(openedView(PurchaseReturnRow{.preturnNo = "PR2612/042"}, &refused));
        QCOMPARE(refused->resultBox()->text(),
                 QStringLiteral("Error: Exception: Failed to load unit entries: Exception: Error loading unit entries: 404"));
    }

    // A return stored without a supplier mobile shows the mobile empty in its view, opened from its report line.
    void aReturnWithoutAMobile()
    {
        server->seed("purchase_return", QJsonArray{QJsonObject{{"date", "2026-12-14 10:00:00.000"},
                                                               {"preturnNo", "PR2612/042"}, {"invoiceNo", "PI/7"},
                                                               {"supName", "Reel House"}, {"supMobile", ""},
                                                               {"prodCode", "CB7"}, {"prodName", "CORE"},
                                                               {"total", "100.5"}, {"grandTotal", "100.50"}}});
        auto *report = openLoaded<PurchaseReturnReport>();
        QCOMPARE(report->shownCount(), 1);
        ui::pressRowAction(report->table(), 0, 5, PurchaseReturnReport::viewAction);
        QTRY_VERIFY(qobject_cast<preturnView *>(ui::topPage(navigator.get())));
        auto *view = qobject_cast<preturnView *>(ui::topPage(navigator.get()));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Supplier Mobile"))->text(), QString());
        QVERIFY(ui::hasField(view, QStringLiteral("Supplier Mobile")));

        // The report's Cancel opens the home dashboard before it asks.
        navigator->closeTop();
        QTRY_VERIFY(ui::topPage(navigator.get()) == report);
        ui::clickButton(report, "Cancel");
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));
        QCOMPARE(ui::alertText("Confirmation"), QStringLiteral("Do you want to cancel?"));
        ui::pressAlertButton("Confirmation", "No");
    }

    // The edit sends only the name; a name another product holds is told as such, any other failure says the name
    // was not saved.
    void theEditTellsWhyANameWasNotSaved()
    {
        QCOMPARE(EditRawMaterial::shownLabels("GSM 120"), (QStringList{"Product Code", "Product Name", "S.No", "Weight"}));
        QCOMPARE(EditRawMaterial::shownLabels("gsm 120"), (QStringList{"Product Code", "Product Name", "Quantity"}));
        server->seed("product", QJsonArray{QJsonObject{{"prodCode", "CB7"}, {"prodName", "CORE BOARD"}, {"unit", "NOS"}},
                                           QJsonObject{{"prodCode", "PX"}, {"prodName", "PASTE"}, {"unit", "KG"}}});
        auto *edit = new EditRawMaterial(RawMaterialStock{.prodCode = "CB7", .prodName = "CORE BOARD", .unit = "NOS",
                                                          .qty = "30"});
        navigator->push(edit);
        QSignalSpy finished(edit, &EditRawMaterial::updateFinished);
        ui::fill(edit, EditRawMaterial::nameLabel, "");
        ui::clickButton(edit, EditRawMaterial::updateText);
        QCOMPARE(edit->errorText(), QStringLiteral("* Enter a Product Name"));
        ui::type(edit, EditRawMaterial::qtyLabel, "9");
        QCOMPARE(edit->errorText(), QString());
        ui::fill(edit, EditRawMaterial::nameLabel, "PASTE");
        ui::clickButton(edit, EditRawMaterial::updateText);
        QVERIFY(finished.wait(ui::timeout()));
        QCOMPARE(edit->errorText(), EditRawMaterial::nameTaken);
        server->failPath("PUT", "product_update/CB7", 500);
        ui::fill(edit, EditRawMaterial::nameLabel, "CORE BOARD 2");
        ui::clickButton(edit, EditRawMaterial::updateText);
        QVERIFY(finished.wait(ui::timeout()));
        QCOMPARE(edit->errorText(), EditRawMaterial::notSaved);
        server->clearFailures();
        ui::clickButton(edit, EditRawMaterial::updateText);
        QVERIFY(finished.wait(ui::timeout()));
        QCOMPARE(ui::alertText("Product"), QStringLiteral("Updated Successfully"));
        QCOMPARE(server->rows("product").at(0).toObject().value("prodName").toString(), QStringLiteral("CORE BOARD 2"));
        // The body's keys in the product update's order.
        const QByteArray today = QDate::currentDate().toString("yyyy-MM-dd").toUtf8();
        QCOMPARE(server->requests("PUT", "product_update/CB7").last().body,
                 "{\"prodCode\":\"CB7\",\"prodName\":\"CORE BOARD 2\",\"modifyDate\":\"" + today
                     + "\",\"unit\":\"NOS\"}");
        ui::pressAlertButton("Product", "OK");
        QTRY_VERIFY(qobject_cast<ProductCodeCreation *>(ui::topPage(navigator.get())));
    }
};

CONEDESK_TEST_MAIN(TestRawMaterialReports)
#include "test_raw_material_reports.moc"
