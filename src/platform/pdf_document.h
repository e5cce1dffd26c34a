#pragma once

#include "platform/pdf_block.h"
#include "platform/pdf_build.h"
#include "platform/pdf_context.h"
#include "platform/pdf_page_setup.h"
#include "platform/pdf_table.h"

#include <QByteArray>
#include <functional>

class QPainter;

// Builds a PDF document top to bottom, in points (the writer runs at 72 dpi). Content flows from the top of the
// first page; a block that does not fit above the footer starts a new page, and a table is cut into pages by the
// row counts the caller gives. Every page begins with the header block and ends with the footer block, which
// knows the page count because pages are painted only in toPdf(). Text stays text in the file.
//
//     PdfDocument doc(PdfPageSetup::a4());
//     doc.setHeader([&](int page) { return letterhead; });
//     doc.setFooter([](int page, int pages) { return PdfBlock::text(QStringLiteral("Page %1 of %2").arg(page).arg(pages)); });
//     doc.add(PdfBlock::text(QStringLiteral("Customer List"), {.size = 14, .bold = true, .align = Qt::AlignHCenter}));
//     doc.table(customers, {.firstPage = 20, .laterPages = 28});
//     QByteArray bytes = doc.toPdf();
class PdfDocument
{
public:
    // Drawn clipped away across the bottom margin of every page; see markTextFlow(). Text readers may drop it.
    static inline const QChar flowMarkChar = QLatin1Char('_');

    using Header = std::function<PdfBlock(int pageNumber)>;
    using Footer = std::function<PdfBlock(int pageNumber, int pageCount)>;

    explicit PdfDocument(const PdfPageSetup &setup = PdfPageSetup::a4(), FontProvider *fonts = nullptr);
    // For a build in a worker thread: the fonts as the provider resolved them on the window's thread.
    PdfDocument(const PdfPageSetup &setup, PdfFontTable fonts);

    const PdfPageSetup &setup() const { return m_setup; }
    void setTitle(const QString &title) { m_title = title; }
    // Set both before adding content: the header of page 1 is laid out when the first content arrives, and the
    // footer's height (taken for page 1 of 1) is kept free at the bottom of every page.
    void setHeader(Header header);
    void setFooter(Footer footer);

    qreal width() const;      // of the content area inside the margins
    qreal remaining();        // height left on the current page above the footer
    int pageCount() const { return int(m_pages.size()); }

    void add(const PdfBlock &block);
    void space(qreal height);
    void table(const PdfTable &table, const PdfPaging &paging = {});
    void newPage();
    // Draws on the current page at a box in content coordinates (0, 0 is the top left inside the margins),
    // outside the flow.
    void place(const PdfBlock &block, const QRectF &box);
    QSizeF measure(const PdfBlock &block, qreal width = -1);

    // Paints every page (at least one) and returns the file; empty if the writer failed or the build was
    // cancelled. With a control, each page painted is one step, and a cancel stops before the next page.
    QByteArray toPdf(PdfBuildControl *control = nullptr);

    PdfContext &context() { return m_context; }

    // A PDF whose page tree is empty: what a document with nothing to print is. The writer cannot end a file
    // without a page.
    static QByteArray pagelessPdf();

private:
    struct Placed
    {
        PdfBlock block;
        QRectF box;
    };
    struct Page
    {
        QList<Placed> items;
        bool hasBody = false;
    };

    void ensurePage();
    void startPage();
    qreal bodyBottom() const;
    void put(const PdfBlock &block, qreal height);
    void markTextFlow(QPainter &painter);

    PdfPageSetup m_setup;
    PdfContext m_context;
    QString m_title;
    Header m_header;
    Footer m_footer;
    qreal m_footerHeight = 0;
    QList<Page> m_pages;
    qreal m_cursor = 0;
};
