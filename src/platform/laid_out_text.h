#pragma once

#include <QString>

class QPainter;
class QRect;

// Text drawn in a rectangle as QPainter::drawText(rect, flags, text) draws it, to the pixel, from the text laid out
// once: the side menu, the labels and the buttons draw the same words at every frame of a page's fade, and laying
// each out again was most of what a frame cost. A text this does not draw the same way (more than one line, a
// mnemonic, a tab, right to left, an underlined face) is handed to QPainter::drawText.
namespace LaidOutText {

void draw(QPainter *painter, const QRect &rect, int flags, const QString &text);

// Whether `draw` draws `text` from its laid-out copy rather than through QPainter::drawText; for the tests.
bool drawsLaidOut(QPainter *painter, const QRect &rect, int flags, const QString &text);

} // namespace LaidOutText
