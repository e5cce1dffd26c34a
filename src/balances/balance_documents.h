#pragma once

#include "balances/balance_report.h"
#include "kit/list_document.h"

#include <QJsonArray>

// The printed balance sheet report of a book: the rows the report shows, ten on the first page and twelve on each
// later one, always on A4 landscape, under every table the totals of all the rows in their boxes and the balance
// they leave, worked out of the rows in the build's thread.
namespace BalanceDocuments {
// The document of the book with these totals under every table.
ListLayout layoutFor(BalanceBook book, const BalanceReportRules::Totals &totals);
// The document of the book, its totals those of the rows it is built of.
const ListLayout &layoutOf(BalanceBook book);
}

// The document of one book.
class BalanceListDocument : public ListDocument
{
    Q_OBJECT
protected:
    BalanceListDocument(BalanceBook book, QJsonArray data, QWidget *parent);
};

// The sales balance sheet report, printed.
class BalanaceSheetPDF : public BalanceListDocument
{
    Q_OBJECT
public:
    explicit BalanaceSheetPDF(QJsonArray data, QWidget *parent = nullptr)
        : BalanceListDocument(BalanceBook::Sales, std::move(data), parent)
    {
    }
};

// The purchase balance sheet report, printed.
class purchaseBalanaceSheetPDF : public BalanceListDocument
{
    Q_OBJECT
public:
    explicit purchaseBalanaceSheetPDF(QJsonArray data, QWidget *parent = nullptr)
        : BalanceListDocument(BalanceBook::Purchase, std::move(data), parent)
    {
    }
};
