#pragma once

#include "platform/pdf_page_setup.h"

#include <QByteArray>
#include <QJsonArray>
#include <QWidget>

// The printed lists of four registers. Each screen is given the records to print by the report that opens it,
// keeps them unchanged, and shows them in a PDF preview under its own title bar; closing it returns to that report.
// Nothing is fetched: the document is built from the records alone, numbered 1, 2, 3 ... on every build.

class CustomerReportPDFView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerReportPDFView(QJsonArray records, QWidget *parent = nullptr);
    const QJsonArray &records() const { return m_records; }
    // The customer list is always A4 landscape with 2 cm margins, whatever the preview selects.
    QByteArray _generatePdfWithCopies(const PdfPageSetup &setup) const;

private:
    QJsonArray m_records;
};

class SupplierOverallReport : public QWidget
{
    Q_OBJECT
public:
    explicit SupplierOverallReport(QJsonArray records, QWidget *parent = nullptr);
    const QJsonArray &records() const { return m_records; }
    QByteArray _generatePdfWithCopies(const PdfPageSetup &setup) const;

private:
    QJsonArray m_records;
};

class MachineReportPDF : public QWidget
{
    Q_OBJECT
public:
    explicit MachineReportPDF(QJsonArray records, QWidget *parent = nullptr);
    const QJsonArray &records() const { return m_records; }
    QByteArray _generatePdfWithCopies(const PdfPageSetup &setup) const;

private:
    QJsonArray m_records;
};

class ProductOverallReport : public QWidget
{
    Q_OBJECT
public:
    explicit ProductOverallReport(QJsonArray records, QWidget *parent = nullptr);
    const QJsonArray &records() const { return m_records; }
    QByteArray _generatePdfWithCopies(const PdfPageSetup &setup) const;

private:
    QJsonArray m_records;
};
