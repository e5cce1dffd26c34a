#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture clipped to the oval that fills `size`, its edge smoothed, the rest transparent. A picture of another
// size is scaled to cover the oval, its middle kept. The pixels are worked out here, not by a QPainter with an
// antialiased clip: that fills its many edge spans on a pool of threads it starts, which a window's first frame
// should not wait for.
QImage clippedToOval(const QImage &picture, QSize size);

// The oval of a compiled-in picture ("assets/god2.jpg"), as clippedToOval makes it. The build makes the ovals the
// window shows before its first frame (tools/oval_picture) and compiles them in as raw pixels under
// ovalResourcePath(), which Qt reads without its image plugins: decoding the JPEG first loads the JPEG plugin and
// reads the metadata of every image format plugin installed. A picture without its made oval is decoded and
// clipped here.
QImage ovalPicture(const QString &assetName, QSize size);

// ":/ovals/god2.jpg.150x150" for "assets/god2.jpg" (or "god2.jpg") at 150 by 150.
QString ovalResourcePath(const QString &assetName, QSize size);

// The bytes of a made oval: its rows top to bottom, each pixel a premultiplied ARGB word, little end first, nothing
// else (the size is in the name). Read back, it is the format a pixmap keeps on screen, so the login page's picture
// goes to the screen without a conversion. The null image for bytes of another count.
QByteArray ovalPixels(const QImage &oval);
QImage ovalFromPixels(const QByteArray &pixels, QSize size);
