// Makes the oval of a picture as the client shows it, once at build time:
//   oval_picture <picture> <width> <height> <output>
// writes clippedToOval's pixels in the raw form ovalPicture() reads (platform/oval_picture.h), so that the window's
// first frame decodes no picture.
#include "platform/oval_picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool widthOk = false;
    bool heightOk = false;
    const QSize size = args.size() == 5 ? QSize(args[2].toInt(&widthOk), args[3].toInt(&heightOk)) : QSize();
    if (!widthOk || !heightOk || size.isEmpty()) {
        std::fprintf(stderr, "usage: oval_picture <picture> <width> <height> <output>\n");
        return 2;
    }
    const QImage picture(args[1]);
    if (picture.isNull()) {
        std::fprintf(stderr, "oval_picture: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QFile out(args[4]);
    const QByteArray pixels = ovalPixels(clippedToOval(picture, size));
    if (!out.open(QIODevice::WriteOnly) || out.write(pixels) != pixels.size() || !out.flush()) {
        std::fprintf(stderr, "oval_picture: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
