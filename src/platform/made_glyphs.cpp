/*
 * Draws a glyph once, keeps only its alpha as bytes, and later paints those bytes in a chosen
 * colour. drawn() and coverage() are the making half; made() looks the bytes up under
 * resourcePath() and hands them to fromCoverage(). Both halves take their pixel count from
 * devicePixels(), so the byte counts agree for the same side and ratio.
 */
#include "platform/made_glyphs.h"

#include <QPainter>
#include <QResource>

#include <cmath>
#include <cstring>

namespace MadeGlyphs {

namespace {

// The screens' logical resolution, 96 dots an inch: a point size then draws as large as on the window.
constexpr int dotsPerMeter = 3780;

int devicePixels(int side, qreal ratio)
{
    return int(std::lround(side * ratio));
}

} // namespace

QImage drawn(const QFont &face, const QString &glyph, int side, qreal ratio)
{
    const int pixels = devicePixels(side, ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // From here the painter measures in logical units, which is why the rectangle below is side
    // wide and not pixels wide.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, glyph);
    painter.end();
    return image;
}

QString resourcePath(const QString &glyph, int side, qreal ratio)
{
    // Only the first UTF-16 unit names the file. The ratio is rounded, so 1.25 also looks under
    // x1: for a side of 22 that picture has 484 bytes where 28 by 28 = 784 are expected, and
    // fromCoverage() turns it down.
    const uint code = glyph.isEmpty() ? 0 : glyph.at(0).unicode();
    return QStringLiteral(":/glyphs/%1.%2x%3").arg(code, 4, 16, QLatin1Char('0')).arg(side).arg(std::lround(ratio));
}

QByteArray coverage(const QImage &drawn)
{
    const QImage alpha = drawn.convertToFormat(QImage::Format_Alpha8);
    QByteArray bytes(qsizetype(alpha.width()) * alpha.height(), Qt::Uninitialized);
    // Rows are copied one at a time because QImage pads each to a multiple of four bytes: a row 22
    // wide takes 24.
    for (int y = 0; y < alpha.height(); ++y)
        std::memcpy(bytes.data() + qsizetype(y) * alpha.width(), alpha.constScanLine(y), size_t(alpha.width()));
    return bytes;
}

QImage fromCoverage(const QByteArray &bytes, int side, qreal ratio, const QColor &colour)
{
    const int pixels = devicePixels(side, ratio);
    // The loops below index by pixels alone, so this check is what keeps them inside the bytes.
    if (side <= 0 || bytes.size() != qsizetype(pixels) * pixels)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = colour.rgb();
    for (int y = 0; y < pixels; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *cover = reinterpret_cast<const uchar *>(bytes.constData()) + qsizetype(y) * pixels;
        for (int x = 0; x < pixels; ++x) {
            // The colour's own alpha thins the coverage: 128 under an alpha of 128 gives 64.
            const int a = cover[x] * colour.alpha() / 255;
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
        }
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage made(const QString &glyph, int side, qreal ratio, const QColor &colour)
{
    const QResource resource(resourcePath(glyph, side, ratio));
    if (!resource.isValid())
        return {};
    return fromCoverage(resource.uncompressedData(), side, ratio, colour);
}

} // namespace MadeGlyphs
