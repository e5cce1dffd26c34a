#pragma once

#include <QString>

class QWidget;

// A fresh screen of the named class ("CustomerEntry"), created with no arguments, or nullptr while that screen is
// not built. The route table and the dashboard tiles open screens through it. Each subsystem answers for its own
// screens with one function, listed in screen_factory.cpp.
QWidget *createScreen(const QString &screenClass);
