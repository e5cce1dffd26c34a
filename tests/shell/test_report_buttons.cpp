/*
 * Checks the texts of the print and cancel buttons in two ways. The table test calls each report's
 * static description() and compares its fields with literal texts, so it opens no window and needs
 * no server. The second test opens the pending purchase order report on the fixture's screens and
 * looks at the real buttons, because an empty cancel text in a description does not by itself
 * prove that nothing is drawn.
 */
#include "attendance/attendance_report.h"
#include "attendance/salary_calculation.h"
#include "attendance/shift_report.h"
#include "balances/balance_sheet_report.h"
#include "balances/purchase_balance_report.h"
#include "challans/dc_report.h"
#include "employees/employee_report.h"
#include "employees/other_worker_report.h"
#include "masters/customer_report.h"
#include "masters/machine_report.h"
#include "masters/supplier_report.h"
#include "production_reports/daily_work_status_report.h"
#include "production_reports/finished_production_reports.h"
#include "production_reports/production_entry_reports.h"
#include "production_reports/stock_report.h"
#include "purchase_returns/purchase_return_report.h"
#include "purchase_returns/raw_material_reports.h"
#include "purchasing/po_pending_report.h"
#include "purchasing/po_report.h"
#include "purchasing/purchase_report.h"
#include "sales_invoicing/non_order_sales_report.h"
#include "sales_invoicing/sales_report.h"
#include "sales_orders/pending_order_report.h"
#include "sales_orders/quotation_report.h"
#include "sales_orders/sales_order_report.h"
#include "sales_returns/sales_returns_reports.h"
#include "kit/report_frame.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QPushButton>
#include <QtTest>

#include <functional>

// QTest stores and fetches column values through Qt's meta types, so the function type is made
// known there before it serves as a column below.
Q_DECLARE_METATYPE(std::function<ReportDescription()>)

// What every report's two buttons read: most say "PRINT" and "CANCEL", some "Print" and "Cancel" (or one of each),
// a report without a document has no print button, and the pending purchase order report has no cancel button.
class TestReportButtons : public QObject, private ScreenFixture
{
    Q_OBJECT
private Q_SLOTS:
    void buttonTexts_data()
    {
        // The column holds a function, not a finished description: a report's description is built
        // when its own row runs, so a failure in it falls on the row that names the report.
        QTest::addColumn<std::function<ReportDescription()>>("describe");
        QTest::addColumn<QString>("print");   // "" where the report prints nothing
        QTest::addColumn<QString>("cancel");  // "" where it has no cancel button

        const QString upperPrint = QStringLiteral("PRINT"), upperCancel = QStringLiteral("CANCEL");
        const QString print = QStringLiteral("Print"), cancel = QStringLiteral("Cancel");
        // A value streamed into a row must have exactly its column's type, so the helper takes
        // std::function and QString parameters; a bare lambda or a string literal streamed
        // directly would not match the columns.
        const auto row = [](const char *name, std::function<ReportDescription()> describe, const QString &p,
                            const QString &c) { QTest::newRow(name) << std::move(describe) << p << c; };
        row("customers", [] { return CustomerReport::description(); }, upperPrint, upperCancel);
        row("suppliers", [] { return SupplierReport::description(); }, upperPrint, upperCancel);
        row("machines", [] { return MachineReport::description(); }, upperPrint, upperCancel);
        row("sales orders", [] { return PurchaseOrderReport::description(); }, upperPrint, upperCancel);
        row("quotations", [] { return QuotationReport::description(); }, upperPrint, upperCancel);
        row("pending sales orders", [] { return PendingReport::description(); }, upperPrint, upperCancel);
        // An empty print text stands for a description with neither printScreen nor printScreenOf
        // set; whatever its printText holds is then left out of the comparison.
        row("non-order sales", [] { return NonOrderSalesReport::description(); }, QString(), upperCancel);
        row("sales", [] { return SalesReport::description(); }, upperPrint, upperCancel);
        row("attendance", [] { return AttendanceReport::description(); }, upperPrint, upperCancel);
        // The two texts are set apart from each other: this report pairs "PRINT" with "Cancel",
        // and the comparison is case-sensitive.
        row("salaries", [] { return SalaryCalculation::description(); }, upperPrint, cancel);
        row("shifts", [] { return ShiftReport::description(); }, upperPrint, upperCancel);
        row("punches", [] { return Punch::description(); }, upperPrint, upperCancel);
        row("employees", [] { return EmployeeReport::description(); }, upperPrint, upperCancel);
        row("other workers", [] { return Other_Worker_Report::description(); }, print, cancel);
        row("purchase orders", [] { return PoReport::description(); }, upperPrint, upperCancel);
        row("purchases", [] { return PurchaseReport::description(); }, print, cancel);
        // Both empty: no print callback and an empty cancelText. The widget test at the end opens
        // this same report.
        row("pending purchase orders", [] { return POPendingReport::description(); }, QString(), QString());
        row("purchase returns", [] { return PurchaseReturnReport::description(); }, upperPrint, cancel);
        row("raw material stock", [] { return RawMaterialStockEntries::description(); }, print, cancel);
        row("raw material issues", [] { return RawMaterialEntriesReport::description(); }, upperPrint, upperCancel);
        row("delivery challans", [] { return DcReport::description(); }, upperPrint, upperCancel);
        row("hand-bill challans", [] { return HandbilldcReport::description(); }, upperPrint, upperCancel);
        row("sales returns", [] { return SalesReturnsReports::description(); }, print, cancel);
        row("damage stock", [] { return DamageStockEntries::description(); }, print, cancel);
        row("sales balances", [] { return BalanceSheetReport::description(); }, upperPrint, upperCancel);
        row("purchase balances", [] { return PurchaseBalanceReport::description(); }, upperPrint, upperCancel);
        row("winding", [] { return WindingReport::description(); }, print, cancel);
        row("printing", [] { return PrintingReport::description(); }, print, cancel);
        row("finishing", [] { return FinishingReport::description(); }, print, cancel);
        row("production stock", [] { return OverallProduction::description(); }, print, cancel);
        row("printing and without printing", [] { return Winding_printing_production::description(); }, upperPrint,
            upperCancel);
        row("finished stock", [] { return StockReport::description(); }, upperPrint, upperCancel);
        row("daily work status", [] { return DailyWorkStatusReport::description(); }, upperPrint, upperCancel);
    }
    void buttonTexts()
    {
        QFETCH(std::function<ReportDescription()>, describe);
        QFETCH(QString, print);
        QFETCH(QString, cancel);
        const ReportDescription report = describe();
        // Either callback makes a report printable: printScreen takes the records alone,
        // printScreenOf the frame as well. Testing just one would read reports of the other kind
        // as having no print button.
        const bool prints = bool(report.printScreen) || bool(report.printScreenOf);
        QCOMPARE(prints ? report.printText : QString(), print);
        // Unlike the print text, the cancel text is compared without a condition, so a report
        // without the button has to hold an empty text.
        QCOMPARE(report.cancelText, cancel);
    }

    // A report without a cancel button shows none, with rows or without.
    void noCancelButtonWhereTheReportHasNone()
    {
        // The screens are started and stopped inside this slot, not in init and cleanup, so the
        // rows of buttonTexts run without a server.
        QVERIFY2(startScreens(QSize(1280, 800)), qPrintable(server->errorString()));
        auto *screen = openLoaded<POPendingReport>();
        // A hidden button may carry the text, and a visible one may carry another; what fails is a
        // visible button reading "cancel" in any case. The failure message is the text found.
        for (QPushButton *button : screen->findChildren<QPushButton *>())
            QVERIFY2(!button->isVisibleTo(screen) || button->text().compare(QLatin1String("cancel"), Qt::CaseInsensitive) != 0,
                     qPrintable(button->text()));
        stopScreens();
    }
};

CONEDESK_TEST_MAIN(TestReportButtons)
#include "test_report_buttons.moc"
