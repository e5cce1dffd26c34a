/*
 * Looks up the navigator that holds a context widget and opens or closes pages on it, by a ready
 * screen or by a route name. The cancel confirmation builds on the same calls, its default action
 * being to open the home route.
 */
#include "shell/navigation_actions.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "shell/home.h"

#include <QPushButton>
#include <QWidget>

void openScreen(QWidget *context, QWidget *screen)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        console(QStringLiteral("No navigator holds the page: the screen cannot be opened"));
        // The caller gave the screen away with the call, so with nobody to show it, it ends here;
        // the caller's pointer is dead afterwards.
        delete screen;
        return;
    }
    navigator->push(screen);
}

QWidget *screenParent(QWidget *context)
{
    return Navigator::of(context);
}

bool openRoute(QWidget *context, const QString &routeName)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        console(QStringLiteral("No navigator holds the page: the route \"%1\" cannot be opened").arg(routeName));
        return false;
    }
    return navigator->pushNamed(routeName);
}

void openHome(QWidget *context)
{
    openRoute(context, QString::fromLatin1(Home::route));
}

void closeRoute(QWidget *context)
{
    Navigator::closeRoute(context);
}

QString cancelQuestion()
{
    return QStringLiteral("Do you want to cancel?");
}

Alert *showCancelConfirmation(QWidget *context, std::function<void(QWidget *dialogContext)> onYes)
{
    return showCancelConfirmation(context, cancelQuestion(), std::move(onYes));
}

Alert *showCancelConfirmation(QWidget *context, const QString &question, std::function<void(QWidget *dialogContext)> onYes)
{
    // Calling an empty std::function throws, so the default is put in before the button's lambda
    // copies the action.
    if (!onYes)
        onYes = [](QWidget *dialogContext) { openHome(dialogContext); };
    Alert *alert = new Alert(context);
    alert->setTitle(QStringLiteral("Confirmation"));
    alert->setText(question);
    // The lambda keeps its own copy of `onYes`, as the parameter is gone by the time the button is
    // pressed.
    alert->addButton(QStringLiteral("Yes"), [alert, onYes] { onYes(alert); });
    alert->addButton(QStringLiteral("No"));
    alert->openOver();
    return alert;
}
