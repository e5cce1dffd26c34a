#pragma once

#include "kit/record_view.h"

#include <QString>
#include <QStringList>

#include <optional>

// One stored non-order bill for reading: the heading values the report line hands over, the bill's product rows
// as the data server answers them, and the grand total as handed in. It writes nothing.
class NonOrderSalesView : public RecordView
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Non Order Sales Report");
    static inline const QStringList headings{QStringLiteral("S.No"), QStringLiteral("Product Name"),
                                             QStringLiteral("Quantity"), QStringLiteral("Rate"),
                                             QStringLiteral("Total")};

    NonOrderSalesView(QString invoiceNo, QString custName, QString custAddress, QString grandTotal, QString date,
                      std::optional<qint64> custMobile, QWidget *parent = nullptr);

    // A product value as shown: a text as it is, a whole number in digits, any other number in its shortest form.
    static QString cellText(const QJsonValue &value);

    QString dateText() const;
    QString invoiceNumber() const { return m_invoiceNo; }
    bool isLoading() const { return linesBox()->state() == ViewStateBox::Loading; }
    // "Error: " and the failure, "No Data Available", or "" while loading or when rows show.
    QString statusText() const { return linesBox()->text(); }
    QTableWidget *table() const { return linesTableOf(); }

private:
    QString m_invoiceNo;
};
