#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPdfDocument>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <memory>

// Reads PDF bytes back the way a user would see them: the pages, their size in points and their text.
class PdfProbe
{
public:
    explicit PdfProbe(const QByteArray &pdf);

    bool isValid() const;
    int pageCount() const;
    QString text(int page) const;          // the whole text of a page (0-based), as the PDF library extracts it
    QStringList lines(int page) const;     // that text split into non-empty, trimmed lines
    QStringList pageTexts() const;
    QSizeF pageSize(int page) const;       // points
    bool contains(int page, const QString &text) const;
    // Where the first occurrence of a text stands on a page, in points; empty when the page lacks it.
    QRectF textBox(int page, const QString &text) const;

    // The dark runs a horizontal line at `y` (or a vertical one at `x`) crosses on the rendered page, in points
    // from the page's left (top) edge: a 1-point rule is a run about 1 point wide, a hairline none or a sliver.
    struct InkRun
    {
        qreal start;
        qreal width;
    };
    QList<InkRun> inkAcross(int page, qreal y) const;
    QList<InkRun> inkDown(int page, qreal x) const;

    // What of a page's text stands where paper has no room for it: below the top of its footer line (the page's
    // "Page n of m" and the print date and time beside it) or outside the page. One line per stray text ("row 17
    // at 790.2 below the footer at 770.0"); empty when every text stands above the footer.
    QStringList textBelowFooter(int page) const;

private:
    const QImage &rendered(int page) const;

    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
    mutable QHash<int, QImage> m_rendered;
};
