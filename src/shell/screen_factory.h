#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A fresh screen of the named class ("CustomerEntry"), made with `parent` as its parent (its only argument), or
// nullptr while that screen is not built. The route table and the dashboard tiles open screens through it, with the
// navigator that will show the screen as its parent: a page made under its final parent is never moved (each move
// passes fonts and palettes down the page again, and restyles what a style sheet covers).
QWidget *createScreen(const QString &screenClass, QWidget *parent = nullptr);

// The class names that open a screen, in no particular order.
QStringList registeredScreenClasses();

using ScreenMaker = QWidget *(*)(QWidget *parent);

// Makes a screen openable by its class name. A screen's own .cpp registers itself with one line at its end,
//
//     CONEDESK_REGISTER_SCREEN(CustomerEntry)
//
// so a new subsystem adds screens without editing the shell. The class takes its parent as its constructor's one
// argument (`explicit CustomerEntry(QWidget *parent = nullptr)`). Registrations run while the program starts, in any
// order: the table they fill is made on first use. A name registered twice stops the program at start, naming it.
// Screens that need a record (an edit or a view opened from a list row) are not registered: their list pushes them.
class ScreenRegistration
{
public:
    ScreenRegistration(const char *screenClass, ScreenMaker make);
};

#define CONEDESK_REGISTER_SCREEN(ScreenClass)                                                                       \
    [[maybe_unused]] static const ScreenRegistration conedeskScreenRegistration_##ScreenClass{                      \
        #ScreenClass, [](QWidget *parent) -> QWidget * { return new ScreenClass(parent); }};
