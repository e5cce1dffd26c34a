#include "shell/side_menu_tree.h"
#include "platform/icons.h"

namespace {
QList<MenuEntry> buildTree()
{
    return {
        {QStringLiteral("Home"), QStringLiteral("/"), Icons::home, {}},
        {QStringLiteral("Purchase"), QStringLiteral("/purchase"), Icons::purchase,
         {
             {QStringLiteral("Create Product"), QStringLiteral("product_code_creation"), {}, {}},
             {QStringLiteral("Purchase Order"), QStringLiteral("po_creation"), {}, {}},
             {QStringLiteral("Purchase Entry"), QStringLiteral("purchase_entry"), {}, {}}
         }},
        {QStringLiteral("Sales"), QStringLiteral("/sales"), Icons::sales,
         {
             {QStringLiteral("Sales Order"), QStringLiteral("purchase_order"), {}, {}},
             {QStringLiteral("Sales Entry"), QStringLiteral("entry_sales"), {}, {}},
             {QStringLiteral("Sales Return"), QStringLiteral("sales_return"), {}, {}},
             {QStringLiteral("Non Order Sales Entry"), QStringLiteral("non_order_entry_sales"), {}, {}},
             {QStringLiteral("Delivery Challan Entry"), QStringLiteral("dc"), {}, {}},
             {QStringLiteral("Hand Bill DC"), QStringLiteral("sampledc"), {}, {}},
             {QStringLiteral("Quotation"), QStringLiteral("quotation_entry"), {}, {}}
         }},
        {QStringLiteral("Master Entry"), QStringLiteral("/master"), Icons::masters,
         {
             {QStringLiteral("Item"), QStringLiteral("/item_entry"), {}, {}},
             {QStringLiteral("Employee"), QStringLiteral("employee_profile_update"), {}, {}},
             {QStringLiteral("Shift"), QStringLiteral("shift_entry"), {}, {}},
             {QStringLiteral("Machine"), QStringLiteral("machine_entry"), {}, {}},
             {QStringLiteral("Sales Balance"), QStringLiteral("balancesheet_entry"), {}, {}},
             {QStringLiteral("Purchase Balance"), QStringLiteral("balancesheet_entry_purchase"), {}, {}},
             {QStringLiteral("Worker"), QStringLiteral("worker_entry"), {}, {}},
             {QStringLiteral("Production"), QStringLiteral("production_entry"), {}, {}},
             {QStringLiteral("Raw_Material"), QStringLiteral("raw_material_entry"), {}, {}}
         }},
        {QStringLiteral("Report"), QStringLiteral("/report"), Icons::report,
         {
             {QStringLiteral("Item"), QStringLiteral("/itempages"), {}, {}},
             {QStringLiteral("Sales Order"), QStringLiteral("purchase_order_report"), {}, {}},
             {QStringLiteral("Sales"), QStringLiteral("sales_report"), {}, {}},
             {QStringLiteral("Sales Return"), QStringLiteral("sales_return_reportss"), {}, {}},
             {QStringLiteral("Non Order Sales "), QStringLiteral("non_sales_report"), {}, {}},
             {QStringLiteral("Sales Pending Order"), QStringLiteral("get_pending_report"), {}, {}},
             {QStringLiteral("Purchase Order"), QStringLiteral("po_report"), {}, {}},
             {QStringLiteral("Purchase"), QStringLiteral("purchase_report"), {}, {}},
             {QStringLiteral("PO Pending Order"), QStringLiteral("get_po_pending_report"), {}, {}},
             {QStringLiteral("Delivery Challan"), QStringLiteral("delivery_challan_report"), {}, {}},
             {QStringLiteral("Damage Report"), QStringLiteral("damage_stock"), {}, {}},
             {QStringLiteral("Hand Bill DC"), QStringLiteral("hand_delivery_challan_report"), {}, {}},
             {QStringLiteral("Sales Balance"), QStringLiteral("balancesheetreport"), {}, {}},
             {QStringLiteral("Purchase Balance"), QStringLiteral("purchase_balance_report"), {}, {}},
             {QStringLiteral("Quotation"), QStringLiteral("quotation_report"), {}, {}},
             {QStringLiteral("Employee"), QStringLiteral("employee_report"), {}, {}},
             {QStringLiteral("Machine"), QStringLiteral("machine_report"), {}, {}},
             {QStringLiteral("Shift"), QStringLiteral("shift_report"), {}, {}},
             {QStringLiteral("Winding"), QStringLiteral("winding_report"), {}, {}},
             {QStringLiteral("Printing"), QStringLiteral("printing_report"), {}, {}},
             {QStringLiteral("Finishing"), QStringLiteral("finishing_report"), {}, {}},
             {QStringLiteral("Other Workers"), QStringLiteral("other_worker_report"), {}, {}},
             {QStringLiteral("Production Stock"), QStringLiteral("production_overall_stocks_"), {}, {}},
             {QStringLiteral("Stock"), QStringLiteral("stock_report"), {}, {}},
             {QStringLiteral("Raw Material Stock"), QStringLiteral("raw_Materials"), {}, {}},
             {QStringLiteral("Raw Material Entry"), QStringLiteral("raw_Materials_report"), {}, {}},
             {QStringLiteral("Customer"), QStringLiteral("customer_report"), {}, {}},
             {QStringLiteral("Supplier"), QStringLiteral("supplier_report"), {}, {}},
             {QStringLiteral("Attendance"), QStringLiteral("attendance_report"), {}, {}},
             {QStringLiteral("Salary Payment"), QStringLiteral("salary_report"), {}, {}},
             {QStringLiteral("Daily Work Status"), QStringLiteral("/DWSreport"), {}, {}},
             {QStringLiteral("Printing And Without Printing"), QStringLiteral("winding_printing_production_report"), {}, {}}
         }},
        {QStringLiteral("Daily Work Status"), QStringLiteral("/daily_work_status"), Icons::dailyWork, {}},
        {QStringLiteral("Settings"), QStringLiteral("/settings_entry"), Icons::settings, {}},
    };
}
} // namespace

const QList<MenuEntry> &sideMenuTree()
{
    static const QList<MenuEntry> tree = buildTree();
    return tree;
}

bool isMenuEntrySelected(const MenuEntry &entry, const QString &selectedRoute)
{
    return entry.isLeaf() && entry.route == selectedRoute;
}

bool isMenuGroupInitiallyOpen(const MenuEntry &group, const QString &selectedRoute)
{
    if (group.isLeaf())
        return false;
    if (group.route == selectedRoute)
        return true;
    for (const MenuEntry &child : group.children) {
        if (child.route == selectedRoute)
            return true;
    }
    return false;
}
