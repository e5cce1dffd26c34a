#include "platform/key_conventions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// The drop-down whose list `popup` is: Qt shows the list in a frame of its own whose parent is the drop-down.
QComboBox *comboOfPopup(QObject *popup)
{
    auto *frame = qobject_cast<QWidget *>(popup);
    if (!frame || !frame->isWindow())
        return nullptr;
    return qobject_cast<QComboBox *>(frame->parentWidget());
}

class ConventionsFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return pressButton(watched, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Show)
            openOnTheShownEntry(watched);
        return false;
    }

private:
    static bool pressButton(QObject *watched, QKeyEvent *key)
    {
        if (!KeyConventions::pressesButton(key->key(), key->modifiers()))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        auto *push = qobject_cast<QPushButton *>(button);
        if (!push && !qobject_cast<QToolButton *>(button))
            return false;
        // A dialog's buttons press themselves on Enter (and its default one takes an Enter from elsewhere).
        if (push && (push->autoDefault() || push->isDefault()))
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

    // The list takes the focus as it opens, which puts its first entry under the cursor when none is current: the
    // turn after, a drop-down that shows no entry has none under it again.
    static void openOnTheShownEntry(QObject *watched)
    {
        QComboBox *combo = comboOfPopup(watched);
        if (!combo || combo->currentIndex() >= 0)
            return;
        QPointer<QAbstractItemView> view = combo->view();
        QTimer::singleShot(0, view, [view, combo = QPointer<QComboBox>(combo)] {
            if (!view || !combo || combo->currentIndex() >= 0 || !view->selectionModel())
                return;
            view->selectionModel()->clear();
            view->setCurrentIndex(QModelIndex());
        });
    }
};

} // namespace

namespace KeyConventions {

bool pressesButton(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void install()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new ConventionsFilter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace KeyConventions
