#include "platform/console.h"
#include "platform/row_action_delegate.h"
#include "platform/type_ahead_field.h"
#include "kit/line_table.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <QCoroTimer>

namespace {
// An item line: a group and a name chosen from suggestions, a quantity typed, a computed amount and a remove icon.
QList<LineColumn> itemColumns()
{
    const auto names = [](int, const QString &typed) {
        QStringList offered;
        for (const QString &name : {QStringLiteral("CONE A"), QStringLiteral("CONE B"), QStringLiteral("TUBE")}) {
            if (name.startsWith(typed, Qt::CaseInsensitive))
                offered << name;
        }
        return offered;
    };
    return {
        LineColumn::suggested(QStringLiteral("Item Group"), QStringLiteral("itemGroup"), 140, names),
        LineColumn::suggested(QStringLiteral("Item Name"), QStringLiteral("itemName"), 140, names),
        LineColumn::edited(QStringLiteral("Quantity"), QStringLiteral("qty"), 80, formatters(NumericTextFormatter())),
        LineColumn::shown(QString(), QStringLiteral("orderNo"), 0),
        LineColumn::computed(QStringLiteral("Amount"), QStringLiteral("amount"), 100),
        LineColumn::actionColumn(QStringLiteral("Action"),
                                 {CellAction{QStringLiteral("remove"), LineTable::removeAction, Qt::red, true, {}}}),
    };
}
} // namespace

// The kit's line table: cells declared by column, edits and choices handed to the screen, row actions as drawn
// icons, the focus moving on after a choice, and the questions before a line goes.
class TestLineTable : public QObject
{
    Q_OBJECT

    struct Shown
    {
        std::unique_ptr<QWidget> window;
        LineTable *lines = nullptr;
        LineTableView *view = nullptr;
    };
    static Shown showTable(const QList<LineTable::Line> &lines, QList<LineColumn> columns = itemColumns())
    {
        Shown shown;
        shown.window = std::make_unique<QWidget>();
        shown.lines = new LineTable(std::move(columns), shown.window.get());
        shown.lines->setLines(lines);
        shown.view = new LineTableView(shown.lines, shown.window.get());
        shown.window->resize(900, 300);
        shown.window->show();
        shown.window->activateWindow();
        return shown;
    }

    // The type-ahead editor of the first line's cell, opened in the active window and holding the focus; null when
    // it does not open or take the focus.
    static TypeAheadField *focusedSuggestions(const Shown &shown, int column)
    {
        if (!QTest::qWaitForWindowActive(shown.window.get()))
            return nullptr;
        shown.view->setFocus();
        shown.view->edit(shown.lines->index(0, column));
        auto *field = qobject_cast<TypeAheadField *>(shown.view->editorAt(0, column));
        if (!field || !QTest::qWaitFor([field] { return field->hasFocus(); }))
            return nullptr;
        return field;
    }

    // The screen's part: the text of an edit or a choice is written back into its line as it is.
    template<typename Signal>
    static void writeBack(LineTable *lines, Signal signal)
    {
        connect(lines, signal, lines, [lines](int line, int column, const QString &text) {
            LineTable::Line changed = lines->lines().at(line);
            changed[column] = text;
            lines->setLine(line, changed);
        });
    }

private Q_SLOTS:
    void columnsDeclareWhatEachCellDoes_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("suggested group") << 0 << true << false;
        QTest::newRow("edited quantity") << 2 << true << false;
        QTest::newRow("kept without width") << 3 << false << true;
        QTest::newRow("computed amount") << 4 << false << false;
        QTest::newRow("actions") << 5 << false << false;
    }
    void columnsDeclareWhatEachCellDoes()
    {
        QFETCH(int, column);
        QFETCH(bool, editable);
        QFETCH(bool, hidden);
        Shown shown = showTable({{"CONE", "CONE A", "4", "SO1", "40.00"}});
        QCOMPARE(shown.lines->headings().at(0), QStringLiteral("Item Group"));
        QCOMPARE(shown.lines->columnOf(QStringLiteral("qty")), 2);
        QCOMPARE(shown.lines->columnOf(QStringLiteral("none")), -1);
        QCOMPARE(shown.lines->text(0, QStringLiteral("orderNo")), QStringLiteral("SO1"));
        // A short line is filled out to every column.
        QCOMPARE(shown.lines->lines().first().size(), 6);
        const QModelIndex index = shown.lines->index(0, column);
        QCOMPARE(bool(shown.lines->flags(index) & Qt::ItemIsEditable), editable);
        QCOMPARE(shown.view->isColumnHidden(column), hidden);
        // A read-only table edits nothing and offers no action.
        shown.lines->setReadOnly(true);
        QVERIFY(!(shown.lines->flags(index) & Qt::ItemIsEditable));
        QVERIFY(RowActionDelegate::actionsOf(shown.lines->index(0, 5)).isEmpty());
    }

    // An edit goes to the screen, which writes the line back; a suggested cell takes only a chosen suggestion.
    void editsAndChoicesGoToTheScreen()
    {
        Shown shown = showTable({{"CONE", "CONE A", "4", "SO1", "40.00"}});
        QSignalSpy edited(shown.lines, &LineTable::cellEdited);
        QSignalSpy chosen(shown.lines, &LineTable::suggestionChosen);
        shown.view->edit(shown.lines->index(0, 2));
        auto *quantity = qobject_cast<QLineEdit *>(shown.view->editorAt(0, 2));
        QVERIFY(quantity);
        QTest::keyClick(quantity, Qt::Key_End);
        QTest::keyClicks(quantity, "5");
        // Every key reaches the screen at once; a key the screen does not write back is not kept in the cell.
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.last().at(2).toString(), QStringLiteral("45"));
        QCOMPARE(quantity->text(), QStringLiteral("4"));
        QCOMPARE(shown.lines->text(0, 2), QStringLiteral("4"));
        writeBack(shown.lines, &LineTable::cellEdited);
        QTest::keyClick(quantity, Qt::Key_End);
        QTest::keyClicks(quantity, "5x");
        // The digits-only formatter dropped the "x".
        QCOMPARE(edited.size(), 2);
        QCOMPARE(quantity->text(), QStringLiteral("45"));
        QCOMPARE(shown.lines->text(0, 2), QStringLiteral("45"));
        QTest::keyClick(quantity, Qt::Key_Escape);

        shown.view->edit(shown.lines->index(0, 1));
        auto *name = qobject_cast<TypeAheadField *>(shown.view->editorAt(0, 1));
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, "TU");
        QTest::keyClick(name, Qt::Key_Tab);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(shown.lines->text(0, 1), QStringLiteral("CONE A"));
    }

    // A suggested cell may show its suggestions as soon as it opens, and may hand every key to the screen as an edit
    // as well as its chosen suggestion.
    void suggestedCellsOnFocusAndKeepingWhatIsTyped_data()
    {
        QTest::addColumn<bool>("showsOnFocus");
        QTest::addColumn<bool>("keepsTyped");
        QTest::newRow("only a choice is taken") << false << false;
        QTest::newRow("shown on focus") << true << false;
        QTest::newRow("what is typed is kept") << false << true;
    }
    void suggestedCellsOnFocusAndKeepingWhatIsTyped()
    {
        QFETCH(bool, showsOnFocus);
        QFETCH(bool, keepsTyped);
        QList<LineColumn> columns = itemColumns();
        columns[1].showsSuggestionsOnFocus = showsOnFocus;
        columns[1].keepsTyped = keepsTyped;
        Shown shown = showTable({{"", "", "", "", ""}}, columns);
        QSignalSpy edited(shown.lines, &LineTable::cellEdited);
        QSignalSpy chosen(shown.lines, &LineTable::suggestionChosen);
        writeBack(shown.lines, &LineTable::cellEdited);
        writeBack(shown.lines, &LineTable::suggestionChosen);
        TypeAheadField *name = focusedSuggestions(shown, 1);
        QVERIFY(name);
        // Every name is offered for the empty text.
        QCOMPARE(name->isPopupVisible(), showsOnFocus);
        QTest::keyClicks(name, "TU");
        QCOMPARE(edited.size(), keepsTyped ? 2 : 0);
        QCOMPARE(shown.lines->text(0, 1), keepsTyped ? QStringLiteral("TU") : QString());
        QCOMPARE(name->text(), QStringLiteral("TU"));
        QVERIFY(QTest::qWaitFor([name] { return name->isPopupVisible(); }));
        QTest::keyClick(name, Qt::Key_Down);
        QTest::keyClick(name, Qt::Key_Enter);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(shown.lines->text(0, 1), QStringLiteral("TUBE"));
        // A cell that is not suggested takes nothing as typed text.
        QVERIFY(!shown.lines->setData(shown.lines->index(0, 2), QStringLiteral("7"), LineTable::typedRole));
    }

    void aCellStaysOpenWhileTheWindowIsAway_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a suggested cell") << 1 << QStringLiteral("CO");
        QTest::newRow("a typed cell") << 2 << QStringLiteral("12");
    }
    // Another window taking the keyboard while a cell is being typed in (a dialog, or the late activation of one
    // closed already) leaves the cell open: once the window is active again its editor has the focus and the
    // typing, and the next keys land there.
    void aCellStaysOpenWhileTheWindowIsAway()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        Shown shown = showTable({{"", "", "", "", ""}});
        writeBack(shown.lines, &LineTable::cellEdited);
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        shown.view->setFocus();
        shown.view->edit(shown.lines->index(0, column));
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(shown.view->editorAt(0, column));
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClicks(editor, typed);
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(editor && editor->isVisible(), "the cell closed as the window lost the keyboard");
        other.hide();
        shown.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        QTRY_VERIFY(editor && editor->hasFocus());
        QCOMPARE(shown.view->editorAt(0, column), editor.data());
        QCOMPARE(editor->text(), typed);
        QTest::keyClicks(editor, QStringLiteral("1"));
        QCOMPARE(editor->text(), typed + QStringLiteral("1"));
    }

    // Down and Enter choose a suggestion and the focus goes on to the next cell, where typing goes on.
    void choosingASuggestionMovesOnToTheNextCell()
    {
        Shown shown = showTable({{"", "", "", "", ""}});
        QSignalSpy chosen(shown.lines, &LineTable::suggestionChosen);
        writeBack(shown.lines, &LineTable::suggestionChosen);
        TypeAheadField *group = focusedSuggestions(shown, 0);
        QVERIFY(group);
        QTest::keyClicks(group, "CO");
        QVERIFY(QTest::qWaitFor([group] { return group->isPopupVisible(); }));
        QTest::keyClick(group, Qt::Key_Down);
        QTest::keyClick(group, Qt::Key_Down);
        QTest::keyClick(group, Qt::Key_Enter);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(shown.lines->text(0, 0), QStringLiteral("CONE B"));
        QVERIFY(QTest::qWaitFor([&shown] {
            auto *next = qobject_cast<TypeAheadField *>(shown.view->editorAt(0, 1));
            return next && next->hasFocus();
        }));
        QCOMPARE(shown.view->currentIndex(), shown.lines->index(0, 1));
    }

    void aChoiceThenTabOrTypingLosesNothing_data()
    {
        QTest::addColumn<bool>("linesSetAnew");
        QTest::addColumn<bool>("tabAfterChoice");
        for (const bool anew : {false, true}) {
            for (const bool tab : {false, true})
                QTest::addRow("%s, %s", anew ? "lines set anew on the choice" : "the chosen line written back",
                              tab ? "Tab after the choice" : "typing at once")
                    << anew << tab;
        }
    }
    // A clerk picks a name with Enter and goes on typing the quantity, with or without a Tab of their own first:
    // the quantity lands in its cell, whose editor is open with the focus, whether the screen wrote the chosen line
    // back or set all its lines anew.
    void aChoiceThenTabOrTypingLosesNothing()
    {
        QFETCH(bool, linesSetAnew);
        QFETCH(bool, tabAfterChoice);
        Shown shown = showTable({{"CONE A", "", "", "", ""}});
        writeBack(shown.lines, &LineTable::cellEdited);
        connect(shown.lines, &LineTable::suggestionChosen, shown.lines,
                [lines = shown.lines, linesSetAnew](int line, int column, const QString &text) {
                    QList<LineTable::Line> all = lines->lines();
                    all[line][column] = text;
                    if (linesSetAnew)
                        lines->setLines(all);
                    else
                        lines->setLine(line, all.at(line));
                });
        TypeAheadField *name = focusedSuggestions(shown, 1);
        QVERIFY(name);
        QTest::keyClicks(name, "TU");
        QVERIFY(QTest::qWaitFor([name] { return name->isPopupVisible(); }));
        QTest::keyClick(name, Qt::Key_Down);
        QTest::keyClick(name, Qt::Key_Enter);
        QCOMPARE(shown.lines->text(0, 1), QStringLiteral("TUBE"));
        const auto quantityEditor = [&shown]() -> QLineEdit * {
            auto *editor = qobject_cast<QLineEdit *>(shown.view->editorAt(0, 2));
            return editor && editor->hasFocus() ? editor : nullptr;
        };
        QVERIFY2(QTest::qWaitFor([&] { return quantityEditor() != nullptr; }),
                 qPrintable(QStringLiteral("the focus is on %1 \"%2\", the current cell %3")
                                .arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
                                .arg(QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString())
                                .arg(shown.view->currentIndex().column())));
        if (tabAfterChoice) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(shown.view->currentIndex(), shown.lines->index(0, 2));
            QVERIFY(quantityEditor());
        }
        QTest::keyClicks(QApplication::focusWidget(), "100");
        QCOMPARE(shown.lines->text(0, 2), QStringLiteral("100"));
        QLineEdit *quantity = quantityEditor();
        QVERIFY(quantity);
        QCOMPARE(quantity->text(), QStringLiteral("100"));
        // The step on was taken once: the next Tab leaves the quantity, the last cell that takes typing.
        QPointer<QLineEdit> left = quantity;
        QTest::keyClick(quantity, Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() != left.data());
        QCOMPARE(shown.lines->text(0, 2), QStringLiteral("100"));
    }

    // A choice that fills the cell it steps on to as well (a product's code that brings its name) leaves nothing to
    // type there: the clerk's Tab goes on from it to the quantity, as from any filled cell.
    void aTabPassesOverACellTheChoiceFilled()
    {
        Shown shown = showTable({{"", "", "", "", ""}});
        writeBack(shown.lines, &LineTable::cellEdited);
        connect(shown.lines, &LineTable::suggestionChosen, shown.lines,
                [lines = shown.lines](int line, int column, const QString &text) {
                    LineTable::Line changed = lines->lines().at(line);
                    changed[column] = text;
                    changed[column + 1] = text + QStringLiteral(" 40");
                    lines->setLine(line, changed);
                });
        TypeAheadField *group = focusedSuggestions(shown, 0);
        QVERIFY(group);
        QTest::keyClicks(group, "TU");
        QVERIFY(QTest::qWaitFor([group] { return group->isPopupVisible(); }));
        QTest::keyClick(group, Qt::Key_Down);
        QTest::keyClick(group, Qt::Key_Enter);
        QCOMPARE(shown.lines->text(0, 1), QStringLiteral("TUBE 40"));
        QTRY_COMPARE(shown.view->currentIndex(), shown.lines->index(0, 1));
        QTRY_VERIFY(shown.view->editorAt(0, 1) && shown.view->editorAt(0, 1)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(shown.view->currentIndex(), shown.lines->index(0, 2));
        QTRY_VERIFY(shown.view->editorAt(0, 2) && shown.view->editorAt(0, 2)->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(shown.lines->text(0, 2), QStringLiteral("7"));
        QCOMPARE(shown.lines->text(0, 1), QStringLiteral("TUBE 40"));
    }

    // A cell whose suggestions the data server answers shows the answer of the latest text only, and a choice
    // from it is the cell's as from any other list.
    void suggestionsAnsweredLaterShowTheLatestText()
    {
        auto *window = new QWidget;
        std::unique_ptr<QWidget> owner(window);
        const auto answerLater = [](QString typed, int delayMs) -> QCoro::Task<QStringList> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delayMs);
            co_await timer;
            co_return QStringList{typed + QStringLiteral(" - ONE"), typed + QStringLiteral(" - TWO")};
        };
        QList<int> linesAsked;
        auto *lines = new LineTable(
            {LineColumn::suggestedAsync(QStringLiteral("Product Code"), QStringLiteral("prodCode"), 200,
                                        [&linesAsked, answerLater](int line, QString typed) {
                                            linesAsked << line;
                                            // The first text's answer comes after the second's.
                                            return answerLater(typed, typed.size() == 1 ? 300 : 10);
                                        })},
            window);
        lines->setLines({{""}});
        writeBack(lines, &LineTable::suggestionChosen);
        auto *view = new LineTableView(lines, window);
        window->resize(400, 200);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        view->setFocus();
        view->edit(lines->index(0, 0));
        auto *field = qobject_cast<TypeAheadField *>(view->editorAt(0, 0));
        QVERIFY(field);
        QTest::keyClicks(field, "A");
        QTest::keyClicks(field, "B");
        QVERIFY(QTest::qWaitFor([field] { return field->isPopupVisible(); }));
        QCOMPARE(field->shownTexts(), (QStringList{"AB - ONE", "AB - TWO"}));
        QTest::qWait(400); // the older answer arrives, and is dropped
        QCOMPARE(field->shownTexts(), (QStringList{"AB - ONE", "AB - TWO"}));
        QCOMPARE(linesAsked, (QList<int>{0, 0}));
        field->choose(1);
        QCOMPARE(lines->text(0, 0), QStringLiteral("AB - TWO"));
    }

    void actionsAreDrawnAndPressed()
    {
        Shown shown = showTable({{"CONE", "CONE A", "4"}, {"CONE", "CONE B", "2"}});
        shown.lines->setActionsOf([](int line, const QList<CellAction> &declared) {
            return line == 0 ? declared : QList<CellAction>{};
        });
        QSignalSpy pressed(shown.lines, &LineTable::actionPressed);
        QVERIFY(RowActionDelegate::actionsOf(shown.lines->index(1, 5)).isEmpty());
        const QRect cell = shown.view->visualRect(shown.lines->index(0, 5));
        QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          RowActionDelegate::actionRect(cell, 0, 1).center());
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pressed.first().at(0).toInt(), 0);
        QCOMPARE(pressed.first().at(1).toString(), LineTable::removeAction);
        // No cell is a widget.
        QVERIFY(shown.view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    }

    // Lines removed and added from their own icons: remove on every line, add only where the table offers it.
    void theAddIconOnlyWhereALineOffersIt()
    {
        QList<LineColumn> columns = itemColumns();
        columns.last() = LineColumn::removeAndAddColumn(QStringLiteral("Action"), 140);
        Shown shown = showTable({{"A"}, {"B"}, {"C"}}, columns);
        shown.lines->setAddOfferedOn([&shown](int line) { return line == shown.lines->rowCount() - 1; });
        const auto names = [&shown](int line) {
            QStringList offered;
            for (const CellAction &action : RowActionDelegate::actionsOf(shown.lines->index(line, 5)))
                offered << action.name;
            return offered;
        };
        QCOMPARE(names(0), QStringList{LineTable::removeAction});
        QCOMPARE(names(2), (QStringList{LineTable::removeAction, LineTable::addAction}));
        QSignalSpy pressed(shown.lines, &LineTable::actionPressed);
        const QRect cell = shown.view->visualRect(shown.lines->index(2, 5));
        QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          RowActionDelegate::actionRect(cell, 1, 2).center());
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pressed.first().at(0).toInt(), 2);
        QCOMPARE(pressed.first().at(1).toString(), LineTable::addAction);
        // A line appended is the last: it offers the add icon and the one before it no longer does.
        shown.lines->appendLine(shown.lines->emptyLine());
        QCOMPARE(names(2), QStringList{LineTable::removeAction});
        QCOMPARE(names(3), (QStringList{LineTable::removeAction, LineTable::addAction}));
    }

    void linesAreAddedAndRemoved()
    {
        Shown shown = showTable({{"CONE", "CONE A", "4"}});
        shown.lines->appendLine(shown.lines->emptyLine());
        QCOMPARE(shown.lines->rowCount(), 2);
        const int emptyHeight = shown.view->height();
        shown.lines->appendLine({"TUBE", "TUBE", "1"});
        // The table grows with its lines.
        QVERIFY(shown.view->height() > emptyHeight);
        shown.lines->removeLineAt(1);
        shown.lines->removeLineAt(7);
        QCOMPARE(shown.lines->rowCount(), 2);
        QCOMPARE(shown.lines->text(1, 0), QStringLiteral("TUBE"));
    }

    // On show the table is as tall as its heading and lines as the view lays them out: no empty strip under the
    // last line, however tall the heading was before the view placed it, with room for every column as on a page.
    void tableIsAsTallAsItsHeadingAndLines()
    {
        QWidget window;
        auto *lines = new LineTable(itemColumns(), &window);
        lines->setLines({{"CONE", "CONE A", "4"}, {"TUBE", "TUBE", "1"}});
        auto *layout = new QVBoxLayout(&window);
        auto *view = new LineTableView(lines);
        layout->addWidget(view);
        layout->addStretch();
        window.resize(1600, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const auto laidOut = [view] {
            return view->horizontalHeader()->height() + 2 * view->frameWidth() + view->rowHeight(0) + view->rowHeight(1);
        };
        QCOMPARE(view->height(), laidOut());
        lines->removeLineAt(1);
        lines->appendLine({"TUBE", "TUBE", "1"});
        QCOMPARE(view->height(), laidOut());
    }

    // Rows and headings follow a new font, the table's own or one it takes from its window: at once on a table on
    // show, and, on a table changed while its window is hidden, as it shows again. Either way the rows hold a line
    // of the new font and the table is at least as tall as its headings and rows.
    void rowsFollowANewFont_data()
    {
        QTest::addColumn<bool>("hiddenMeanwhile");
        QTest::addColumn<bool>("windowsFont");
        QTest::newRow("table's font, on show") << false << false;
        QTest::newRow("table's font, while hidden") << true << false;
        QTest::newRow("window's font, on show") << false << true;
        QTest::newRow("window's font, while hidden") << true << true;
    }
    void rowsFollowANewFont()
    {
        QFETCH(bool, hiddenMeanwhile);
        QFETCH(bool, windowsFont);
        Shown shown = showTable({{"CONE", "CONE A", "4"}, {"TUBE", "TUBE", "1"}});
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        LineTableView *view = shown.view;
        constexpr int bigPixels = 48;
        QFont big = view->font();
        big.setPixelSize(bigPixels);
        const int line = QFontMetrics(big).height();
        QVERIFY2(view->rowHeight(0) < line, "the rows held a line of the larger font before it was set");

        if (hiddenMeanwhile)
            shown.window->hide();
        (windowsFont ? shown.window.get() : static_cast<QWidget *>(view))->setFont(big);
        if (hiddenMeanwhile)
            shown.window->show();

        for (int row = 0; row < shown.lines->rowCount(); ++row)
            QVERIFY2(view->rowHeight(row) >= line, qPrintable(QString::number(view->rowHeight(row))));
        QVERIFY(view->horizontalHeader()->height() >= line);
        QVERIFY(view->height() >= view->horizontalHeader()->height() + 2 * view->frameWidth() + view->rowHeight(0)
                                      + view->rowHeight(1));
    }

    // A line just added takes the typing in the cell asked for, on a table on show and on one whose page is shown
    // after the question; a line gone meanwhile opens nothing.
    void aNewLineTakesTheFocus_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::addColumn<bool>("lineGoes");
        QTest::newRow("table on show") << true << false;
        QTest::newRow("page shown afterwards") << false << false;
        QTest::newRow("line gone before the page is shown") << false << true;
    }
    void aNewLineTakesTheFocus()
    {
        QFETCH(bool, shownFirst);
        QFETCH(bool, lineGoes);
        auto window = std::make_unique<QWidget>();
        auto *lines = new LineTable(itemColumns(), window.get());
        lines->setLines({{"CONE", "CONE A", "4"}});
        auto *view = new LineTableView(lines, window.get());
        window->resize(900, 300);
        const auto showWindow = [&window]() {
            window->show();
            window->activateWindow();
            return QTest::qWaitForWindowActive(window.get());
        };
        if (shownFirst)
            QVERIFY(showWindow());
        QSignalSpy edited(lines, &LineTable::cellEdited);
        lines->appendLine(lines->emptyLine());
        view->focusCell(1, 2);
        if (lineGoes)
            lines->removeLineAt(1);
        if (!shownFirst)
            QVERIFY(showWindow());
        if (lineGoes) {
            QTest::qWait(50);
            QCOMPARE(lines->rowCount(), 1);
            QVERIFY(!view->editorAt(0, 2));
            return;
        }
        QVERIFY(QTest::qWaitFor([view] {
            QWidget *cell = view->editorAt(1, 2);
            return cell && cell->hasFocus();
        }));
        QCOMPARE(view->currentIndex(), lines->index(1, 2));
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().at(0).toInt(), 1);
        QCOMPARE(edited.first().at(2).toString(), QStringLiteral("7"));
    }

    void questionsBeforeALineGoes_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("goes");
        QTest::newRow("remove") << false << "Are you sure you want to remove this row?" << "Remove" << true;
        QTest::newRow("remove cancelled") << false << "Are you sure you want to remove this row?" << "Cancel" << false;
        QTest::newRow("delete") << true << "Are you sure you want to delete this row?" << "Delete" << true;
        QTest::newRow("delete cancelled") << true << "Are you sure you want to delete this row?" << "Cancel" << false;
    }
    void questionsBeforeALineGoes()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, question);
        QFETCH(QString, pressed);
        QFETCH(bool, goes);
        Shown shown = showTable({});
        std::optional<bool> answer;
        [](QPointer<QWidget> screen, bool deleting, std::optional<bool> *answer) -> QCoro::Task<> {
            if (deleting) {
                const bool yes = co_await LineQuestions::askDeleteRow(screen);
                *answer = yes;
            } else {
                const bool yes = co_await LineQuestions::askRemoveRow(screen);
                *answer = yes;
            }
        }(shown.window.get(), deleting, &answer);
        QCOMPARE(ui::alertText(QStringLiteral("Confirmation")), question);
        ui::pressAlertButton(QStringLiteral("Confirmation"), pressed);
        QVERIFY(QTest::qWaitFor([&answer] { return answer.has_value(); }));
        QCOMPARE(*answer, goes);
    }

    // A table that keeps one line asks nothing about its last one and writes why to the console.
    void theLastLineOfATableThatKeepsOneIsNotAskedFor_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("asked");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("none") << 0 << false;
        QTest::newRow("two lines") << 2 << true;
    }
    void theLastLineOfATableThatKeepsOneIsNotAskedFor()
    {
        QFETCH(int, lines);
        QFETCH(bool, asked);
        Shown shown = showTable({});
        QStringList console;
        setConsoleSink([&console](const QString &line) { console << line; });
        std::optional<bool> answer;
        [](QPointer<QWidget> screen, int lines, std::optional<bool> *answer) -> QCoro::Task<> {
            const bool yes = co_await LineQuestions::askRemoveKeepingOne(screen, lines, QStringLiteral("one stays"));
            *answer = yes;
        }(shown.window.get(), lines, &answer);
        if (asked) {
            QCOMPARE(ui::alertText(QStringLiteral("Confirmation")),
                     QStringLiteral("Are you sure you want to remove this row?"));
            ui::pressAlertButton(QStringLiteral("Confirmation"), QStringLiteral("Remove"));
        }
        QVERIFY(QTest::qWaitFor([&answer] { return answer.has_value(); }));
        setConsoleSink({});
        QCOMPARE(*answer, asked);
        QCOMPARE(console, asked ? QStringList{} : QStringList{QStringLiteral("one stays")});
        ui::waitForNoAlert(QStringLiteral("Confirmation"));
    }
};

CONEDESK_TEST_MAIN(TestLineTable)
#include "test_line_table.moc"
