#pragma once

#include "records/record_keys.h"
#include "kit/list_helpers.h"

#include "kit/record_view.h"

#include <QString>
#include <QStringList>

// What the sales report hands from an invoice's line to the invoice's view and its printed report, as texts (an
// absent value is the empty text).
struct SalesInvoiceParticulars
{
    QString invoiceNo;
    QString custName;
    QString custCode;
    QString custAddress;
    QString grandTotal;
    QString date;
    QString pincode;
    QString orderNo;
    QString transportNo;
    QString custMobile; // the stored number in digits

    // The line's values; the order number is the one the invoice was checked against ("checkOrderNo") when the
    // entry recorded one, else the order it was raised from.
    static SalesInvoiceParticulars fromRow(const Row &row);
};

namespace SalesInvoiceLookUps {
inline const QString rowsPath = QStringLiteral("sales_item_view");
inline const QString invoiceKey = RecordKeys::invoiceNo;
} // namespace SalesInvoiceLookUps

// One saved sales invoice for reading: the particulars of the report line, the invoice's item rows as the data
// server answers them and the grand total as handed in. It writes nothing and totals nothing itself.
class SalesView : public RecordView
{
    Q_OBJECT
public:
    static constexpr auto route = "dcview"; // no menu entry carries it: none is marked
    static inline const QStringList headings{
        QStringLiteral("S.No"),     QStringLiteral("Item Group"), QStringLiteral("Item Name"),
        QStringLiteral("Quantity"), QStringLiteral("Total Cone"), QStringLiteral("Rate/Cone"),
        QStringLiteral("GST(%)"),   QStringLiteral("Amount"),     QStringLiteral("Amount GST"),
        QStringLiteral("Total")};
    // The item keys under the headings after "S.No".
    static inline const QStringList itemKeys{RecordKeys::itemGroup, RecordKeys::itemName, RecordKeys::qty,
                                             RecordKeys::totalCone, RecordKeys::rate,     RecordKeys::gst,
                                             RecordKeys::amt,       RecordKeys::amtGST,   RecordKeys::total};

    explicit SalesView(SalesInvoiceParticulars invoice, QWidget *parent = nullptr);

    static RecordViewDescription describe(const SalesInvoiceParticulars &invoice);
    // The table's lines for the item records: the position from 1 and each value as the server wrote it.
    static QList<QStringList> itemLines(const QJsonArray &records);

    const SalesInvoiceParticulars &invoice() const { return m_invoice; }
    ViewStateBox *itemsBox() const { return linesBox(); }
    QTableWidget *itemsTable() const { return linesTableOf(); }
    QString dateText() const;

private:
    SalesInvoiceParticulars m_invoice;
};
