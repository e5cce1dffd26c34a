#include "platform/assets.h"
#include "support/test_main.h"
#include "platform/font_provider.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>

class TestFontProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRegularFaceAloneComesFirst();
    void eachFamilyLoadsItsOwnFile_data();
    void eachFamilyLoadsItsOwnFile();
    void boldAndItalicFacesAreReal_data();
    void boldAndItalicFacesAreReal();
    void theTextFaceDrawsTheRupeeSignItself_data();
    void theTextFaceDrawsTheRupeeSignItself();
    void missingFileFallsBackToDebianFont_data();
    void missingFileFallsBackToDebianFont();
    void unknownFamilyFallsBack();
    void decodedFaceComesBeforeItsWoff2_data();
    void decodedFaceComesBeforeItsWoff2();
    void providersShareLoadedFiles();
    void picturesAreCompiledIn_data();
    void picturesAreCompiledIn();
};

// Before the first frame only the regular face is added; resolve() adds the family's other faces afterwards.
void TestFontProvider::theRegularFaceAloneComesFirst()
{
    FontProvider provider;
    const FontProvider::Resolved regular = provider.regularFace(FontProvider::poppins);
    QVERIFY2(regular.loaded(), "run scripts/install-fonts to place the fonts in assets/fonts");
    QCOMPARE(QFileInfo(regular.file).fileName(), QStringLiteral("Poppins-Regular.ttf"));
    QFont bold(regular.family, 10);
    bold.setBold(true);
    // The first test of the process: no other face of the family has been added yet.
    QVERIFY(!QFontInfo(bold).styleName().contains(QLatin1String("Bold")));

    QCOMPARE(provider.resolve(FontProvider::poppins).family, regular.family);
    QVERIFY(QFontInfo(bold).styleName().contains(QLatin1String("Bold")));
    QVERIFY(!provider.regularFace(QStringLiteral("No Such Family Anywhere")).loaded());
}

void TestFontProvider::eachFamilyLoadsItsOwnFile_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Poppins: the login page's face, decoded at install")
        << FontProvider::poppins << "Poppins-Regular.ttf";
    QTest::newRow("icons: decoded at install") << FontProvider::materialIcons << "MaterialIcons-Regular.ttf";
    QTest::newRow("Marhey") << FontProvider::marhey << "Marhey-Regular.woff2";
    QTest::newRow("Crimson Text") << FontProvider::crimsonText << "CrimsonText-Regular.woff2";
    QTest::newRow("Algerian display face") << FontProvider::algerian << "Algerian_Regular.ttf";
}

void TestFontProvider::eachFamilyLoadsItsOwnFile()
{
    QFETCH(QString, family);
    QFETCH(QString, fileName);
    FontProvider provider;
    const FontProvider::Resolved resolved = provider.resolve(family);
    QVERIFY2(resolved.loaded(), qPrintable(family));
    QVERIFY2(!resolved.fallback, "run scripts/install-fonts to place the fonts in assets/fonts");
    QCOMPARE(QFileInfo(resolved.file).fileName(), fileName);
    QVERIFY(resolved.file.contains(QLatin1String("/assets/fonts/")));

    QCOMPARE(QFontInfo(provider.font(family, 12)).family(), resolved.family);
    // A screen that names the family directly must get the same face, whatever name the file carries.
    QCOMPARE(QFontInfo(QFont(family)).family(), resolved.family);
}

void TestFontProvider::boldAndItalicFacesAreReal_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("Poppins bold") << FontProvider::poppins << true << false;
    QTest::newRow("Poppins italic") << FontProvider::poppins << false << true;
    QTest::newRow("Crimson Text bold italic") << FontProvider::crimsonText << true << true;
    QTest::newRow("Marhey bold") << FontProvider::marhey << true << false;
}

void TestFontProvider::boldAndItalicFacesAreReal()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    FontProvider provider;
    const QFontInfo info(provider.font(family, 10, bold, italic));
    QCOMPARE(info.family(), provider.resolve(family).family);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.italic(), italic);
    QVERIFY(info.exactMatch() || info.styleName().contains(bold ? QLatin1String("Bold") : QLatin1String("Italic")));
}

void TestFontProvider::theTextFaceDrawsTheRupeeSignItself_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << false << false << "Regular";
    QTest::newRow("italic") << false << true << "Italic";
    QTest::newRow("bold") << true << false << "Bold";
    QTest::newRow("bold italic") << true << true << "Bold Italic";
}

// Every face of the screens' text family draws "₹" itself, in its own design: an amount's sign and figures are one
// run of the face, none of it from the fallback family the font names after it.
void TestFontProvider::theTextFaceDrawsTheRupeeSignItself()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, style);
    FontProvider provider;
    const QFont font = provider.font(FontProvider::poppins, 13, bold, italic);
    QVERIFY2(!provider.resolve(FontProvider::poppins).fallback, "run scripts/install-fonts to place the fonts in assets/fonts");
    QCOMPARE(QFontInfo(font).styleName(), style);

    QTextLayout layout(QStringLiteral("Total : \u20B9 1,250.00"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QStringList faces;
    for (const QGlyphRun &run : runs)
        faces << run.rawFont().familyName() + QLatin1Char(' ') + run.rawFont().styleName();
    QCOMPARE(faces, QStringList{provider.resolve(FontProvider::poppins).family + QLatin1Char(' ') + style});
}

void TestFontProvider::missingFileFallsBackToDebianFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("fallbackFamily");
    QTest::addColumn<QString>("fallbackFile");
    QTest::newRow("Poppins") << FontProvider::poppins << "DejaVu Sans" << "DejaVuSans.ttf";
    QTest::newRow("Marhey") << FontProvider::marhey << "DejaVu Sans" << "DejaVuSans.ttf";
    QTest::newRow("Crimson Text") << FontProvider::crimsonText << "Liberation Serif" << "LiberationSerif-Regular.ttf";
    QTest::newRow("Algerian") << FontProvider::algerian << "DejaVu Serif" << "DejaVuSerif.ttf";
}

void TestFontProvider::missingFileFallsBackToDebianFont()
{
    QFETCH(QString, family);
    QFETCH(QString, fallbackFamily);
    QFETCH(QString, fallbackFile);
    QTemporaryDir emptyRoot;
    QVERIFY(emptyRoot.isValid());
    FontProvider provider({emptyRoot.path()});
    const FontProvider::Resolved resolved = provider.resolve(family);
    QVERIFY(resolved.fallback);
    QCOMPARE(resolved.requested, family);
    QCOMPARE(resolved.family, fallbackFamily);
    QCOMPARE(QFileInfo(resolved.file).fileName(), fallbackFile);
    QVERIFY(resolved.file.startsWith(QLatin1String("/usr/share/fonts/")));
    QCOMPARE(QFontInfo(provider.font(family, 9)).family(), fallbackFamily);
}

void TestFontProvider::unknownFamilyFallsBack()
{
    FontProvider provider;
    const FontProvider::Resolved resolved = provider.resolve(QStringLiteral("No Such Family Anywhere"));
    QVERIFY(resolved.fallback);
    QCOMPARE(resolved.family, QStringLiteral("DejaVu Sans"));

    const FontProvider::Resolved system = provider.resolve(QStringLiteral("Liberation Mono"));
    QVERIFY(!system.fallback);
    QCOMPARE(system.family, QStringLiteral("Liberation Mono"));
}

// A face decoded at install lies beside its WOFF2 as TrueType and is taken first, root by root; an install made
// before the faces were decoded still serves its WOFF2.
void TestFontProvider::decodedFaceComesBeforeItsWoff2_data()
{
    QTest::addColumn<QStringList>("firstRoot");
    QTest::addColumn<QStringList>("secondRoot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString woff2 = QStringLiteral("Face-Regular.woff2");
    const QString ttf = QStringLiteral("Face-Regular.ttf");
    QTest::newRow("both: the TrueType") << QStringList{woff2, ttf} << QStringList{} << woff2 << "first/" + ttf;
    QTest::newRow("WOFF2 alone") << QStringList{woff2} << QStringList{} << woff2 << "first/" + woff2;
    QTest::newRow("a root's own WOFF2 before a later root's TrueType")
        << QStringList{woff2} << QStringList{ttf} << woff2 << "first/" + woff2;
    QTest::newRow("TrueType alone") << QStringList{ttf} << QStringList{} << woff2 << "first/" + ttf;
    QTest::newRow("a TrueType name has no twin") << QStringList{woff2} << QStringList{} << ttf << "";
    QTest::newRow("neither") << QStringList{} << QStringList{} << woff2 << "";
}

void TestFontProvider::decodedFaceComesBeforeItsWoff2()
{
    QFETCH(QStringList, firstRoot);
    QFETCH(QStringList, secondRoot);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir base(dir.path());
    const QList<std::pair<QString, QStringList>> roots{{QStringLiteral("first"), firstRoot},
                                                       {QStringLiteral("second"), secondRoot}};
    for (const auto &[root, files] : roots) {
        QVERIFY(base.mkpath(root + QStringLiteral("/assets/fonts")));
        for (const QString &file : files) {
            QFile face(base.filePath(root + QStringLiteral("/assets/fonts/") + file));
            QVERIFY(face.open(QIODevice::WriteOnly));
        }
    }
    const FontProvider provider({base.filePath(QStringLiteral("first")), base.filePath(QStringLiteral("second"))});
    const QString found = provider.findFile(name);
    if (expected.isEmpty()) {
        QCOMPARE(found, QString());
        return;
    }
    const QString root = expected.section(QLatin1Char('/'), 0, 0);
    QCOMPARE(found, base.filePath(root + QStringLiteral("/assets/fonts/") + expected.section(QLatin1Char('/'), 1)));
}

void TestFontProvider::providersShareLoadedFiles()
{
    FontProvider first;
    first.loadAll();
    const int familiesBefore = QFontDatabase::families().size();
    FontProvider second;
    second.loadAll();
    QCOMPARE(QFontDatabase::families().size(), familiesBefore);
    for (const QString &family : FontProvider::knownFamilies())
        QCOMPARE(second.resolve(family).file, first.resolve(family).file);
}

void TestFontProvider::picturesAreCompiledIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("letterhead logo, side menu") << "assets/morvantil.png";
    QTest::newRow("second letterhead logo") << "assets/quenmarol.png";
    QTest::newRow("login picture") << "assets/god2.jpg";
    QTest::newRow("delivery") << "assets/delivery.png";
    QTest::newRow("delivery challan") << "assets/4_db_deliverychallen.png";
    QTest::newRow("employee") << "assets/employee.png";
}

void TestFontProvider::picturesAreCompiledIn()
{
    QFETCH(QString, name);
    QCOMPARE(assetPath(name), QStringLiteral(":/") + name);
    QCOMPARE(assetPath(name.mid(7)), assetPath(name));
    const QImage image(assetPath(name));
    QVERIFY2(!image.isNull(), qPrintable(name));
    QVERIFY(image.width() >= 64);
}

CONEDESK_TEST_MAIN(TestFontProvider)
#include "test_font_provider.moc"
