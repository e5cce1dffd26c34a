#include "masters/supplier_report.h"

#include "masters/register_list_documents.h"
#include "masters/supplier_view.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "shell/navigation_actions.h"

namespace {
const QString supplierListPath = QStringLiteral("fetch_supplier/");
const QString dateKey = QStringLiteral("date");
const QString supplierCodeKey = QStringLiteral("supCode");
const QString supplierNameKey = QStringLiteral("supName");
const QString supplierAddressKey = QStringLiteral("supAddress");
const QString pincodeKey = QStringLiteral("pincode");
const QString supplierMobileKey = QStringLiteral("supMobile");
const QString supplierEditAction = QStringLiteral("Edit");

// Name and address wrap within this width.
constexpr int wrapWidth = 170;
} // namespace

namespace SupplierReportRules {

QString dateCell(const Row &record)
{
    if (!record.contains(dateKey) || record.value(dateKey).isNull())
        return {};
    const QString stored = rowText(record, dateKey);
    const auto when = Formatting::parseIsoDateTime(stored);
    return when ? Formatting::displayDate(when->toLocalTime()) : stored;
}

std::optional<ViewValues> viewValuesOf(const Row &record)
{
    const std::optional<qint64> id = ReportRecords::wholeNumber(record.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    return ViewValues{*id,
                      rowText(record, supplierCodeKey),
                      rowText(record, supplierNameKey),
                      rowText(record, supplierAddressKey),
                      rowText(record, pincodeKey),
                      ReportRecords::wholeNumber(record.value(supplierMobileKey))};
}

} // namespace SupplierReportRules

QList<RecordColumn> SupplierReport::YourDataTableSource::columns()
{
    RecordColumn edit = RecordColumn::actionColumn(QStringLiteral("     Action"), Icons::edit, supplierEditAction,
                                                   Qt::blue);
    edit.actionAllowed = [](const Row &record) { return SupplierReportRules::viewValuesOf(record).has_value(); };
    edit.refusedTip = QStringLiteral("This supplier has no record number to update it by");

    RecordColumn name = RecordColumn::key(QStringLiteral("Supplier/Company Name"), supplierNameKey);
    RecordColumn address = RecordColumn::key(QStringLiteral("Address"), supplierAddressKey);
    // Name and address wrap within their width.
    for (RecordColumn *wrapped : {&name, &address}) {
        wrapped->width = wrapWidth;
        wrapped->wraps = true;
    }
    return {RecordColumn::serial(QStringLiteral("S.No")),
            RecordColumn::computed(QStringLiteral("    Date"), SupplierReportRules::dateCell),
            RecordColumn::key(QStringLiteral("Supplier Code"), supplierCodeKey),
            name,
            address,
            RecordColumn::key(QStringLiteral("   Mobile"), supplierMobileKey),
            edit};
}

ReportDescription SupplierReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Supplier Report"), Icons::tag);
    report.registerList(supplierListPath, QStringLiteral("the supplier list"));
    // Searched and suggested by name, code and address, in that order.
    report.keys.searchKeys = report.keys.suggestionKeys = {supplierNameKey, supplierCodeKey, supplierAddressKey};
    report.columns = YourDataTableSource::columns();
    report.rowsPerPage = rowsPerPage;
    report.printColour = Qt::blue;
    report.printScreen = [](const QJsonArray &shown) { return new SupplierOverallReport(shown); };
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action != supplierEditAction)
            return;
        const auto values = SupplierReportRules::viewValuesOf(record);
        if (!values)
            return;
        openFresh<supplierView>(context, values->id, values->supCode, values->supName, values->supAddress,
                                values->pincode, values->supMobile);
    };
    return report;
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SupplierReport)
