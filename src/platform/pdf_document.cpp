#include "platform/pdf_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>

#include <cmath>

PdfDocument::PdfDocument(const PdfPageSetup &setup, FontProvider *fonts) : m_setup(setup), m_context(fonts) {}

PdfDocument::PdfDocument(const PdfPageSetup &setup, PdfFontTable fonts) : m_setup(setup), m_context(std::move(fonts))
{
}

void PdfDocument::setHeader(Header header)
{
    m_header = std::move(header);
}

void PdfDocument::setFooter(Footer footer)
{
    m_footer = std::move(footer);
    m_footerHeight = m_footer ? measure(m_footer(1, 1)).height() : 0;
}

qreal PdfDocument::width() const
{
    return m_setup.contentSize().width();
}

qreal PdfDocument::bodyBottom() const
{
    return m_setup.contentSize().height() - m_footerHeight;
}

qreal PdfDocument::remaining()
{
    ensurePage();
    return qMax<qreal>(0, bodyBottom() - m_cursor);
}

void PdfDocument::ensurePage()
{
    if (m_pages.isEmpty())
        startPage();
}

void PdfDocument::startPage()
{
    m_pages.append(Page());
    m_cursor = 0;
    if (!m_header)
        return;
    const PdfBlock header = m_header(int(m_pages.size()));
    const qreal height = measure(header).height();
    m_pages.last().items.append({header, QRectF(0, 0, width(), height)});
    m_cursor = height;
}

void PdfDocument::newPage()
{
    ensurePage();
    startPage();
}

void PdfDocument::put(const PdfBlock &block, qreal height)
{
    Page &page = m_pages.last();
    page.items.append({block, QRectF(0, m_cursor, width(), height)});
    page.hasBody = true;
    m_cursor += height;
}

void PdfDocument::add(const PdfBlock &block)
{
    ensurePage();
    const qreal height = measure(block).height();
    // A block taller than a whole page goes on as it is rather than opening empty pages for ever.
    if (m_cursor + height > bodyBottom() && m_pages.last().hasBody)
        startPage();
    put(block, height);
}

void PdfDocument::space(qreal height)
{
    ensurePage();
    m_cursor = qMin(m_cursor + height, bodyBottom());
}

void PdfDocument::table(const PdfTable &table, const PdfPaging &paging)
{
    ensurePage();
    const int rowCount = int(table.rows.size());
    const PdfBlock header = table.headerBlock();
    const qreal headerHeight = measure(header).height();
    int next = 0;
    bool firstChunk = true;
    do {
        const int count = firstChunk ? paging.firstPage : paging.laterPages;
        int end = next;
        qreal height = headerHeight;
        if (count > 0) {
            end = qMin(rowCount, next + count);
            for (int row = next; row < end; ++row)
                height += measure(table.rowBlock(row)).height();
        } else {
            const qreal room = bodyBottom() - m_cursor;
            while (end < rowCount) {
                const qreal rowHeight = measure(table.rowBlock(end)).height();
                // A page takes at least one row, or a row taller than the page would never be placed.
                if (height + rowHeight > room && end > next)
                    break;
                height += rowHeight;
                ++end;
            }
        }
        put(table.block(next, end), height);
        next = end;
        firstChunk = false;
        if (next < rowCount)
            startPage();
    } while (next < rowCount);
}

void PdfDocument::place(const PdfBlock &block, const QRectF &box)
{
    ensurePage();
    m_pages.last().items.append({block, box});
}

QByteArray PdfDocument::pagelessPdf()
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [] /Count 0 >>");
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QSizeF PdfDocument::measure(const PdfBlock &block, qreal width)
{
    return block.measure(m_context, width < 0 ? this->width() : width);
}

// pdfium (behind QPdfDocument, and the PDF viewer of Chromium) guesses the reading direction of a page from how
// much of its width the text covers: a page of sparse table columns is taken for top-to-bottom writing, and its
// text comes out one letter per line. One line of text across the whole width settles the guess; it is clipped
// away, so it never shows on screen or paper. It is set in the face of the text painted last, which the file
// carries already: a face of its own would be embedded in every file, its whole character map read, for one glyph.
void PdfDocument::markTextFlow(QPainter &painter)
{
    const std::optional<QFont> &painted = m_context.lastPainted();
    QFont font = painted.value_or(QFont());
    if (!painted || !QFontMetricsF(font, painter.device()).inFont(flowMarkChar)) {
        font = QFont(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(6);
    }
    const QFontMetricsF metrics(font, painter.device());
    const qreal markWidth = qMax<qreal>(metrics.horizontalAdvance(flowMarkChar), 0.5);
    const QString mark(int(std::ceil(width() / markWidth)) + 1, flowMarkChar);
    const qreal baseline = m_setup.contentSize().height() + qMax<qreal>(m_setup.margins.bottom() / 2, 0) - 1;
    painter.save();
    painter.setClipRect(QRectF(0, 0, 0.01, 0.01));
    painter.setFont(font);
    painter.drawText(QPointF(0, baseline), mark);
    painter.restore();
}

QByteArray PdfDocument::toPdf(PdfBuildControl *control)
{
    ensurePage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(m_setup.pageLayout());
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("conedesk"));

    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    // The PDF engine strokes with a pen it was given; QPainter hands it none while the pen set equals the one it
    // began with (1 point, black), so the first 1-point border of a document came out a 0.1-point outline. A pen
    // set away and back reaches the engine, and every 1-point rule is then drawn 1 point wide.
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen(Qt::black, 1));
    const int pageCount = int(m_pages.size());
    if (control)
        control->addSteps(pageCount);
    const qreal contentHeight = m_setup.contentSize().height();
    for (int index = 0; index < pageCount; ++index) {
        if (control && control->isCancelled()) {
            painter.end();
            return {};
        }
        if (index > 0)
            writer.newPage();
        for (const Placed &item : m_pages.at(index).items)
            item.block.paint(m_context, painter, item.box);
        if (m_footer) {
            const PdfBlock footer = m_footer(index + 1, pageCount);
            const qreal height = measure(footer).height();
            footer.paint(m_context, painter, QRectF(0, contentHeight - height, width(), height));
        }
        markTextFlow(painter);
        if (control)
            control->advance();
    }
    painter.end();
    return bytes;
}
