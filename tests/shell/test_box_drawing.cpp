/*
 * Checks that ThemeLook::paintBox gives exactly the pixels of a plain, slower way of drawing the
 * same box. Both draw onto identical noise through a painter set up alike, and the two images are
 * then compared whole. The data rows vary size, border, radius, colours, shift, pixel ratio and
 * opacity, and each is run on an image format with alpha and on one without. The noise is what
 * makes a wrong edge visible, since on a plain ground a pixel blended once too often could go
 * unnoticed.
 */
#include "support/test_main.h"
#include "shell/theme.h"
#include "shell/theme_style.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Pixels of every colour, each unlike its neighbours: whatever of them a box's edge lets through shows. (Set as
// opaque 32-bit pixels, which both formats used here hold as they are.)
QImage noisyPixels(QSize size, qreal devicePixelRatio, QImage::Format format)
{
    // The image is made in device pixels: a logical size of 89 by 70 at a ratio of 1.25 becomes
    // 111 by 88 after rounding.
    QImage image(size * devicePixelRatio, format);
    // The fixed seed gives the same noise on every call, which the comparison relies on: both ways
    // of drawing, and the bare picture they are held against, start from equal pixels.
    QRandomGenerator numbers(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(numbers.bounded(256), numbers.bounded(256), numbers.bounded(256));
    }
    // Set before any painter opens the image, so that painting then uses logical coordinates and
    // the ratio scales them up to the pixels made above.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

struct BoxDrawingWay
{
    QPointF shift;          // the painter's translation
    qreal devicePixelRatio = 1;
    qreal opacity = 1;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied; // a window's, or an opaque one's
};

QImage drawnOverNoise(QSize size, const BoxDrawingWay &how, const std::function<void(QPainter &)> &draw)
{
    QImage image = noisyPixels(size, how.devicePixelRatio, how.format);
    QPainter painter(&image);
    painter.translate(how.shift);
    painter.setOpacity(how.opacity);
    draw(painter);
    // The painter must be finished before the image is returned; otherwise it would still be
    // active on the image while the result is handed over.
    painter.end();
    return image;
}

// A box as it was drawn before any of it took a shortcut: the whole outline filled as one antialiased path, then
// the border's four edges and eight arcs, antialiased.
void paintBoxWhole(QPainter &painter, const QRect &rect, const ThemeLook::Box &box)
{
    // Corners that do not fit are dropped altogether rather than made smaller. An exact fit keeps
    // them: a radius of 7 in a height of 14 stays, in a height of 13 it would become 0.
    int radius = box.radius;
    if (2 * radius > rect.width() || 2 * radius > rect.height())
        radius = 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (box.fill.alpha() > 0) {
        // The outline comes from ThemeLook itself, so a change to fillOutline changes this
        // reference as well; what is compared is how the shape gets painted, not the shape alone.
        if (radius > 0)
            painter.fillPath(ThemeLook::fillOutline(QRectF(rect), box.border, radius), box.fill);
        else
            painter.fillRect(rect, box.fill);
    }
    if (box.border > 0 && box.borderColour.alpha() > 0) {
        // The arcs are stroked along the middle of the border, hence a diameter of 2r - b set in
        // by half the border. With border 2 and radius 4 the diameter is 6, and the middle radius
        // 3 plus half the pen, 1, reaches the outer radius 4.
        const qreal b = box.border, r = radius, half = b / 2.0, arc = 2 * r - b;
        // The far edges are x plus width and y plus height, because QRect::right() and bottom()
        // lie one less.
        const qreal left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
        // Without this the rectangles would also be stroked along their outline and come out wider
        // than the border.
        painter.setPen(Qt::NoPen);
        painter.setBrush(box.borderColour);
        // Each edge stops a radius short of the corners. For a box at 5, 6 of 61 by 41 with border
        // 1 and radius 5, the bottom edge starts at x 10, is 51 long and lies at y 46.
        painter.drawRect(QRectF(left + r, bottom - b, right - left - 2 * r, b));
        painter.drawRect(QRectF(right - b, top + r, b, bottom - top - 2 * r));
        painter.drawRect(QRectF(left, top + r, b, bottom - top - 2 * r));
        painter.drawRect(QRectF(left + r, top, right - left - 2 * r, b));
        if (radius > 0) {
            painter.setPen(QPen(box.borderColour, b, Qt::SolidLine, Qt::SquareCap));
            painter.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, from three o'clock and counterclockwise
            // for positive spans. Each corner is two arcs of 45 degrees meeting on its diagonal.
            // The square caps reach beyond the ends, so neighbouring strokes overlap, and in a
            // translucent colour those overlaps show; joining two arcs into one would change the
            // pixels.
            const auto corner = [&painter, arc](qreal x, qreal y, int start, int span) {
                painter.drawArc(QRectF(x, y, arc, arc), start * 16, span * 16);
            };
            corner(left + half, bottom - 2 * r + half, -90, -45);
            corner(right - 2 * r + half, bottom - 2 * r + half, -90, 45);
            corner(right - 2 * r + half, top + half, 45, -45);
            corner(right - 2 * r + half, bottom - 2 * r + half, 315, 45);
            corner(left + half, top + half, 135, 45);
            corner(left + half, bottom - 2 * r + half, 180, 45);
            corner(left + half, top + half, 135, -45);
            corner(right - 2 * r + half, top + half, 45, 45);
        }
    }
    painter.restore();
}

} // namespace

// A box is drawn to the very pixels of its whole outline filled antialiased and its border's edges and arcs drawn
// antialiased over it, whichever parts of it are set as plain pixels.
class TestBoxDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aBoxIsItsOutlineFilledWholeUnderItsBorder_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("borderColour");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::addColumn<qreal>("opacity");
        const QColor grey(0x80, 0x80, 0x80), card(0xF5, 0xF5, 0xF5);
        // The focus colours are read from the theme, so these rows follow it when it changes.
        const QColor focused = ThemeLook::fieldBox(true).borderColour;
        const QColor ring = ThemeLook::raisedBox(true, Theme::blueAccent400).borderColour;
        QTest::newRow("the login card") << QRect(30, 12, 400, 378) << 1 << 10 << card << grey << QPointF()
                                        << 1.0 << 1.0;
        QTest::newRow("a field") << QRect(8, 9, 220, 34) << 1 << 4 << QColor(Qt::white) << QColor(Qt::black)
                                 << QPointF() << 1.0 << 1.0;
        QTest::newRow("a field with the focus") << QRect(7, 9, 221, 35) << 2 << 4 << QColor(Qt::white) << focused
                                                << QPointF() << 1.0 << 1.0;
        QTest::newRow("a raised button with the focus")
            << QRect(11, 3, 88, 45) << 3 << 4 << Theme::blueAccent400 << ring << QPointF() << 1.0 << 1.0;
        // The border is transparent but still 3 wide, so the fill outline is asked for with that
        // width although no border is painted.
        QTest::newRow("a raised button, no border shown")
            << QRect(11, 3, 88, 45) << 3 << 4 << Theme::blueAccent400 << QColor(Qt::transparent) << QPointF()
            << 1.0 << 1.0;
        QTest::newRow("a translucent border") << QRect(5, 6, 60, 40) << 1 << 6 << card << QColor(0, 0, 0, 90)
                                              << QPointF() << 1.0 << 1.0;
        QTest::newRow("a translucent fill") << QRect(5, 6, 60, 40) << 2 << 6 << QColor(0, 0, 0, 20) << grey
                                            << QPointF() << 1.0 << 1.0;
        QTest::newRow("the border as wide as the corners") << QRect(5, 6, 61, 41) << 3 << 3 << card << grey
                                                           << QPointF() << 1.0 << 1.0;
        // The middle of the border now has a radius of only 1 while the pen reaches 2 to either
        // side, so the stroke covers the centre of the corner.
        QTest::newRow("the border wider than the corners") << QRect(5, 6, 61, 41) << 4 << 3 << card << grey
                                                           << QPointF() << 1.0 << 1.0;
        // Twice the radius equals the height, so the corners stay and the straight side edges
        // shrink to a height of 0. The next row does the same to the top and bottom edges.
        QTest::newRow("no taller than its corners") << QRect(5, 6, 77, 14) << 1 << 7 << card << grey << QPointF()
                                                    << 1.0 << 1.0;
        QTest::newRow("no wider than its corners") << QRect(5, 6, 14, 30) << 1 << 7 << card << grey << QPointF()
                                                   << 1.0 << 1.0;
        QTest::newRow("one pixel taller than its corners") << QRect(5, 6, 40, 15) << 1 << 7 << card << grey
                                                           << QPointF() << 1.0 << 1.0;
        QTest::newRow("shifted by whole pixels") << QRect(5, 6, 61, 41) << 1 << 5 << card << grey
                                                 << QPointF(13, -3) << 1.0 << 1.0;
        // With half a pixel of shift the left and right edges fall inside pixels, so even the
        // straight sides are blended with what lies beneath.
        QTest::newRow("shifted by half a pixel") << QRect(5, 6, 61, 41) << 1 << 5 << card << grey
                                                 << QPointF(0.5, 0) << 1.0 << 1.0;
        QTest::newRow("on a screen of twice the pixels") << QRect(5, 6, 61, 41) << 1 << 5 << card << grey
                                                         << QPointF() << 2.0 << 1.0;
        // At this ratio the left edge at 5 lands on 6.25 device pixels, so a whole logical
        // coordinate is no longer a whole pixel.
        QTest::newRow("on a screen of a quarter more pixels") << QRect(5, 6, 61, 41) << 1 << 5 << card << grey
                                                              << QPointF() << 1.25 << 1.0;
        // Opacity applies to the fill and the border separately, so the fill shows through the
        // border where they overlap.
        QTest::newRow("drawn half through") << QRect(5, 6, 61, 41) << 1 << 5 << card << grey << QPointF() << 1.0
                                            << 0.5;
        QTest::newRow("no radius") << QRect(5, 6, 61, 41) << 1 << 0 << card << grey << QPointF() << 1.0 << 1.0;
        // Every border and radius, on even and odd places, small and large.
        for (int border = 1; border <= 4; ++border) {
            // Starting at the border's width keeps the arc diameter positive; a border wider than
            // its corners has its own row above. The loops make 42 pairs of border and radius,
            // each in five sizes at two places, 420 rows in all.
            for (int radius = border; radius <= 12; ++radius) {
                for (const QSize size : {QSize(2 * radius, 2 * radius), QSize(2 * radius + 1, 2 * radius + 3),
                                         QSize(2 * radius, 40), QSize(40, 2 * radius), QSize(77, 45)}) {
                    for (const int at : {0, 1}) {
                        if (2 * radius > size.width() || 2 * radius > size.height())
                            continue;
                        // The name spells out every value that varies, so a failing row can be
                        // told from its name alone.
                        const QByteArray name = "border " + QByteArray::number(border) + ", radius "
                                                + QByteArray::number(radius) + ", " + QByteArray::number(size.width())
                                                + " by " + QByteArray::number(size.height()) + " at "
                                                + QByteArray::number(at);
                        QTest::newRow(name.constData()) << QRect(QPoint(5 + at, 6 + at), size) << border << radius
                                                        << card << grey << QPointF() << 1.0 << 1.0;
                    }
                }
            }
        }
    }
    void aBoxIsItsOutlineFilledWholeUnderItsBorder()
    {
        QFETCH(QRect, rect);
        QFETCH(int, border);
        QFETCH(int, radius);
        QFETCH(QColor, fill);
        QFETCH(QColor, borderColour);
        QFETCH(QPointF, shift);
        QFETCH(qreal, devicePixelRatio);
        QFETCH(qreal, opacity);
        ThemeLook::Box box;
        box.border = border;
        box.radius = radius;
        box.fill = fill;
        box.borderColour = borderColour;
        // right() and bottom() are the last pixels inside the box, so 23 pixels of noise remain
        // beyond it. That leaves room for the largest shift, 13, and shows anything painted
        // outside the box.
        const QSize size(rect.right() + 24, rect.bottom() + 24);
        for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            const BoxDrawingWay how{shift, devicePixelRatio, opacity, format};
            const QImage boxed =
                drawnOverNoise(size, how, [&](QPainter &painter) { ThemeLook::paintBox(&painter, rect, box); });
            const QImage whole =
                drawnOverNoise(size, how, [&](QPainter &painter) { paintBoxWhole(painter, rect, box); });
            QCOMPARE(boxed, whole);
            // Guards against an empty success: if neither way painted anything, the two images
            // would still be equal.
            QVERIFY(boxed != noisyPixels(size, devicePixelRatio, format));
        }
    }
};

CONEDESK_TEST_MAIN(TestBoxDrawing)
#include "test_box_drawing.moc"
