#include "platform/pdf_document.h"
#include "platform/pdf_pages_view.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A document of `pages` pages, each with its number in large type, read as the preview reads one: the pages'
// sizes beside it.
struct ReadPages
{
    QByteArray bytes;
    std::shared_ptr<QBuffer> buffer = std::make_shared<QBuffer>();
    std::shared_ptr<QPdfDocument> document;
    PdfPageColumn column;

    explicit ReadPages(int pages)
    {
        PdfDocument doc(PdfPageSetup::a4());
        PdfTextStyle big;
        big.size = 60;
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                doc.newPage();
            doc.add(PdfBlock::text(QStringLiteral("Page %1").arg(page + 1), big));
        }
        bytes = doc.toPdf();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        // The buffer outlives the document: the document's owner holds both.
        auto holder = std::make_shared<std::pair<std::shared_ptr<QBuffer>, std::unique_ptr<QPdfDocument>>>(
            buffer, std::make_unique<QPdfDocument>());
        holder->second->load(buffer.get());
        document = std::shared_ptr<QPdfDocument>(holder, holder->second.get());
        QList<QSizeF> sizes;
        for (int page = 0; page < document->pageCount(); ++page)
            sizes.append(document->pagePointSize(page));
        column = PdfPageColumn(sizes);
    }
};

// How many pixels of a rectangle of the view are neither white nor the view's background: the page's ink.
int inkIn(PdfPagesView &view, const QRect &rect)
{
    const QImage shot = view.viewport()->grab(rect).toImage();
    const QRgb background = view.palette().color(QPalette::Dark).rgb();
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000;
            if (pixel != 0xffffffff && pixel != (background | 0xff000000))
                ++ink;
        }
    return ink;
}

} // namespace

class TestPdfPagesView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnPlacesPagesByTheirSizes_data();
    void columnPlacesPagesByTheirSizes();
    void columnFindsThePagesInABand_data();
    void columnFindsThePagesInABand();
    void viewDrawsOnlyThePagesOnShow();
    void aPageIsAWhiteSheetOnItsSurround();
    void documentReplacedOrViewClosedWhileRendering();
};

// Pages of 100 by 200, 100 by 200 and 200 by 100 points: the widest sets the scale.
void TestPdfPagesView::columnPlacesPagesByTheirSizes_data()
{
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("height");
    // (412 - 2 × 6) / 200 = 2 pixels a point; 6 apart, each centred.
    QTest::newRow("fitted to the width")
        << 412 << QList<QRect>{QRect(106, 6, 200, 400), QRect(106, 412, 200, 400), QRect(6, 818, 400, 200)} << 1024;
    // Too narrow for the margins: the widest page is still 40 pixels, and no page starts left of the view.
    QTest::newRow("narrower than a page may be")
        << 20 << QList<QRect>{QRect(0, 6, 20, 40), QRect(0, 52, 20, 40), QRect(0, 98, 40, 20)} << 124;
}

void TestPdfPagesView::columnPlacesPagesByTheirSizes()
{
    QFETCH(int, viewWidth);
    QFETCH(QList<QRect>, rects);
    QFETCH(int, height);
    const PdfPageColumn column({QSizeF(100, 200), QSizeF(100, 200), QSizeF(200, 100)});
    QCOMPARE(column.pageCount(), 3);
    for (int page = 0; page < rects.size(); ++page)
        QCOMPARE(column.pageRect(page, viewWidth), rects.at(page));
    QCOMPARE(column.height(viewWidth), height);
    QCOMPARE(column.pageRect(3, viewWidth), QRect());

    const PdfPageColumn none;
    QCOMPARE(none.height(viewWidth), 0);
    QCOMPARE(none.pagesIn(0, 1000, viewWidth), std::make_pair(-1, -1));
}

void TestPdfPagesView::columnFindsThePagesInABand_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // At 412 pixels wide the pages stand at 6–406, 412–812 and 818–1018.
    QTest::newRow("the margin above the first page") << 0 << 6 << -1 << -1;
    QTest::newRow("the first page's top row") << 0 << 7 << 0 << 0;
    QTest::newRow("the gap between two pages") << 406 << 412 << -1 << -1;
    QTest::newRow("the first page's last row") << 405 << 412 << 0 << 0;
    QTest::newRow("across all three") << 400 << 900 << 0 << 2;
    QTest::newRow("the second alone") << 410 << 818 << 1 << 1;
    QTest::newRow("the margin under the last page") << 1018 << 1024 << -1 << -1;
    QTest::newRow("from the last page on, past the end") << 1017 << 5000 << 2 << 2;
    QTest::newRow("an empty band") << 500 << 500 << -1 << -1;
}

void TestPdfPagesView::columnFindsThePagesInABand()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, first);
    QFETCH(int, last);
    const PdfPageColumn column({QSizeF(100, 200), QSizeF(100, 200), QSizeF(200, 100)});
    QCOMPARE(column.pagesIn(top, bottom, 412), std::make_pair(first, last));
}

// A long document: the pages on show are drawn from pictures rendered off the window's thread, and only they
// and their neighbours are held; a scroll to the end draws the last page and lets the first go.
void TestPdfPagesView::viewDrawsOnlyThePagesOnShow()
{
    const ReadPages read(40);
    QCOMPARE(read.column.pageCount(), 40);
    PdfPagesView view;
    view.resize(420, 500);
    view.setDocument(read.document, read.column);
    QCOMPARE(view.document(), read.document.get());
    QSignalSpy drawn(&view, &PdfPagesView::pageDrawn);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto shown = view.pagesOnShow();
    QCOMPARE(shown.first, 0);
    QTRY_VERIFY(view.pagesHeld().contains(0));
    for (int page : view.pagesHeld())
        QVERIFY2(page <= shown.second + 1, qPrintable(QString::number(page)));
    const QRect first = read.column.pageRect(0, view.viewport()->width());
    QTRY_VERIFY(inkIn(view, first.intersected(view.viewport()->rect())) > 100);
    QVERIFY(view.verticalScrollBar()->maximum() == read.column.height(view.viewport()->width()) - view.viewport()->height());

    view.scrollToPage(39);
    QTRY_VERIFY(view.pagesHeld().contains(39));
    QVERIFY(!view.pagesHeld().contains(0));
    QCOMPARE(view.pagesOnShow().second, 39);
    for (int page : view.pagesHeld())
        QVERIFY2(page >= view.pagesOnShow().first - 1, qPrintable(QString::number(page)));
    QVERIFY(drawn.count() <= 8);

    // Another width fits the pages again and draws them at the new size.
    view.resize(620, 500);
    QTRY_VERIFY(view.pagesHeld().contains(view.pagesOnShow().first));
    const QRect now = read.column.pageRect(view.pagesOnShow().first, view.viewport()->width());
    QCOMPARE(now.width(), view.viewport()->width() - 2 * PdfPageColumn::margin);
}

// A drawn page shows as paper: white where it has no ink, on the grey surround.
void TestPdfPagesView::aPageIsAWhiteSheetOnItsSurround()
{
    const ReadPages read(2);
    PdfPagesView view;
    view.resize(420, 500);
    view.setDocument(read.document, read.column);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.pagesHeld().contains(0));
    const QRect page = read.column.pageRect(0, view.viewport()->width());
    QTRY_VERIFY(inkIn(view, page.intersected(view.viewport()->rect())) > 100);
    const QImage shot = view.viewport()->grab().toImage();
    const QColor surround = view.palette().color(QPalette::Dark);
    QVERIFY(surround != QColor(Qt::white));
    // The page's top margin holds no ink; left of the page is the surround.
    QCOMPARE(shot.pixelColor(page.center().x(), page.top() + 3).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(shot.pixelColor(page.left() + 3, page.top() + 3).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(shot.pixelColor(page.left() / 2, page.top() + 3).rgb(), surround.rgb());
}

// A page of the old document may still be rendering: the view takes nothing of it, the document it reads lives
// until that render ends, and a closed view gets nothing delivered.
void TestPdfPagesView::documentReplacedOrViewClosedWhileRendering()
{
    auto oldPages = std::make_unique<ReadPages>(3);
    const ReadPages newPages(2);
    std::weak_ptr<QPdfDocument> oldDocument = oldPages->document;
    auto *view = new PdfPagesView;
    view->resize(420, 500);
    view->setDocument(oldPages->document, oldPages->column);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCoreApplication::processEvents();
    view->setDocument(newPages.document, newPages.column);
    oldPages.reset();
    QTRY_VERIFY(view->pagesHeld().contains(0));
    QCOMPARE(view->document(), newPages.document.get());
    QTRY_VERIFY(oldDocument.expired());

    view->resize(300, 500);
    QCoreApplication::processEvents();
    delete view;
    bool turned = false;
    QTimer::singleShot(100, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
}

CONEDESK_TEST_MAIN(TestPdfPagesView)
#include "test_pdf_pages_view.moc"
