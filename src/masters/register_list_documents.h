#pragma once

#include "platform/pdf_block.h"
#include "platform/pdf_page_setup.h"
#include "shell/letterhead.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class PdfPreview;
class QLabel;

// The printed lists of four registers. Each screen is given the records to print by the report that opens it,
// keeps them unchanged, and shows them in a PDF preview under its own title bar; closing it returns to that report.
// Nothing is fetched: the document is built from the records alone, numbered 1, 2, 3 ... on every build.

// One column of a register list: its heading and the record key it shows.
struct RegisterListColumn
{
    enum Kind { Serial, Text, Date };

    QString heading;
    QString key;       // empty for the serial column
    Kind kind = Text;
    qreal share = 0;   // a share of the frame's width; 0: by the widest text of the column on the page
};

// What sets one register list apart from the others; the four share the rest of the document.
struct RegisterListLayout
{
    QString pageTitle;       // the preview page's title bar
    QString documentTitle;   // the title inside the frame of every page
    QList<RegisterListColumn> columns;
    int firstPageRows = 0;
    int laterPageRows = 0;
    // Customer and supplier lists are always A4 landscape with 2 cm margins, whatever the preview selects.
    bool alwaysA4Landscape = false;
    LetterheadSize letterhead = LetterheadSize::Regular;
    std::optional<FooterKind> footer;
    // The lists set in Crimson Text need its bold and semi-bold faces; the others use the document's own font.
    bool needsCrimsonText = false;
    PdfTextStyle titleStyle;
    PdfTextStyle headingStyle;
    PdfTextStyle cellStyle;
    // The frame is factor × (page height − top margin − bottom margin + addend) high.
    qreal frameFactor = 0.5;
    qreal firstPageAddend = 0;
    qreal laterPageAddend = 0;
    QString fileName;        // offered by Share

    PdfPageSetup pageSetupFor(const PdfPageSetup &selected) const;
    qreal frameHeight(const PdfPageSetup &setup, bool firstPage) const;
    // The rows of each page, in page order: first-page count, then later-page counts; none for no records.
    QList<int> pageRowCounts(int recordCount) const;
};

const RegisterListLayout &customerListLayout();
const RegisterListLayout &supplierListLayout();
const RegisterListLayout &machineListLayout();
const RegisterListLayout &productListLayout();

// The text of one cell of a record row. A date column shows "dd-MM-yyyy" in local time, or nothing when the key is
// absent; a date that cannot be read throws, so the document is not built with a wrong or missing day.
QString registerListCell(const RegisterListColumn &column, const QJsonObject &record, int serial);

// Builds the whole document: pages of the layout's row counts, the letterhead on the first page only, every page
// with the frame of the title and the table and, where the list has one, its footer. An empty list gives a
// document without pages. Throws std::runtime_error when an asset, a font or a date cannot be read.
QByteArray buildRegisterList(const RegisterListLayout &layout, const QJsonArray &records, const PdfPageSetup &selected,
                             const QDateTime &printedAt = QDateTime::currentDateTime());

// The preview page of a register list: a centred title bar with a back button over the PDF preview.
class RegisterListDocument : public QWidget
{
    Q_OBJECT
public:
    const QJsonArray &records() const { return m_records; }
    const RegisterListLayout &layout() const { return m_layout; }
    PdfPreview *preview() const { return m_preview; }
    QLabel *titleLabel() const { return m_title; }

    QByteArray _generatePdfWithCopies(const PdfPageSetup &setup) const;

protected:
    RegisterListDocument(const RegisterListLayout &layout, QJsonArray records, QWidget *parent);

private:
    void createLayout();

    const RegisterListLayout &m_layout;
    QJsonArray m_records;
    PdfPreview *m_preview = nullptr;
    QLabel *m_title = nullptr;
};

class CustomerReportPDFView : public RegisterListDocument
{
    Q_OBJECT
public:
    explicit CustomerReportPDFView(QJsonArray records, QWidget *parent = nullptr);
};

class SupplierOverallReport : public RegisterListDocument
{
    Q_OBJECT
public:
    explicit SupplierOverallReport(QJsonArray records, QWidget *parent = nullptr);
};

class MachineReportPDF : public RegisterListDocument
{
    Q_OBJECT
public:
    explicit MachineReportPDF(QJsonArray records, QWidget *parent = nullptr);
};

class ProductOverallReport : public RegisterListDocument
{
    Q_OBJECT
public:
    explicit ProductOverallReport(QJsonArray records, QWidget *parent = nullptr);
};
