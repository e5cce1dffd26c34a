#pragma once

#include "shell/list_helpers.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

// One stored non-order bill for reading: the heading values the report line hands over, the bill's product rows
// as the data server answers them, and the grand total as handed in. It writes nothing.
class NonOrderSalesView : public QWidget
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
    bool isLoading() const;
    // "Error: " and the failure, "No Data Available", or "" while loading or when rows show.
    QString statusText() const;
    QTableWidget *table() const { return m_table; }

    QCoro::Task<> fetchUnitEntries();

Q_SIGNALS:
    void loaded();

private:
    QString m_invoiceNo;
    QLabel *m_date = nullptr;
    QStackedWidget *m_area = nullptr;
    QWidget *m_busy = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_grandTotal = nullptr;
};
