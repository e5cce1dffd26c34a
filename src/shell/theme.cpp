#include "shell/theme.h"

#include "platform/font_provider.h"
#include "platform/icons.h"
#include "shell/app_services.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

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

    app.setStyleSheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit, QComboBox { border: 1px solid black; border-radius: 4px; padding: 4px; "
        "background: white; }"
        "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 2px solid #448AFF; }"
        "QPushButton[raised=\"true\"] { color: white; border: none; border-radius: 4px; padding: 8px 16px; "
        "font-size: 15pt; }"));
}

void styleRaised(QPushButton *button, const QColor &background)
{
    button->setProperty("raised", true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(background.name()));
    button->setCursor(Qt::PointingHandCursor);
}

void styleError(QLabel *label)
{
    label->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    label->setWordWrap(true);
}

} // namespace Theme
