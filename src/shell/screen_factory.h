#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A fresh screen of the named class ("CustomerEntry"), created with no arguments, or nullptr while that screen is
// not built. The route table and the dashboard tiles open screens through it.
QWidget *createScreen(const QString &screenClass);

// The class names that open a screen, in no particular order.
QStringList registeredScreenClasses();

using ScreenMaker = QWidget *(*)();

// Makes a screen openable by its class name. A screen's own .cpp registers itself with one line at its end,
//
//     CONEDESK_REGISTER_SCREEN(CustomerEntry)
//
// so a new subsystem adds screens without editing the shell. Registrations run while the program starts, in any
// order: the table they fill is made on first use. A name registered twice stops the program at start, naming it.
// Screens that need a record (an edit or a view opened from a list row) are not registered: their list pushes them.
class ScreenRegistration
{
public:
    ScreenRegistration(const char *screenClass, ScreenMaker make);
};

#define CONEDESK_REGISTER_SCREEN(ScreenClass)                                                                       \
    [[maybe_unused]] static const ScreenRegistration conedeskScreenRegistration_##ScreenClass{                      \
        #ScreenClass, []() -> QWidget * { return new ScreenClass; }};
