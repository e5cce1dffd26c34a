#include "platform/column_fit.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

#include <numeric>

using Fits = QList<ColumnFit>;

namespace {
// A delegate that counts how often a cell is measured: the fitter measures through it, drawing does not.
class MeasureCounter : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};
} // namespace
using Widths = QList<int>;

// How a table's columns share the room they are given, and a table kept so as its rows change.
class TestColumnFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void widths_data()
    {
        QTest::addColumn<Fits>("columns");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<Widths>("expected");
        // {wanted, whole, least, stretches}
        const ColumnFit name{140, 90, 60, true};
        const ColumnFit amount{140, 80, 80, false};
        QTest::newRow("room for the declared widths") << Fits{name, amount} << 400 << false << Widths{140, 140};
        QTest::newRow("a declared width too narrow for the heading") << Fits{{50, 90, 60, true}} << 400 << false
                                                                   << Widths{90};
        QTest::newRow("declared room given up first, by what each has beyond whole")
            << Fits{name, amount} << 230 << false << Widths{117, 113};
        QTest::newRow("then the text columns shrink, the figures stay whole")
            << Fits{name, amount} << 150 << false << Widths{70, 80};
        QTest::newRow("all at their least: wider than the room")
            << Fits{name, amount} << 100 << false << Widths{60, 80};
        // {wanted, whole, least, stretches, floor}
        QTest::newRow("then the headings wrap: each column gives what it has above its floor")
            << Fits{{140, 90, 90, true, 50}, {140, 80, 80, false, 60}} << 120 << false << Widths{56, 64};
        QTest::newRow("all at their floors: wider than the room")
            << Fits{{140, 90, 90, true, 50}, {140, 80, 80, false, 60}} << 100 << false << Widths{50, 60};
        QTest::newRow("room left over goes to the text columns")
            << Fits{name, amount, {0, 50, 30, true}} << 430 << true << Widths{190, 140, 100};
        QTest::newRow("to every column when none is text")
            << Fits{amount, amount} << 300 << true << Widths{150, 150};
        QTest::newRow("no room left over without fill") << Fits{amount} << 300 << false << Widths{140};
        QTest::newRow("a hidden column keeps nothing") << Fits{name, {}} << 400 << true << Widths{400, 0};
        QTest::newRow("rounding: the pixels the shares leave come from the first columns")
            << Fits{{100, 10, 10, false}, {100, 10, 10, false}, {100, 10, 10, false}} << 100 << false
            << Widths{33, 33, 34};
    }
    void widths()
    {
        QFETCH(Fits, columns);
        QFETCH(int, room);
        QFETCH(bool, fill);
        QFETCH(Widths, expected);
        const Widths widths = ColumnFitting::widths(columns, room, fill);
        QCOMPARE(widths, expected);
    }

    void isFigure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("figure");
        QTest::newRow("amount") << QStringLiteral("1,400,000.00") << true;
        QTest::newRow("date") << QStringLiteral("05-12-2024") << true;
        QTest::newRow("percent") << QStringLiteral("12%") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("number with letters") << QStringLiteral("IN2412/001") << false;
        QTest::newRow("name") << QStringLiteral("Sri Murugan Traders") << false;
    }
    void isFigure()
    {
        QFETCH(QString, text);
        QFETCH(bool, figure);
        QCOMPARE(ColumnFitting::isFigure(text), figure);
    }

    // A table narrower than its declared widths keeps its headings and figures whole and does not scroll; a longer
    // name arriving later is given room from the other columns' spare width on the next turn.
    void aTableFollowsItsRoomAndItsRows()
    {
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("Customer/Company Name"), QStringLiteral("Grand Total"),
                                         QStringLiteral("Mobile")});
        model.appendRow({new QStandardItem(QStringLiteral("Arun")), new QStandardItem(QStringLiteral("1,250.00")),
                         new QStandardItem(QStringLiteral("9123456780"))});
        QTableView view;
        view.setModel(&model);
        TableColumnFitter::attach(&view, {400, 400, 400}, false);
        view.resize(600, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView *header = view.horizontalHeader();
        auto fits = [&]() {
            for (int column = 0; column < 3; ++column) {
                if (header->sectionSize(column) < header->sectionSizeHint(column)
                    || header->sectionSize(column) < static_cast<QAbstractItemView &>(view).sizeHintForColumn(column))
                    return false;
            }
            return view.horizontalScrollBar()->maximum() == 0 && !view.horizontalScrollBar()->isVisible();
        };
        QTRY_VERIFY(fits());
        QCOMPARE(header->length(), view.viewport()->width());

        model.appendRow({new QStandardItem(QStringLiteral("Sri Murugan Paper Cone Traders")),
                         new QStandardItem(QStringLiteral("14,00,000.00")), new QStandardItem(QStringLiteral("9876501234"))});
        QTRY_VERIFY(fits());
        QCOMPARE(header->length(), view.viewport()->width());
    }

    // A table made taller or shorter (a line above it on the page came or went) keeps its widths without measuring
    // a cell again; a change of its width fits the columns anew.
    void aTableKeepsItsWidthsWhenOnlyItsHeightChanges()
    {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Customer/Company Name"), QStringLiteral("Grand Total")});
        for (int row = 0; row < 25; ++row)
            model.appendRow({new QStandardItem(QStringLiteral("Sri Murugan Paper Cone Traders %1").arg(row)),
                             new QStandardItem(QStringLiteral("14,00,000.00"))});
        QTableView view;
        auto *counter = new MeasureCounter(&view);
        view.setItemDelegate(counter);
        view.setModel(&model);
        TableColumnFitter::attach(&view, {}, true);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        QHeaderView *header = view.horizontalHeader();
        const Widths fitted{header->sectionSize(0), header->sectionSize(1)};
        QCOMPARE(header->length(), view.viewport()->width());

        counter->measured = 0;
        for (const int height : {300, 450, 400}) {
            const int viewportBefore = view.viewport()->height();
            const int taller = height - view.height();
            view.resize(600, height);
            QCoreApplication::processEvents();
            QCOMPARE(view.viewport()->height(), viewportBefore + taller);
        }
        QCOMPARE(counter->measured, 0);
        QCOMPARE((Widths{header->sectionSize(0), header->sectionSize(1)}), fitted);

        view.resize(700, 400);
        QTRY_COMPARE(header->length(), view.viewport()->width());
        QVERIFY(counter->measured > 0);
    }

    // The columns follow the table's font: at once while the table is on show, and when it shows again after its
    // font changed while it was hidden; either way as a table shown with that font from the start is fitted.
    void aTableFollowsItsFontShownOrHidden()
    {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Customer/Company Name"), QStringLiteral("Grand Total")});
        model.appendRow({new QStandardItem(QStringLiteral("Sri Murugan Paper Cone Traders")),
                         new QStandardItem(QStringLiteral("14,00,000.00"))});
        const auto widthsOf = [](const QTableView &view) {
            return Widths{view.horizontalHeader()->sectionSize(0), view.horizontalHeader()->sectionSize(1)};
        };
        const auto fittedWith = [&](const QFont &font) {
            QTableView fresh;
            fresh.setFont(font);
            fresh.setModel(&model);
            TableColumnFitter::attach(&fresh, {}, false);
            fresh.show();
            if (!QTest::qWaitForWindowExposed(&fresh))
                return Widths();
            QCoreApplication::processEvents();
            return widthsOf(fresh);
        };
        QTableView view;
        view.setModel(&model);
        TableColumnFitter::attach(&view, {}, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const Widths first = widthsOf(view);
        QCOMPARE(first, fittedWith(view.font()));

        QFont larger = view.font();
        larger.setPointSize(larger.pointSize() * 3 / 2);
        view.setFont(larger);
        const Widths shown = widthsOf(view);
        QVERIFY(shown.at(1) > first.at(1));
        QCOMPARE(shown, fittedWith(larger));

        view.hide();
        larger.setBold(true);
        view.setFont(larger);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(widthsOf(view).at(1) > shown.at(1));
        QCOMPARE(widthsOf(view), fittedWith(larger));
    }

    // Headings too wide for the room side by side wrap at their blanks, no narrower than their longest words, and
    // the headings grow as tall as the tallest wrapped one; the table does not scroll.
    void headingsWrapWhereTheRoomIsShort()
    {
        const QStringList headings{QStringLiteral("Customer Company Name"), QStringLiteral("Total Quantity Ordered"),
                                   QStringLiteral("Grant Total Amount")};
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels(headings);
        model.appendRow({new QStandardItem(QStringLiteral("Arun")), new QStandardItem(QStringLiteral("12")),
                         new QStandardItem(QStringLiteral("1,250.00"))});
        QTableView view;
        view.setModel(&model);
        TableColumnFitter::attach(&view, {}, true);
        QHeaderView *header = view.horizontalHeader();
        const int oneLine = header->sizeHint().height();
        int whole = 0;
        for (int column = 0; column < 3; ++column)
            whole += header->sectionSizeHint(column);
        view.resize(whole * 2 / 3, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(header->length(), view.viewport()->width());
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int tallest = 0;
        for (int column = 0; column < 3; ++column) {
            const int margins = header->sectionSizeHint(column) - metrics.horizontalAdvance(headings.at(column));
            const int room = header->sectionSize(column) - margins;
            for (const QString &word : headings.at(column).split(QLatin1Char(' ')))
                QVERIFY2(metrics.horizontalAdvance(word) <= room, qPrintable(word));
            tallest = std::max(tallest,
                               metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, headings.at(column)).height());
        }
        QVERIFY(tallest > metrics.height());
        QTRY_VERIFY(header->height() >= oneLine - metrics.height() + tallest);
        QVERIFY(header->defaultAlignment() & Qt::TextWordWrap);
        QCOMPARE(header->textElideMode(), Qt::ElideNone);

        // Room enough again: one line.
        view.resize(whole + 40, 200);
        QTRY_COMPARE(header->height(), oneLine);
    }

    // A fitted table whose headings are renamed or given another font is fitted as a fresh table with those
    // headings is: widths and the headings' height, wrapped in a short room and whole in a wide one.
    void renamedHeadingsAreMeasuredAgain_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("short room") << 260;
        QTest::newRow("wide room") << 900;
    }
    void renamedHeadingsAreMeasuredAgain()
    {
        QFETCH(int, room);
        const auto makeModel = [](QStandardItemModel &model, const QStringList &headings, int larger) {
            model.setColumnCount(3);
            model.setHorizontalHeaderLabels(headings);
            if (larger > 0) {
                QFont font = QApplication::font();
                font.setPointSize(font.pointSize() + larger);
                model.setHeaderData(1, Qt::Horizontal, font, Qt::FontRole);
            }
            if (model.rowCount() == 0)
                model.appendRow({new QStandardItem(QStringLiteral("Arun")), new QStandardItem(QStringLiteral("12")),
                                 new QStandardItem(QStringLiteral("1,250.00"))});
        };
        const auto fitOf = [](const QTableView &view) {
            const QHeaderView *header = view.horizontalHeader();
            return Widths{header->sectionSize(0), header->sectionSize(1), header->sectionSize(2), header->height()};
        };
        const auto fresh = [&](const QStringList &headings, int larger) {
            QStandardItemModel model;
            makeModel(model, headings, larger);
            QTableView view;
            view.setModel(&model);
            TableColumnFitter::attach(&view, {}, true);
            view.resize(room, 200);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return Widths();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return fitOf(view);
        };
        const QStringList first{QStringLiteral("Customer Name"), QStringLiteral("Qty"), QStringLiteral("Total")};
        const QStringList renamed{QStringLiteral("Customer Company Name"), QStringLiteral("Total Quantity Ordered"),
                                  QStringLiteral("Grand Total Amount")};
        QStandardItemModel model;
        makeModel(model, first, 0);
        QTableView view;
        view.setModel(&model);
        TableColumnFitter::attach(&view, {}, true);
        view.resize(room, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(fitOf(view), fresh(first, 0));

        makeModel(model, renamed, 0);
        const Widths renamedFit = fresh(renamed, 0);
        QTRY_COMPARE(fitOf(view), renamedFit);
        makeModel(model, renamed, 6);
        const Widths largerFit = fresh(renamed, 6);
        QVERIFY(largerFit != renamedFit);
        QTRY_COMPARE(fitOf(view), largerFit);
        // Back to the first headings, measured before: as they were fitted then.
        model.setHeaderData(1, Qt::Horizontal, QVariant(), Qt::FontRole);
        makeModel(model, first, 0);
        QTRY_COMPARE(fitOf(view), fresh(first, 0));
    }

    // Cells that wrap break only at their blanks: in a room too short, a text column keeps its widest word whole
    // (an invoice number is never cut short), while its other texts wrap.
    void wrappedCellsKeepTheirWidestWordWhole()
    {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Invoice Number"), QStringLiteral("Customer Company Name")});
        model.appendRow({new QStandardItem(QStringLiteral("IN26120045 IN26120046")),
                         new QStandardItem(QStringLiteral("Sri Lakshmi Paper Traders"))});
        model.appendRow({new QStandardItem(QStringLiteral("IN26120047")), new QStandardItem(QStringLiteral("Arun"))});
        QTableView view;
        view.setModel(&model);
        view.setWordWrap(true);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        TableColumnFitter::attach(&view, {}, true);
        view.resize(180, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView *header = view.horizontalHeader();
        // The one-word cell's own width is its word whole with the cell's margins.
        const int word = view.sizeHintForIndex(model.index(1, 0)).width();
        QTRY_VERIFY2(header->sectionSize(0) >= word, qPrintable(QStringLiteral("%1 < %2").arg(header->sectionSize(0)).arg(word)));
        // The joined numbers wrap: the column is narrower than both on one line.
        QVERIFY(header->sectionSize(0) < view.sizeHintForIndex(model.index(0, 0)).width());
    }

    // A row under a table puts each cell under its column, as wide as the column, and keeps the column at least
    // as wide as its cell, also when the cell grows later.
    void aRowUnderTheTableFollowsItsColumns()
    {
        QStandardItemModel model(1, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Amount")});
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *view = new QTableView;
        view->setModel(&model);
        column->addWidget(view);
        TableColumnFitter::attach(view, {}, false);
        auto *row = new ColumnAlignedRow(view);
        column->addWidget(row);
        auto *total = new QLabel(QStringLiteral("1,00,000.00"));
        row->setCell(2, total);
        page.resize(600, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QHeaderView *header = view->horizontalHeader();
        auto underItsColumn = [&]() {
            const int left = header->viewport()->mapTo(&page, QPoint(header->sectionViewportPosition(2), 0)).x();
            return total->mapTo(&page, QPoint(0, 0)).x() == left && total->width() == header->sectionSize(2)
                && header->sectionSize(2) >= total->sizeHint().width();
        };
        QTRY_VERIFY(underItsColumn());
        total->setText(QStringLiteral("12,34,56,789.00 (CREDIT)"));
        QTRY_VERIFY(underItsColumn());
        QVERIFY(row->cellWidths().at(2) > 0 && row->cellWidths().at(0) == 0);
    }
};

CONEDESK_TEST_MAIN(TestColumnFit)
#include "test_column_fit.moc"
