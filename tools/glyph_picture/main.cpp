// Draws glyphs of the icon face as the window's first frame shows them, once at build time:
//   glyph_picture <face file> <point size> <side> <ratio> <output folder> <code point, hex>...
// writes each glyph's coverage to <output folder>/<code point>.<side>x<ratio>, the raw form MadeGlyphs::made reads
// (platform/made_glyphs.h), so that the first frame adds no face for them.
#include "platform/made_glyphs.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool pointsOk = false;
    bool sideOk = false;
    bool ratioOk = false;
    const qreal points = args.size() > 6 ? args[2].toDouble(&pointsOk) : 0;
    const int side = args.size() > 6 ? args[3].toInt(&sideOk) : 0;
    const qreal ratio = args.size() > 6 ? args[4].toDouble(&ratioOk) : 0;
    if (!pointsOk || !sideOk || !ratioOk || side <= 0 || ratio <= 0) {
        std::fprintf(stderr, "usage: glyph_picture <face file> <point size> <side> <ratio> <output folder> <code point>...\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(args[1]);
    const QString family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    if (family.isEmpty()) {
        std::fprintf(stderr, "glyph_picture: cannot read the face %s\n", qPrintable(args[1]));
        return 1;
    }
    QFont face(family);
    face.setPointSizeF(points);
    face.setStyleStrategy(QFont::NoFontMerging);
    QDir().mkpath(args[5]);
    for (qsizetype i = 6; i < args.size(); ++i) {
        bool codeOk = false;
        const uint code = args[i].toUInt(&codeOk, 16);
        if (!codeOk || code > 0xffff) {
            std::fprintf(stderr, "glyph_picture: %s is not a code point\n", qPrintable(args[i]));
            return 2;
        }
        const QString glyph = QChar(char16_t(code));
        const QByteArray bytes = MadeGlyphs::coverage(MadeGlyphs::drawn(face, glyph, side, ratio));
        const QString name = MadeGlyphs::resourcePath(glyph, side, ratio).mid(QStringLiteral(":/glyphs/").size());
        QFile out(QDir(args[5]).filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
            std::fprintf(stderr, "glyph_picture: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
