/*
 * Exercises a paged table widget over a small generated source: how rows are cut into pages, which
 * row a click or an action reports, how changes of the source are followed, and how seldom cells
 * are made. The source works out a cell from its row, its column and two switches, so a test can
 * predict the text, and it counts the cells it makes. Tests drive the table through its methods,
 * its buttons or its inner view, then read back the page's model, the range text and the signals.
 * Source rows are counted from zero over the whole source, while view rows start again on each
 * page. Sources on the stack are declared before their table, so the table is destroyed first.
 */
#include "platform/paginated_data_table.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Rows "Item 1" … "Item n"; every tenth row can carry two actions (the second refused on row 10).
class ItemSource : public TableSource
{
public:
    explicit ItemSource(int rows)
        : rows_(rows)
    {
    }
    void setRows(int rows)
    {
        // The new count is stored before the notification, so whoever reads rowCount() while
        // handling it already finds the new number.
        rows_ = rows;
        notifyChanged();
    }
    int rowCount() const override { return rows_; }
    QStringList headings() const override { return {QStringLiteral("Item"), QStringLiteral("Amount")}; }
    TableCell cell(int row, int column) const override
    {
        // Counted ahead of the branches, so a cell of actions or a long text costs one like a
        // plain text. Tests set it back to zero right before the step they measure.
        ++cellsMade;
        // The order of the cases matters: a short text in column 0 returns here, so without
        // longTexts the actions below can only stand in column 1.
        if (column == 0 && !longTexts)
            return TableCell::ofText(QStringLiteral("Item %1").arg(row + 1));
        // The row is the source's own, so of 25 rows 0, 10 and 20 carry actions: the first rows of
        // pages of ten. Delete's last value, row != 10, is true for row 0 and false for row 10,
        // which gives the tests one refused action.
        if (row % 10 == 0 && withAction)
            return TableCell::ofActions({{QStringLiteral("V"), QStringLiteral("View")},
                                         {QStringLiteral("D"), QStringLiteral("Delete"), Qt::red, row != 10}});
        if (column == 0)
            return TableCell::ofText(QStringLiteral("Item %1 with a longer description").arg(row + 1));
        // Ten times the row with two decimals, set to the right: row 11 gives "110.00".
        return TableCell::ofText(QString::number(row * 10.0, 'f', 2), Qt::AlignRight | Qt::AlignVCenter);
    }
    // The switches are read on each call of cell() and notify nobody when changed, so tests set
    // them before the table gets the source.
    bool withAction = false;
    bool longTexts = false;
    // Mutable, because cell() is const and still has to count.
    mutable int cellsMade = 0;

private:
    int rows_;
};

} // namespace

// Each test builds its own source and table, so nothing carries over from one to the next. A slot
// ending in _data fills the data rows for the slot of the same name.
class TestPaginatedDataTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSourceOwnedByItsTableDiesWithIt()
    {
        auto *table = new PaginatedDataTable;
        auto *source = new ItemSource(3);
        // The table becomes the owner: Qt deletes children in a base class destructor, after the
        // destructor of PaginatedDataTable itself has run.
        source->setParent(table);
        table->setSource(source);
        // Turns null when the source is destroyed, so the check after the delete can ask for it
        // without touching freed memory.
        QPointer<ItemSource> watched(source);
        delete table; // used to crash: the dying child's destroyed() reached the half-destroyed table
        QVERIFY(watched.isNull());
    }
    // Pages are counted from zero and ranges from one, with ten rows a page unless told otherwise:
    // page 1 of 25 rows covers rows 11 to 20.
    void pages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<QString>("firstItem");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("pages");
        QTest::newRow("first page") << 25 << 0 << 10 << "Item 1" << "1–10 of 25" << 3;
        QTest::newRow("middle page") << 25 << 1 << 10 << "Item 11" << "11–20 of 25" << 3;
        QTest::newRow("last partial page") << 25 << 2 << 5 << "Item 21" << "21–25 of 25" << 3;
        // Page 7 does not exist among three, so page 2 is shown and the expected values are those
        // of the row before.
        QTest::newRow("page past the end shows the last") << 25 << 7 << 5 << "Item 21" << "21–25 of 25" << 3;
        QTest::newRow("exactly one page") << 10 << 0 << 10 << "Item 1" << "1–10 of 10" << 1;
        QTest::newRow("one row") << 1 << 0 << 1 << "Item 1" << "1–1 of 1" << 1;
        // An empty source still has one page. The first item stays empty because there is no cell
        // to compare it with.
        QTest::newRow("no rows") << 0 << 0 << 0 << QString() << "0–0 of 0" << 1;
    }
    void pages()
    {
        QFETCH(int, rows);
        QFETCH(int, page);
        QFETCH(int, rowsShown);
        QFETCH(QString, firstItem);
        QFETCH(QString, range);
        QFETCH(int, pages);
        ItemSource source(rows);
        PaginatedDataTable table;
        table.setSource(&source);
        table.goToPage(page);

        QCOMPARE(table.pageCount(), pages);
        QCOMPARE(table.table()->model()->rowCount(), rowsShown);
        QCOMPARE(table.table()->model()->columnCount(), 2);
        if (rowsShown > 0)
            QCOMPARE(table.cellText(0, 0), firstItem);
        QCOMPARE(table.rangeText(), range);
        QCOMPARE(table.findChild<QLabel *>(QStringLiteral("pageRange"))->text(), range);
        // Start and end come from the page really shown, not from the one asked for. Asked for
        // page 7 of three, the table stands on page 2, so next and last are off while first and
        // previous are on. With a single page both ends hold at once and all four buttons are off.
        const bool atStart = table.currentPage() == 0;
        const bool atEnd = table.currentPage() == pages - 1;
        QCOMPARE(table.firstButton()->isEnabled(), !atStart);
        QCOMPARE(table.previousButton()->isEnabled(), !atStart);
        QCOMPARE(table.nextButton()->isEnabled(), !atEnd);
        QCOMPARE(table.lastButton()->isEnabled(), !atEnd);
    }

    // 25 rows make pages 0, 1 and 2. Next, last, previous and first lead to 1, 2, 1 and 0, each of
    // them a change, hence four signals.
    void pageButtonsMoveThroughThePages()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.show();
        QSignalSpy pageChanges(&table, &PaginatedDataTable::pageChanged);

        ui::clickButton(&table, QStringLiteral("Next page"));
        QCOMPARE(table.currentPage(), 1);
        ui::clickButton(&table, QStringLiteral("Last page"));
        QCOMPARE(table.currentPage(), 2);
        QCOMPARE(table.table()->model()->rowCount(), 5);
        ui::clickButton(&table, QStringLiteral("Previous page"));
        QCOMPARE(table.currentPage(), 1);
        ui::clickButton(&table, QStringLiteral("First page"));
        QCOMPARE(table.currentPage(), 0);
        QCOMPARE(pageChanges.count(), 4);
        // The buttons of the ends do nothing there.
        table.previousPage();
        // The signal tells of a change and not of a request: previousPage() on page 0 leaves the
        // count at four.
        QCOMPARE(pageChanges.count(), 4);
    }

    // The numbering column stands in front, so the source's column 0 moves to view column 1.
    // Numbers go on from page to page: page 1, view row 9 shows 10 + 9 + 1 = 20.
    void rowNumbersRunAcrossPages()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.setRowNumberHeading(QStringLiteral("S.No"));

        QCOMPARE(table.table()->model()->columnCount(), 3);
        QCOMPARE(ui::tableHeadings(&table).value(0), QStringLiteral("S.No"));
        QCOMPARE(ui::tableHeadings(&table).value(1), QStringLiteral("Item"));
        QCOMPARE(table.cellText(0, 0), QStringLiteral("1"));
        table.nextPage();
        QCOMPARE(table.cellText(0, 0), QStringLiteral("11"));
        QCOMPARE(table.cellText(9, 0), QStringLiteral("20"));
        table.lastPage();
        QCOMPARE(table.cellText(4, 0), QStringLiteral("25"));
        QCOMPARE(table.cellText(4, 1), QStringLiteral("Item 25"));

        QSignalSpy clicks(&table, &PaginatedDataTable::cellClicked);
        // The inner view's signal is emitted by hand in place of a mouse click. On page 2, view
        // row 2 is source row 2 * 10 + 2 = 22, and view column 1 without the numbering column is
        // source column 0.
        Q_EMIT table.table()->clicked(table.viewIndex(2, 1));
        QCOMPARE(clicks.at(0).at(0).toInt(), 22);
        QCOMPARE(clicks.at(0).at(1).toInt(), 0);
    }

    // Seven rows a page cut 25 rows into four pages. Page 3 starts at index 3 * 7 = 21, which is
    // Item 22, and holds the four rows left.
    void rowsPerPageIsTheCallers()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.setRowsPerPage(7);
        table.goToPage(3);
        QCOMPARE(table.pageCount(), 4);
        QCOMPARE(table.rangeText(), QStringLiteral("22–25 of 25"));
        QCOMPARE(table.cellText(0, 0), QStringLiteral("Item 22"));
    }

    // The columns fill a table wide enough for them, without a sideways scroll bar; one too narrow for its
    // headings scrolls them sideways and shows the bar.
    void scrollsSidewaysOnlyWhenItsHeadingsDoNotFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("wide") << 600 << false;
        QTest::newRow("narrower than its headings") << 60 << true;
    }
    void scrollsSidewaysOnlyWhenItsHeadingsDoNotFit()
    {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        ItemSource source(5);
        PaginatedDataTable table;
        table.setSource(&source);
        // The inner view gets the fixed width, not the widget around it, so the widths of the data
        // rows are those the columns must fit in.
        table.table()->setFixedWidth(width);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Lets events already waiting, such as layout requests, run before the geometry is read.
        QTest::qWait(0);
        QTableView *view = table.table();
        QTRY_COMPARE(view->horizontalScrollBar()->isVisible(), scrolls);
        // A maximum of zero means there is nothing to scroll to, so the bar's range has to agree
        // with its visibility.
        QCOMPARE(view->horizontalScrollBar()->maximum() > 0, scrolls);
        // Where nothing scrolls, the columns together must be exactly as wide as the viewport,
        // leaving neither a gap nor an overhang.
        if (!scrolls)
            QCOMPARE(view->horizontalHeader()->length(), view->viewport()->width());
    }

    void followsChangesOfTheSource()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.lastPage();
        // Made after lastPage(), so the move to page 2 is not among the changes counted.
        QSignalSpy pageChanges(&table, &PaginatedDataTable::pageChanged);

        // 23 rows still need three pages, so the table stays on page 2 and just its range ends
        // sooner.
        source.setRows(23);
        QCOMPARE(table.currentPage(), 2);
        QCOMPARE(table.rangeText(), QStringLiteral("21–23 of 23"));

        // The page on show no longer exists: the last one is shown.
        source.setRows(5);
        QCOMPARE(table.currentPage(), 0);
        QCOMPARE(table.rangeText(), QStringLiteral("1–5 of 5"));
        QCOMPARE(table.table()->model()->rowCount(), 5);
        // The step from page 2 to page 0 is the one change: going from 25 to 23 rows kept the
        // page.
        QCOMPARE(pageChanges.count(), 1);

        source.setRows(0);
        QCOMPARE(table.rangeText(), QStringLiteral("0–0 of 0"));
        QCOMPARE(table.table()->model()->rowCount(), 0);
        // The headings outlast the rows, so an empty table keeps both columns.
        QCOMPARE(table.table()->model()->columnCount(), 2);
    }

    void actionsReportTheirModelRowAcrossPages()
    {
        ItemSource source(25);
        source.withAction = true;
        PaginatedDataTable table;
        table.setSource(&source);
        table.resize(600, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy actions(&table, &PaginatedDataTable::rowAction);

        ui::pressRowAction(&table, 0, 1, QStringLiteral("Delete"));
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toInt(), 0);
        QCOMPARE(actions.at(0).at(1).toString(), QStringLiteral("Delete"));

        // Row 10 opens the second page; its delete may not run and reports nothing, its view does.
        table.nextPage();
        // View row 1 of this page is source row 11, a plain cell right below the one with actions.
        QCOMPARE(table.cellText(1, 1), QStringLiteral("110.00"));
        QVERIFY(!ui::rowActionEnabled(&table, 0, 1, QStringLiteral("Delete")));
        ui::pressRowAction(&table, 0, 1, QStringLiteral("Delete"));
        QCOMPARE(actions.size(), 1);
        ui::pressRowAction(&table, 0, 1, QStringLiteral("View"));
        QCOMPARE(actions.size(), 2);
        // The row reported is the source's and not the view's: row 0 of the second page comes back
        // as 10.
        QCOMPARE(actions.at(1).at(0).toInt(), 10);
        QCOMPARE(actions.at(1).at(1).toString(), QStringLiteral("View"));
        // A plain cell reports no action.
        QCOMPARE(table.cellText(1, 1), QStringLiteral("110.00"));
        QCOMPARE(table.viewIndex(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(table.cellActions(1, 1).isEmpty());
    }

    void aPageIsAProxyThatPassesTheModelTester()
    {
        ItemSource source(25);
        source.withAction = true;
        PaginatedDataTable table;
        table.setSource(&source);
        table.setRowNumberHeading(QStringLiteral("S.No"));
        // The testers stay attached to the page's model and to the source, and check the model's
        // rules again at each signal, so the steps below are tested even where no comparison
        // follows them.
        QAbstractItemModelTester tester(table.table()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.nextPage();
        // The table is on its second page, which shrinks to Items 11 and 12 but still exists. It
        // is then also the last page, hence the two rows.
        source.setRows(12);
        table.lastPage();
        QCOMPARE(table.table()->model()->rowCount(), 2);
        source.setRows(0);
        QCOMPARE(table.table()->model()->rowCount(), 0);
    }

    // A view asks a cell for its text, alignment, colour and font together: the source makes the cell once for
    // them, and answers as it answers each role alone.
    void aCellIsMadeOnceForTheRolesAViewAsksTogether()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.setRowNumberHeading(QStringLiteral("S.No"));
        table.nextPage();
        const QAbstractItemModel *page = table.table()->model();
        // Roles that a cell answers are mixed with others, such as decoration, that it does not,
        // so one call has to deal with both.
        const QList<int> roles{Qt::DisplayRole, Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::FontRole,
                               Qt::DecorationRole, Qt::CheckStateRole, Qt::BackgroundRole, TableRoles::Actions};
        for (int column = 0; column < page->columnCount(); ++column) {
            const QModelIndex index = page->index(2, column);
            // Each entry takes its role in and carries its answer out, so a new list is needed for
            // each column.
            QList<QModelRoleData> asked;
            for (int role : roles)
                asked << QModelRoleData(role);
            // Reset right before the call, and compared before the loop below, whose single data()
            // calls make cells of their own.
            source.cellsMade = 0;
            index.multiData(asked);
            // The numbering column is the page's own.
            QCOMPARE(source.cellsMade, column == 0 ? 0 : 1);
            for (const QModelRoleData &answer : std::as_const(asked))
                QCOMPARE(answer.data(), index.data(answer.role()));
        }
        QList<QModelRoleData> number{QModelRoleData(Qt::DisplayRole)};
        page->index(2, 0).multiData(number);
        // View row 2 of the second page: 10 + 2 + 1 = 13.
        QCOMPARE(number.first().data().toString(), QStringLiteral("13"));
        // Roles no cell answers make none.
        source.cellsMade = 0;
        QCOMPARE(page->index(2, 1).data(Qt::DecorationRole), QVariant());
        QList<QModelRoleData> none{QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::SizeHintRole)};
        page->index(2, 1).multiData(none);
        QCOMPARE(source.cellsMade, 0);
        QVERIFY(!none.first().data().isValid());
    }

    // The widths are measured when the table shows; shown again as it was, in the same room, it keeps them
    // without reading its cells again. A change made while it was hidden is measured when it shows.
    void aTableShownAgainAsItWasIsNotMeasuredAgain()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.resize(700, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTest::qWait(0);
        QTableView *view = table.table();
        const int amountWidth = view->columnWidth(1);

        table.hide();
        // From here to the comparison just show() runs, so a single cell read while showing would
        // be counted.
        source.cellsMade = 0;
        table.show();
        QCOMPARE(source.cellsMade, 0);
        QCOMPARE(view->columnWidth(1), amountWidth);

        // A bolder face given while hidden, as tall as the one before: the figures' column is as wide as they now
        // are.
        table.hide();
        // The letter spacing adds 4 pixels to each character, so the text grows wider even where
        // the bold face is hardly wider than the regular one.
        QFont larger = view->font();
        larger.setBold(true);
        larger.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        view->setFont(larger);
        table.show();
        QVERIFY(source.cellsMade > 0);
        QVERIFY2(view->columnWidth(1) > amountWidth, qPrintable(QString::number(view->columnWidth(1))));
    }

    // The table keeps the sizes it measured for its texts; each is what Qt's own delegate measures, for the text,
    // the face and, for a wrapped text, the room it is broken in.
    void cellSizesAreQtsOwnMeasure_data()
    {
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("one line") << false << 120 << 10 << false;
        QTest::newRow("one line, larger face") << false << 120 << 16 << false;
        QTest::newRow("one line, bold face of the same size") << false << 120 << 10 << true;
        QTest::newRow("wrapped in a narrow column") << true << 90 << 10 << false;
        QTest::newRow("wrapped in a wide column") << true << 400 << 10 << false;
        QTest::newRow("wrapped, larger face") << true << 90 << 16 << false;
    }
    void cellSizesAreQtsOwnMeasure()
    {
        QFETCH(bool, wraps);
        QFETCH(int, width);
        QFETCH(int, points);
        QFETCH(bool, bold);
        ItemSource source(12);
        // Gives column 0 several words, so that it has places to break in a narrow room.
        source.longTexts = true;
        PaginatedDataTable table;
        table.setSource(&source);
        QTableView *view = table.table();
        view->setWordWrap(wraps);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        // The reference: Qt's plain delegate, asked with the same option and index as the table's
        // own.
        QStyledItemDelegate qts;
        QFont face = view->font();
        // Each text measured in the face and room of the row, and in the ones before and after it.
        for (const auto &[size, room] : {std::pair{10, 400}, std::pair{points, width}, std::pair{10, width}}) {
            face.setPointSize(size);
            // Bold belongs to the size and room of the data row. In the row with 10 points, 120
            // wide and bold, the pass at 400 is regular and the next is bold at the same size, so
            // a kept size must be told apart by weight too.
            face.setBold(bold && size == points && room == width);
            for (int row = 0; row < 12; ++row) {
                for (int column = 0; column < 2; ++column) {
                    QStyleOptionViewItem option;
                    option.initFrom(view);
                    option.widget = view;
                    option.font = face;
                    // The width is the room a wrapped text is broken in.
                    option.rect = QRect(0, 0, room, 30);
                    if (wraps)
                        option.features |= QStyleOptionViewItem::WrapText;
                    const QModelIndex index = view->model()->index(row, column);
                    const QSize measured = qts.sizeHint(option, index);
                    QCOMPARE(delegate->sizeHint(option, index), measured);
                    QCOMPARE(delegate->sizeHint(option, index), measured); // kept, the same
                }
            }
        }
    }

    // Here the source has no parent and goes first, the reverse of the test in which the table
    // owns it.
    void sourceGoneLeavesAnEmptyTable()
    {
        auto *source = new ItemSource(25);
        PaginatedDataTable table;
        table.setSource(source);
        delete source;
        // Tried repeatedly, so the table may notice the loss in a later turn of the event loop
        // instead of during the delete.
        QTRY_COMPARE(table.rangeText(), QStringLiteral("0–0 of 0"));
        QCOMPARE(table.table()->model()->rowCount(), 0);
    }
};

CONEDESK_TEST_MAIN(TestPaginatedDataTable)
#include "test_paginated_data_table.moc"
