#pragma once

#include "platform/pdf_page_setup.h"
#include "records/employee_profile.h"
#include "kit/list_document.h"

#include <QByteArray>
#include <QJsonArray>
#include <QWidget>

class PdfPreview;

// The employee list as the report shows it: serial, code, name, mobile, position and pay per day, 18 employees on
// the first page and 21 on each later one, the letterhead on the first page only.
const ListLayout &employeeListLayout();

class EmployeeReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit EmployeeReportPDF(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(employeeListLayout(), std::move(records), parent)
    {
    }
};

// The one-page profile sheet of one employee: the letterhead, then the personal and the other details.
class EmployeeReportPdf : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeReportPdf(EmployeeProfile profile, QWidget *parent = nullptr);

    static QByteArray _generatePdfWithCopies(const PdfPageSetup &setup, const EmployeeProfile &profile);

    const EmployeeProfile &profile() const { return m_profile; }
    PdfPreview *preview() const { return m_preview; }

private:
    EmployeeProfile m_profile;
    PdfPreview *m_preview = nullptr;
};
