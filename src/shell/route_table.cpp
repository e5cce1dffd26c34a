#include "shell/route_table.h"

#include "shell/screen_factory.h"

#include <QUrl>
#include <QWidget>

namespace {
// Each entry opens a fresh screen of its class with its parent as its one argument, through the subsystems' screen factories;
// a class not built yet opens nothing.
QList<RouteEntry> buildTable()
{
    // clang-format off
    QList<RouteEntry> table{
        {QStringLiteral("/"), QStringLiteral("Home"), nullptr},
        {QStringLiteral("purchase_entry"), QStringLiteral("Purchase"), nullptr},
        {QStringLiteral("/itempages"), QStringLiteral("ItemGroupPage"), nullptr},
        {QStringLiteral("entry_sales"), QStringLiteral("EntrySales"), nullptr},
        {QStringLiteral("non_order_entry_sales"), QStringLiteral("NonrderSaleEntry"), nullptr},
        {QStringLiteral("empID_creation"), QStringLiteral("EmpIDCreation"), nullptr},
        {QStringLiteral("dc"), QStringLiteral("Dc"), nullptr},
        {QStringLiteral("sales_return"), QStringLiteral("SalesReturn"), nullptr},
        {QStringLiteral("quotation_entry"), QStringLiteral("QuotationEntry"), nullptr},
        {QStringLiteral("delivery_challan_report"), QStringLiteral("DcReport"), nullptr},
        {QStringLiteral("order_report"), QStringLiteral("OrderReport"), nullptr},
        {QStringLiteral("quotation_report"), QStringLiteral("QuotationReport"), nullptr},
        {QStringLiteral("purchase_order"), QStringLiteral("Purchaseorder"), nullptr},
        {QStringLiteral("purchase_return"), QStringLiteral("PurchaseReturn"), nullptr},
        {QStringLiteral("purchase_order_report"), QStringLiteral("PurchaseOrderReport"), nullptr},
        {QStringLiteral("purchase_return_report"), QStringLiteral("PurchaseReturnReport"), nullptr},
        {QStringLiteral("employee_profile_update"), QStringLiteral("EmployeeProfileUpdate"), nullptr},
        {QStringLiteral("shift_entry"), QStringLiteral("ShiftCreation"), nullptr},
        {QStringLiteral("salary_payment_entry"), QStringLiteral("SalaryPaymentEntry"), nullptr},
        {QStringLiteral("customer_entry"), QStringLiteral("CustomerEntry"), nullptr},
        {QStringLiteral("supplier_entry"), QStringLiteral("SupplierEntry"), nullptr},
        {QStringLiteral("employee_entry"), QStringLiteral("EmployeeProfileUpdate"), nullptr},
        {QStringLiteral("machine_entry"), QStringLiteral("MachineEntry"), nullptr},
        {QStringLiteral("finger_print_entry"), QStringLiteral("FingerPrint"), nullptr},
        {QStringLiteral("/item_entry"), QStringLiteral("ItemInsertPage"), nullptr},
        {QStringLiteral("production_entry"), QStringLiteral("ProductionEntry"), nullptr},
        {QStringLiteral("colour_entry"), QStringLiteral("ColoursEntry"), nullptr},
        {QStringLiteral("csv_fiel_select"), QStringLiteral("CSVfileSelecter"), nullptr},
        {QStringLiteral("transport_entry"), QStringLiteral("TransPortEntry"), nullptr},
        {QStringLiteral("/settings_entry"), QStringLiteral("SettingsEntry"), nullptr},
        {QStringLiteral("customer_report"), QStringLiteral("CustomerReport"), nullptr},
        {QStringLiteral("get_po_pending_report"), QStringLiteral("POPendingReport"), nullptr},
        {QStringLiteral("attendance_report"), QStringLiteral("AttendanceReport"), nullptr},
        {QStringLiteral("attendance_entry"), QStringLiteral("Attendance"), nullptr},
        {QStringLiteral("sales_order_entry"), QStringLiteral("SalesOrderEntry"), nullptr},
        {QStringLiteral("daily_work_status"), QStringLiteral("DailyWorkStatus"), nullptr},
        {QStringLiteral("fb_device_report"), QStringLiteral("FPDeviceReport"), nullptr},
        {QStringLiteral("sales_return_reportss"), QStringLiteral("SalesReturnsReports"), nullptr},
        {QStringLiteral("damage_stock"), QStringLiteral("DamageStockEntries"), nullptr},
        {QStringLiteral("get_pending_report"), QStringLiteral("PendingReport"), nullptr},
        {QStringLiteral("finishing_report"), QStringLiteral("FinishingReport"), nullptr},
        {QStringLiteral("shift_report"), QStringLiteral("ShiftReport"), nullptr},
        {QStringLiteral("machine_report"), QStringLiteral("MachineReport"), nullptr},
        {QStringLiteral("supplier_report"), QStringLiteral("SupplierReport"), nullptr},
        {QStringLiteral("company_info"), QStringLiteral("CompanyInfo"), nullptr},
        {QStringLiteral("old_entry_sales"), QStringLiteral("OldEntrySales"), nullptr},
        {QStringLiteral("raw_Materials"), QStringLiteral("RawMaterialStockEntries"), nullptr},
        {QStringLiteral("winding_report"), QStringLiteral("WindingReport"), nullptr},
        {QStringLiteral("other_worker_report"), QStringLiteral("Other_Worker_Report"), nullptr},
        {QStringLiteral("salary_report"), QStringLiteral("SalaryCalculation"), nullptr},
        {QStringLiteral("po_creation"), QStringLiteral("PoCreation"), nullptr},
        {QStringLiteral("balancesheet_entry"), QStringLiteral("BalanaceSheet"), nullptr},
        {QStringLiteral("purchase_report"), QStringLiteral("PurchaseReport"), nullptr},
        {QStringLiteral("po_report"), QStringLiteral("PoReport"), nullptr},
        {QStringLiteral("balancesheetreport"), QStringLiteral("BalanceSheetReport"), nullptr},
        {QStringLiteral("product_code_creation"), QStringLiteral("ProductCodeCreation"), nullptr},
        {QStringLiteral("sales_report"), QStringLiteral("SalesReport"), nullptr},
        {QStringLiteral("employee_report"), QStringLiteral("EmployeeReport"), nullptr},
        {QStringLiteral("production_overall_stocks_"), QStringLiteral("OverallProduction"), nullptr},
        {QStringLiteral("stock_report"), QStringLiteral("StockReport"), nullptr},
        {QStringLiteral("winding"), QStringLiteral("WorkerTab"), nullptr},
        {QStringLiteral("worker_entry"), QStringLiteral("WorkerEntry"), nullptr},
        {QStringLiteral("printwith"), QStringLiteral("WithPrinting"), nullptr},
        {QStringLiteral("printing_report"), QStringLiteral("PrintingReport"), nullptr},
        {QStringLiteral("/DWSreport"), QStringLiteral("DailyWorkStatusReport"), nullptr},
        {QStringLiteral("/daily_work_status"), QStringLiteral("DailyWorkStatus"), nullptr},
        {QStringLiteral("non_sales_report"), QStringLiteral("NonOrderSalesReport"), nullptr},
        {QStringLiteral("winding_printing_production_report"), QStringLiteral("Winding_printing_production"), nullptr},
        {QStringLiteral("raw_material_entry"), QStringLiteral("Raw_material"), nullptr},
        {QStringLiteral("sampledc"), QStringLiteral("SampleDC"), nullptr},
        {QStringLiteral("hand_delivery_challan_report"), QStringLiteral("HandbilldcReport"), nullptr},
        {QStringLiteral("raw_Materials_report"), QStringLiteral("RawMaterialEntriesReport"), nullptr},
        {QStringLiteral("punch_report"), QStringLiteral("Punch"), nullptr},
        {QStringLiteral("balancesheet_entry_purchase"), QStringLiteral("PurchaseBalanceSheet"), nullptr},
        {QStringLiteral("purchase_balance_report"), QStringLiteral("PurchaseBalanceReport"), nullptr},
        {QStringLiteral("Self"), QStringLiteral("Self"), nullptr},
    };
    // clang-format on
    return table;
}
} // namespace

const QList<RouteEntry> &routeTable()
{
    static const QList<RouteEntry> table = buildTable();
    return table;
}

QString routePath(const QString &routeName)
{
    // Only the path counts: a query or fragment after it opens the same screen.
    return QUrl(routeName, QUrl::TolerantMode).path(QUrl::FullyDecoded);
}

QWidget *getPageWidget(const QString &routeName, QWidget *parent)
{
    if (routeName.isEmpty())
        return nullptr;
    const QString path = routePath(routeName);
    for (const RouteEntry &entry : routeTable()) {
        if (entry.name == path)
            return entry.create ? entry.create(parent) : createScreen(entry.screen, parent);
    }
    return nullptr;
}
