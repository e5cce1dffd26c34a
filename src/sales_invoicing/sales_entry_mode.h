#pragma once

#include "sales_invoicing/sales_entry_rules.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

class EntrySales;
class QToolButton;
class QWidget;
class TypeAheadField;

// One of the sales entry's two modes (sales orders, pending orders): the field its numbers are chosen in with its
// load icon, the start-up lists its suggestions and its customer come from, and the load of the chosen numbers'
// lines into the entry's two tables.
class SalesEntryMode
{
public:
    // What a mode reads, and how it tells of it.
    struct Description
    {
        QString label;        // the number field's label
        QString key;          // the number's key in the mode's lists
        QString chosenLine;   // the console line before the chosen numbers
        QString linesPath;    // the lines the finished stock covers (…?orderNumbers=)
        QString lines;        // their name in a failure, on the console and in the error line
        QString unavailablePath; // the lines it does not cover
        QString unavailable;
        QString (*errorLineAfterLoad)(const QList<InvoiceRow> &rows, const QString &previous);
        bool asksOrdersBehind;         // pending orders: the sales orders behind them are asked beside the lines
        bool checksStockWithNoneChosen; // the load icon with nothing chosen still asks the stock check
    };
    static Description salesOrders();
    static Description pendingOrders();

    SalesEntryMode(EntrySales *entry, Description description);

    // The field's box: the caption over the field, the load icon beside it.
    QWidget *makeField();
    TypeAheadField *field() const { return m_field; }
    QToolButton *loadButton() const { return m_load; }
    QWidget *box() const { return m_box; }

    const QStringList &chosen() const { return m_chosen; }
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count) { m_itemCount = count; }
    // The start-up lists: the orders' customers, the numbers offered and the further suggestion rows.
    QJsonArray customers;
    QJsonArray numbers;
    QJsonArray suggestionRows;

    QStringList suggestionsFor(const QString &typed) const;
    void choose(const QString &number);
    void clearChoice();

    // The load icon: the customer of the chosen numbers, then their lines and the lines stock does not cover, side
    // by side (and for pending orders the sales orders behind them).
    QCoro::Task<> loadChosen();

private:
    QCoro::Task<> fetchChosenLines(QStringList numbers, int generation);
    QCoro::Task<> fetchUnavailableRows(QStringList numbers, int generation);
    QCoro::Task<> fetchCheckOrderNos(QStringList numbers, int generation);

    EntrySales *m_entry;
    Description m_description;
    QStringList m_chosen;
    int m_itemCount = 0;
    TypeAheadField *m_field = nullptr;
    QToolButton *m_load = nullptr;
    QWidget *m_box = nullptr;
};
