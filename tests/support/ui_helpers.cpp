#include "support/ui_helpers.h"

#include "kit/line_table.h"
#include "kit/list_table_view.h"
#include "kit/report_frame.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"
#include "platform/row_action_delegate.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <optional>

namespace ui {
namespace {

// Milliseconds for a single wait, not for a whole helper: one that waits for a widget and then for
// its state can take twice this long.
int waitLimit = 5000;

// Records the failure against the caller's file and line. It does not leave the test function, so
// a helper has to return by itself afterwards.
void fail(const QString &message, const Where &where)
{
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

// After a failure the test is over: a helper must not wait its full time again for what will not come.
bool gaveUp()
{
    return QTest::currentTestFailed();
}

QWidget *standInParent()
{
    static QPointer<QWidget> holder;
    if (!holder)
        holder = new QWidget;
    return holder;
}

bool shown(const QWidget *w)
{
    // Visible once its window is shown: a test may look for fields before or after showing the screen.
    return w->isVisibleTo(w->window());
}

// Removes mnemonic markers, so "&Save" is found as "Save". Every ampersand goes, including an
// escaped pair: "R&&D" becomes "RD".
QString plainText(const QAbstractButton *b)
{
    QString text = b->text();
    return text.remove(QLatin1Char('&'));
}

// The root comes first, because findChildren leaves it out and a caller may pass the very widget
// it is looking for.
QList<QWidget *> under(QWidget *root)
{
    QList<QWidget *> all{root};
    all += root->findChildren<QWidget *>();
    return all;
}

// One look without waiting. The name must match exactly, and the first shown widget that is of the
// type or derives from it wins; hidden ones are passed over, so a hidden page may hold a field of
// the same name.
QWidget *matchField(QWidget *root, const QString &name, const QMetaObject &type)
{
    for (QWidget *w : under(root)) {
        if (w->accessibleName() == name && type.cast(w) && shown(w))
            return w;
    }
    return nullptr;
}

// Accepts the visible text without its ampersands or the accessible name, which lets a button that
// has only an icon be found too.
QAbstractButton *matchButton(QWidget *root, const QString &text)
{
    for (QWidget *w : under(root)) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (b && shown(b) && (plainText(b) == text || b->accessibleName() == text))
            return b;
    }
    return nullptr;
}

// Compares whole titles and skips hidden dialogs, since a closed dialog may still exist as an
// object until it is deleted.
QList<QDialog *> dialogsTitled(const QString &title)
{
    QList<QDialog *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == title)
            found << dialog;
    }
    return found;
}

// Builds the part of a failure message that says what is open instead. An Alert adds its text, as
// in: open: 'Delete' ("Are you sure?").
QString describeDialogs()
{
    QStringList open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible()) {
            const auto *alert = qobject_cast<Alert *>(dialog);
            open << QStringLiteral("'%1'%2").arg(dialog->windowTitle(),
                                                 alert ? QStringLiteral(" (\"%1\")").arg(alert->text()) : QString());
        }
    }
    return open.isEmpty() ? QStringLiteral("no dialog is open") : QStringLiteral("open: ") + open.join(u", ");
}

QString widgetName(const QWidget *w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return plainText(b);
    return {};
}

// Selects through the widget's own method where it has one, so the next key replaces the old
// content. A combo box without a line edit falls through to the last branch and gets Ctrl+A, as do
// other kinds of widget.
void selectAllIn(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    else
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
}

// The window is activated first because a widget in an inactive window does not get the keyboard
// focus until its window becomes active.
void focus(QWidget *w)
{
    w->window()->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

// A report answers the keys typed within one turn of the event loop with one search on the next turn: what a
// test reads after typing is what the user sees once that turn has come.
void letReportsSearch(QWidget *w)
{
    // Starts at the widget itself and climbs to the top, so a field nested at any depth reaches
    // the report around it. Outside a report this does nothing.
    for (QWidget *parent = w; parent; parent = parent->parentWidget()) {
        if (auto *report = qobject_cast<ReportFrame *>(parent))
            report->runPendingSearch();
    }
}

} // namespace

int timeout()
{
    return waitLimit;
}

void setTimeout(int milliseconds)
{
    waitLimit = milliseconds;
}

namespace detail {

// Clearing the window flag makes even a dialog a plain child of the hidden holder. It then stays
// out of the top-level widgets, where the dialog lookups would otherwise meet it, and the holder
// owns it.
void keepStandIn(QWidget *standIn)
{
    standIn->setParent(standInParent(), standIn->windowFlags() & ~Qt::Window);
    standIn->setObjectName(QStringLiteral("ui-stand-in"));
}

// Null comes back only when the test has failed, now or earlier, so callers can return without a
// message of their own. A field that is already there is returned without a wait.
QWidget *findField(QWidget *root, const QString &name, const QMetaObject &type, const Where &where)
{
    if (gaveUp())
        return nullptr;
    if (!root) {
        fail(QStringLiteral("no root widget to look for the field '%1' in").arg(name), where);
        return nullptr;
    }
    // Waiting runs the event loop, which may delete the root. The guard is checked before each
    // search so that a dangling pointer is never searched.
    QPointer<QWidget> guard = root;
    QWidget *found = nullptr;
    (void)QTest::qWaitFor([&] { return guard && (found = matchField(root, name, type)); }, waitLimit);
    if (found)
        return found;
    if (!guard) {
        fail(QStringLiteral("the widget to look for the field '%1' in was deleted").arg(name), where);
        return nullptr;
    }
    // Tells a wrong type or a hidden field apart from a missing one. Looking for a combo box named
    // "City" may add: A QLineEdit has that name but is hidden.
    QString hint;
    for (QWidget *w : under(root)) {
        if (w->accessibleName() == name)
            hint += QStringLiteral(" A %1 has that name%2.")
                        .arg(QString::fromLatin1(w->metaObject()->className()),
                             shown(w) ? QString() : QStringLiteral(" but is hidden"));
    }
    fail(QStringLiteral("no visible %1 named '%2' appeared within %3 ms.%4 There: %5")
             .arg(QString::fromLatin1(type.className()), name)
             .arg(waitLimit)
             .arg(hint, describe(root)),
         where);
    return nullptr;
}

// Reads the top page afresh on each poll, since navigation may replace it during the wait. A page
// of a derived type counts as well.
QWidget *waitForTopPage(const Navigator *navigator, const QMetaObject &type, const Where &where)
{
    if (gaveUp())
        return nullptr;
    if (!navigator) {
        fail(QStringLiteral("no navigator to read the top page of"), where);
        return nullptr;
    }
    (void)QTest::qWaitFor([&] { return navigator->top() && type.cast(navigator->top()); }, waitLimit);
    // Read once more after the wait, so that the check, the result and the message all speak of
    // the same page.
    QWidget *top = navigator->top();
    if (top && type.cast(top))
        return top;
    fail(QStringLiteral("the top page did not become a %1 within %2 ms; it is %3 (%4 pages)")
             .arg(QString::fromLatin1(type.className()))
             .arg(waitLimit)
             .arg(top ? QString::fromLatin1(top->metaObject()->className()) : QStringLiteral("none"))
             .arg(navigator->depth()),
         where);
    return nullptr;
}

} // namespace detail

// Answers for this moment: no wait and no failure, which suits checks that a field is absent. A
// null root counts as having no field.
bool hasField(QWidget *root, const QString &name)
{
    return root && matchField(root, name, QWidget::staticMetaObject);
}

// Returns the names whose widget does not fit wholly inside the window; a missing or hidden field
// is listed too. In a window 800 wide, a field at x 750 with width 100 ends at 849 and is listed.
// The root must not be null.
QStringList fieldsOutsideWindow(QWidget *root, const QStringList &names)
{
    QStringList outside;
    QWidget *window = root->window();
    // Delivers pending layout requests first; without this the positions could be those from
    // before the last change.
    QCoreApplication::sendPostedEvents();
    for (const QString &name : names) {
        QWidget *w = matchField(root, name, QWidget::staticMetaObject);
        if (!w || !window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size())))
            outside << name;
    }
    return outside;
}

// Selects nothing beforehand, so the keys go in at the widget's present cursor or selection. Use
// fill to replace the content.
void type(QWidget *root, const QString &name, const QString &text, Where where)
{
    QWidget *w = detail::findField(root, name, QWidget::staticMetaObject, where);
    if (!w)
        return;
    focus(w);
    QTest::keyClicks(w, text);
    letReportsSearch(w);
}

// Replaces the content: everything is selected, and the first key typed overwrites it. Fields with
// an input mask or validator still filter the keys as they would for a user.
void fill(QWidget *root, const QString &name, const QString &text, Where where)
{
    QWidget *w = detail::findField(root, name, QWidget::staticMetaObject, where);
    if (!w)
        return;
    focus(w);
    selectAllIn(w);
    // Typing an empty text would send no key and leave the old content selected but unchanged, so
    // Delete clears it.
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClicks(w, text);
    letReportsSearch(w);
}

// For keys that are not text, such as Enter or the arrows. A search that the key sets off has run
// by the time this returns.
void keyClick(QWidget *root, const QString &name, Qt::Key key, Qt::KeyboardModifiers modifiers, Where where)
{
    QWidget *w = detail::findField(root, name, QWidget::staticMetaObject, where);
    if (!w)
        return;
    focus(w);
    QTest::keyClick(w, key, modifiers);
    letReportsSearch(w);
}

namespace {

// Waits for the button to be visible, not enabled, so a test can fetch a disabled button and check
// its state. As with findField, null means the test has failed.
QAbstractButton *findButton(QWidget *root, const QString &text, const Where &where)
{
    if (gaveUp())
        return nullptr;
    if (!root) {
        fail(QStringLiteral("no root widget to look for the button '%1' in").arg(text), where);
        return nullptr;
    }
    QPointer<QWidget> guard = root;
    QAbstractButton *found = nullptr;
    (void)QTest::qWaitFor([&] { return guard && (found = matchButton(root, text)); }, waitLimit);
    if (!found)
        fail(QStringLiteral("no visible button '%1' appeared within %2 ms. There: %3")
                 .arg(text)
                 .arg(waitLimit)
                 .arg(guard ? describe(root) : QStringLiteral("(the root was deleted)")),
             where);
    return found;
}

// Waits until at least one dialog has the title. If several do, the last one dialogsTitled lists
// is taken, and that order need not be the order of opening.
QDialog *findAlert(const QString &title, const Where &where)
{
    if (gaveUp())
        return nullptr;
    (void)QTest::qWaitFor([&] { return !dialogsTitled(title).isEmpty(); }, waitLimit);
    const QList<QDialog *> found = dialogsTitled(title);
    if (found.isEmpty()) {
        fail(QStringLiteral("no dialog titled '%1' appeared within %2 ms; %3")
                 .arg(title)
                 .arg(waitLimit)
                 .arg(describeDialogs()),
             where);
        return nullptr;
    }
    return found.last();
}

} // namespace

QAbstractButton *button(QWidget *root, const QString &text, Where where)
{
    if (QAbstractButton *found = findButton(root, text, where))
        return found;
    return detail::standIn<QPushButton>();
}

void clickButton(QWidget *root, const QString &text, Where where)
{
    // Held in a QPointer because the wait for it to become enabled runs events that may delete the
    // button.
    QPointer<QAbstractButton> b = findButton(root, text, where);
    if (!b)
        return;
    if (!QTest::qWaitFor([&] { return b && b->isEnabled(); }, waitLimit)) {
        fail(QStringLiteral("the button '%1' stayed disabled for %2 ms").arg(text).arg(waitLimit), where);
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

QDialog *waitForAlert(const QString &title, Where where)
{
    if (QDialog *dialog = findAlert(title, where))
        return dialog;
    return detail::standIn<QDialog>();
}

bool alertShown(const QString &title)
{
    return !dialogsTitled(title).isEmpty();
}

// Counts what is open now without waiting. It includes dialogs that are not an Alert, so the
// number can be larger than that of alertTexts.
int alertsShown(const QString &title)
{
    return int(dialogsTitled(title).size());
}

QStringList alertTexts(const QString &title)
{
    QStringList texts;
    for (QDialog *dialog : dialogsTitled(title)) {
        if (auto *alert = qobject_cast<Alert *>(dialog))
            texts << alert->text();
    }
    // The order of the top-level widgets carries no meaning, so sorting gives tests a stable list
    // to compare with.
    texts.sort();
    return texts;
}

// Looks once and returns null if none is visible; the caller has to do the waiting and the null
// check.
QPrintDialog *openPrintDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Succeeds at once if no such dialog is open, so it cannot prove that one was ever shown. All
// dialogs with the title have to be gone, not just one.
void waitForNoAlert(const QString &title, Where where)
{
    if (gaveUp())
        return;
    if (!QTest::qWaitFor([&] { return dialogsTitled(title).isEmpty(); }, waitLimit))
        fail(QStringLiteral("the dialog titled '%1' was still open after %2 ms").arg(title).arg(waitLimit), where);
}

QString alertText(const QString &title, Where where)
{
    QDialog *dialog = findAlert(title, where);
    if (!dialog)
        return {};
    if (auto *alert = qobject_cast<Alert *>(dialog))
        return alert->text();
    // Other dialogs have no single text to ask for, so their visible, non-empty labels are joined,
    // one to a line.
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (shown(label) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(u'\n');
}

void pressAlertButton(const QString &title, const QString &buttonText, Where where)
{
    QDialog *dialog = findAlert(title, where);
    if (!dialog)
        return;
    // Checked without a wait, so a wrong button name fails right away and lists what the dialog
    // offers. Waiting for the button to become enabled is left to clickButton.
    if (!matchButton(dialog, buttonText)) {
        fail(QStringLiteral("the dialog '%1' has no button '%2'. There: %3").arg(title, buttonText, describe(dialog)),
             where);
        return;
    }
    clickButton(dialog, buttonText, where);
}

// A dialog that is not an Alert is rejected directly. An Alert gets a real click on its barrier if
// it has one, and is otherwise told of the click through its own method.
void clickOutsideAlert(const QString &title, Where where)
{
    QDialog *dialog = findAlert(title, where);
    if (!dialog)
        return;
    auto *alert = qobject_cast<Alert *>(dialog);
    if (!alert)
        dialog->reject();
    else if (QWidget *barrier = alert->barrier())
        QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    else
        alert->clickOutside();
}

QString snackBarText(const QWidget *anyWidgetInWindow)
{
    return currentSnackBarText(anyWidgetInWindow);
}

// The text is read again after the wait, so this returns what shows at that moment, or an empty
// string if nothing came.
QString waitForSnackBar(const QWidget *anyWidgetInWindow, Where where)
{
    if (gaveUp())
        return {};
    if (!QTest::qWaitFor([&] { return !currentSnackBarText(anyWidgetInWindow).isEmpty(); }, waitLimit))
        fail(QStringLiteral("no snack bar appeared within %1 ms").arg(waitLimit), where);
    return currentSnackBarText(anyWidgetInWindow);
}

QWidget *topPage(const Navigator *navigator)
{
    return navigator ? navigator->top() : nullptr;
}

// Goes through the calendar popup rather than typing: open it, select the date, press OK. The cast
// is sound because findField returns only widgets that passed the check against the same type.
void pickDate(QWidget *root, const QString &name, const QDate &date, Where where)
{
    auto *picker = static_cast<DatePickerField *>(
        detail::findField(root, name, DatePickerField::staticMetaObject, where));
    if (!picker)
        return;
    picker->openPicker();
    if (!QTest::qWaitFor([&] { return picker->picker() && picker->picker()->isVisible(); }, waitLimit)) {
        fail(QStringLiteral("the calendar of '%1' did not open").arg(name), where);
        return;
    }
    QCalendarWidget *calendar = picker->calendar();
    calendar->setSelectedDate(date);
    // The calendar keeps its selection within its allowed range, so reading the date back shows
    // whether it was taken. If not, the popup is closed first so that it does not stay in the way.
    if (calendar->selectedDate() != date) {
        picker->picker()->reject();
        fail(QStringLiteral("the calendar of '%1' refused %2 (range %3 to %4)")
                 .arg(name, date.toString(Qt::ISODate), picker->firstDate().toString(Qt::ISODate),
                      picker->lastDate().toString(Qt::ISODate)),
             where);
        return;
    }
    clickButton(picker->picker(), QStringLiteral("OK"), where);
}

namespace {

// Types into a focused field, waits for the wanted suggestion and clicks it. The suggestion must
// match a shown text exactly; the typed text may be just part of it.
void chooseIn(TypeAheadField *edit, const QString &name, const QString &typed, const QString &suggestion,
              const Where &where)
{
    focus(edit);
    // A field for a single pick has its old text replaced. One for several picks keeps its
    // content, since selecting all and typing would wipe out the earlier picks.
    if (!edit->isMultiPick())
        edit->selectAll();
    QTest::keyClicks(edit, typed);
    if (!QTest::qWaitFor([&] { return edit->shownTexts().contains(suggestion); }, waitLimit)) {
        fail(QStringLiteral("'%1' gave no suggestion '%2' for '%3'; it shows: %4")
                 .arg(name, suggestion, typed, edit->shownTexts().join(u", ")),
             where);
        return;
    }
    QListView *list = edit->suggestionList();
    const int row = int(edit->suggestions().indexOf(suggestion));
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    // A row the view has not laid out has an empty rectangle and nothing to click, so it is chosen
    // directly. Otherwise the click goes to the viewport, whose coordinates visualRect uses.
    if (rect.isEmpty())
        edit->choose(row);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The shown line table under root with a column headed heading, and that column.
LineTableView *lineTableWith(QWidget *root, const QString &heading, int *column, const Where &where)
{
    if (gaveUp())
        return nullptr;
    if (!root) {
        fail(QStringLiteral("no root widget to look for the line table of '%1' in").arg(heading), where);
        return nullptr;
    }
    QPointer<QWidget> guard = root;
    LineTableView *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            if (!guard)
                return false;
            for (LineTableView *view : root->findChildren<LineTableView *>()) {
                // A table without the heading gives -1 and is skipped, so several line tables can
                // share a screen as long as the heading tells them apart. With the same heading in
                // two, the first shown one is used.
                const int at = int(view->lines()->headings().indexOf(heading));
                if (shown(view) && at >= 0) {
                    *column = at;
                    found = view;
                    return true;
                }
            }
            return false;
        },
        waitLimit);
    if (!found)
        fail(QStringLiteral("no line table with a column '%1' is shown").arg(heading), where);
    return found;
}

QModelIndex lineIndex(LineTableView *view, int line, int column, const QString &name, const Where &where)
{
    if (!QTest::qWaitFor([&] { return line < view->lines()->rowCount(); }, waitLimit)) {
        fail(QStringLiteral("the line table has %1 lines, no line %2 for '%3'")
                 .arg(view->lines()->rowCount())
                 .arg(line)
                 .arg(name),
             where);
        return {};
    }
    return view->lines()->index(line, column);
}

// The open editor of the cell, opened as moving onto the cell would (closing the one open elsewhere).
QWidget *openCell(QWidget *root, const QString &heading, int line, const Where &where)
{
    int column = -1;
    LineTableView *view = lineTableWith(root, heading, &column, where);
    if (!view)
        return nullptr;
    const QModelIndex index = lineIndex(view, line, column, heading, where);
    if (!index.isValid())
        return nullptr;
    view->scrollTo(index);
    // Making the cell current may already open its editor, depending on the view. That is why edit
    // is called below only if no editor is there yet.
    if (view->currentIndex() != index)
        view->setCurrentIndex(index);
    if (!view->editorAt(line, column))
        view->edit(index);
    QWidget *editor = nullptr;
    // The editor may appear only after some turns of the event loop, so the lambda stores it on
    // the poll that finds it.
    if (!QTest::qWaitFor([&] { return (editor = view->editorAt(line, column)) != nullptr; }, waitLimit)) {
        fail(QStringLiteral("the cell '%1' of line %2 opened no editor").arg(heading).arg(line), where);
        return nullptr;
    }
    return editor;
}

} // namespace

// Also brings a surrounding report up to date, because a chosen suggestion can change what it
// searches for.
void chooseSuggestion(QWidget *root, const QString &name, const QString &typed, const QString &suggestion,
                      Where where)
{
    auto *edit =
        static_cast<TypeAheadField *>(detail::findField(root, name, TypeAheadField::staticMetaObject, where));
    if (edit) {
        chooseIn(edit, name, typed, suggestion, where);
        letReportsSearch(edit);
    }
}

// The editor belongs to the view, which may delete it once another cell is opened, so fetch it
// anew after moving on.
QWidget *lineCell(QWidget *root, const QString &heading, int line, Where where)
{
    if (QWidget *editor = openCell(root, heading, line, where))
        return editor;
    return detail::standIn<QLineEdit>();
}

// Works like fill but on a cell's editor, which stays open afterwards: the text may not have
// reached the table's data until the editor closes.
void fillCell(QWidget *root, const QString &heading, int line, const QString &text, Where where)
{
    QWidget *editor = openCell(root, heading, line, where);
    if (!editor)
        return;
    focus(editor);
    selectAllIn(editor);
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}

void typeInCell(QWidget *root, const QString &heading, int line, const QString &text, Where where)
{
    QWidget *editor = openCell(root, heading, line, where);
    if (!editor)
        return;
    focus(editor);
    // Moves the cursor behind the present text and drops a selection made on opening, so typing
    // adds to it: "5" and then "0" gives "50".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text);
}

void chooseInCell(QWidget *root, const QString &heading, int line, const QString &typed, const QString &suggestion,
                  Where where)
{
    QWidget *editor = openCell(root, heading, line, where);
    if (!editor)
        return;
    // Only some columns edit with a suggestion field; the check turns a wrong heading into a clear
    // failure instead of typing into a plain editor.
    auto *field = qobject_cast<TypeAheadField *>(editor);
    if (!field) {
        fail(QStringLiteral("the cell '%1' of line %2 offers no suggestions").arg(heading).arg(line), where);
        return;
    }
    chooseIn(field, heading, typed, suggestion, where);
}

// Reads the table's data without opening an editor, so it does not disturb the one that is open.
// An empty string can mean an empty cell or a failed lookup, which has then failed the test.
QString cellText(QWidget *root, const QString &heading, int line, Where where)
{
    int column = -1;
    LineTableView *view = lineTableWith(root, heading, &column, where);
    if (!view)
        return {};
    const QModelIndex index = lineIndex(view, line, column, heading, where);
    return index.isValid() ? view->lines()->text(line, column) : QString();
}

namespace {
std::optional<CellAction> lineActionOf(QWidget *root, int line, const QString &action)
{
    for (LineTableView *view : root->findChildren<LineTableView *>()) {
        // Tables on one screen can differ in length, so one that lacks this line is skipped and
        // the search goes on in the next.
        if (!shown(view) || line < 0 || line >= view->lines()->rowCount())
            continue;
        for (int column = 0; column < int(view->lines()->columns().size()); ++column) {
            for (const CellAction &offered : RowActionDelegate::actionsOf(view->lines()->index(line, column))) {
                if (offered.name == action)
                    return offered;
            }
        }
    }
    return std::nullopt;
}
} // namespace

// True for a disabled action as well. Looks once without waiting.
bool lineActionOffered(QWidget *root, int line, const QString &action)
{
    return lineActionOf(root, line, action).has_value();
}

// Judges the first action with that name on the line, and a missing action counts as not enabled.
bool lineActionEnabled(QWidget *root, int line, const QString &action)
{
    const std::optional<CellAction> offered = lineActionOf(root, line, action);
    return offered && offered->enabled;
}

// Unlike the two checks above, waits, and accepts only an enabled action, so it can be called
// while the line is still being updated.
void pressLineAction(QWidget *root, int line, const QString &action, Where where)
{
    if (gaveUp())
        return;
    LineTableView *target = nullptr;
    QModelIndex index;
    int position = -1;
    int count = 0;
    (void)QTest::qWaitFor(
        [&] {
            for (LineTableView *view : root->findChildren<LineTableView *>()) {
                if (!shown(view) || line < 0 || line >= view->lines()->rowCount())
                    continue;
                for (int column = 0; column < int(view->lines()->columns().size()); ++column) {
                    const QModelIndex cell = view->lines()->index(line, column);
                    const QList<CellAction> actions = RowActionDelegate::actionsOf(cell);
                    for (int i = 0; i < int(actions.size()); ++i) {
                        if (actions.at(i).name == action && actions.at(i).enabled) {
                            target = view;
                            index = cell;
                            // Actions share the cell's area, so the place to click depends on the
                            // index among all of them, disabled ones included. For Edit and
                            // Delete, pressing Delete gives position 1 of count 2.
                            position = i;
                            count = int(actions.size());
                            return true;
                        }
                    }
                }
            }
            return false;
        },
        waitLimit);
    if (!target) {
        fail(QStringLiteral("no line table offers the action '%1' on line %2").arg(action).arg(line), where);
        return;
    }
    // Scroll before asking for the rectangle: visualRect is relative to the viewport and changes
    // with scrolling.
    target->scrollTo(index);
    const QRect rect = RowActionDelegate::actionRect(target->visualRect(index), position, count);
    QTest::mouseClick(target->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Lists the named, visible widgets below the root for failure messages, leaving out the root
// itself.
QString describe(const QWidget *root)
{
    if (!root)
        return QStringLiteral("(nothing)");
    QStringList names;
    const QList<QWidget *> all = const_cast<QWidget *>(root)->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        const QString name = widgetName(w);
        if (name.isEmpty() || !shown(w))
            continue;
        names << QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()), name);
        // Caps the list at 40 names plus an ellipsis, so that a large screen does not bury the
        // failure message.
        if (names.size() == 40) {
            names << QStringLiteral("…");
            break;
        }
    }
    return names.isEmpty() ? QStringLiteral("no named widget is visible") : names.join(u", ");
}

QStringList tableColumn(const PaginatedDataTable *table, int column)
{
    QStringList texts;
    for (int line = 0; line < tableLines(table); ++line)
        texts << table->cellText(line, column);
    return texts;
}

QStringList tableColumn(const QTableWidget *table, int column)
{
    QStringList cells;
    // A cell without an item gives an empty string, which keeps each text at the index of its row.
    for (int row = 0; row < table->rowCount(); ++row)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}

QStringList tableHeadings(const PaginatedDataTable *table)
{
    QStringList headings;
    const QAbstractItemModel *model = table->table()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        headings << model->headerData(column, Qt::Horizontal).toString();
    return headings;
}

// Counts the rows of the inner view's model, which sets the range of line numbers for tableColumn.
int tableLines(const PaginatedDataTable *table)
{
    return table->table()->model()->rowCount();
}

void pressRowAction(PaginatedDataTable *table, int line, int column, const QString &action, Where where)
{
    QTableView *view = table->table();
    // Translates line and column into the view's own index, which is invalid if they lie outside
    // it. Nothing is waited for here, so the table must already be filled.
    const QModelIndex index = table->viewIndex(line, column);
    if (!index.isValid()) {
        fail(QStringLiteral("the table has no cell %1, %2 on its page").arg(line).arg(column), where);
        return;
    }
    view->scrollTo(index);
    const QRect rect = table->actionRect(line, column, action);
    if (rect.isEmpty()) {
        fail(QStringLiteral("the cell %1, %2 has no action '%3'").arg(line).arg(column).arg(action), where);
        return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The same steps for a ListTableView, where row and column address the model directly.
void pressRowAction(ListTableView *table, int row, int column, const QString &action, Where where)
{
    const QModelIndex index = table->model()->index(row, column);
    if (!index.isValid()) {
        fail(QStringLiteral("the table has no cell %1, %2").arg(row).arg(column), where);
        return;
    }
    table->scrollTo(index);
    const QRect rect = table->actionRect(row, column, action);
    // An empty rectangle means the cell has no such action; clicking its centre would hit some
    // unrelated spot.
    if (rect.isEmpty()) {
        fail(QStringLiteral("the cell %1, %2 has no action '%3'").arg(row).arg(column).arg(action), where);
        return;
    }
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

bool rowActionEnabled(const PaginatedDataTable *table, int line, int column, const QString &action)
{
    for (const CellAction &candidate : table->cellActions(line, column)) {
        // An empty name matches the first action, which is handy for cells that have just one. A
        // cell without a match counts as not enabled.
        if (action.isEmpty() || candidate.name == action)
            return candidate.enabled;
    }
    return false;
}

// Scans row by row from the top left, so the result is the topmost difference and the leftmost
// within its row. Only the size of drawn is walked: expected must be at least as large, and what
// it has beyond that is ignored.
std::optional<QPoint> firstDifferentPixel(const QImage &drawn, const QImage &expected)
{
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != expected.pixel(x, y))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

} // namespace ui
