#pragma once

#include <functional>
#include <utility>

class QString;
class QWidget;
class Alert;

// Pushes the screen as a new page above the page (or dialog) of the context; the context stays beneath it.
void openScreen(QWidget *context, QWidget *screen);
// The parent a screen opened from the context is made under: the navigator that will show it (nullptr when none
// holds the context). A page made under its final parent is never moved: each move passes fonts and palettes down
// the page again, and restyles what a style sheet covers.
QWidget *screenParent(QWidget *context);
// Opens a fresh screen made under `screenParent(context)`: the arguments given, then the parent, go to its
// constructor (`openFresh<ShiftCreation>(this)`, `openFresh<SalesView>(context, invoice)`).
template<typename Screen, typename... Arguments>
void openFresh(QWidget *context, Arguments &&...arguments)
{
    openScreen(context, new Screen(std::forward<Arguments>(arguments)..., screenParent(context)));
}
// Opens a fresh screen of the route name above the context, as the side menu does; false (and a console line) when
// no navigator holds the context or no screen answers to the name.
bool openRoute(QWidget *context, const QString &routeName);
// Opens a new home dashboard above the context, by its route name.
void openHome(QWidget *context);
// Closes the top entry of the context's navigator: the dialog it sits in, or else the current page.
void closeRoute(QWidget *context);

// "Confirmation" / "Do you want to cancel?" with "Yes" and "No". "Yes" runs the action with the dialog as its
// context (by default: open a new home dashboard); "No" or a click outside only closes the dialog.
Alert *showCancelConfirmation(QWidget *context, std::function<void(QWidget *dialogContext)> onYes = {});
// The same with a question of the screen's own wording ("Do you want to Cancel?").
Alert *showCancelConfirmation(QWidget *context, const QString &question,
                              std::function<void(QWidget *dialogContext)> onYes = {});
// The question of the cancel confirmation: "Do you want to cancel?".
QString cancelQuestion();
