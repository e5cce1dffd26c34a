#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// Glyphs of the icon face that the window's first frame shows, drawn once at build time (tools/glyph_picture) and
// compiled in as their coverage, one byte a pixel. Drawing such a glyph from the face at the start would first add
// the face to the font database and make its engine, which is most of what the login page's eye costs.
namespace MadeGlyphs {

// The glyph as `face` draws it in black, centred in a square of `side` by `side` (at `ratio` device pixels to one),
// the rest transparent.
QImage drawn(const QFont &face, const QString &glyph, int side, qreal ratio);

// ":/glyphs/e8f4.22x1" for U+E8F4 in a square of 22 at one device pixel to one.
QString resourcePath(const QString &glyph, int side, qreal ratio);

// A drawn glyph's coverage (its alpha), rows top to bottom, and the glyph in `colour` from those bytes: the null
// image for bytes of another count.
QByteArray coverage(const QImage &drawn);
QImage fromCoverage(const QByteArray &bytes, int side, qreal ratio, const QColor &colour);

// The glyph the build made at that side and ratio, in `colour`; the null image when it made none.
QImage made(const QString &glyph, int side, qreal ratio, const QColor &colour);

} // namespace MadeGlyphs
