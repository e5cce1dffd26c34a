#include "pdf_probe.h"

#include "platform/pdf_document.h"

#include <QPdfSelection>
#include <QRegularExpression>

PdfProbe::PdfProbe(const QByteArray &pdf) : m_bytes(pdf), m_document(std::make_unique<QPdfDocument>())
{
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer);
}

bool PdfProbe::isValid() const
{
    return m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
}

int PdfProbe::pageCount() const
{
    return m_document->pageCount();
}

QString PdfProbe::text(int page) const
{
    // The builder's hidden line that keeps pdfium reading left to right is not part of what the page says.
    static const QRegularExpression flowMark(QStringLiteral("(\r?\n)?%1{4,}").arg(PdfDocument::flowMarkChar));
    return m_document->getAllText(page).text().remove(flowMark);
}

QStringList PdfProbe::lines(int page) const
{
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n\u2028]+"));
    QStringList result;
    for (const QString &line : text(page).split(lineBreak, Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

QStringList PdfProbe::pageTexts() const
{
    QStringList texts;
    for (int page = 0; page < pageCount(); ++page)
        texts.append(text(page));
    return texts;
}

QSizeF PdfProbe::pageSize(int page) const
{
    return m_document->pagePointSize(page);
}

bool PdfProbe::contains(int page, const QString &text) const
{
    return this->text(page).contains(text);
}

QRectF PdfProbe::textBox(int page, const QString &text) const
{
    // Indices count in the page's text as the library holds it, hidden marks included.
    const QString all = m_document->getAllText(page).text();
    const qsizetype at = all.indexOf(text);
    if (at < 0)
        return {};
    return m_document->getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle();
}
