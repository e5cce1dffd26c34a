/*
 * Checks the icon font from the file it is resolved to up to the widgets that draw with it. The
 * data-driven test takes its rows from Icons::all(), so an icon added to that list is tested with
 * no change here, and its glyph is looked up in the face twice, by code point and by ligature
 * name. The other tests compare the font families of real widgets and count drawn pixels, because
 * Qt puts another font in place of a missing one without an error. The tests share no state and
 * can run in any order.
 */
#include "platform/font_provider.h"
#include "support/test_main.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/row_action_delegate.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

// The icon face ships with the other fonts and draws every glyph the screens name: a code point it lacks would show
// as an empty box.
class TestIcons : public QObject
{
    Q_OBJECT

    static QRawFont rawFace() { return QRawFont::fromFont(Icons::font(24)); }

private Q_SLOTS:
    void iconFaceIsLoadedFromItsOwnFile()
    {
        QVERIFY2(Icons::available(), "assets/fonts/MaterialIcons-Regular.ttf missing: run scripts/install-fonts");
        FontProvider provider;
        const FontProvider::Resolved resolved = provider.resolve(FontProvider::materialIcons);
        QVERIFY(!resolved.fallback);
        // Decoded from the package at install, so no start unpacks the compressed face.
        QCOMPARE(QFileInfo(resolved.file).fileName(), QStringLiteral("MaterialIcons-Regular.ttf"));
        // QFontInfo tells the family Qt really matched, not the one asked for, so a silent
        // substitute fails here. The raw face is checked as well because the glyph tests read
        // their indexes from it.
        QCOMPARE(QFontInfo(Icons::font()).family(), resolved.family);
        QCOMPARE(rawFace().familyName(), resolved.family);
    }

    void everyGlyphIsTheNamedIconOfTheFace_data()
    {
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("ligature");
        for (const Icons::Named &named : Icons::all())
            QTest::newRow(qPrintable(named.ligature)) << named.glyph << named.ligature;
    }
    void everyGlyphIsTheNamedIconOfTheFace()
    {
        QFETCH(QString, glyph);
        QFETCH(QString, ligature);
        const QRawFont face = rawFace();
        QVERIFY(face.isValid());
        // With one QChar, glyph.at(0) is the whole code point. A code point above U+FFFF would
        // take a surrogate pair, have size 2 and stop here.
        QCOMPARE(glyph.size(), 1);
        QVERIFY2(face.supportsCharacter(glyph.at(0)), "the face has no glyph at this code point");
        const QList<quint32> byCode = face.glyphIndexesForString(glyph);
        QCOMPARE(byCode.size(), 1);
        // Index 0 is the font's own glyph for a missing character.
        QVERIFY(byCode.first() != 0);

        // The face names its icons by ligature: the icon's name shapes into the very glyph of its code point, so
        // a code point that is some other icon is caught too.
        QTextLayout layout(ligature, Icons::font(24));
        // glyphRuns() has nothing to return until a line has been made between beginLayout() and
        // endLayout().
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        // A name the face does not know as a ligature shapes into a glyph for each letter, so its
        // list of indexes cannot equal the single one in byCode.
        QCOMPARE(runs.first().glyphIndexes(), byCode);
    }

    void glyphsAreDistinct()
    {
        QSet<QString> seen;
        for (const Icons::Named &named : Icons::all()) {
            // Two names on one code point would look the same on screen; the message gives the
            // second of the pair.
            QVERIFY2(!seen.contains(named.glyph), qPrintable(named.ligature));
            seen.insert(named.glyph);
        }
    }

    void pageButtonsAndRowActionsDrawInTheIconFace()
    {
        PaginatedDataTable table;
        const QString family = QFontInfo(Icons::font()).family();
        const QStringList pageButtons{"First page", "Previous page", "Next page", "Last page"};
        const QStringList glyphs{Icons::firstPage, Icons::previousPage, Icons::nextPage, Icons::lastPage};
        for (int i = 0; i < pageButtons.size(); ++i) {
            QToolButton *button = nullptr;
            for (QToolButton *candidate : table.findChildren<QToolButton *>()) {
                if (candidate->accessibleName() == pageButtons.at(i))
                    button = candidate;
            }
            QVERIFY2(button, qPrintable(pageButtons.at(i)));
            QCOMPARE(button->text(), glyphs.at(i));
            QCOMPARE(QFontInfo(button->font()).family(), family);
        }
        QStyleOptionViewItem option;
        // The option starts as 10 point DejaVu Sans, so the delegate has to change the family and
        // also enlarge the size for both checks to hold.
        option.font = QFont(QStringLiteral("DejaVu Sans"), 10);
        QCOMPARE(QFontInfo(RowActionDelegate::actionFont(option)).family(), family);
        QVERIFY(RowActionDelegate::actionFont(option).pointSizeF() > 10);
    }

    void iconPictureIsDrawn()
    {
        const QImage picture = Icons::icon(Icons::search, Qt::black, 24).pixmap(24, 24).toImage();
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 0;
        // At a device pixel ratio of 1 the picture has 24 * 24 = 576 pixels. More than 20 with
        // some alpha rule out an empty picture without fixing the icon's shape.
        QVERIFY2(inked > 20, "the search icon drew nothing");
    }
};

CONEDESK_TEST_MAIN(TestIcons)
#include "test_icons.moc"
