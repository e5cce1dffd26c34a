/*
 * Draws the same text twice over, once with QPainter::drawText and once with LaidOutText::draw,
 * and requires equal images. The rows combine alignments, rooms and wrapping, then add single
 * cases for faces, scripts, clipping and transforms. A column of each row tells whether the text
 * should take the laid-out path or be handed to drawText, and LaidOutText::drawsLaidOut is asked
 * for that separately. The theme has to be applied before the rows are built, because they take
 * the application's font.
 */
#include "platform/font_provider.h"
#include "platform/laid_out_text.h"
#include "shell/theme.h"
#include "support/test_main.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

// Text drawn from its laid-out copy must be the very pixels QPainter::drawText draws in the same rectangle, for
// every alignment, room and face the screens use, and the texts it cannot draw so go to drawText.
class TestLaidOutText : public QObject
{
    Q_OBJECT

    enum class Way { DrawText, LaidOut };

    // Gives the image one way of drawing produces. Apart from that choice, everything is the same
    // for both ways: size, white ground, pen, font and transform, so a differing pixel can come
    // from the text drawing alone.
    static QImage drawn(Way way, const QRect &rect, int flags, const QString &text, const QFont &font,
                        const QTransform &transform)
    {
        QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setTransform(transform);
        painter.setFont(font);
        painter.setPen(QColor(0x20, 0x30, 0x90));
        // Twice: the second from what the first laid out.
        for (int round = 0; round < 2; ++round) {
            // Both ways draw in both rounds. Smoothed edges painted over themselves grow darker,
            // so a single round of drawText would not match two of the other.
            if (way == Way::DrawText)
                painter.drawText(rect, flags, text);
            else
                LaidOutText::draw(&painter, rect, flags, text);
        }
        return image;
    }

private Q_SLOTS:
    // Runs before the data function below, which reads QApplication::font() for its rows.
    void initTestCase() { Theme::apply(*qApp); }

    void drawsTheVeryPixelsOfDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<bool>("laidOut");

        const QFont base = QApplication::font();
        QFont bold = base;
        bold.setBold(true);
        bold.setPointSize(15);
        const QFont small(QStringLiteral("DejaVu Sans"), 9);
        const QList<std::pair<const char *, int>> alignments{
            {"left", Qt::AlignLeft | Qt::AlignVCenter},   {"right", Qt::AlignRight | Qt::AlignVCenter},
            {"centre", Qt::AlignCenter},                  {"top left", Qt::AlignLeft | Qt::AlignTop},
            {"bottom right", Qt::AlignRight | Qt::AlignBottom}, {"top centre", Qt::AlignHCenter | Qt::AlignTop},
            {"none", 0}};
        // The tight room is 13 high and 60 wide, which brings in clipping. The odd room, 97 by 27,
        // leaves remainders when the spare space is halved for centring, where a different
        // rounding would move the text by a pixel.
        const QList<std::pair<const char *, QRect>> rooms{
            {"roomy", QRect(7, 5, 140, 40)}, {"tight", QRect(3, 4, 60, 13)}, {"odd", QRect(11, 9, 97, 27)}};
        // Seven alignments, three rooms and two wrap settings make 42 rows.
        for (const auto &[alignmentName, alignment] : alignments) {
            for (const auto &[roomName, room] : rooms) {
                for (const int wrap : {0, int(Qt::TextWordWrap)}) {
                    const QByteArray name = QByteArray(alignmentName) + ", " + roomName + (wrap ? ", wrapping" : "");
                    // A text broken over lines in a room too narrow for it is drawText's.
                    const bool breaks = wrap && QFontMetrics(base).horizontalAdvance(QStringLiteral("Sales Report")) > room.width();
                    // With wrap at 0 breaks is false whatever the width, so a text too wide for
                    // the tight room is still expected to be laid out and clipped. With wrapping
                    // on, the same room expects drawText as soon as the text measures more than
                    // 60.
                    QTest::newRow(name.constData()) << QStringLiteral("Sales Report") << (alignment | wrap) << room << base
                                                    << QTransform() << !breaks;
                }
            }
        }
        QTest::newRow("bold and larger") << QStringLiteral("LOGIN") << int(Qt::AlignCenter) << QRect(0, 0, 150, 50)
                                         << bold << QTransform() << true;
        QTest::newRow("another face") << QStringLiteral("Rs. 1,234.00") << int(Qt::AlignRight | Qt::AlignVCenter)
                                      << QRect(2, 2, 120, 30) << small << QTransform() << true;
        // Right alignment brings out how the trailing blanks are measured: counting them would
        // shift the word to the left, ignoring them would not.
        QTest::newRow("blanks at either end") << QStringLiteral("  Home  ") << int(Qt::AlignRight | Qt::AlignVCenter)
                                              << QRect(2, 2, 120, 30) << base << QTransform() << true;
        // Tamil needs shaping, and its letters and the digits may come from different fonts, so
        // one text can hold several runs of glyphs.
        QTest::newRow("Tamil and digits") << QStringLiteral("திருப்பூர் 641604") << int(Qt::AlignCenter)
                                          << QRect(0, 0, 160, 40) << base << QTransform() << true;
        // Centred in 50 pixels, the text runs over on both sides and has to be cut at the same
        // pixels.
        QTest::newRow("wider than its room, clipped") << QStringLiteral("Sri Murugan Cones, Tiruppur")
                                                       << int(Qt::AlignCenter) << QRect(30, 10, 50, 20) << base
                                                       << QTransform() << true;
        // With TextDontClip the part beyond the right edge of the rectangle must stay.
        QTest::newRow("not clipped") << QStringLiteral("Sri Murugan Cones, Tiruppur")
                                     << int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip) << QRect(5, 10, 50, 20)
                                     << base << QTransform() << true;
        // The offset puts glyphs between whole pixels, so both ways have to round or smooth their
        // positions alike.
        QTest::newRow("moved by a fraction") << QStringLiteral("Stock") << int(Qt::AlignCenter) << QRect(0, 0, 100, 31)
                                             << base << QTransform::fromTranslate(0.5, 0.25) << true;
        // Doubled, the 70 by 25 room covers 140 by 50 pixels and still fits the 160 by 60 image.
        QTest::newRow("scaled") << QStringLiteral("Stock") << int(Qt::AlignCenter) << QRect(0, 0, 70, 25) << base
                                << QTransform::fromScale(2, 2) << true;
        // Drawn by drawText.
        QTest::newRow("broken over lines") << QStringLiteral("Sri Murugan Cones, Tiruppur")
                                           << int(Qt::AlignLeft | Qt::TextWordWrap) << QRect(0, 0, 80, 50) << base
                                           << QTransform() << false;
        QTest::newRow("a line break") << QStringLiteral("two\nlines") << int(Qt::AlignLeft) << QRect(0, 0, 100, 50)
                                      << base << QTransform() << false;
        // The ampersand is not drawn here but marks the letter to underline, so the text drawn
        // differs from the string given.
        QTest::newRow("a mnemonic") << QStringLiteral("&Save") << int(Qt::AlignCenter | Qt::TextShowMnemonic)
                                    << QRect(0, 0, 100, 30) << base << QTransform() << false;
        QTest::newRow("a tab") << QStringLiteral("a\tb") << int(Qt::AlignLeft) << QRect(0, 0, 100, 30) << base
                               << QTransform() << false;
        QFont underlined = base;
        underlined.setUnderline(true);
        QTest::newRow("underlined") << QStringLiteral("Edit") << int(Qt::AlignLeft) << QRect(0, 0, 100, 30)
                                    << underlined << QTransform() << false;
        QTest::newRow("right to left") << QStringLiteral("Edit") << int(Qt::AlignLeft | Qt::TextForceRightToLeft)
                                       << QRect(0, 0, 100, 30) << base << QTransform() << false;
    }
    void drawsTheVeryPixelsOfDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QRect, rect);
        QFETCH(QFont, font);
        QFETCH(QTransform, transform);
        QFETCH(bool, laidOut);
        {
            QImage probe(10, 10, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&probe);
            painter.setFont(font);
            // Without this check a LaidOutText that passed everything on to drawText would still
            // give equal images. The inner block ends the probe's painter before the image it
            // paints on is destroyed.
            QCOMPARE(LaidOutText::drawsLaidOut(&painter, rect, flags, text), laidOut);
        }
        QCOMPARE(drawn(Way::LaidOut, rect, flags, text, font, transform),
                 drawn(Way::DrawText, rect, flags, text, font, transform));
    }
};

CONEDESK_TEST_MAIN(TestLaidOutText)
#include "test_laid_out_text.moc"
