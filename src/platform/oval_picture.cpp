#include "platform/oval_picture.h"

#include "platform/assets.h"

#include <QColor>
#include <QResource>
#include <QSysInfo>
#include <QtEndian>

#include <cstring>

namespace {
// Each pixel of the oval's edge takes the share of these samples (per side) that fall inside the oval.
constexpr int samples = 4;
} // namespace

QImage clippedToOval(const QImage &picture, QSize size)
{
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (picture.isNull() || size.isEmpty())
        return result;
    QImage source = picture;
    if (source.size() != size)
        source = source.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int left = (source.width() - size.width()) / 2;
    const int top = (source.height() - size.height()) / 2;
    const double radiusX = size.width() / 2.0;
    const double radiusY = size.height() / 2.0;
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y + top)) + left;
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy) {
                const double dy = (y + (sy + 0.5) / samples - radiusY) / radiusY;
                for (int sx = 0; sx < samples; ++sx) {
                    const double dx = (x + (sx + 0.5) / samples - radiusX) / radiusX;
                    inside += dx * dx + dy * dy <= 1.0 ? 1 : 0;
                }
            }
            if (inside == samples * samples) {
                to[x] = from[x];
            } else if (inside > 0) {
                const QRgb p = from[x];
                const int all = samples * samples;
                to[x] = qRgba(qRed(p) * inside / all, qGreen(p) * inside / all, qBlue(p) * inside / all,
                              qAlpha(p) * inside / all);
            }
        }
    }
    return result;
}

QString ovalResourcePath(const QString &assetName, QSize size)
{
    QString name = assetName;
    if (name.startsWith(QLatin1String(":/assets/")))
        name = name.mid(9);
    else if (name.startsWith(QLatin1String("assets/")))
        name = name.mid(7);
    return QStringLiteral(":/ovals/%1.%2x%3").arg(name).arg(size.width()).arg(size.height());
}

QByteArray ovalPixels(const QImage &oval)
{
    const QImage argb = oval.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized);
    uchar *to = reinterpret_cast<uchar *>(bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, to += 4)
            qToLittleEndian<quint32>(row[x], to);
    }
    return bytes;
}

QImage ovalFromPixels(const QByteArray &pixels, QSize size)
{
    if (size.isEmpty() || pixels.size() != qsizetype(size.width()) * size.height() * 4)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const auto *from = reinterpret_cast<const uchar *>(pixels.constData());
    const qsizetype row = qsizetype(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y, from += row) {
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(image.scanLine(y), from, size_t(row));
        } else {
            auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                to[x] = qFromLittleEndian<quint32>(from + 4 * x);
        }
    }
    return image;
}

QImage ovalPicture(const QString &assetName, QSize size)
{
    const QResource made(ovalResourcePath(assetName, size));
    if (made.isValid()) {
        const QImage oval = ovalFromPixels(made.uncompressedData(), size);
        if (!oval.isNull())
            return oval;
    }
    return clippedToOval(QImage(assetPath(assetName)), size);
}
