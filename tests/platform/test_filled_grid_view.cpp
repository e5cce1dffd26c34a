/*
 * Compares the pixels of FilledGridView with those of a plain QTableView. Each data row supplies a
 * setup function that changes a view and a region to draw; the test builds both views in the same
 * way over one model, renders that region of each viewport into an image and looks for the first
 * pixel that differs. QTableView itself is the reference, so no expected picture is stored.
 */
#include "platform/filled_grid_view.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>
#include <memory>

// The metatype lets QtTest carry the setup functions as a column of test data; Setup in the class
// is an alias of this same type.
Q_DECLARE_METATYPE(std::function<void(QTableView *)>)

// A grid filled a rectangle a line is the very grid QTableView strokes, whatever part of the table is drawn.
class TestFilledGridView : public QObject
{
    Q_OBJECT

    using Setup = std::function<void(QTableView *)>;

private Q_SLOTS:
    void theGridIsThePixelsQTableViewDraws_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QRegion>("drawn");
        // Larger than the views here, so once render cuts it to the viewport it means the full
        // page.
        const QRegion whole(0, 0, 2000, 2000);
        // Two parts of the page drawn anew, as a reset draws the cells that changed.
        const QRegion parts = QRegion(30, 20, 150, 70) + QRegion(200, 110, 90, 140) + QRegion(5, 260, 400, 3);
        const Setup plain = [](QTableView *) {};
        QTest::newRow("a page") << plain << whole;
        QTest::newRow("parts of a page") << plain << parts;
        QTest::newRow("hidden rows and columns") << Setup([](QTableView *view) {
            view->setRowHidden(2, true);
            view->setRowHidden(9, true);
            view->setColumnHidden(1, true);
            view->setColumnHidden(5, true);
        }) << parts;
        // Rows 0 to 9 remain, 205 pixels in all, so the grid ends well above the bottom of the 420
        // pixel high view and leaves blank room.
        QTest::newRow("the last rows hidden") << Setup([](QTableView *view) {
            for (int row = 10; row < 30; ++row)
                view->setRowHidden(row, true);
        }) << whole;
        QTest::newRow("scrolled down and across") << Setup([](QTableView *view) {
            // The view is made smaller first: the columns add up to 572 pixels and the rows to
            // 635, so at 260 by 180 both scroll bars have room to move.
            view->resize(260, 180);
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
            view->horizontalScrollBar()->setValue(37);
        }) << whole;
        QTest::newRow("right to left") << Setup([](QTableView *view) { view->setLayoutDirection(Qt::RightToLeft); })
                                       << parts;
        QTest::newRow("right to left, scrolled") << Setup([](QTableView *view) {
            view->setLayoutDirection(Qt::RightToLeft);
            view->resize(300, 200);
            view->horizontalScrollBar()->setValue(50);
        }) << whole;
        QTest::newRow("no headings") << Setup([](QTableView *view) {
            view->horizontalHeader()->hide();
            view->verticalHeader()->hide();
        }) << parts;
        QTest::newRow("alternating rows, some hidden") << Setup([](QTableView *view) {
            view->setAlternatingRowColors(true);
            view->setRowHidden(0, true);
            view->setRowHidden(3, true);
            view->verticalScrollBar()->setValue(2);
        }) << whole;
        // Eight columns of 20 pixels take 160 of the 640 across, which leaves blank room beside
        // the last one.
        QTest::newRow("narrower than its room") << Setup([](QTableView *view) {
            for (int column = 0; column < 8; ++column)
                view->setColumnWidth(column, 20);
        }) << whole;
        QTest::newRow("no grid") << Setup([](QTableView *view) { view->setShowGrid(false); }) << parts;
        QTest::newRow("a dotted grid, stroked by QTableView") << Setup([](QTableView *view) {
            view->setGridStyle(Qt::DotLine);
        }) << parts;
    }
    void theGridIsThePixelsQTableViewDraws()
    {
        QFETCH(Setup, setup);
        QFETCH(QRegion, drawn);
        QStandardItemModel model(30, 8);
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                model.setData(model.index(row, column), QStringLiteral("%1.%2").arg(row).arg(column));
        }
        // Setup runs last, so the sizes it sets replace the common ones and its scrolling acts on
        // a view that already has its model and sizes. The returned pointer owns the view; both
        // views are declared after the model and so are destroyed before it.
        const auto table = [&](QTableView *view) {
            view->setModel(&model);
            for (int column = 0; column < model.columnCount(); ++column)
                view->setColumnWidth(column, 40 + 9 * column);
            // Heights repeat 14, 19, 24, 29 and widths grow from 40 to 103, so a line placed by
            // the wrong row or column does not fall into step with the right ones.
            for (int row = 0; row < model.rowCount(); ++row)
                view->setRowHeight(row, 14 + (row % 4) * 5);
            view->resize(640, 420);
            view->show();
            setup(view);
            return std::unique_ptr<QTableView>(view);
        };
        const auto ours = table(new FilledGridView);
        const auto qts = table(new QTableView);
        QVERIFY(QTest::qWaitForWindowExposed(ours.get()) && QTest::qWaitForWindowExposed(qts.get()));
        QCOMPARE(ours->viewport()->size(), qts->viewport()->size());
        const auto render = [&](QTableView *view) {
            QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            // Both images start magenta, so pixels neither view paints agree, while a spot only
            // one of them paints stands out.
            image.fill(Qt::magenta);
            view->viewport()->render(&image, QPoint(), drawn & QRegion(view->viewport()->rect()));
            return image;
        };
        const QImage filled = render(ours.get());
        const QImage stroked = render(qts.get());
        if (const auto at = ui::firstDifferentPixel(filled, stroked))
            QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (row %3, column %4) differs: %5 against %6")
                                 .arg(at->x())
                                 .arg(at->y())
                                 .arg(qts->rowAt(at->y()))
                                 .arg(qts->columnAt(at->x()))
                                 .arg(filled.pixel(*at), 8, 16)
                                 .arg(stroked.pixel(*at), 8, 16)));
    }
};

CONEDESK_TEST_MAIN(TestFilledGridView)
#include "test_filled_grid_view.moc"
