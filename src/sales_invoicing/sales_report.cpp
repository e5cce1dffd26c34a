/*
 * Describes the sales report to the shared report screen: which list it reads, which fields are
 * searched, which columns are drawn and what each action does. description() collects these as
 * values and callbacks, so the code here holds no state of its own. A press in an action column
 * comes back to rowAction with the row and the action's name; from there the row is turned into an
 * invoice view, a printed report, an edit screen or a tax invoice. The rules for the total line
 * and the firm are free functions, kept apart from any widget.
 */
#include "sales_invoicing/sales_report.h"

#include "invoice_documents/invoice_copy_files.h"
#include "invoice_documents/tax_invoice.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "records/record_keys.h"
#include "sales_invoicing/sales_invoice_report_pdf.h"
#include "sales_invoicing/sales_invoice_view.h"
#include "sales_invoicing/sales_report_pdf.h"
#include "sales_invoicing/tax_invoice_edit.h"
#include "shell/navigation_actions.h"
#include "kit/report_columns.h"

#include <QJsonValue>

namespace {
const QString &salesInvoiceNoKey = RecordKeys::invoiceNo;
const QString &salesNameKey = RecordKeys::custName;
const QString &salesCodeKey = RecordKeys::custCode;
const QString &salesGrandTotalKey = RecordKeys::grandTotal;
const QString adminKey = QStringLiteral("admin");
} // namespace

namespace SalesReportRules {

QString totalLine(const ShownTotal &shown, const QString &searchText)
{
    // An empty search hides the total altogether. With a search, an amount of 30050 paise is
    // turned into rupees and reads "Total : ₹300.5".
    if (searchText.isEmpty())
        return QString();
    return QStringLiteral("Total : ₹") + Formatting::shortestDouble(LineArithmetic::rupeesOf(shown.amount));
}

Firm firmOf(const Row &row)
{
    // The comparison is exact, including case, so a missing or differently written tag falls to
    // the first firm.
    return rowText(row, adminKey) == QLatin1String("ZTcones") ? Firm::Second : Firm::First;
}

} // namespace SalesReportRules

QList<RecordColumn> SalesReport::YourDataTableSource::columns()
{
    // The five actions under one heading: view, printed report, tax invoice, edit, test copies.
    const QColor blue(0x19, 0x76, 0xD2);
    // The positions must agree with ViewColumn to CopyFilesColumn in the header: the four data
    // columns take 0 to 3, and the actions follow from 4 (view) to 8 (copies). Inserting a column
    // before the actions means moving those constants too.
    return {RecordColumn::serial(QStringLiteral("S.No")),
            ReportColumns::day(QStringLiteral("Date")),
            RecordColumn::key(QStringLiteral("Invoice No"), salesInvoiceNoKey),
            RecordColumn::key(QStringLiteral("Customer/Company Name"), salesNameKey),
            RecordColumn::actionColumn(QStringLiteral("   Action"), Icons::view, viewAction, blue),
            RecordColumn::actionColumn(QString(), Icons::print, printAction, blue),
            RecordColumn::actionColumn(QString(), Icons::sales, taxInvoiceAction, Qt::darkGreen),
            RecordColumn::actionColumn(QString(), Icons::edit, editAction),
            RecordColumn::actionColumn(QString(), Icons::list, copyFilesAction)};
}

ReportDescription SalesReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Sales Report"), Icons::report);
    report.registerList(QStringLiteral("get_sales_entry/"), QStringLiteral("the sales invoices"));
    // The customer code can be searched although no column shows it, so a row may match on text
    // the user doesn't see.
    report.searchOffering({salesNameKey, salesCodeKey, salesInvoiceNoKey});
    report.keys.documentKey = salesInvoiceNoKey;
    // The field behind the amount given to totalLine.
    report.keys.amountKey = salesGrandTotalKey;
    // An invoice's line is its first row as stored: two invoices raised against one order are two lines.
    report.keys.firstReceivedPerDocument = true;
    report.columns = YourDataTableSource::columns();
    report.rowsPerPage = RowsPerPage;
    report.tableWidth = 1200;
    report.search = {TextSearchPart::afterAnyGenerate(), DateNarrowingPart::onGeneratePress()};
    report.searchConsoleLines = QString();
    report.dates = ReportDateRule::onDay(QStringLiteral("date"));
    report.datesEndToday = true;
    report.totalBesideHeading = true;
    // The total follows the text searched.
    report.totalLine = SalesReportRules::totalLine;
    // The preview receives the rows shown, so its total covers those and not the whole stored
    // list.
    report.printScreen = [](const QJsonArray &shown) { return new SaleReportPDF(shown); };
    // The names compared here are the same constants that columns() gives to its action columns;
    // an action without a branch here does nothing. View and print read the row in the same way,
    // while the edit screen takes its own set of values. Writing the copies is the one action that
    // doesn't use the row.
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action == viewAction)
            openFresh<SalesView>(context, SalesInvoiceParticulars::fromRow(record));
        else if (action == printAction)
            openFresh<SalesIndividualReportPDFView>(context, SalesInvoiceParticulars::fromRow(record));
        else if (action == editAction)
            openFresh<TaxInvoiceEdit>(context, TaxInvoiceEditValues::fromRow(record));
        else if (action == taxInvoiceAction)
            startTaxInvoice(SalesReportRules::firmOf(record), taxInvoicePartyOf(record), context);
        else if (action == copyFilesAction)
            startInvoiceCopyFiles();
    };
    return report;
}

// Opens by its class name from the route table and the side menu.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SalesReport)
