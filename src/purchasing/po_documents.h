#pragma once

#include "purchasing/poentry_pdf.h"
#include "kit/list_document.h"

#include "kit/record_view.h"

#include <QJsonArray>
#include <QString>

#include <utility>

// The purchase orders as the report lists them: one line per order with its supplier and the day it is expected,
// 18 on the first page and 21 on each later one, numbered on over the pages.
const ListLayout &poListLayout();

class PoOverallReport : public ListDocument
{
    Q_OBJECT
public:
    explicit PoOverallReport(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(poListLayout(), std::move(records), parent)
    {
    }
};

// One purchase order read-only: its number and date, the supplier's particulars from the register and its item
// lines. The supplier and the lines are looked up as the page opens; each place they fill shows its own look-up's
// progress, failure or emptiness, so a failed supplier look-up leaves the lines on show. The order view and the
// pending order view differ only in their descriptions: the pending one has a closing line under its lines that
// says "No data available." for none (the lines' place then stays empty).
class SupplierOrderView : public RecordView
{
    Q_OBJECT
public:
    using RecordView::RecordView;

    ViewStateBox *itemsBox() const { return linesBox(); }
    ViewStateBox *closingBox() const { return statusLineOf(); }
    QTableWidget *itemsTable() const { return linesTableOf(); }
    ViewStateBox *supplierBox(const QString &label) const { return fieldBox(label); }
};

// A saved purchase order, opened from the purchase order report.
class PoView : public SupplierOrderView
{
    Q_OBJECT
public:
    static constexpr auto route = "Po view";
    explicit PoView(const PoentryPDF::Order &order, QWidget *parent = nullptr);
};

// The lines of a purchase order still due, opened from the pending purchase order report.
class POPendingView : public SupplierOrderView
{
    Q_OBJECT
public:
    static constexpr auto route = "pending_view";
    struct Pending
    {
        QString pendingOrderNo;
        QString date;
        QString supName;
        QString supCode;
        QString invoiceNo;
    };
    explicit POPendingView(const Pending &pending, QWidget *parent = nullptr);
};
