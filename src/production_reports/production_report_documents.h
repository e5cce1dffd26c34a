#pragma once

#include "kit/list_document.h"

// The printed lists of the production and stock reports. Two looks: the landscape one of the production entry and
// daily work lists, always on A4 landscape whatever the preview chooses (10 rows on the first page, 12 on later
// ones), and the portrait one of the stock lists, on the format the preview chooses (18 and 21 rows).
namespace ProductionReportLooks {
// The table in Crimson Text of `tableSize` points (headings bold, cells semi-bold) under a 14-point title.
ListLayout landscape(ListLayout layout, qreal tableSize = 9);
ListLayout portrait(ListLayout layout);
} // namespace ProductionReportLooks

const ListLayout &windingListLayout();
const ListLayout &printingListLayout();
const ListLayout &finishingListLayout();
const ListLayout &dailyWorkStatusListLayout();
const ListLayout &stockListLayout();
const ListLayout &machineProductionListLayout();
const ListLayout &printedConeListLayout();

class WindingReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit WindingReportPdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(windingListLayout(), std::move(records), parent)
    {
    }
};

class PrintingReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit PrintingReportPdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(printingListLayout(), std::move(records), parent)
    {
    }
};

class FinishingReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit FinishingReportPdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(finishingListLayout(), std::move(records), parent)
    {
    }
};

class Dailyworkstatus_pdf : public ListDocument
{
    Q_OBJECT
public:
    explicit Dailyworkstatus_pdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(dailyWorkStatusListLayout(), std::move(records), parent)
    {
    }
};

class StockeportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit StockeportPDF(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(stockListLayout(), std::move(records), parent)
    {
    }
};

class ProductionReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit ProductionReportPdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(machineProductionListLayout(), std::move(records), parent)
    {
    }
};

class Winding_printing_pdf : public ListDocument
{
    Q_OBJECT
public:
    explicit Winding_printing_pdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(printedConeListLayout(), std::move(records), parent)
    {
    }
};
