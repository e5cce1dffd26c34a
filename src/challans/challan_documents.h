#pragma once

#include "kit/line_arithmetic.h"

#include "platform/pdf_page_setup.h"
#include "records/delivery_challan.h"
#include "records/hand_bill_challan_row.h"
#include "kit/list_document.h"
#include "kit/list_helpers.h"
#include "kit/looked_up_document.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QString>

// The values a printed challan is opened with, by the keys of the challan records.
struct ChallanValues
{
    QString dcNo;
    QString invoiceNo;
    QString custCode;
    QString custMobile;
    QString date;
    QString custName;
    QString custAddress;
    QString pincode;
    QString grandTotal;
    QString supplyPlace;

    static ChallanValues of(const DeliveryChallan &challan);
    static ChallanValues of(const HandBillChallanRow &row);
    // A line of a report, each value in its text form ("" when absent).
    static ChallanValues fromRow(const Row &row);
};

// The printed challan of one challan, in three variants of one layout: the challan just saved (its rows 10 a
// page, numbered from 1 on each page, the letterhead's logos lowered, the page number alone at the foot), the
// challan of a report line (18 rows, then 21, numbered on, customer code first, the dated footer) and the hand-bill
// challan (10 rows a page numbered on, an amount column, the sales footer). Every page shows the totals of all rows.
namespace ChallanDocuments {

enum class Kind { Entry, Report, HandBill };

// The totals line's figures over every row: the rates, the quantities, the amounts (hand-bill only), the GST
// amounts, and the first row's grand total as stored (a challan for an invoice prints its own instead).
// The rates and amounts are summed as the decimals they are written as, the quantities as numbers.
struct Totals
{
    ExactAmount rate;
    double qty = 0;
    ExactAmount amount;
    ExactAmount gst;
    QString grandTotal;
};
// Throws std::runtime_error for a row whose figures cannot be read: a challan's rate, quantity or GST amount
// that is no number (a report's quantity no whole number), a hand-bill row's non-empty figure that is none (an
// empty one counts 0), or an item group or name that is neither text nor (hand-bill) null.
Totals totalsOf(const QJsonArray &rows, Kind kind);
// The totals line as printed: "30.50", "7" or "7.0", …, the grand total unchanged.
QStringList totalTexts(const Totals &totals, Kind kind);

ListLayout layoutFor(Kind kind, const ChallanValues &values, const Totals &totals);
// Looks the rows up (by invoice number, or by the hand-bill number) and builds the document; throws the
// look-up's failure.
QCoro::Task<QByteArray> build(PdfPageSetup setup, ChallanValues values, Kind kind);

// The lists the two reports print.
const ListLayout &challanListLayout();
const ListLayout &handBillListLayout();

} // namespace ChallanDocuments

// The challan just saved; its back arrow opens a fresh challan entry.
class dcIndividualPDFView : public LookedUpDocument
{
    Q_OBJECT
public:
    explicit dcIndividualPDFView(ChallanValues values, QWidget *parent = nullptr);
};

// The challan of a report line; its back control returns to the report.
class dcIndividualReportPDFView : public LookedUpDocument
{
    Q_OBJECT
public:
    explicit dcIndividualReportPDFView(ChallanValues values, QWidget *parent = nullptr);
};

// The hand-bill challan just saved; its back arrow opens a fresh hand-bill entry.
class HandbilldcIndividualPDFView : public LookedUpDocument
{
    Q_OBJECT
public:
    explicit HandbilldcIndividualPDFView(ChallanValues values, QWidget *parent = nullptr);
};

// The challans a report shows, 18 on the first page and 21 on each later one, with their total on every page.
class DcReportPDFView : public ListDocument
{
    Q_OBJECT
public:
    explicit DcReportPDFView(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(ChallanDocuments::challanListLayout(), std::move(records), parent)
    {
    }
};

// The hand-bill challans a report shows, always on A4 landscape, 10 on the first page and 12 on each later one.
class HandbilldcReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit HandbilldcReportPDF(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(ChallanDocuments::handBillListLayout(), std::move(records), parent)
    {
    }
};
