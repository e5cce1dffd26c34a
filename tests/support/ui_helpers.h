#pragma once

#include <QDate>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class ListTableView;
class PaginatedDataTable;
class QTableWidget;
#include <optional>
#include <source_location>
#include <type_traits>

class Alert;
class Navigator;
class QAbstractButton;
class QDialog;
class QPrintDialog;

// What a screen test does as a user: find fields by their accessible names, type, click buttons by their texts,
// answer alerts by their titles, read the snack bar and the page on top.
//
// Every lookup waits (up to timeout(), polling the event loop as QTRY_ does) for what it looks for to appear. When
// it does not, the helper records a test failure at the caller's line, naming what was missing and what was there
// instead. It then hands back a stand-in widget of the asked type (never a null pointer), so the test runs on to its
// next check, which ends it; later helpers of a failed test give up at once instead of waiting again.
// (Throwing instead would abort the whole executable: Qt Test 6.4 rethrows from qExec.)
namespace ui {

using Where = std::source_location;

int timeout();
void setTimeout(int milliseconds);

namespace detail {
QWidget *findField(QWidget *root, const QString &name, const QMetaObject &type, const Where &where);
QWidget *waitForTopPage(const Navigator *navigator, const QMetaObject &type, const Where &where);
void keepStandIn(QWidget *standIn);

// An unshown widget that takes the place of one that was not found.
template<typename T>
T *standIn()
{
    T *w = nullptr;
    if constexpr (std::is_constructible_v<T, QWidget *>)
        w = new T(static_cast<QWidget *>(nullptr));
    else if constexpr (std::is_default_constructible_v<T>)
        w = new T;
    if (w)
        keepStandIn(w);
    return w;
}
} // namespace detail

// A visible widget under root (root included) whose accessible name is name and which is a T.
template<typename T = QWidget>
T *field(QWidget *root, const QString &name, Where where = Where::current())
{
    if (QWidget *w = detail::findField(root, name, T::staticMetaObject, where))
        return static_cast<T *>(w);
    return detail::standIn<T>();
}
// Whether such a widget is there now (no waiting, no failure).
bool hasField(QWidget *root, const QString &name);
// Of the named fields under root, those missing or not wholly inside root's window as it is laid out now.
QStringList fieldsOutsideWindow(QWidget *root, const QStringList &names);

// Types into the field after what it holds, key by key as a user would.
void type(QWidget *root, const QString &name, const QString &text, Where where = Where::current());
// Replaces what the field holds with the text, typed key by key.
void fill(QWidget *root, const QString &name, const QString &text, Where where = Where::current());
void keyClick(QWidget *root, const QString &name, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Where where = Where::current());

// A visible button under root whose text (without the & of a shortcut) or accessible name is text.
QAbstractButton *button(QWidget *root, const QString &text, Where where = Where::current());
// Waits for the button to be visible and enabled, then clicks it with the mouse.
void clickButton(QWidget *root, const QString &text, Where where = Where::current());

// A visible top-level dialog with the title (the newest when there are several).
QDialog *waitForAlert(const QString &title, Where where = Where::current());
bool alertShown(const QString &title);
// How many dialogs with the title are on show (a save that confirms once per row shows several).
int alertsShown(const QString &title);
// The messages of the alerts with the title on show, sorted (two desks' screens in two windows answer at once).
QStringList alertTexts(const QString &title);
void waitForNoAlert(const QString &title, Where where = Where::current());
// The system print dialog on show, if any.
QPrintDialog *openPrintDialog();
// The message of the alert (its text label).
QString alertText(const QString &title, Where where = Where::current());
void pressAlertButton(const QString &title, const QString &buttonText, Where where = Where::current());
// Clicks the barrier beside the alert, as a user clicking outside it.
void clickOutsideAlert(const QString &title, Where where = Where::current());

// The snack bar on show in the widget's window; empty when there is none.
QString snackBarText(const QWidget *anyWidgetInWindow);
// Waits for a snack bar in the widget's window and returns its text.
QString waitForSnackBar(const QWidget *anyWidgetInWindow, Where where = Where::current());

QWidget *topPage(const Navigator *navigator);
// Waits for the navigator's top page to be a T.
template<typename T>
T *topPage(const Navigator *navigator, Where where = Where::current())
{
    if (QWidget *w = detail::waitForTopPage(navigator, T::staticMetaObject, where))
        return static_cast<T *>(w);
    return detail::standIn<T>();
}

// Chooses the day in the date picker field named name, through its calendar and its "OK" button.
void pickDate(QWidget *root, const QString &name, const QDate &date, Where where = Where::current());
// Types into the type-ahead field named name and clicks the suggestion with the text.
void chooseSuggestion(QWidget *root, const QString &name, const QString &typed, const QString &suggestion,
                      Where where = Where::current());

// A line table's cells (the shown table with a column of the heading; line from 0), as a user reaches them: the
// cell's editor, opened as moving onto the cell would; its text replaced by, or followed by, typed keys; a
// suggestion chosen in it (its editor then goes on to the next cell); and what the line holds in it.
QWidget *lineCell(QWidget *root, const QString &heading, int line, Where where = Where::current());
void fillCell(QWidget *root, const QString &heading, int line, const QString &text, Where where = Where::current());
void typeInCell(QWidget *root, const QString &heading, int line, const QString &text, Where where = Where::current());
void chooseInCell(QWidget *root, const QString &heading, int line, const QString &typed, const QString &suggestion,
                  Where where = Where::current());
QString cellText(QWidget *root, const QString &heading, int line, Where where = Where::current());
// A line table's row action (LineTable::removeAction, addAction …) on a line: whether the line offers it now,
// whether it may run, and a click on its icon once it is offered and may run.
bool lineActionOffered(QWidget *root, int line, const QString &action);
bool lineActionEnabled(QWidget *root, int line, const QString &action);
void pressLineAction(QWidget *root, int line, const QString &action, Where where = Where::current());

// The cells of a paginated table's page on show (line from 0 on the page, column of the view).
QStringList tableColumn(const PaginatedDataTable *table, int column);
// The texts of a column of a view's table, one per row ("" for an empty cell).
QStringList tableColumn(const QTableWidget *table, int column);
QStringList tableHeadings(const PaginatedDataTable *table);
int tableLines(const PaginatedDataTable *table);
// Clicks an action icon of a cell of the page on show, as a user would (a disabled one reports nothing): the
// named one, or the cell's first.
void pressRowAction(PaginatedDataTable *table, int line, int column, const QString &action = {},
                    Where where = Where::current());
// The same for a table shown whole.
void pressRowAction(ListTableView *table, int row, int column, const QString &action, Where where = Where::current());
// Whether the cell has the named action (the first for an empty name) and it may run.
bool rowActionEnabled(const PaginatedDataTable *table, int line, int column, const QString &action = {});

// The named widgets under root, for failure messages ("QLineEdit 'Customer Name', QPushButton 'SAVE', …").
QString describe(const QWidget *root);

// The first pixel, row by row, where two drawings of the same size differ; none when they are the same.
std::optional<QPoint> firstDifferentPixel(const QImage &drawn, const QImage &expected);

} // namespace ui
