#include "platform/paginated_data_table.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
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
        rows_ = rows;
        notifyChanged();
    }
    int rowCount() const override { return rows_; }
    QStringList headings() const override { return {QStringLiteral("Item"), QStringLiteral("Amount")}; }
    TableCell cell(int row, int column) const override
    {
        if (column == 0)
            return TableCell::ofText(QStringLiteral("Item %1").arg(row + 1));
        if (row % 10 == 0 && withAction)
            return TableCell::ofActions({{QStringLiteral("V"), QStringLiteral("View")},
                                         {QStringLiteral("D"), QStringLiteral("Delete"), Qt::red, row != 10}});
        return TableCell::ofText(QString::number(row * 10.0, 'f', 2), Qt::AlignRight | Qt::AlignVCenter);
    }
    bool withAction = false;

private:
    int rows_;
};

} // namespace

class TestPaginatedDataTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSourceOwnedByItsTableDiesWithIt()
    {
        auto *table = new PaginatedDataTable;
        auto *source = new ItemSource(3);
        source->setParent(table);
        table->setSource(source);
        QPointer<ItemSource> watched(source);
        delete table; // used to crash: the dying child's destroyed() reached the half-destroyed table
        QVERIFY(watched.isNull());
    }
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
        QTest::newRow("page past the end shows the last") << 25 << 7 << 5 << "Item 21" << "21–25 of 25" << 3;
        QTest::newRow("exactly one page") << 10 << 0 << 10 << "Item 1" << "1–10 of 10" << 1;
        QTest::newRow("one row") << 1 << 0 << 1 << "Item 1" << "1–1 of 1" << 1;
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
        const bool atStart = table.currentPage() == 0;
        const bool atEnd = table.currentPage() == pages - 1;
        QCOMPARE(table.firstButton()->isEnabled(), !atStart);
        QCOMPARE(table.previousButton()->isEnabled(), !atStart);
        QCOMPARE(table.nextButton()->isEnabled(), !atEnd);
        QCOMPARE(table.lastButton()->isEnabled(), !atEnd);
    }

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
        QCOMPARE(pageChanges.count(), 4);
    }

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
        Q_EMIT table.table()->clicked(table.viewIndex(2, 1));
        QCOMPARE(clicks.at(0).at(0).toInt(), 22);
        QCOMPARE(clicks.at(0).at(1).toInt(), 0);
    }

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
        table.table()->setFixedWidth(width);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTest::qWait(0);
        QTableView *view = table.table();
        QTRY_COMPARE(view->horizontalScrollBar()->isVisible(), scrolls);
        QCOMPARE(view->horizontalScrollBar()->maximum() > 0, scrolls);
        if (!scrolls)
            QCOMPARE(view->horizontalHeader()->length(), view->viewport()->width());
    }

    void followsChangesOfTheSource()
    {
        ItemSource source(25);
        PaginatedDataTable table;
        table.setSource(&source);
        table.lastPage();
        QSignalSpy pageChanges(&table, &PaginatedDataTable::pageChanged);

        source.setRows(23);
        QCOMPARE(table.currentPage(), 2);
        QCOMPARE(table.rangeText(), QStringLiteral("21–23 of 23"));

        // The page on show no longer exists: the last one is shown.
        source.setRows(5);
        QCOMPARE(table.currentPage(), 0);
        QCOMPARE(table.rangeText(), QStringLiteral("1–5 of 5"));
        QCOMPARE(table.table()->model()->rowCount(), 5);
        QCOMPARE(pageChanges.count(), 1);

        source.setRows(0);
        QCOMPARE(table.rangeText(), QStringLiteral("0–0 of 0"));
        QCOMPARE(table.table()->model()->rowCount(), 0);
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
        QCOMPARE(table.cellText(1, 1), QStringLiteral("110.00"));
        QVERIFY(!ui::rowActionEnabled(&table, 0, 1, QStringLiteral("Delete")));
        ui::pressRowAction(&table, 0, 1, QStringLiteral("Delete"));
        QCOMPARE(actions.size(), 1);
        ui::pressRowAction(&table, 0, 1, QStringLiteral("View"));
        QCOMPARE(actions.size(), 2);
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
        QAbstractItemModelTester tester(table.table()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.nextPage();
        source.setRows(12);
        table.lastPage();
        QCOMPARE(table.table()->model()->rowCount(), 2);
        source.setRows(0);
        QCOMPARE(table.table()->model()->rowCount(), 0);
    }

    void sourceGoneLeavesAnEmptyTable()
    {
        auto *source = new ItemSource(25);
        PaginatedDataTable table;
        table.setSource(source);
        delete source;
        QTRY_COMPARE(table.rangeText(), QStringLiteral("0–0 of 0"));
        QCOMPARE(table.table()->model()->rowCount(), 0);
    }
};

CONEDESK_TEST_MAIN(TestPaginatedDataTable)
#include "test_paginated_data_table.moc"
