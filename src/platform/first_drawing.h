#pragma once

#include <QCoroTask>
#include <QObject>

class QWidget;

// Whether a page has been drawn yet, and a wait for its first drawing. A page whose list arrives before its first
// frame fills its table on the turn after that frame: the page drawn whole for the first time and a table of rows
// drawn in the same turn hold the window for longer than a frame.
class FirstDrawing : public QObject
{
    Q_OBJECT
public:
    // Watches `widget` from now on (once: a second call gives the same watch).
    static FirstDrawing *watch(QWidget *widget);
    // The watch of `widget`, if it has one.
    static FirstDrawing *of(const QWidget *widget);

    bool drawn() const { return m_drawn; }

    // Resumes on the turn after the watched widget's first drawing: at once when it has been drawn, is not on show
    // or has no watch; after `patienceMs` at the latest (a window that is never exposed draws nothing); and on a
    // later turn when the widget is destroyed, which the caller's QPointer then sees.
    static QCoro::Task<> after(QWidget *widget, int patienceMs);

Q_SIGNALS:
    void firstDrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstDrawing(QWidget *widget);

    bool m_drawn = false;
};
