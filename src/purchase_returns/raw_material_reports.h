#pragma once

#include "kit/report_frame.h"

#include <QPointer>

#include <memory>

// The raw material stock: every stock row (a product's quantity or a paper reel), newest first, searched by
// product name or code from the list's arrival through every date, Generate narrowing to the From/To days; while a
// search stands, the quantity and the reel weight of the rows shown. A row opens its edit; Print lists the rows.
class RawMaterialStockEntries : public ReportFrame
{
    Q_OBJECT
public:
    static constexpr auto route = "raw_Materials";
    static inline const QString editAction = QStringLiteral("Edit");

    explicit RawMaterialStockEntries(QWidget *parent = nullptr);

    // The report; its totals read the rows a screen shows, when one is given.
    static ReportDescription description(std::shared_ptr<QPointer<ReportFrame>> shown = {});
    // "Quantity: " with the quantities' sum and "GSM: " with the reels' weights, each the decimal it sums to, with a
    // point ("12.0", "302.8").
    static QString totalsOf(const QList<Row> &rows);
    // The same from the sums under the report's sum keys (the quantities', then the weights').
    static QString totalsOfSums(const QList<ExactAmount> &sums);

private:
    RawMaterialStockEntries(std::shared_ptr<QPointer<ReportFrame>> self, QWidget *parent);
};

// The new stock report the home tile and the refresh button open.
QWidget *rawMaterialStockEntriesRouteBuilder();

// The raw material issued out of stock, one line per issued product, newest first, searched by product name or
// code from the list's arrival; while a search stands, the total quantity of the lines shown.
class RawMaterialEntriesReport : public ReportScreen<RawMaterialEntriesReport>
{
    Q_OBJECT
public:
    static constexpr auto route = "raw_Materials_report";

    using ReportScreen::ReportScreen;

    static ReportDescription description();
};
