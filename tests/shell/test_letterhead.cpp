/*
 * Renders small PDFs with the firm's letterhead and the page footers, then reads their text back
 * with a probe or measures the blocks without rendering. The firm's address is stored once before
 * the first test, and the tests that need a letterhead load its assets after that. Text checks
 * cover what stands on each page, while the measurements compare heights between letterhead sizes
 * and keep widths within the page. Print times are fixed values wherever the printed time is
 * checked, so the expected text does not depend on the clock.
 */
#include "platform/pdf_document.h"
#include "support/test_main.h"
#include "shell/letterhead.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"

#include <QtTest>

Q_DECLARE_METATYPE(FooterKind)

namespace {
// Builds a table with one header row and rows numbered from 1 to count. The first column is fixed
// at 60 and the flexible one takes the width that is left.
PdfTable numberedRows(int count)
{
    PdfTable table;
    table.columns = {PdfColumn{PdfWidth::fixed(60), Qt::AlignLeft}, PdfColumn{PdfWidth::flex(), Qt::AlignLeft}};
    table.header = {QStringList{QStringLiteral("S.No"), QStringLiteral("Name")}};
    for (int i = 1; i <= count; ++i)
        table.rows << QStringList{QString::number(i), QStringLiteral("Customer %1").arg(i)};
    return table;
}
} // namespace

class TestLetterhead : public QObject
{
    Q_OBJECT
private:
    // Shared by all the tests of the class: created in initTestCase() and released in
    // cleanupTestCase(), not renewed between tests.
    std::unique_ptr<TestAppFiles> m_files;

private Q_SLOTS:
    void initTestCase()
    {
        m_files = std::make_unique<TestAppFiles>();
        QVERIFY2(m_files->isValid(), qPrintable(m_files->failure()));
        // The stored particulars are read, changed and written back, so the firm's other fields
        // keep their values. Two of these address lines are looked for on the printed pages below.
        FirmParticulars firm = m_files->settings().firm(Firm::First);
        firm.addressLines = {QStringLiteral("12, Mill Road"), QStringLiteral("Sivakasi"),
                             QStringLiteral("Ph: 04562 000000")};
        m_files->settings().setFirm(Firm::First, firm);
    }
    void cleanupTestCase() { m_files.reset(); }

    void letterheadAndFooterOnEveryPage()
    {
        const QDateTime printedAt(QDate(2024, 12, 5), QTime(13, 5));
        const LetterheadAssets assets = LetterheadAssets::load();
        QVERIFY(!assets.leftLogo.isNull());
        QVERIFY(!assets.rightLogo.isNull());
        PdfDocument doc(PdfPageSetup::a4());
        // The callback holds assets by reference, so assets must live until toPdf() has run. The
        // page number it receives is ignored, as the letterhead is the same on each page.
        doc.setHeader([&](int) { return createHeader(assets); });
        doc.setFooter(footerOf(FooterKind::Portrait, printedAt));
        // With at most 20 rows a page, 45 rows split into 20, 20 and 5, which makes the three
        // pages expected below.
        doc.table(numberedRows(45), {.firstPage = 20, .laterPages = 20});
        const PdfProbe probe(doc.toPdf());
        QCOMPARE(probe.pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            const QString text = probe.text(page);
            QVERIFY2(text.contains(QStringLiteral("ZOROZAZU DUZER")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("(Manufactures of : QUALITY PAPER CONES)")));
            QVERIFY(text.contains(QStringLiteral("12, Mill Road")));
            QVERIFY(text.contains(QStringLiteral("Ph: 04562 000000")));
            // 13:05 on 5 December is printed with the day first and a twelve-hour clock, with a
            // point between hours and minutes.
            QVERIFY(text.contains(QStringLiteral("05-12-2024 01.05 PM")));
            // The probe counts pages from 0 and the footer from 1, hence the added one.
            QVERIFY2(text.contains(pageText(page + 1, 3)), qPrintable(text));
        }
    }

    void onePageDocumentShowsPageOneOfOne()
    {
        PdfDocument doc(PdfPageSetup::a4());
        doc.setFooter(footerOf(FooterKind::Portrait));
        doc.add(PdfBlock::text(QStringLiteral("Only page")));
        const PdfProbe probe(doc.toPdf());
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY(probe.text(0).contains(QStringLiteral("Page 1 of 1")));
    }

    void footers_data()
    {
        QTest::addColumn<FooterKind>("kind");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("withTime");
        QTest::newRow("portrait") << FooterKind::Portrait << false << true;
        QTest::newRow("landscape") << FooterKind::Landscape << true << true;
        // The one kind that must not print the time; footers() checks that it is absent, not
        // merely that it goes unmentioned.
        QTest::newRow("page number only") << FooterKind::PageNumberOnly << false << false;
        QTest::newRow("order") << FooterKind::Order << false << true;
        QTest::newRow("individual document") << FooterKind::IndividualDocument << false << true;
        QTest::newRow("purchase invoice") << FooterKind::PurchaseInvoice << false << true;
        QTest::newRow("purchase invoice with returns") << FooterKind::PurchaseWithReturns << false << true;
    }
    void footers()
    {
        QFETCH(FooterKind, kind);
        QFETCH(bool, landscape);
        QFETCH(bool, withTime);
        // Seven minutes past midnight is the edge of the twelve-hour clock: hour 0 has to come out
        // as 12.07 AM, not 00.07.
        const QDateTime printedAt(QDate(2025, 1, 9), QTime(0, 7));
        PdfDocument doc(PdfPageSetup::a4(landscape ? QPageLayout::Landscape : QPageLayout::Portrait));
        doc.setFooter(footerOf(kind, printedAt));
        doc.add(PdfBlock::text(QStringLiteral("Body")));
        // A second page makes the footer show a number and a total above one, so the last page
        // must read Page 2 of 2.
        doc.newPage();
        doc.add(PdfBlock::text(QStringLiteral("Body")));
        const PdfProbe probe(doc.toPdf());
        QCOMPARE(probe.pageCount(), 2);
        const QString last = probe.text(1);
        QVERIFY2(last.contains(QStringLiteral("Page 2 of 2")), qPrintable(last));
        QCOMPARE(last.contains(QStringLiteral("09-01-2025 12.07 AM")), withTime);
        // pdfium reads runs of blanks back as one, so the three blanks between date and time show as one here.
        // The footer's row fits the page: its last text is not cut off at the right edge.
        const QSizeF footer = doc.measure(_buildFooter(kind, 2, 2, printedAt));
        // Half a point of slack keeps rounding in the measured widths from failing a row that
        // fits.
        QVERIFY2(footer.width() <= doc.width() + 0.5, qPrintable(QString::number(footer.width())));
    }

    void smallerLetterheadIsLower()
    {
        const LetterheadAssets assets = LetterheadAssets::load();
        PdfDocument doc(PdfPageSetup::a4());
        const qreal regular = doc.measure(createHeader(assets)).height();
        const qreal smaller = doc.measure(createHeader(assets, LetterheadSize::Smaller)).height();
        QVERIFY(regular >= 70);
        QVERIFY(smaller <= regular);
    }

    // The challans' letterhead sets each logo 20 points below its top: the head is at least that much taller than
    // a logo.
    void loweredLogosStandTwentyPointsDown()
    {
        const LetterheadAssets assets = LetterheadAssets::load();
        PdfDocument doc(PdfPageSetup::a4());
        const qreal regular = doc.measure(createHeader(assets)).height();
        const qreal lowered = doc.measure(createHeader(assets, LetterheadSize::LoweredLogos)).height();
        // The 90 is the drop of 20 points plus the 70 that the regular letterhead is also held to;
        // the 0.01 absorbs floating-point error.
        QVERIFY2(lowered >= 90 - 0.01, qPrintable(QString::number(lowered)));
        QVERIFY(lowered >= regular);
    }

    void longAddressLineWrapsInsideTheLetterhead()
    {
        LetterheadAssets assets = LetterheadAssets::load();
        PdfDocument doc(PdfPageSetup::a4());
        // Both measurements are given the page's width, since a line can only wrap against a
        // limit. This one, with the stored address, is the height to beat.
        const qreal short_ = doc.measure(createHeader(assets), doc.width()).height();
        // Only this local copy of the assets is changed, so the stored address stays as it is for
        // the other tests.
        assets.addressLines = {QStringLiteral("A very long address line that runs on and on past three hundred "
                                              "points of width so that it has to wrap onto further lines"),
                               QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w"),
                               QStringLiteral("v")};
        const QSizeF wrapped = doc.measure(createHeader(assets), doc.width());
        QVERIFY(wrapped.height() > short_);
        // The extra height alone would not show that the long line stays inside the page, so the
        // width is checked too.
        QVERIFY(wrapped.width() <= doc.width() + 0.5);
    }
};

CONEDESK_TEST_MAIN(TestLetterhead)
#include "test_letterhead.moc"
