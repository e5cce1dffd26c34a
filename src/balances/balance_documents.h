#pragma once

#include "balances/balance_report.h"
#include "shell/list_document.h"

#include <QJsonArray>

#include <memory>

// The printed balance sheet report of a book: the rows the report shows, ten on the first page and twelve on each
// later one, always on A4 landscape, under every table the totals of all the rows in their boxes and the balance
// they leave.
namespace BalanceDocuments {
ListLayout layoutFor(BalanceBook book, const BalanceReportRules::Totals &totals);
}

// The document of one book, its layout made for the totals handed over and kept as long as the page lives.
class BalanceListDocument : public ListDocument
{
    Q_OBJECT
public:
    const BalanceReportRules::Totals &totals() const { return m_totals; }

protected:
    BalanceListDocument(BalanceBook book, BalanceReportRules::Totals totals, QJsonArray data, QWidget *parent);

private:
    BalanceListDocument(std::unique_ptr<ListLayout> layout, BalanceReportRules::Totals totals, QJsonArray data,
                        QWidget *parent);
    std::unique_ptr<ListLayout> m_ownLayout;
    BalanceReportRules::Totals m_totals;
};

// The sales balance sheet report, printed.
class BalanaceSheetPDF : public BalanceListDocument
{
    Q_OBJECT
public:
    BalanaceSheetPDF(BalanceReportRules::Totals totals, QJsonArray data, QWidget *parent = nullptr)
        : BalanceListDocument(BalanceBook::Sales, std::move(totals), std::move(data), parent)
    {
    }
};

// The purchase balance sheet report, printed.
class purchaseBalanaceSheetPDF : public BalanceListDocument
{
    Q_OBJECT
public:
    purchaseBalanaceSheetPDF(BalanceReportRules::Totals totals, QJsonArray data, QWidget *parent = nullptr)
        : BalanceListDocument(BalanceBook::Purchase, std::move(totals), std::move(data), parent)
    {
    }
};
