#include "employees/employee_report_documents.h"

#include "employees/employee_sheet.h"
#include "platform/pdf_document.h"
#include "platform/pdf_preview.h"
#include "shell/app_services.h"
#include "kit/document_page.h"
#include "shell/letterhead.h"
#include "records/record_keys.h"

const ListLayout &employeeListLayout()
{
    namespace Keys = RecordKeys;
    static const ListLayout layout = ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Employee Report PDF"),
        .documentTitle = QStringLiteral("Employee Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::text(QStringLiteral("Emp ID"), Keys::emp_code),
                    ListColumn::text(QStringLiteral("Employee Name"), Keys::first_name),
                    ListColumn::text(QStringLiteral("Mobile"), Keys::empMobile),
                    ListColumn::text(QStringLiteral("Designation"), Keys::empPosition),
                    ListColumn::text(QStringLiteral("Salary \n per Day"), Keys::salary)},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .footer = FooterKind::Portrait,
        .cellPadding = 8,
        .cellBorder = 1,
        .spacing = ListSpacing{},
        .fileName = QStringLiteral("employee_report.pdf"),
    });
    return layout;
}

namespace {

// The sheet's text is in the builder's plain face, which reads back letter for letter.
PdfTextStyle sheetText(qreal size, bool bold)
{
    PdfTextStyle style;
    style.family = QStringLiteral("Liberation Sans");
    style.size = size;
    style.bold = bold;
    return style;
}

PdfBlock sheetGroup(const QList<EmployeeSheet::Line> &lines)
{
    QList<PdfBlock> labels;
    QList<PdfBlock> colons;
    QList<PdfBlock> values;
    const PdfTextStyle bold = sheetText(7, true);
    const PdfTextStyle plain = sheetText(7, false);
    for (const EmployeeSheet::Line &line : lines) {
        // An empty line keeps its height, so both groups end level.
        labels << PdfBlock::text(line.label.isEmpty() ? QStringLiteral(" ") : line.label, bold);
        colons << PdfBlock::text(line.colon ? QStringLiteral(":") : QStringLiteral(" "), plain);
        values << PdfBlock::text(line.value.isEmpty() ? QStringLiteral(" ") : line.value, plain);
    }
    return PdfBlock::row({PdfBlock::column(labels, 7), PdfBlock::space(6), PdfBlock::column(colons, 7),
                          PdfBlock::space(6), PdfBlock::column(values, 7)});
}

PdfBlock sheetSection(const EmployeeSheet::Section &section)
{
    return PdfBlock::column({PdfBlock::text(section.heading, sheetText(10, true)),
                             PdfBlock::space(0, 10),
                             PdfBlock::row({sheetGroup(section.left), PdfBlock::space(85), sheetGroup(section.right)})
                                 .aligned(Qt::AlignHCenter)});
}

} // namespace

QByteArray EmployeeReportPdf::_generatePdfWithCopies(const PdfPageSetup &setup, const EmployeeProfile &profile)
{
    const LetterheadAssets assets = LetterheadAssets::load();
    PdfDocument document(setup, &fontProvider());
    const QList<EmployeeSheet::Section> sections = EmployeeSheet::documentSections(profile);
    PdfTextStyle title = sheetText(12, true);
    title.align = Qt::AlignHCenter;
    document.add(PdfBlock::column({
        createHeader(assets, LetterheadSize::Smaller),
        PdfBlock::space(0, 1),
        PdfBlock::rule(),
        PdfBlock::text(QStringLiteral("Employee Report"), title),
        PdfBlock::space(0, 8),
        sheetSection(sections.at(0)),
        PdfBlock::rule(),
        sheetSection(sections.at(1)),
        PdfBlock::rule(),
        PdfBlock::space(0, 10),
    }));
    return document.toPdf();
}

EmployeeReportPdf::EmployeeReportPdf(EmployeeProfile profile, QWidget *parent)
    : QWidget(parent)
    , m_profile(std::move(profile))
{
    m_preview = new PdfPreview(PdfPreview::Build([this](const PdfPageSetup &setup) {
        return _generatePdfWithCopies(setup, m_profile);
    }));
    fillDocumentPage(this, QStringLiteral("Employee Report PDF"), m_preview);
}
