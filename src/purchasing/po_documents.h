#pragma once

#include "purchasing/poentry_pdf.h"
#include "shell/list_document.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QJsonArray>
#include <QString>
#include <QWidget>

#include <utility>

class QLineEdit;
class QTableWidget;
class ViewStateBox;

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
// pending order view differ only in what `Options` names.
class SupplierOrderView : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString route;
        QString title;
        QString date;                                       // the order's date-time text
        QList<std::pair<QString, QString>> numbers;         // the captions and values beside the title
        QList<std::pair<QString, QString>> givenFields;     // label, value: the particulars the opener gives
        QList<std::pair<QString, QString>> supplierFields;  // label, key of the supplier record
        QString supCode;
        QString expectedDelivery;                           // shown as the last field when not empty
        QString itemsPath;                                  // looked up with `itemsKey` = `itemsValue`
        QString itemsKey;
        QString itemsValue;
        QList<std::pair<QString, QString>> itemColumns;     // heading, key (after "S.No")
        QList<int> itemWidths;                              // "S.No" first
        // A view with a closing block under its lines: the block says `closingEmptyText` for no lines (the lines'
        // place then stays empty) and a failure as the lines' place does; it shows nothing over lines.
        QString closingEmptyText;
    };

    explicit SupplierOrderView(Options options, QWidget *parent = nullptr);

    ViewStateBox *itemsBox() const { return m_itemsBox; }
    ViewStateBox *closingBox() const { return m_closingBox; }
    QTableWidget *itemsTable() const { return m_items; }
    ViewStateBox *supplierBox(const QString &label) const { return m_supplierBoxes.value(label); }
    bool hasLoaded() const { return m_pending == 0; }

Q_SIGNALS:
    void loaded();

private:
    void createLayout();
    QCoro::Task<> fetchEntries();
    QCoro::Task<> fetchUnitEntries();
    void lookUpDone();

    Options m_options;
    int m_pending = 2;
    ViewStateBox *m_itemsBox = nullptr;
    ViewStateBox *m_closingBox = nullptr;
    QTableWidget *m_items = nullptr;
    QHash<QString, ViewStateBox *> m_supplierBoxes;
    QHash<QString, QLineEdit *> m_supplierFields;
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
