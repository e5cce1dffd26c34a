#include "platform/assets.h"
#include "platform/font_bound_cache.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QTest>

// What the kit keeps of texts measured and laid out: kept by key, emptied when full and when the fonts change.
class TestFontBoundCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatWasPutUntilFull()
    {
        FontBoundCache<QString, int> cache(2);
        QVERIFY(!cache.find(QStringLiteral("a")));
        QCOMPARE(cache.insert(QStringLiteral("a"), 1), 1);
        cache.insert(QStringLiteral("b"), 2);
        QVERIFY(cache.find(QStringLiteral("a")));
        QCOMPARE(*cache.find(QStringLiteral("b")), 2);
        // Full: what was kept goes, the newcomer stays.
        cache.insert(QStringLiteral("c"), 3);
        QVERIFY(!cache.find(QStringLiteral("a")));
        QVERIFY(!cache.find(QStringLiteral("b")));
        QCOMPARE(*cache.find(QStringLiteral("c")), 3);
    }

    void emptiesWhenAFaceIsAdded()
    {
        FontBoundCache<QString, int> cache(16);
        cache.insert(QStringLiteral("Sales"), 40);
        QVERIFY(cache.find(QStringLiteral("Sales")));
        const QString face = findAssetFile(QStringLiteral("assets/fonts/Marhey-Regular.woff2"));
        QVERIFY2(!face.isEmpty(), "run scripts/install-fonts to place the fonts in assets/fonts");
        QVERIFY(QFontDatabase::addApplicationFont(face) >= 0);
        QVERIFY(!cache.find(QStringLiteral("Sales")));
        // What is measured after the change is kept again.
        cache.insert(QStringLiteral("Sales"), 42);
        QCOMPARE(*cache.find(QStringLiteral("Sales")), 42);
    }
};

CONEDESK_TEST_MAIN(TestFontBoundCache)
#include "test_font_bound_cache.moc"
