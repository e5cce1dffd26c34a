#pragma once

#include "platform/pdf_page_setup.h"
#include "kit/list_document.h"
#include "kit/looked_up_document.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The printed purchase order, opened from the entry's save: the letterhead on its first page, the supplier's
// particulars from the register, the order's items 10 on the first page and 15 on each later one (numbered from 1
// on every page), the order's total quantity on its last page and the terms on every page. Its rows and the
// supplier are looked up again at every build.
//
// Its reprint from the purchase order report is the same document with the differences `Reprint` names: 19 items
// on the first page and 23 on each later one, numbered on over the pages, no unit, no total and no terms, and the
// supplier's code and the expected delivery date among the particulars.
class PoentryPDF : public LookedUpDocument
{
    Q_OBJECT
public:
    struct Order
    {
        QString poNo;
        QString date;         // the order's date-time text
        QString supName;
        QString supCode;
        QString deliveryDate; // "dd-MM-yyyy", or "" for none
    };

    enum class Kind { Order, Reprint };

    explicit PoentryPDF(Order order, QWidget *parent = nullptr);

    // Looks the supplier and the rows up and builds the document; throws the look-up's failure.
    static QCoro::Task<QByteArray> _generatePdfWithCopies(PdfPageSetup setup, Order order, Kind kind = Kind::Order);
    // The layout of one build: its particulars block and its total belong to this order and supplier.
    static ListLayout layoutFor(const Order &order, const QJsonObject &supplier, qint64 totalQuantity,
                                Kind kind = Kind::Order);
    // The S.No of a row: its place on its page, from 1.
    static int placeOnPage(int serial);

protected:
    PoentryPDF(Order order, Kind kind, QWidget *parent);

private:
    // What the title bar's back arrow does.
    static std::function<void()> backOf(QWidget *document, Kind kind);
};

// The purchase order printed again from the purchase order report.
class PoPdfReport : public PoentryPDF
{
    Q_OBJECT
public:
    explicit PoPdfReport(Order order, QWidget *parent = nullptr);
};
