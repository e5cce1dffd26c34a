// Draws our own logos and pictures: a paper cone is the motif of the factory, so every picture is built from it.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The fill is needed because a new QImage holds uninitialised pixels. With the default fill,
// whatever is left undrawn stays transparent in the PNGs.
QImage canvas(int width, int height, QColor fill = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// A yarn cone seen from the side: a trapezoid wider at the base, with bands of wound yarn.
void drawCone(QPainter &p, const QRectF &box, QColor paper, QColor yarn)
{
    // Half the width of the top edge: a box 110 wide gives 19.8, so the cone narrows from 110 at
    // the base to 39.6 at the top.
    const qreal topHalf = box.width() * 0.18;
    const qreal cx = box.center().x();
    QPainterPath body;
    body.moveTo(cx - topHalf, box.top());
    body.lineTo(cx + topHalf, box.top());
    body.lineTo(box.right(), box.bottom());
    body.lineTo(box.left(), box.bottom());
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawPath(body);

    // The bands are as wide as the box, so the clip trims them to the slanted sides.
    p.save();
    p.setClipPath(body);
    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        // Bands start every 13% of the height and are 8% high, leaving 5% of paper between them;
        // the last runs from 77% to 85%, short of the base.
        const qreal y = box.top() + box.height() * (0.25 + 0.13 * i);
        p.setBrush(i % 2 ? yarn.lighter(130) : yarn);
        p.drawRect(QRectF(box.left(), y, box.width(), box.height() * 0.08));
    }
    // Drops the clip before the top ellipse, whose upper half rises above the box and would
    // otherwise be cut off.
    p.restore();

    p.setBrush(paper.darker(140));
    p.drawEllipse(QRectF(cx - topHalf, box.top() - topHalf * 0.35, topHalf * 2, topHalf * 0.7));
}

QImage drawEmblem(QColor ring, QColor paper, QColor yarn, QChar letter)
{
    QImage image = canvas(280, 280);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre sits 20 above the disc's, so the farthest point of the disc, at its bottom, is
    // 130 + 20 = 150 away, just where the gradient ends.
    QRadialGradient face(QPointF(140, 120), 150);
    face.setColorAt(0, ring.lighter(170));
    face.setColorAt(1, ring.lighter(120));
    // The 12 wide pen straddles the outline, so the ring reaches from 4 to 276 and stays inside
    // the 280 canvas.
    p.setPen(QPen(ring.darker(130), 12));
    p.setBrush(face);
    p.drawEllipse(QRectF(10, 10, 260, 260));
    drawCone(p, QRectF(85, 55, 110, 150), paper, yarn);

    QFont font(QStringLiteral("DejaVu Serif"));
    // A size in pixels keeps the letter the same whatever the screen's resolution.
    font.setPixelSize(56);
    font.setBold(true);
    p.setFont(font);
    // drawCone leaves the painter without a pen, and text is drawn with the pen, so it has to be
    // set again here.
    p.setPen(ring.darker(160));
    p.drawText(QRectF(0, 196, 280, 64), Qt::AlignCenter, QString(letter));
    return image;
}

// Drawn at the size the login page shows it, 150 by 150 (clipped to an oval there), so the start neither decodes
// nor scales more than it shows: the scene is laid out on a 900 by 600 plan and its middle square is kept.
QImage drawLoginPicture()
{
    constexpr int side = 150;
    constexpr qreal planWidth = 900, planHeight = 600;
    QImage image = canvas(side, side, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // 150 / 600 = 0.25, which makes the plan 225 wide. The shift of -37.5 comes before the
    // scaling, so it counts in picture pixels; plan x from 150 to 750 stays visible.
    const qreal scale = side / planHeight;
    p.translate(-(planWidth * scale - side) / 2, 0);
    p.scale(scale, scale);
    QLinearGradient sky(0, 0, 0, planHeight);
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x8f, 0xb8, 0xde));
    // Covers the whole picture, so every pixel is opaque, as suits a JPEG, which stores no alpha.
    p.fillRect(QRectF(0, 0, planWidth, planHeight), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x3b, 0x4f));
    QPainterPath factory;
    factory.moveTo(0, 600);
    factory.lineTo(0, 380);
    // Each turn adds a roof peak and the valley after it, 180 apart; five of them end exactly at
    // the plan's right edge, 900.
    for (int i = 0; i < 5; ++i) {
        factory.lineTo(i * 180 + 90, 320);
        factory.lineTo(i * 180 + 180, 380);
    }
    factory.lineTo(900, 600);
    factory.closeSubpath();
    p.drawPath(factory);
    p.drawRect(QRectF(700, 180, 46, 200));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(690, 120, 70, 46));
    p.drawEllipse(QRectF(730, 80, 90, 56));

    const QColor yarns[] = {QColor(0xe6, 0x5c, 0x4f), QColor(0xf2, 0xb1, 0x34), QColor(0x4f, 0xa3, 0x6b),
                            QColor(0x5b, 0x7f, 0xd6), QColor(0xb5, 0x5b, 0xd6)};
    // One yarn colour per cone. The first cone (90 to 200) and the last (690 to 800) are cut by
    // the picture's sides.
    for (int i = 0; i < 5; ++i)
        drawCone(p, QRectF(90 + i * 150, 430, 110, 150), QColor(0xd9, 0xb8, 0x8c), yarns[i]);
    return image;
}

QImage drawTruck(QColor body, QColor cab)
{
    QImage image = canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(20, 70, 140, 100), 8, 8);
    p.setBrush(cab);
    QPainterPath front;
    front.moveTo(165, 100);
    front.lineTo(210, 100);
    front.lineTo(240, 135);
    front.lineTo(240, 170);
    front.lineTo(165, 170);
    front.closeSubpath();
    p.drawPath(front);
    p.setBrush(QColor(0xdd, 0xee, 0xff));
    p.drawRect(QRectF(178, 110, 30, 24));
    p.setBrush(QColor(0x33, 0x33, 0x33));
    // The wheels come after the body and cab, to cover their lower edge: they span y 158 to 202,
    // while both end at 170.
    for (qreal x : {60.0, 200.0})
        p.drawEllipse(QPointF(x, 180), 22, 22);
    p.setBrush(QColor(0xcc, 0xcc, 0xcc));
    for (qreal x : {60.0, 200.0})
        p.drawEllipse(QPointF(x, 180), 9, 9);
    drawCone(p, QRectF(50, 85, 40, 70), QColor(0xf5, 0xe6, 0xc8), QColor(0xe6, 0x5c, 0x4f));
    drawCone(p, QRectF(95, 85, 40, 70), QColor(0xf5, 0xe6, 0xc8), QColor(0x4f, 0xa3, 0x6b));
    return image;
}

QImage drawChallan()
{
    QImage image = canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(50, 24, 156, 208), 10, 10);
    p.setBrush(QColor(0x8d, 0x6e, 0x63));
    p.drawRoundedRect(QRectF(98, 12, 60, 26), 6, 6);
    p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 6, Qt::SolidLine, Qt::RoundCap));
    // Lines at y 64, 90, 116 and 142; odd ones end at 154 instead of 184, like uneven writing. The
    // tick starts below them, at 160.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(72, 64 + i * 26), QPointF(184 - (i % 2) * 30, 64 + i * 26));
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QList<QPointF>{{92, 186}, {116, 208}, {166, 160}});
    return image;
}

QImage drawEmployee()
{
    QImage image = canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x5d, 0x97));
    QPainterPath shoulders;
    shoulders.moveTo(36, 236);
    // Two mirrored curves meet at (128, 140) with level control points, so there is no kink. The
    // head's ellipse, 86 + 54 = 140, just touches that point.
    shoulders.cubicTo(36, 160, 80, 140, 128, 140);
    shoulders.cubicTo(176, 140, 220, 160, 220, 236);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(QColor(0xf1, 0xc2, 0x7d));
    p.drawEllipse(QPointF(128, 86), 50, 54);
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawRect(QRectF(118, 150, 20, 60));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the emblems are drawn, since Qt's fonts need a running QGuiApplication.
    QGuiApplication app(argc, argv);
    // The folder is not created here: when it is missing, the saves fail and the exit code is 1.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets"));
    bool ok = true;
    // &= does not short-circuit, so after one failed save the remaining pictures are still drawn
    // and written.
    ok &= drawEmblem(QColor(0x1e, 0x6f, 0xb8), QColor(0xf5, 0xe6, 0xc8), QColor(0xe6, 0x5c, 0x4f), QLatin1Char('M'))
              .save(out.filePath(QStringLiteral("morvantil.png")));
    ok &= drawEmblem(QColor(0x2e, 0x8b, 0x57), QColor(0xf5, 0xe6, 0xc8), QColor(0x5b, 0x3f, 0xa6), QLatin1Char('Q'))
              .save(out.filePath(QStringLiteral("quenmarol.png")));
    ok &= drawLoginPicture().save(out.filePath(QStringLiteral("god2.jpg")), "JPG", 88);
    ok &= drawTruck(QColor(0xf2, 0x8c, 0x28), QColor(0x1e, 0x6f, 0xb8)).save(out.filePath(QStringLiteral("delivery.png")));
    ok &= drawChallan().save(out.filePath(QStringLiteral("4_db_deliverychallen.png")));
    ok &= drawEmployee().save(out.filePath(QStringLiteral("employee.png")));
    return ok ? 0 : 1;
}
