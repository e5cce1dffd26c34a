#include "platform/paginated_data_table.h"
#include "support/ui_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Rows "Item 1" … "Item n"; the first row can carry a button to show widget cells.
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
        if (row == 0 && withButton)
            return TableCell::ofWidget(new QPushButton(QStringLiteral("View")));
        return TableCell::ofText(QString::number(row * 10.0, 'f', 2), Qt::AlignRight | Qt::AlignVCenter);
    }
    bool withButton = false;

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
        QCOMPARE(table.table()->rowCount(), rowsShown);
        QCOMPARE(table.table()->columnCount(), 2);
        if (rowsShown > 0)
            QCOMPARE(table.table()->item(0, 0)->text(), firstItem);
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
        QCOMPARE(table.table()->rowCount(), 5);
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

        QCOMPARE(table.table()->columnCount(), 3);
        QCOMPARE(table.table()->horizontalHeaderItem(0)->text(), QStringLiteral("S.No"));
        QCOMPARE(table.table()->horizontalHeaderItem(1)->text(), QStringLiteral("Item"));
        QCOMPARE(table.table()->item(0, 0)->text(), QStringLiteral("1"));
        table.nextPage();
        QCOMPARE(table.table()->item(0, 0)->text(), QStringLiteral("11"));
        QCOMPARE(table.table()->item(9, 0)->text(), QStringLiteral("20"));
        table.lastPage();
        QCOMPARE(table.table()->item(4, 0)->text(), QStringLiteral("25"));
        QCOMPARE(table.table()->item(4, 1)->text(), QStringLiteral("Item 25"));

        QSignalSpy clicks(&table, &PaginatedDataTable::cellClicked);
        Q_EMIT table.table()->cellClicked(2, 1);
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
        QCOMPARE(table.table()->item(0, 0)->text(), QStringLiteral("Item 22"));
    }

    void horizontalScrollBarIsAlwaysOn()
    {
        PaginatedDataTable table;
        QCOMPARE(table.table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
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
        QCOMPARE(table.table()->rowCount(), 5);
        QCOMPARE(pageChanges.count(), 1);

        source.setRows(0);
        QCOMPARE(table.rangeText(), QStringLiteral("0–0 of 0"));
        QCOMPARE(table.table()->rowCount(), 0);
        QCOMPARE(table.table()->columnCount(), 2);
    }

    void widgetCellsBelongToTheirPage()
    {
        ItemSource source(25);
        source.withButton = true;
        PaginatedDataTable table;
        table.setSource(&source);
        QPointer<QWidget> button = table.table()->cellWidget(0, 1);
        QVERIFY(qobject_cast<QPushButton *>(button));

        table.nextPage();
        QTRY_VERIFY(button.isNull());
        QCOMPARE(table.table()->cellWidget(0, 1), nullptr);
        QCOMPARE(table.table()->item(0, 1)->text(), QStringLiteral("100.00"));
        QCOMPARE(table.table()->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    }

    void sourceGoneLeavesAnEmptyTable()
    {
        auto *source = new ItemSource(25);
        PaginatedDataTable table;
        table.setSource(source);
        delete source;
        QTRY_COMPARE(table.rangeText(), QStringLiteral("0–0 of 0"));
        QCOMPARE(table.table()->rowCount(), 0);
    }
};

QTEST_MAIN(TestPaginatedDataTable)
#include "test_paginated_data_table.moc"
