/*
 * Compares glyph pictures stored as resources with the same glyphs drawn live from the icon face.
 * A live glyph goes from drawn() to coverage(), which keeps one byte per pixel, and fromCoverage()
 * turns those bytes into a picture in a chosen colour; made() gives the stored counterpart. The
 * last test follows this into tool buttons, where Icons::putPicture() sets either an icon or a
 * text glyph depending on the size asked for.
 */
#include "platform/icons.h"
#include "platform/made_glyphs.h"
#include "support/test_main.h"

#include <QImage>
#include <QResource>
#include <QTest>
#include <QToolButton>

// The icon glyphs the build draws for the window's first frame: the same pixels as the face draws now, in the
// button's colour, and the face's own glyph where the build drew none at that size.
class TestMadeGlyphs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theBuildDrewWhatTheFaceDraws_data()
    {
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<qreal>("ratio");
        // The size is 22 in each row, so a ratio of 1 gives 22 by 22 pixels and a ratio of 2 gives
        // 44 by 44.
        QTest::newRow("visibility") << Icons::view << 1.0;
        QTest::newRow("visibility_off") << Icons::hidden << 1.0;
        QTest::newRow("visibility, two to one") << Icons::view << 2.0;
        QTest::newRow("visibility_off, two to one") << Icons::hidden << 2.0;
    }
    void theBuildDrewWhatTheFaceDraws()
    {
        QFETCH(QString, glyph);
        QFETCH(qreal, ratio);
        QVERIFY2(Icons::available(), "the icon face is installed with the fonts");
        // Checked first so that a missing resource is reported as such and not as a wrong image
        // size further down.
        QVERIFY2(QResource(MadeGlyphs::resourcePath(glyph, 22, ratio)).isValid(), "the build drew the glyph");
        const QColor colour(0x12, 0x34, 0x56);
        const QImage made = MadeGlyphs::made(glyph, 22, ratio, colour);
        // The live glyph goes through coverage and colouring too, so that rounding in those steps
        // is the same on both sides.
        const QImage now = MadeGlyphs::fromCoverage(
            MadeGlyphs::coverage(MadeGlyphs::drawn(Icons::font(16), glyph, 22, ratio)), 22, ratio, colour);
        QCOMPARE(made.size(), QSize(22, 22) * ratio);
        QCOMPARE(made.devicePixelRatio(), ratio);
        QCOMPARE(made, now);
        // Something is drawn, in the colour asked for, and the corners stay clear.
        int covered = 0;
        // The colour is compared at full alpha alone, since in a premultiplied picture the colour
        // of a partly covered pixel is rounded.
        for (int y = 0; y < made.height(); ++y)
            for (int x = 0; x < made.width(); ++x)
                if (qAlpha(made.pixel(x, y)) == 255) {
                    ++covered;
                    QCOMPARE(QColor(made.pixel(x, y)), colour);
                }
        QVERIFY(covered > made.width());
        QCOMPARE(qAlpha(made.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(made.pixel(made.width() - 1, made.height() - 1)), 0);
    }

    void coverageReadsBackOnlyAtItsOwnSize()
    {
        const QImage drawn = MadeGlyphs::drawn(Icons::font(16), Icons::view, 22, 1.0);
        const QByteArray bytes = MadeGlyphs::coverage(drawn);
        // 22 * 22 = 484 bytes, one per pixel, with no padding at the end of a row.
        QCOMPARE(bytes.size(), 22 * 22);
        const QImage back = MadeGlyphs::fromCoverage(bytes, 22, 1.0, Qt::black);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x)
                QCOMPARE(qAlpha(back.pixel(x, y)), qAlpha(drawn.pixel(x, y)));
        // The byte count has to fit the size exactly: 483 bytes are one short, a size of 21 needs
        // 441, and 22 at a ratio of 2 needs 44 * 44 = 1936. A mismatch gives a null image.
        QVERIFY(MadeGlyphs::fromCoverage(bytes.chopped(1), 22, 1.0, Qt::black).isNull());
        QVERIFY(MadeGlyphs::fromCoverage(bytes, 21, 1.0, Qt::black).isNull());
        QVERIFY(MadeGlyphs::fromCoverage(bytes, 22, 2.0, Qt::black).isNull());
        QVERIFY(MadeGlyphs::made(Icons::view, 23, 1.0, Qt::black).isNull());
        // The name is made of the glyph's code point in hex, the size and the ratio.
        QCOMPARE(MadeGlyphs::resourcePath(Icons::view, 22, 2.0), QStringLiteral(":/glyphs/e8f4.22x2"));
    }

    // A button gets the build's picture at the size it drew, and the face's glyph at any other.
    void aButtonShowsThePictureOrTheGlyph()
    {
        QToolButton drawnByTheBuild;
        Icons::putPicture(&drawnByTheBuild, Icons::hidden, 16);
        QVERIFY(drawnByTheBuild.text().isEmpty());
        QVERIFY(!drawnByTheBuild.icon().isNull());
        QCOMPARE(drawnByTheBuild.iconSize(), QSize(22, 22));
        const QImage shown = drawnByTheBuild.icon().pixmap(QSize(22, 22)).toImage();
        // Images in different formats compare as unequal whatever their pixels, hence the
        // conversion. The expected colour is the button's own ButtonText.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 MadeGlyphs::made(Icons::hidden, 22, 1.0, drawnByTheBuild.palette().color(QPalette::ButtonText)));

        QToolButton otherSize;
        Icons::putPicture(&otherSize, Icons::hidden, 17);
        QCOMPARE(otherSize.text(), Icons::hidden);
        QVERIFY(otherSize.icon().isNull());
        QCOMPARE(otherSize.font().family(), Icons::font().family());

        // Back from a picture to the face's glyph, and on again.
        Icons::putPicture(&drawnByTheBuild, Icons::view, 17);
        // The same button is switched both ways, so whichever of icon and text was set before has
        // to be cleared.
        QVERIFY(drawnByTheBuild.icon().isNull());
        QCOMPARE(drawnByTheBuild.text(), Icons::view);
        Icons::putPicture(&drawnByTheBuild, Icons::view, 16);
        QVERIFY(drawnByTheBuild.text().isEmpty());
        QVERIFY(!drawnByTheBuild.icon().isNull());
    }
};

CONEDESK_TEST_MAIN(TestMadeGlyphs)
#include "test_made_glyphs.moc"
