#pragma once

#include "kit/list_document.h"

// The printed lists of four registers, as layouts of the shared list document. Each screen is given the records to
// print by the report that opens it, keeps them unchanged, and shows them in a PDF preview under its own title bar;
// closing it returns to that report.

const ListLayout &customerListLayout();
const ListLayout &supplierListLayout();
const ListLayout &machineListLayout();
const ListLayout &productListLayout();

class CustomerReportPDFView : public ListDocument
{
    Q_OBJECT
public:
    explicit CustomerReportPDFView(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(customerListLayout(), std::move(records), parent)
    {
    }
};

class SupplierOverallReport : public ListDocument
{
    Q_OBJECT
public:
    explicit SupplierOverallReport(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(supplierListLayout(), std::move(records), parent)
    {
    }
};

class MachineReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit MachineReportPDF(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(machineListLayout(), std::move(records), parent)
    {
    }
};

class ProductOverallReport : public ListDocument
{
    Q_OBJECT
public:
    explicit ProductOverallReport(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(productListLayout(), std::move(records), parent)
    {
    }
};
