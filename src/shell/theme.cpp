#include "shell/theme.h"

#include "platform/font_provider.h"
#include "platform/icons.h"
#include "shell/app_services.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace Theme {

namespace {
QFont styled(int points, bool bold)
{
    QFont font(fontFamily);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}
} // namespace

QFont displayLarge() { return styled(20, true); }
QFont displayMedium() { return styled(18, true); }
QFont bodyLarge() { return styled(16, false); }
QFont bodyMedium() { return styled(13, false); }

void apply(QApplication &app)
{
    // Only the faces of the login page are decoded before the first frame (the regular face and the icons); the
    // start adds the others off the window's thread once the window is up (addRemainingFaces, shell/my_app.h).
    FontProvider::Resolved poppins = fontProvider().regularFace(fontFamily);
    if (!poppins.loaded())
        poppins = fontProvider().resolve(fontFamily);
    Icons::available();
    QFont base(poppins.loaded() ? poppins.family : fontFamily);
    base.setPointSize(13);
    app.setFont(base);

    QPalette palette = app.palette();
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::PlaceholderText, hint);
    palette.setColor(QPalette::Window, Qt::white);
    app.setPalette(palette);

    // The rings take no room of their own: the borders they colour are there, transparent, without the focus.
    app.setStyleSheet(QStringLiteral(
                          "QLineEdit, QPlainTextEdit, QComboBox { border: 1px solid black; border-radius: 4px; padding: 4px; "
                          "background: white; }"
                          "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 2px solid %1; }"
                          "QPushButton[raised=\"true\"] { color: white; border: 3px solid transparent; border-radius: 4px; "
                          "padding: 5px 13px; font-size: 15pt; }"
                          "QPushButton[raised=\"true\"]:focus { border-color: %2; }"
                          "QToolButton { border: 2px solid transparent; border-radius: 4px; background: transparent; }"
                          "QToolButton:hover { background: rgba(0, 0, 0, 20); }"
                          "QToolButton:focus { border-color: %1; }")
                          .arg(focusedBorder.name(), focusRing.name()));
}

void styleRaised(QPushButton *button, const QColor &background)
{
    button->setProperty("raised", true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(background.name()));
    button->setCursor(Qt::PointingHandCursor);
}

void styleOnBar(QToolButton *button)
{
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: 2px solid transparent; border-radius: 4px; }"
                                         "QToolButton:focus { border-color: white; }"));
}

void styleError(QLabel *label)
{
    label->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    label->setWordWrap(true);
}

} // namespace Theme
