#include "pdf_probe.h"

#include "platform/pdf_document.h"

#include <QPainter>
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

namespace {

// Pixels a point when a page is rendered to be measured: a quarter of a point is one pixel.
constexpr qreal inkScale = 4;

bool dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

QList<PdfProbe::InkRun> runsOf(const QImage &image, bool across, int at)
{
    QList<PdfProbe::InkRun> runs;
    const int length = across ? image.width() : image.height();
    if (at < 0 || at >= (across ? image.height() : image.width()))
        return runs;
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool ink = i < length && dark(across ? image.pixel(i, at) : image.pixel(at, i));
        if (ink && start < 0)
            start = i;
        if (!ink && start >= 0) {
            runs.append({start / inkScale, (i - start) / inkScale});
            start = -1;
        }
    }
    return runs;
}

} // namespace

const QImage &PdfProbe::rendered(int page) const
{
    auto it = m_rendered.find(page);
    if (it == m_rendered.end()) {
        const QSize size = (pageSize(page) * inkScale).toSize();
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, m_document->render(page, size));
        it = m_rendered.insert(page, image);
    }
    return *it;
}

QList<PdfProbe::InkRun> PdfProbe::inkAcross(int page, qreal y) const
{
    return runsOf(rendered(page), true, int(y * inkScale));
}

QList<PdfProbe::InkRun> PdfProbe::inkDown(int page, qreal x) const
{
    return runsOf(rendered(page), false, int(x * inkScale));
}

QStringList PdfProbe::textBelowFooter(int page) const
{
    const QString all = m_document->getAllText(page).text();
    static const QRegularExpression footerPage(QStringLiteral("Page\\s+\\d+\\s+of\\s+\\d+"));
    static const QRegularExpression printedAt(QStringLiteral("\\d\\d-\\d\\d-\\d{2,4}\\s+\\d\\d\\.\\d\\d\\s+[AP]M"));
    // The footer is drawn after the page's body, so its texts come last (before the builder's hidden line).
    QRegularExpressionMatch pageMatch;
    for (auto it = footerPage.globalMatch(all); it.hasNext();)
        pageMatch = it.next();
    if (!pageMatch.hasMatch())
        return {QStringLiteral("no \"Page n of m\" footer")};
    qsizetype bodyEnd = pageMatch.capturedStart();
    QRegularExpressionMatch dateMatch;
    for (auto it = printedAt.globalMatch(all.left(bodyEnd)); it.hasNext();)
        dateMatch = it.next();
    if (dateMatch.hasMatch() && all.mid(dateMatch.capturedEnd(), bodyEnd - dateMatch.capturedEnd()).trimmed().isEmpty())
        bodyEnd = dateMatch.capturedStart();
    const qreal footerTop =
        m_document->getSelectionAtIndex(page, int(pageMatch.capturedStart()), int(pageMatch.capturedLength()))
            .boundingRectangle()
            .top();
    const QRectF paper = QRectF(QPointF(0, 0), pageSize(page)).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList stray;
    if (bodyEnd <= 0)
        return stray;
    // Each run of the body's text as the library places it.
    for (const QPolygonF &run : m_document->getSelectionAtIndex(page, 0, int(bodyEnd)).bounds()) {
        const QRectF box = run.boundingRect();
        if (box.isEmpty())
            continue;
        if (box.bottom() > footerTop + 0.5)
            stray << QStringLiteral("text at %1,%2 down to %3, below the footer at %4")
                         .arg(box.left()).arg(box.top()).arg(box.bottom()).arg(footerTop);
        else if (!paper.contains(box))
            stray << QStringLiteral("text at %1,%2 off the page").arg(box.left()).arg(box.top());
    }
    return stray;
}
