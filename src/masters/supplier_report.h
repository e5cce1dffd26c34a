#pragma once

#include "kit/list_helpers.h"
#include "kit/report_frame.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The supplier list's own rules, apart from the screen.
namespace SupplierReportRules {

// The date cell: "dd-MM-yyyy" in local time, "" without a date, the text as stored when it cannot be read.
QString dateCell(const Row &record);

// What the supplier view is opened with; no value when the record has no whole-number `id` to update it by.
struct ViewValues
{
    qint64 id = 0;
    QString supCode;
    QString supName;
    QString supAddress;
    QString pincode;
    std::optional<qint64> supMobile;
};
std::optional<ViewValues> viewValuesOf(const Row &record);

} // namespace SupplierReportRules

// Every supplier of the register, newest first, narrowed by a search once "Generate" has been pressed; a row's
// edit icon opens the supplier view and "PRINT" the printed list of the rows shown.
class SupplierReport : public ReportScreen<SupplierReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "supplier_report";
    static constexpr int rowsPerPage = 25;
    static inline const QString noDataText = QStringLiteral("No Data Available");

    // The report's table: S.No, date, code, name, address, mobile and the edit action.
    struct YourDataTableSource
    {
        static constexpr int ActionColumn = 6;
        static QList<RecordColumn> columns();
    };

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
