/*
 * Exercises the building of PDF pages from blocks, tables and repeated headers and footers, in
 * most tests by writing a document and reading it back. Texts, page counts and page sizes come
 * from the finished bytes, through PdfProbe or Qt's own PDF reader, while colours, borders and
 * corners are judged from rendered pixels. Other tests ask the layout itself for widths and
 * heights, in points. The tables most tests share are numbered, so a row's code tells on which
 * page the row came to stand.
 */
#include "platform/assets.h"
#include "support/test_main.h"
#include "platform/pdf_document.h"
#include "support/pdf_probe.h"

#include <QBuffer>
#include <QPainter>
#include <QImage>
#include "platform/pdf_context.h"
#include <QPdfDocument>
#include <QRegularExpression>
#include <QPdfSelection>
#include <QTest>

namespace {

// Codes count from one and are padded to four digits: row 0 is R0001. Up to 9999 rows no code is
// part of another, so a search for one row cannot find a different one.
QString rowCode(int row)
{
    return QStringLiteral("R%1").arg(row + 1, 4, 10, QLatin1Char('0'));
}

// One heading row over three columns. The code takes 60 points, and name and amount share the rest
// two to one. Amounts are ten times the row, so row 3 reads R0004, Item 4, 30.00.
PdfTable numberedTable(int rows)
{
    PdfTable table;
    table.columns = {{PdfWidth::fixed(60)}, {PdfWidth::flex(2)}, {PdfWidth::flex(1), Qt::AlignRight}};
    table.header = {{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount")}};
    for (int row = 0; row < rows; ++row)
        table.rows.append({rowCode(row), QStringLiteral("Item %1").arg(row + 1), QStringLiteral("%1.00").arg(row * 10)});
    return table;
}

// Returns a function for the document to call with a page, counted from one, and the number of
// pages. It captures nothing, so it may outlive this call.
PdfDocument::Footer pageFooter()
{
    return [](int page, int pages) {
        return PdfBlock::text(QStringLiteral("Page %1 of %2").arg(page).arg(pages), {.size = 6, .align = Qt::AlignRight});
    };
}

} // namespace

class TestPdfDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsAreCutByFirstAndLaterCounts_data();
    void rowsAreCutByFirstAndLaterCounts();
    void headerAndFooterStandOnEveryPage();
    void pageSizeFollowsSetup_data();
    void pageSizeFollowsSetup();
    void previewStartsInTheRegionsFormat_data();
    void previewStartsInTheRegionsFormat();
    void tableCellsAreText();
    void sparseColumnsStillReadLeftToRight();
    void rowsWithoutCountsFillPagesByHeight();
    void blockThatDoesNotFitStartsNewPage();
    void measuresInPoints();
    void widthsResolve_data();
    void widthsResolve();
    void workedExample();
    void eachTextIsLaidOutOncePerBuild();
    void boldTextIsDrawnOnce_data();
    void boldTextIsDrawnOnce();
    void fileCarriesOnlyTheFacesOfItsText_data();
    void fileCarriesOnlyTheFacesOfItsText();
    void textTakesItsOwnColourBesideBorders();
    void outlinesTakeTheirColourAndCorners_data();
    void outlinesTakeTheirColourAndCorners();
    void linesStandWhereTheirAlignmentPutsThem_data();
    void linesStandWhereTheirAlignmentPutsThem();
    void framesDrawTheirBorderAndCorners_data();
    void framesDrawTheirBorderAndCorners();
    void bordersAreAsWideAsGiven_data();
    void bordersAreAsWideAsGiven();
    void boxesKeepWithinTheirRoom_data();
    void boxesKeepWithinTheirRoom();
};

void TestPdfDocument::rowsAreCutByFirstAndLaterCounts_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<int>("laterPages");
    QTest::addColumn<int>("pages");
    // Without rows there is still one page, for the headings to stand on.
    QTest::newRow("no rows: headings on one page") << 0 << 10 << 15 << 1;
    QTest::newRow("one row") << 1 << 10 << 15 << 1;
    QTest::newRow("first page exactly full") << 10 << 10 << 15 << 1;
    QTest::newRow("one row over the first page") << 11 << 10 << 15 << 2;
    QTest::newRow("second page exactly full") << 25 << 10 << 15 << 2;
    // 26 rows leave 16 after the first ten. At 15 a page these need two more pages, three in all.
    QTest::newRow("one row over the second page") << 26 << 10 << 15 << 3;
    // 31 rows leave 11 after the first 20, and at five a page these take three more pages. A cut
    // that used the first count throughout would give two.
    QTest::newRow("later pages hold fewer than the first") << 31 << 20 << 5 << 4;
}

void TestPdfDocument::rowsAreCutByFirstAndLaterCounts()
{
    QFETCH(int, rows);
    QFETCH(int, firstPage);
    QFETCH(int, laterPages);
    QFETCH(int, pages);
    const PdfPaging paging{firstPage, laterPages};
    // The number of pages is checked in three places, which must agree: the arithmetic here, the
    // document once laid out, and the written file.
    QCOMPARE(paging.pageCount(rows), pages);

    PdfDocument doc;
    doc.setFooter(pageFooter());
    doc.table(numberedTable(rows), paging);
    QCOMPARE(doc.pageCount(), pages);
    const PdfProbe probe(doc.toPdf());
    QVERIFY(probe.isValid());
    QCOMPARE(probe.pageCount(), pages);

    for (int row = 0; row < rows; ++row) {
        // The page, counted from zero. With 10 and 15, row 9 is on page 0, row 10 gives 1 + 0 / 15
        // = 1, and row 25 gives 1 + 15 / 15 = 2.
        const int page = row < firstPage ? 0 : 1 + (row - firstPage) / laterPages;
        QVERIFY2(probe.contains(page, rowCode(row)), qPrintable(rowCode(row) + QStringLiteral(" on page %1").arg(page + 1)));
        // A row must not stand on the page before as well, as it would if a cut repeated it.
        if (page > 0)
            QVERIFY2(!probe.contains(page - 1, rowCode(row)), qPrintable(rowCode(row)));
    }
    // The headings are repeated on each page, and they stand there even when the table has no
    // rows.
    for (int page = 0; page < pages; ++page)
        QVERIFY(probe.contains(page, QStringLiteral("Amount")));
}

void TestPdfDocument::headerAndFooterStandOnEveryPage()
{
    PdfDocument doc(PdfPageSetup::letter());
    QList<int> headerPages;
    // The callback notes each page it is asked for, so the test can tell how often and in which
    // order headers are made.
    doc.setHeader([&headerPages](int page) {
        headerPages.append(page);
        QList<PdfBlock> lines = {PdfBlock::text(QStringLiteral("Customer List"), {.size = 14, .bold = true})};
        // The first page gets a line more, so its header is taller than the later ones.
        if (page == 1)
            lines.prepend(PdfBlock::text(QStringLiteral("ZOROZAZU DUZER"), {.size = 20}));
        return PdfBlock::column(lines);
    });
    doc.setFooter(pageFooter());
    // 12 rows, then 20, then the 8 left: three pages for 40 rows.
    doc.table(numberedTable(40), {12, 20});

    // Compared before toPdf(): by the time the table is laid out, each page has asked for its
    // header once, in order.
    QCOMPARE(headerPages, QList<int>({1, 2, 3}));
    const PdfProbe probe(doc.toPdf());
    QCOMPARE(probe.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QStringList lines = probe.lines(page);
        QVERIFY2(lines.contains(QStringLiteral("Customer List")), qPrintable(lines.join(u'|')));
        QVERIFY2(lines.contains(QStringLiteral("Page %1 of 3").arg(page + 1)), qPrintable(lines.join(u'|')));
        QCOMPARE(probe.contains(page, QStringLiteral("ZOROZAZU DUZER")), page == 0);
    }
}

void TestPdfDocument::pageSizeFollowsSetup_data()
{
    QTest::addColumn<PdfPageSetup>("setup");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("contentWidth");
    // Two centimetres in points, at 72 points and 2.54 centimetres to the inch: about 56.7. A
    // margin on either side takes 113.4 off the 595.28 of an upright A4 page.
    const qreal cm2 = 2 * 72 / 2.54;
    QTest::newRow("A4 portrait") << PdfPageSetup::a4() << QSizeF(595.28, 841.89) << 595.28 - 2 * cm2;
    QTest::newRow("A4 landscape") << PdfPageSetup::a4(QPageLayout::Landscape) << QSizeF(841.89, 595.28) << 841.89 - 2 * cm2;
    // The 144 points are two margins of an inch each.
    QTest::newRow("Letter portrait") << PdfPageSetup::letter() << QSizeF(612, 792) << 612.0 - 144;
    QTest::newRow("Letter landscape") << PdfPageSetup::letter(QPageLayout::Landscape) << QSizeF(792, 612) << 792.0 - 144;
    // Margins of 10 points on both sides leave 419.53 - 20 = 399.53.
    QTest::newRow("other format: A5") << PdfPageSetup{QPageSize(QPageSize::A5), QPageLayout::Portrait, {10, 10, 10, 10}}
                                      << QSizeF(419.53, 595.28) << 399.53;
}

void TestPdfDocument::pageSizeFollowsSetup()
{
    QFETCH(PdfPageSetup, setup);
    QFETCH(QSizeF, size);
    QFETCH(qreal, contentWidth);
    PdfDocument doc(setup);
    // The tolerances, half a point here and one point below, allow for page sizes rounded to whole
    // points.
    QVERIFY(qAbs(doc.width() - contentWidth) < 0.5);
    // 30 rows at 20 a page make two pages, so size and orientation are also checked on a page the
    // table started itself.
    doc.table(numberedTable(30), {20, 20});
    const PdfProbe probe(doc.toPdf());
    QCOMPARE(probe.pageCount(), 2);
    for (int page = 0; page < probe.pageCount(); ++page) {
        QVERIFY2(qAbs(probe.pageSize(page).width() - size.width()) < 1, qPrintable(QString::number(probe.pageSize(page).width())));
        QVERIFY2(qAbs(probe.pageSize(page).height() - size.height()) < 1, qPrintable(QString::number(probe.pageSize(page).height())));
    }
}

void TestPdfDocument::previewStartsInTheRegionsFormat_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<bool>("letter");
    QTest::newRow("United States") << int(QLocale::UnitedStates) << true;
    QTest::newRow("Canada") << int(QLocale::Canada) << true;
    QTest::newRow("Mexico") << int(QLocale::Mexico) << true;
    // With no region set the choice falls to Letter, as it does for the three regions above.
    QTest::newRow("no region set") << int(QLocale::AnyTerritory) << true;
    QTest::newRow("India") << int(QLocale::India) << false;
    QTest::newRow("United Kingdom") << int(QLocale::UnitedKingdom) << false;
}

void TestPdfDocument::previewStartsInTheRegionsFormat()
{
    QFETCH(int, region);
    QFETCH(bool, letter);
    // The region travels through the data table as a number and is turned back into a territory
    // for the call.
    QCOMPARE(PdfPageSetup::startingFor(QLocale::Territory(region)), letter ? PdfPageSetup::letter() : PdfPageSetup::a4());
}

void TestPdfDocument::tableCellsAreText()
{
    PdfTable table;
    table.columns = {{PdfWidth::fixed(80)}, {PdfWidth::fixed(90), Qt::AlignRight}};
    table.header = {{QStringLiteral("Particulars"), QStringLiteral("Amount")}};
    table.rows = {{QStringLiteral("Paper cones with printing, grade A"), QStringLiteral("12345.50")}};
    PdfDocument doc;
    // The height of one line with the table's own padding around it, so it can be compared with
    // the height of a row.
    const qreal oneLine = doc.measure(PdfBlock::text(QStringLiteral("Paper")).padded(table.padding)).height();
    doc.table(table);
    const PdfProbe probe(doc.toPdf());
    // Line breaks become single spaces here. The amount must be found whole, while the name is
    // looked for word by word, because a break may fall between any two of its words.
    const QString text = probe.text(0).simplified();
    QVERIFY2(text.contains(QStringLiteral("12345.50")), qPrintable(text));
    // The long name wraps inside its 80 point cell and keeps every word.
    for (const QString &word : QStringList{QStringLiteral("Paper"), QStringLiteral("cones"), QStringLiteral("printing,"), QStringLiteral("grade")})
        QVERIFY2(text.contains(word), qPrintable(text));
    // Padding counts once in either height, so a row of two lines is less than twice as high as a
    // row of one. Half as much again is enough to prove a second line.
    QVERIFY(doc.measure(table.rowBlock(0)).height() > oneLine * 1.5);
}

// The cells of a row stand far apart on the page and must still read as one line: the headings and
// two rows make three.
void TestPdfDocument::sparseColumnsStillReadLeftToRight()
{
    PdfDocument doc;
    doc.table(numberedTable(2));
    const PdfProbe probe(doc.toPdf());
    const QStringList lines = probe.lines(0);
    QVERIFY2(lines.size() == 3, qPrintable(lines.join(u'|')));
    QVERIFY2(lines.at(1).contains(QStringLiteral("R0001")) && lines.at(1).contains(QStringLiteral("Item 1")),
             qPrintable(lines.join(u'|')));
    // A page's raw text can hold this mark, which the alignment test below allows for. The text
    // given by the probe must be free of it.
    QVERIFY(!probe.text(0).contains(PdfDocument::flowMarkChar));
}

void TestPdfDocument::rowsWithoutCountsFillPagesByHeight()
{
    PdfDocument doc;
    doc.setFooter(pageFooter());
    const PdfTable table = numberedTable(200);
    // No counts are given, so the height of the page decides how many rows it takes.
    doc.table(table);
    QVERIFY(doc.pageCount() > 1);
    const PdfProbe probe(doc.toPdf());
    QCOMPARE(probe.pageCount(), doc.pageCount());
    // Each code is looked for on each page and the finds are added up: a missing row would bring
    // the sum below 200, a row standing on two pages above it.
    int seen = 0;
    for (int page = 0; page < probe.pageCount(); ++page)
        for (int row = 0; row < 200; ++row)
            seen += probe.contains(page, rowCode(row)) ? 1 : 0;
    QCOMPARE(seen, 200);
}

void TestPdfDocument::blockThatDoesNotFitStartsNewPage()
{
    PdfDocument doc;
    // 300 points of space between two lines of text: two such blocks fit on a page of the default
    // setup and a third does not.
    const PdfBlock tall = PdfBlock::column({PdfBlock::text(QStringLiteral("Block start")), PdfBlock::space(0, 300),
                                            PdfBlock::text(QStringLiteral("Block end"))});
    doc.add(tall);
    doc.add(tall);
    // Checked between the additions, to show that it is the third block that opens the new page.
    QCOMPARE(doc.pageCount(), 1);
    doc.add(tall);
    QCOMPARE(doc.pageCount(), 2);
    const PdfProbe probe(doc.toPdf());
    // Page index 1 is the second page. Finding both ends there, once each, shows that the block
    // moved as a whole and was not split at the page's foot.
    QCOMPARE(probe.text(1).count(QStringLiteral("Block start")), 1);
    QCOMPARE(probe.text(1).count(QStringLiteral("Block end")), 1);
}

void TestPdfDocument::measuresInPoints()
{
    PdfDocument doc;
    const PdfTextStyle style{.size = 20};
    const qreal a = doc.measure(PdfBlock::text(QStringLiteral("Date"), style)).width();
    const qreal b = doc.measure(PdfBlock::text(QStringLiteral("No"), style)).width();
    const PdfBlock row = PdfBlock::row({PdfBlock::text(QStringLiteral("Date"), style), PdfBlock::space(375),
                                        PdfBlock::text(QStringLiteral("No"), style)});
    // A row is as wide as its parts together, and the space adds its 375 points exactly, with no
    // gap of the row's own.
    QVERIFY(qAbs(doc.measure(row).width() - (a + 375 + b)) < 0.01);
    QCOMPARE(doc.measure(PdfBlock::image(assetPath(QStringLiteral("morvantil.png")), QSizeF(70, 70))), QSizeF(70, 70));
    const qreal lineHeight = doc.measure(PdfBlock::text(QStringLiteral("Hg"), style)).height();
    // One line must be at least as high as its font size and less than twice that.
    QVERIFY2(lineHeight >= 20 && lineHeight < 40, qPrintable(QString::number(lineHeight)));
    const PdfBlock expanded = PdfBlock::row({PdfBlock::space(70), PdfBlock::text(QStringLiteral("x")).expanded()});
    // The expanded text takes what the 70 points leave over, so the row is as wide as the room
    // between the margins.
    QCOMPARE(doc.measure(expanded).width(), doc.width());
}

void TestPdfDocument::widthsResolve_data()
{
    QTest::addColumn<QList<PdfWidth>>("widths");
    QTest::addColumn<qreal>("total");
    QTest::addColumn<QList<qreal>>("expected");
    // Fixed widths do not grow to fill the total: 380 of the 500 points stay unused.
    QTest::newRow("fixed only") << QList<PdfWidth>{PdfWidth::fixed(50), PdfWidth::fixed(70)} << 500.0
                                << QList<qreal>{50, 70};
    // The fixed column leaves 400 points for four shares, so a share is 100 and the weights 1 and
    // 3 get 100 and 300.
    QTest::newRow("flex shares the rest by weight")
        << QList<PdfWidth>{PdfWidth::fixed(100), PdfWidth::flex(1), PdfWidth::flex(3)} << 500.0
        << QList<qreal>{100, 100, 300};
    // The rest would be 500 - 600 = -100. Flexible columns then get zero and not a negative width,
    // and the fixed one is not cut down.
    QTest::newRow("fixed wider than total leaves flex nothing")
        << QList<PdfWidth>{PdfWidth::fixed(600), PdfWidth::flex()} << 500.0 << QList<qreal>{600, 0};
}

void TestPdfDocument::widthsResolve()
{
    QFETCH(QList<PdfWidth>, widths);
    QFETCH(qreal, total);
    QFETCH(QList<qreal>, expected);
    QCOMPARE(PdfWidth::resolve(widths, total), expected);
}

// Puts the parts together as a whole report: a letterhead with two pictures, a title, a numbered
// table, a footer with page numbers and a closing line after the table.
void TestPdfDocument::workedExample()
{
    const PdfTextStyle small{.size = 8, .bold = true, .align = Qt::AlignHCenter};
    // The two pictures take 70 points each and the expanded column takes the rest, so its centred
    // lines stand midway between them.
    const PdfBlock letterhead = PdfBlock::row({
        PdfBlock::image(assetPath(QStringLiteral("assets/morvantil.png")), QSizeF(70, 70)),
        PdfBlock::column({
            PdfBlock::text(QStringLiteral("ZOROZAZU DUZER"), {.family = FontProvider::algerian, .size = 20, .bold = true, .align = Qt::AlignHCenter}),
            PdfBlock::text(QStringLiteral("(Manufactures of : QUALITY PAPER CONES)"), small),
            PdfBlock::text(QStringLiteral("12, Mill Road, Erode"), small.withSize(7).withBold(false)),
        }).expanded(),
        PdfBlock::image(assetPath(QStringLiteral("assets/quenmarol.png")), QSizeF(70, 70)),
    });

    PdfTable table;
    table.columns = {{PdfWidth::fixed(40), Qt::AlignCenter}, {PdfWidth::flex()}, {PdfWidth::fixed(80), Qt::AlignRight}};
    table.header = {{QStringLiteral("S.No"), QStringLiteral("Customer"), QStringLiteral("Mobile")}};
    for (int i = 1; i <= 45; ++i)
        table.rows.append({QString::number(i), QStringLiteral("Customer %1").arg(i), QStringLiteral("98765%1").arg(i, 5, 10, QLatin1Char('0'))});

    PdfDocument doc(PdfPageSetup::a4());
    doc.setTitle(QStringLiteral("Customer Report"));
    // The header uses the letterhead by reference, so the letterhead has to live for as long as
    // the document may ask for headers.
    doc.setHeader([&](int page) {
        return PdfBlock::column({letterhead, PdfBlock::space(0, 8), PdfBlock::text(QStringLiteral("Customer Report"), {.size = 12, .bold = true, .align = Qt::AlignHCenter}), PdfBlock::space(0, 6)});
    });
    doc.setFooter([](int page, int pages) {
        return PdfBlock::row({PdfBlock::text(QStringLiteral("01-02-2024  10.30 AM"), {.size = 6}).expanded(), PdfBlock::text(QStringLiteral("Page %1 of %2").arg(page).arg(pages), {.size = 6})});
    });
    // 20 rows and then 25 use up all 45, so the table ends on the second page.
    doc.table(table, {20, 25});
    doc.space(10);
    // Goes into the flow after the table and its 10 points of space, and must find room below the
    // last 25 rows, as the document is expected to stay at two pages.
    doc.add(PdfBlock::row({PdfBlock::text(QStringLiteral("Total customers"), {.bold = true}), PdfBlock::space(375), PdfBlock::text(QStringLiteral("45"))}));

    const PdfProbe probe(doc.toPdf());
    QCOMPARE(probe.pageCount(), 2);
    QVERIFY(probe.contains(0, QStringLiteral("ZOROZAZU DUZER")));
    QVERIFY(probe.contains(0, QStringLiteral("(Manufactures of : QUALITY PAPER CONES)")));
    QVERIFY(probe.contains(0, QStringLiteral("Customer 20")));
    // Customer 20 on the first page and no Customer 21 there fix the cut at exactly 20 rows.
    QVERIFY(!probe.contains(0, QStringLiteral("Customer 21")));
    QVERIFY(probe.contains(1, QStringLiteral("Customer 45")));
    QVERIFY(probe.contains(1, QStringLiteral("Total customers")));
    QVERIFY(probe.contains(1, QStringLiteral("Page 2 of 2")));
    QVERIFY(probe.contains(1, QStringLiteral("Mobile")));
}




// A cell is measured for its column, again for its row and once more to paint: it is shaped only the first time.
// The heading, on every page, is shaped once too.
void TestPdfDocument::eachTextIsLaidOutOncePerBuild()
{
    PdfDocument doc;
    // 40 rows are cut into 10, 15 and 15, so the heading is painted three times.
    doc.table(numberedTable(40), {.firstPage = 10, .laterPages = 15});
    const PdfProbe probe(doc.toPdf());
    QCOMPARE(probe.pageCount(), 3);
    QVERIFY(probe.contains(2, rowCode(39)));
    // Three cells of the heading and three for each of the 40 rows: 123 layouts, however many
    // pages repeat the heading.
    QCOMPARE(doc.context().layoutsMade(), 3 + 40 * 3);
    // Each of the 120 cells in the rows is asked for at least twice more after it was shaped,
    // which makes 240. The heading may add to that, so this is a lower bound.
    QVERIFY(doc.context().layoutsReused() >= 2 * 40 * 3);
}

// Bold text is set in a bold face where the family has one, else in its own heaviest face: never emboldened by
// drawing the glyphs twice, so the page's text reads as written and a search for it finds it.
void TestPdfDocument::boldTextIsDrawnOnce_data()
{
    // The families differ in what bold can mean for them: some have a bold face, others just the
    // face they come with.
    QTest::addColumn<QString>("family");
    QTest::newRow("a family with a bold face") << QStringLiteral("Crimson Text");
    QTest::newRow("a semi-bold face of its own") << QStringLiteral("Crimson Text SemiBold");
    QTest::newRow("a display face with no bold") << QStringLiteral("Algerian");
    QTest::newRow("a system family with a bold face") << QStringLiteral("DejaVu Sans");
}

void TestPdfDocument::boldTextIsDrawnOnce()
{
    QFETCH(QString, family);
    PdfDocument doc;
    PdfTextStyle style{.size = 7, .bold = true};
    if (!family.isEmpty())
        style.family = family;
    doc.add(PdfBlock::text(QStringLiteral("Sales Return No  :  SR2405/007"), style));
    const PdfProbe probe(doc.toPdf());
    const QString text = probe.text(0);
    QVERIFY2(text.contains(QStringLiteral("SR2405/007")), qPrintable(text));
    // If each glyph were drawn twice, the "SR" of the number would read as "SSRR" in the page's
    // text.
    QVERIFY2(!text.contains(QStringLiteral("SSRR")), qPrintable(text));
}

// Every face a file carries is embedded with the whole of its character map read: the hidden reading line of each
// page is set in a face the page's text already uses, so a file carries the faces of its text and no other.
void TestPdfDocument::fileCarriesOnlyTheFacesOfItsText_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("rows");
    QTest::newRow("one page of a serif face") << QStringLiteral("Crimson Text") << 3;
    QTest::newRow("three pages of a serif face") << QStringLiteral("Crimson Text") << 70;
    QTest::newRow("a semi-bold face of its own") << QStringLiteral("Crimson Text SemiBold") << 3;
    QTest::newRow("a system face") << QStringLiteral("DejaVu Sans") << 3;
}

void TestPdfDocument::fileCarriesOnlyTheFacesOfItsText()
{
    QFETCH(QString, family);
    QFETCH(int, rows);
    PdfTable table = numberedTable(rows);
    // The heading's style is replaced as a whole, so it keeps no weight of its own: a heading in
    // another weight would bring a second face into the file. The cells change their family alone.
    table.headerStyle = {.family = family};
    table.cellStyle.family = family;
    PdfDocument doc;
    doc.table(table, {.firstPage = 30, .laterPages = 30});
    const QByteArray pdf = doc.toPdf();
    const PdfProbe probe(pdf);
    // Adding 29 before dividing rounds up: 3 rows give 32 / 30 = 1 page and 70 rows give 99 / 30 =
    // 3.
    QCOMPARE(probe.pageCount(), (rows + 29) / 30);
    QVERIFY(probe.contains(probe.pageCount() - 1, rowCode(rows - 1)));
    // Takes the name that follows /BaseFont, up to white space or the next slash. The file is read
    // as Latin-1, which turns each byte into one character, so its binary parts cannot upset the
    // search.
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont /([^\\s/]+)"));
    // A set, because a file can name the same face in more than one of its font objects.
    QSet<QString> faces;
    for (auto match = baseFont.globalMatch(QString::fromLatin1(pdf)); match.hasNext();)
        faces.insert(match.next().captured(1));
    QVERIFY2(faces.size() == 1, qPrintable(QStringList(faces.begin(), faces.end()).join(u' ')));
}

// Text is filled with the pen's colour, and a border before it leaves a pen of its own colour and width: each text
// still comes out in its own colour, whether the border before it had another colour or the same one.
void TestPdfDocument::textTakesItsOwnColourBesideBorders()
{
    // An invalid border colour stands for a cell without a border.
    struct Cell
    {
        QString text;
        QColor colour;
        QColor border;
    };
    // The order counts, since each cell is drawn after the one before it: a border of another
    // colour, one of the text's own colour, black text inside blue, and last a text with no border
    // right after a blue one. Each cell repeats a letter of its own, by which its box is found
    // again.
    const QList<Cell> cells{
        {QStringLiteral("WWWW"), Qt::blue, Qt::red},
        {QStringLiteral("MMMM"), Qt::red, Qt::red},
        {QStringLiteral("HHHH"), Qt::black, Qt::blue},
        {QStringLiteral("NNNN"), Qt::blue, QColor()},
    };
    QList<PdfBlock> row;
    for (const Cell &cell : cells) {
        // Four points of padding keep the glyphs clear of the border, which is two points wide.
        const PdfBlock text = PdfBlock::text(cell.text, {.size = 24, .bold = true, .color = cell.colour}).padded(4);
        row.append(cell.border.isValid() ? text.outlined(2, cell.border) : text);
    }
    PdfDocument doc;
    doc.add(PdfBlock::row(row));
    const QByteArray pdf = doc.toPdf();
    const PdfProbe probe(pdf);
    QBuffer buffer;
    // The reader loads from this buffer, so the buffer is declared first and is destroyed after
    // it.
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument reader;
    reader.load(&buffer);
    // Four pixels a point, so that the strokes of the letters are several pixels wide and have a
    // core that is fully covered.
    QImage page((reader.pagePointSize(0) * 4).toSize(), QImage::Format_ARGB32);
    // The page is laid over white because the renderer leaves blank parts transparent, and a
    // transparent pixel read as a colour would count as black.
    page.fill(Qt::white);
    // The painter is a temporary that ends with the statement, so the image is no longer being
    // painted on when its pixels are read.
    QPainter(&page).drawImage(0, 0, reader.render(0, page.size()));
    for (const Cell &cell : cells) {
        const QRectF box = probe.textBox(0, cell.text);
        QVERIFY2(!box.isEmpty(), qPrintable(cell.text));
        // The darkest pixel inside the text's box (the border lies outside it) is a pixel of the glyphs.
        const QRect pixels = QRectF(box.topLeft() * 4, box.size() * 4).toRect().adjusted(2, 2, -2, -2);
        // Starts from white, so any ink replaces it. Pixels at a glyph's edge are mixed with white
        // by smoothing, so the darkest one comes closest to the true colour.
        QColor darkest = Qt::white;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (qGray(page.pixel(x, y)) < qGray(darkest.rgb()))
                    darkest = page.pixelColor(x, y);
        // Fewer than 60 steps apart in each channel: room for smoothing, yet far too little to
        // take blue, red and black for one another, which differ by 255 in at least one.
        const auto near = [](int a, int b) { return qAbs(a - b) < 60; };
        QVERIFY2(near(darkest.red(), cell.colour.red()) && near(darkest.green(), cell.colour.green())
                     && near(darkest.blue(), cell.colour.blue()),
                 qPrintable(cell.text + QStringLiteral(" drawn in ") + darkest.name()));
    }
}

void TestPdfDocument::outlinesTakeTheirColourAndCorners_data()
{
    QTest::addColumn<QColor>("border");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<bool>("cornerDrawn");
    QTest::newRow("square, black") << QColor(Qt::black) << 0.0 << true;
    QTest::newRow("rounded, grey") << QColor(Qt::gray) << 10.0 << false;
}

// A frame's border in its own colour along its edges, its corner left open when rounded.
void TestPdfDocument::outlinesTakeTheirColourAndCorners()
{
    QFETCH(QColor, border);
    QFETCH(qreal, radius);
    QFETCH(bool, cornerDrawn);
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own, so it has ended before the pixels are read.
        QPainter painter(&image);
        PdfContext context;
        // Painted straight onto the image without a PDF, so one unit is one pixel. The frame runs
        // from 10 to 110 across and from 10 to 70 down.
        PdfBlock::space(0, 0).outlined(2, border, radius).paint(context, painter, QRectF(10, 10, 100, 60));
    }
    // The points read are the middle of the top edge, the middle of the left edge, the corner
    // itself and, last, the centre, which must stay white because an outline fills nothing.
    QCOMPARE(image.pixelColor(60, 10), border);
    QCOMPARE(image.pixelColor(10, 40), border);
    QCOMPARE(image.pixelColor(10, 10) == border, cornerDrawn);
    QCOMPARE(image.pixelColor(60, 40), QColor(Qt::white));
}

void TestPdfDocument::linesStandWhereTheirAlignmentPutsThem_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");
    QTest::newRow("left") << int(Qt::AlignLeft) << QStringLiteral("Cone");
    QTest::newRow("centre") << int(Qt::AlignHCenter) << QStringLiteral("Cone");
    QTest::newRow("right") << int(Qt::AlignRight) << QStringLiteral("Cone");
    QTest::newRow("right, wrapped") << int(Qt::AlignRight) << QStringLiteral("Cone Cone Cone Cone Cone Cone Cone Cone");
    QTest::newRow("centre, wrapped") << int(Qt::AlignHCenter) << QStringLiteral("Cone Cone Cone Cone Cone Cone Cone Cone");
}

// A text laid out once from the left is placed in each box for its alignment: each line of it, wrapped or not.
void TestPdfDocument::linesStandWhereTheirAlignmentPutsThem()
{
    QFETCH(int, alignment);
    QFETCH(QString, text);
    PdfDocument doc;
    const PdfTextStyle style{.size = 12, .align = Qt::Alignment(alignment)};
    // The box starts 100 points to the right of the margin, so a text aligned to the page instead
    // of to its box would be found in the wrong place.
    constexpr qreal boxLeft = 100;
    constexpr qreal boxWidth = 120;
    const PdfBlock block = PdfBlock::text(text, style);
    doc.add(PdfBlock::row({PdfBlock::space(boxLeft), block.sized(boxWidth)}));
    const QByteArray pdf = doc.toPdf();
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument reader;
    reader.load(&buffer);
    // Read with Qt's reader and not through the probe, since the character positions in this raw
    // text are needed to ask for the place of each word.
    const QString all = reader.getAllText(0).text();
    const qreal margin = doc.setup().margins.left();
    const QString word = QStringLiteral("Cone");
    int lines = 0;
    // Visits each occurrence of the word. Going on from the next character is enough, because the
    // word cannot overlap itself.
    for (qsizetype at = all.indexOf(word); at >= 0; at = all.indexOf(word, at + 1)) {
        // The first and the last word of each line.
        const bool startsLine = at == 0 || all.at(at - 1) == u'\n' || all.at(at - 1) == u'\r';
        // Steps over the spaces after the word, so a word followed by a space and then a break
        // still counts as the last of its line.
        qsizetype end = at + word.size();
        while (end < all.size() && all.at(end) == u' ')
            ++end;
        // A line may also end at the mark the document puts into the page's text, so that counts
        // as an end like a line break.
        const bool endsLine = end >= all.size() || all.at(end) == u'\n' || all.at(end) == u'\r'
                              || all.at(end) == PdfDocument::flowMarkChar;
        const QRectF box = reader.getSelectionAtIndex(0, int(at), int(word.size())).boundingRectangle();
        // The distances from the word to the left and right sides of its box, in points. Zero
        // means that it touches the side.
        const qreal left = box.left() - margin - boxLeft;
        const qreal right = margin + boxLeft + boxWidth - box.right();
        // Just the first word of a line can show that the line starts at the left side, and just
        // the last one that it ends at the right side. Words in between are not compared.
        if (alignment == Qt::AlignLeft && startsLine)
            QVERIFY2(qAbs(left) < 2, qPrintable(QString::number(left)));
        if (alignment == Qt::AlignRight && endsLine)
            QVERIFY2(qAbs(right) < 2, qPrintable(QString::number(right)));
        lines += startsLine ? 1 : 0;
    }
    QVERIFY(lines >= 1);
    // Only the texts meant to wrap are longer than ten characters. They must take at least two
    // lines, or the wrapped cases would prove nothing more than the short ones.
    if (text.size() > 10)
        QVERIFY2(lines >= 2, qPrintable(all));
    if (alignment == Qt::AlignHCenter) {
        const qsizetype first = all.indexOf(word);
        // Centring is judged on the first line as a whole, from its first word to the first break.
        // Without a break the search gives -1, and the line runs to the end of the text.
        const qsizetype lineEnd = all.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")), first);
        const QRectF line = reader.getSelectionAtIndex(0, int(first), int((lineEnd < 0 ? all.size() : lineEnd) - first))
                                .boundingRectangle();
        // The middle of the line less the middle of the box, which lies 100 + 120 / 2 = 160 points
        // from the margin.
        const qreal offCentre = (line.left() + line.right()) / 2 - (margin + boxLeft + boxWidth / 2);
        QVERIFY2(qAbs(offCentre) < 2, qPrintable(QString::number(offCentre)));
    }
}

void TestPdfDocument::framesDrawTheirBorderAndCorners_data()
{
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<int>("edgeGrey");
    QTest::addColumn<bool>("cornerDrawn");
    QTest::newRow("framed: black, square") << false << 0 << true;
    QTest::newRow("outlined: grey, rounded") << true << 128 << false;
}

// A frame's border is drawn in its colour along every edge; a rounded one leaves its very corner blank.
void TestPdfDocument::framesDrawTheirBorderAndCorners()
{
    QFETCH(bool, rounded);
    QFETCH(int, edgeGrey);
    QFETCH(bool, cornerDrawn);
    const PdfPageSetup setup = PdfPageSetup::a4();
    PdfDocument doc(setup);
    const PdfBlock box = PdfBlock::space(200, 100);
    // The rectangle counts from the corner of the page's content, so the margins are added again
    // when pixels are read.
    doc.place(rounded ? box.outlined(2, QColor(edgeGrey, edgeGrey, edgeGrey), 10) : box.framed(2),
              QRectF(0, 0, 200, 100));
    const QByteArray pdf = doc.toPdf();
    QBuffer buffer;
    buffer.setData(pdf);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QPdfDocument read;
    read.load(&buffer);
    QCOMPARE(read.pageCount(), 1);
    constexpr qreal scale = 4; // pixels a point
    const QSizeF page = read.pagePointSize(0);
    // The page as printed on white paper: what the renderer leaves blank is transparent.
    QImage image((page * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, read.render(0, image.size()));
    const QPointF origin(setup.margins.left(), setup.margins.top());
    // Reads the grey at a point given relative to the frame's corner: the margins are added, then
    // points become pixels. (100, 0) is thus 400 pixels to the right of the frame's left side.
    const auto grey = [&](QPointF at) { return qGray(image.pixel(((origin + at) * scale).toPoint())); };
    // The middle of the top edge, and then of the left one. A tolerance of 40 leaves room for
    // smoothing and still tells black, 128 and white apart.
    QVERIFY2(qAbs(grey(QPointF(100, 0)) - edgeGrey) < 40, qPrintable(QString::number(grey(QPointF(100, 0)))));
    QVERIFY(qAbs(grey(QPointF(0, 50)) - edgeGrey) < 40);
    // Just inside the corner. A square border covers this point, while a corner rounded by 10
    // points passes well clear of it: its distance from the arc's centre is 9.8 * 1.41, about
    // 13.9.
    QCOMPARE(grey(QPointF(0.2, 0.2)) < 200, cornerDrawn);
    QVERIFY(grey(QPointF(100, 50)) > 240); // nothing inside
}

void TestPdfDocument::bordersAreAsWideAsGiven_data()
{
    QTest::addColumn<QList<qreal>>("widths"); // of the frames placed one under the other, in order
    QTest::newRow("a 1-point frame first on its page") << QList<qreal>{1};
    // Going back to 1 after 0.5 shows that a frame does not take over the width of the one drawn
    // before it.
    QTest::newRow("1 point, then 0.5, then 1 again") << QList<qreal>{1, 0.5, 1};
    QTest::newRow("0.5 point first, then 1") << QList<qreal>{0.5, 1};
    QTest::newRow("2 points") << QList<qreal>{2};
}

// The ink of each frame's left border on the rendered page is as wide as the frame says, whichever comes first.
void TestPdfDocument::bordersAreAsWideAsGiven()
{
    QFETCH(QList<qreal>, widths);
    const PdfPageSetup setup = PdfPageSetup::a4();
    PdfDocument doc(setup);
    // Frames 40 points high are placed 60 apart, so 20 blank points lie between them and a line
    // across the page meets one frame at most.
    for (qsizetype i = 0; i < widths.size(); ++i)
        doc.place(PdfBlock::space(200, 40).framed(widths.at(i)), QRectF(20, 60 * i, 200, 40));
    // A second page begins with the same frames.
    doc.newPage();
    // A new page must start with the right width too, whatever the last frame of the page before
    // had.
    doc.place(PdfBlock::space(200, 40).framed(widths.first()), QRectF(20, 0, 200, 40));
    const PdfProbe probe(doc.toPdf());
    QCOMPARE(probe.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        for (qsizetype i = 0; i < (page == 0 ? widths.size() : 1); ++i) {
            // Crosses the frame at half its height, 20 points below its top, where it meets just
            // the two upright sides. The first run of ink is therefore the left border.
            const QList<PdfProbe::InkRun> runs = probe.inkAcross(page, setup.margins.top() + 60 * i + 20);
            QVERIFY2(!runs.isEmpty(), qPrintable(QStringLiteral("page %1, frame %2: no ink").arg(page).arg(i)));
            // 0.3 points allow for rendering and still keep a border of 0.5 apart from one of 1.
            QVERIFY2(qAbs(runs.first().width - widths.at(i)) <= 0.3,
                     qPrintable(QStringLiteral("page %1, frame %2: %3 wide").arg(page).arg(i).arg(runs.first().width)));
            // The middle of the ink has to lie within half a point of the frame's left side, 20
            // points in from the margin.
            QVERIFY(qAbs(runs.first().start + runs.first().width / 2 - (setup.margins.left() + 20)) <= 0.5);
        }
    }
}

// A box of a fixed height around a table on a page with some room left for it: its fixed height where its content
// fits (the rows set closer if need be), never taller than the room, and as tall as its content at the rows' closest
// where the fixed height cannot hold even that. Heights are given against the box's content with the table as
// given ("natural") and with no room above and below its cells' text ("least").
void TestPdfDocument::boxesKeepWithinTheirRoom_data()
{
    QTest::addColumn<QString>("fixedFrom");
    QTest::addColumn<qreal>("fixedBy");
    QTest::addColumn<QString>("roomFrom");
    QTest::addColumn<qreal>("roomBy");
    QTest::addColumn<QString>("heightFrom");
    QTest::addColumn<qreal>("heightBy");
    QTest::newRow("fixed holds the rows") << "natural" << 20.0 << "natural" << 100.0 << "natural" << 20.0;
    QTest::newRow("rows set closer") << "least" << 10.0 << "natural" << 100.0 << "least" << 10.0;
    // The room, ten above the least height, is smaller than the fixed height, twenty above the
    // natural one, so the room decides.
    QTest::newRow("room less than fixed") << "natural" << 20.0 << "least" << 10.0 << "least" << 10.0;
    // Even the closest rows need ten points more than the fixed height, and there is room enough,
    // so the box grows to the least height.
    QTest::newRow("content past fixed") << "least" << -10.0 << "natural" << 100.0 << "least" << 0.0;
    // Content at its closest is taller than the room, and the box still stops at the room. This is
    // the one case in which the content cannot fit.
    QTest::newRow("content past the room") << "least" << -10.0 << "least" << -5.0 << "least" << -5.0;
}

void TestPdfDocument::boxesKeepWithinTheirRoom()
{
    QFETCH(QString, fixedFrom);
    QFETCH(qreal, fixedBy);
    QFETCH(QString, roomFrom);
    QFETCH(qreal, roomBy);
    QFETCH(QString, heightFrom);
    QFETCH(qreal, heightBy);
    PdfContext context;
    const qreal width = 400;
    PdfTable table = numberedTable(20);
    table.padding = 4;
    // The box is given as a function of its table, so the calls below can make it again around a
    // table with other padding and measure the result.
    const auto build = [](const PdfTable &t) {
        return PdfBlock::column({PdfBlock::text(QStringLiteral("Particulars"), {.size = 12}), PdfBlock::table(t),
                                 PdfBlock::text(QStringLiteral("Terms"), {.size = 8})})
            .padded(8);
    };
    // A copy that loses its room above and below the text but keeps the general padding of 4.
    PdfTable tight = table;
    tight.verticalPadding = 0;
    const qreal natural = build(table).measure(context, width).height();
    const qreal least = build(tight).measure(context, width).height();
    // The two measures must lie well apart, or the cases would run into one another: ten above the
    // least height has to be clearly below the natural one.
    QVERIFY(least < natural - 40);
    // Turns a name and an offset from the data rows into a height: "natural" picks the natural
    // height, any other name the least one.
    const auto at = [&](const QString &from, qreal by) { return (from == QLatin1String("natural") ? natural : least) + by; };
    const qreal height = boxHeightWithin(at(fixedFrom, fixedBy), at(roomFrom, roomBy), table, build, width, context);
    QCOMPARE(height, at(heightFrom, heightBy));
    // The height found above is handed back to fit the table, and the box is then measured afresh,
    // so the two functions are tested against each other.
    const PdfTable fitted = fittedToHeight(table, build, height, width, context);
    const qreal fittedHeight = build(fitted).measure(context, width).height();
    // Below the least height no padding could make the rows fit, so the last data row skips this.
    // The 0.01 allows for rounding.
    if (height >= least)
        QVERIFY2(fittedHeight <= height + 0.01, qPrintable(QStringLiteral("%1 in %2").arg(fittedHeight).arg(height)));
}

CONEDESK_TEST_MAIN(TestPdfDocument)
#include "test_pdf_document.moc"
