#include "platform/assets.h"
#include "platform/oval_picture.h"
#include "support/test_main.h"

#include <QImage>
#include <QResource>
#include <QTest>

// The login picture's oval: the picture inside, a smoothed edge, transparent corners.
class TestOvalPicture : public QObject
{
    Q_OBJECT
private:
    static QImage filled(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

private Q_SLOTS:
    void pixelsOfTheOval_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("alpha"); // -1: partly covered, strictly between 0 and 255
        QTest::newRow("middle") << QPoint(75, 75) << 255;
        QTest::newRow("top left corner") << QPoint(0, 0) << 0;
        QTest::newRow("bottom right corner") << QPoint(149, 149) << 0;
        QTest::newRow("just inside the left end") << QPoint(1, 75) << 255;
        QTest::newRow("the middle of the top row") << QPoint(75, 0) << 255;
        QTest::newRow("the top's edge") << QPoint(60, 1) << -1;
        QTest::newRow("the diagonal's edge") << QPoint(21, 22) << -1;
        QTest::newRow("outside the diagonal's edge") << QPoint(21, 21) << 0;
        QTest::newRow("inside the diagonal's edge") << QPoint(22, 22) << 255;
    }
    void pixelsOfTheOval()
    {
        QFETCH(QPoint, pixel);
        QFETCH(int, alpha);
        const QImage oval = clippedToOval(filled({150, 150}, Qt::blue), {150, 150});
        QCOMPARE(oval.size(), QSize(150, 150));
        QVERIFY(oval.hasAlphaChannel());
        const QColor colour = QColor::fromRgba(oval.pixel(pixel));
        if (alpha < 0) {
            QVERIFY2(colour.alpha() > 0 && colour.alpha() < 255, qPrintable(QString::number(colour.alpha())));
        } else {
            QCOMPARE(colour.alpha(), alpha);
        }
        if (colour.alpha() > 0) // the picture's colour, at whatever cover (premultiplied back)
            QCOMPARE(colour.toRgb().hue(), QColor(Qt::blue).hue());
        // The oval is symmetric about both middles.
        QCOMPARE(qAlpha(oval.pixel(149 - pixel.x(), pixel.y())), colour.alpha());
        QCOMPARE(qAlpha(oval.pixel(pixel.x(), 149 - pixel.y())), colour.alpha());
    }

    // A picture of another shape covers the oval with its middle; a missing one leaves it transparent.
    void otherPicturesCoverTheOval()
    {
        QImage wide = filled({300, 150}, Qt::red);
        for (int y = 0; y < 150; ++y)
            for (int x = 75; x < 225; ++x)
                wide.setPixel(x, y, QColor(Qt::green).rgb());
        const QImage fromWide = clippedToOval(wide, {150, 150});
        QCOMPARE(QColor::fromRgba(fromWide.pixel(2, 75)), QColor(Qt::green));
        QCOMPARE(QColor::fromRgba(fromWide.pixel(75, 75)), QColor(Qt::green));

        const QImage fromSmall = clippedToOval(filled({30, 30}, Qt::blue), {150, 150});
        QCOMPARE(fromSmall.size(), QSize(150, 150));
        QCOMPARE(QColor::fromRgba(fromSmall.pixel(75, 75)), QColor(Qt::blue));

        const QImage none = clippedToOval(QImage(), {150, 150});
        QCOMPARE(none.size(), QSize(150, 150));
        QCOMPARE(qAlpha(none.pixel(75, 75)), 0);
    }

    // The login picture is shipped at the size it is shown: its pixels stand as they are inside the oval.
    void theLoginPictureIsKeptAsShipped()
    {
        const QImage picture(assetPath(QStringLiteral("assets/god2.jpg")));
        QCOMPARE(picture.size(), QSize(150, 150));
        const QImage oval = clippedToOval(picture, {150, 150});
        for (const QPoint pixel : {QPoint(75, 75), QPoint(40, 60), QPoint(110, 100)})
            QCOMPARE(QColor::fromRgba(oval.pixel(pixel)), QColor::fromRgb(picture.pixel(pixel)));
    }

    // The login picture's oval is made at build time, pixel for pixel as clippedToOval makes it from the shipped
    // picture; a size nothing was made for is decoded and clipped, and bytes of the wrong count read as nothing.
    void theLoginPicturesOvalIsMadeAtBuildTime_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("made");
        QTest::newRow("as the login page shows it") << QSize(150, 150) << true;
        QTest::newRow("a size nothing was made for") << QSize(100, 80) << false;
    }
    void theLoginPicturesOvalIsMadeAtBuildTime()
    {
        QFETCH(QSize, size);
        QFETCH(bool, made);
        const QString name = QStringLiteral("assets/god2.jpg");
        QCOMPARE(QResource(ovalResourcePath(name, size)).isValid(), made);
        const QImage expected =
            clippedToOval(QImage(assetPath(name)), size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage oval = ovalPicture(name, size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(oval.size(), size);
        QVERIFY(oval.hasAlphaChannel());
        if (made) // read as the screen keeps it, with no conversion before the first frame
            QCOMPARE(ovalPicture(name, size).format(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(oval.pixel(x, y), expected.pixel(x, y));
        const QByteArray pixels = ovalPixels(expected);
        QCOMPARE(ovalFromPixels(pixels, size).convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
        QVERIFY(ovalFromPixels(pixels.chopped(1), size).isNull());
        QVERIFY(ovalFromPixels(pixels, size + QSize(1, 0)).isNull());
    }
};

CONEDESK_TEST_MAIN(TestOvalPicture)
#include "test_oval_picture.moc"
