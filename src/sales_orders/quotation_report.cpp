/*
 * Describes the quotation report to the shared report frame as plain data: where the list comes
 * from, which keys identify and search a quotation, the columns, the date rule and the printed
 * document. description() fetches and filters nothing itself; the two functions it stores, for the
 * date column and for printing, run later with the rows handed to them.
 */
#include "sales_orders/quotation_report.h"

#include "platform/icons.h"
#include "sales_orders/sales_order_report_documents.h"
#include "sales_orders/sales_order_rules.h"
#include "records/record_keys.h"

namespace {
const QString quotNoKey = QStringLiteral("quotNo");
const QString custNameKey = RecordKeys::custName;
const QString custMobileKey = RecordKeys::custMobile;
} // namespace

ReportDescription QuotationReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Quotation Report"), Icons::menu);
    report.registerList(QStringLiteral("quotation_entry/"), QStringLiteral("the quotation list"));
    report.keys.searchKeys = {custNameKey, quotNoKey, custMobileKey};
    // A typed digit is most often the start of a mobile number: those come first.
    report.keys.suggestionKeys = {custMobileKey, quotNoKey, custNameKey};
    // A quotation is stored as one row per item, all under the same number, so a quotation of
    // three items would otherwise take three lines here.
    report.keys.documentKey = quotNoKey;
    report.keys.firstReceivedPerDocument = true;
    report.columns = {
        RecordColumn::serial(QStringLiteral("           S.No")),
        RecordColumn::computed(QStringLiteral("  Date"),
                               [](const Row &record) { return SalesOrderRules::shownDate(record, QStringLiteral("date")); }),
        RecordColumn::key(QStringLiteral("     Quotation Number"), quotNoKey),
        RecordColumn::key(QStringLiteral("Customer/Company Name"), custNameKey),
        RecordColumn::key(QStringLiteral("Mobile"), custMobileKey),
    };
    report.rowsPerPage = 25;
    report.tableWidth = 1200;
    report.minimumTableHeight = 640;
    report.dates = ReportDateRule::onDay(QStringLiteral("date"));
    report.datesEndToday = true;
    report.search = {TextSearchPart::firstOnEveryGenerate(), DateNarrowingPart::onGeneratePress()};
    // The view is made without a parent and returned as a bare pointer, so whoever calls this
    // takes it over.
    report.printScreen = [](const QJsonArray &shown) { return new QuotationReportPDFView(shown); };
    return report;
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(QuotationReport)
