#include "masters/register_list_documents.h"

#include <utility>

CustomerReportPDFView::CustomerReportPDFView(QJsonArray records, QWidget *parent)
    : QWidget(parent)
    , m_records(std::move(records))
{
}

QByteArray CustomerReportPDFView::_generatePdfWithCopies(const PdfPageSetup &) const
{
    return {};
}

SupplierOverallReport::SupplierOverallReport(QJsonArray records, QWidget *parent)
    : QWidget(parent)
    , m_records(std::move(records))
{
}

QByteArray SupplierOverallReport::_generatePdfWithCopies(const PdfPageSetup &) const
{
    return {};
}

MachineReportPDF::MachineReportPDF(QJsonArray records, QWidget *parent)
    : QWidget(parent)
    , m_records(std::move(records))
{
}

QByteArray MachineReportPDF::_generatePdfWithCopies(const PdfPageSetup &) const
{
    return {};
}

ProductOverallReport::ProductOverallReport(QJsonArray records, QWidget *parent)
    : QWidget(parent)
    , m_records(std::move(records))
{
}

QByteArray ProductOverallReport::_generatePdfWithCopies(const PdfPageSetup &) const
{
    return {};
}
