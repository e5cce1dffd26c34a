#include "masters/customer_report.h"

#include "masters/customer_edit.h"
#include "masters/register_list_documents.h"
#include "platform/icons.h"
#include "records/customer_record.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"

#include <QJsonValue>

#include <optional>

namespace {
const QString editAction = QStringLiteral("Edit");

std::optional<qint64> customerWholeNumber(const Row &record, const QString &key)
{
    return ReportRecords::wholeNumber(record.value(key));
}

void openEdit(QWidget *context, const Row &record)
{
    const std::optional<qint64> id = customerWholeNumber(record, QStringLiteral("id"));
    if (!id)
        return;
    const CustomerRecord customer = CustomerRecord::fromRow(record);
    openFresh<custedit>(context, *id, customerWholeNumber(record, RecordKeys::custMobile), customer.custName,
                        customer.custCode, customer.custAddress, customer.pincode, customer.gstin);
}
} // namespace

QList<RecordColumn> CustomerReport::YourDataTableSource::columns()
{
    RecordColumn edit = RecordColumn::actionColumn(QStringLiteral("     Action"), Icons::edit, editAction,
                                                   Qt::blue);
    // Without its key the data server could not be told which customer to change.
    edit.actionAllowed = [](const Row &record) {
        return customerWholeNumber(record, QStringLiteral("id")).has_value();
    };
    edit.refusedTip = QStringLiteral("This customer has no record key and cannot be edited");
    edit.width = 220;

    QList<RecordColumn> columns{RecordColumn::serial(QStringLiteral("S.No")),
                                RecordColumn::key(QStringLiteral("Customer Code"), RecordKeys::custCode),
                                RecordColumn::key(QStringLiteral("Customer/Company Name"), RecordKeys::custName),
                                RecordColumn::key(QStringLiteral("Address"), RecordKeys::custAddress),
                                RecordColumn::key(QStringLiteral("   Mobile"), RecordKeys::custMobile),
                                edit};
    // Fixed columns 1200 wide in all; the name and the address wrap within their columns.
    const int widths[] = {100, 250, WrapWidth + 20, WrapWidth + 20, 250, 220};
    static_assert(100 + 250 + 2 * (WrapWidth + 20) + 250 + 220 == TableWidth);
    for (int column = 0; column < int(columns.size()); ++column)
        columns[column].width = widths[column];
    columns[2].wraps = columns[3].wraps = true;
    return columns;
}

ReportDescription CustomerReport::description()
{
    ReportDescription report = ReportDescription::of(route, QStringLiteral("Customer Report"), Icons::menu);
    report.registerList(QStringLiteral("getcustomers/"), QStringLiteral("the customer register"));
    // Searched and suggested by name, code and mobile number, in that order.
    report.searchOffering({RecordKeys::custName, RecordKeys::custCode, RecordKeys::custMobile});
    report.columns = YourDataTableSource::columns();
    report.rowsPerPage = RowsPerPage;
    report.minimumTableHeight = 640;
    report.printScreen = [](const QJsonArray &shown) { return new CustomerReportPDFView(shown); };
    report.rowAction = [](QWidget *context, const Row &record, const QString &action) {
        if (action == editAction)
            openEdit(context, record);
    };
    return report;
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(CustomerReport)
