#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <source_location>
#include <stdexcept>

class Alert;
class Navigator;
class QAbstractButton;
class QDialog;

// What a screen test does as a user: find fields by their accessible names, type, click buttons by their texts,
// answer alerts by their titles, read the snack bar and the page on top.
//
// Every lookup waits (up to timeout(), polling the event loop as QTRY_ does) for what it looks for to appear. When
// it does not, the helper records a test failure naming what was missing and what was there instead, and throws
// ui::Failure to stop the test function: no helper returns a null pointer.
namespace ui {

using Where = std::source_location;

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

int timeout();
void setTimeout(int milliseconds);

// A visible widget under root (root included) whose accessible name is name and which is a T.
QWidget *findField(QWidget *root, const QString &name, const QMetaObject &type, Where where = Where::current());
template<typename T = QWidget>
T *field(QWidget *root, const QString &name, Where where = Where::current())
{
    return static_cast<T *>(findField(root, name, T::staticMetaObject, where));
}
// Whether such a widget is there now (no waiting, no failure).
bool hasField(QWidget *root, const QString &name);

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
void waitForNoAlert(const QString &title, Where where = Where::current());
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
QWidget *waitForTopPage(const Navigator *navigator, const QMetaObject &type, Where where = Where::current());
// Waits for the navigator's top page to be a T.
template<typename T>
T *topPage(const Navigator *navigator, Where where = Where::current())
{
    return static_cast<T *>(waitForTopPage(navigator, T::staticMetaObject, where));
}

// Chooses the day in the date picker field named name, through its calendar and its "OK" button.
void pickDate(QWidget *root, const QString &name, const QDate &date, Where where = Where::current());
// Types into the type-ahead field named name and clicks the suggestion with the text.
void chooseSuggestion(QWidget *root, const QString &name, const QString &typed, const QString &suggestion,
                      Where where = Where::current());

// The named widgets under root, for failure messages ("QLineEdit 'Customer Name', QPushButton 'SAVE', …").
QString describe(const QWidget *root);

} // namespace ui
