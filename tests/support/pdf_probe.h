#pragma once

#include <QBuffer>
#include <QByteArray>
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

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
};
