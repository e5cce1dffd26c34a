#include "shell/login_page.h"

#include "platform/icons.h"
#include "platform/oval_picture.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"
#include "shell/theme_style.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace {
// The eye beside the password, in points: the build draws its two glyphs at this size (src/platform/CMakeLists.txt).
constexpr qreal loginEyePoints = 16;
} // namespace

LoginPAge::LoginPAge(QWidget *parent)
    : QWidget(parent)
{
    createLayout();
    connectHandlers();
}

void LoginPAge::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::primary);
}

void LoginPAge::createLayout()
{
    setObjectName(QStringLiteral("LoginPAge"));
    // The page, its title and its card draw their own colours (no style sheets: each would give what is under it
    // a style of its own).
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(systemSettings().displayName());
    title->setAlignment(Qt::AlignCenter);
    Theme::colourText(title, Qt::white);
    Theme::setTextSize(title, 20);
    title->setContentsMargins(14, 14, 14, 14);
    column->addWidget(title);
    column->addSpacing(40);

    ThemeLook::Box cardBox;
    cardBox.border = 1;
    cardBox.radius = 10;
    cardBox.borderColour = QColor(0x80, 0x80, 0x80);
    cardBox.fill = QColor(0xF5, 0xF5, 0xF5);
    auto *card = new BoxPanel(cardBox);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setFixedWidth(400);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setAlignment(Qt::AlignHCenter);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(12);

    auto *picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(ovalPicture(QStringLiteral("assets/god2.jpg"), QSize(150, 150))));
    picture->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(picture, 0, Qt::AlignHCenter);

    m_username = new QLineEdit;
    m_username->setPlaceholderText(QStringLiteral("Username"));
    m_username->setAccessibleName(QStringLiteral("Username"));
    m_username->setFixedWidth(220);
    cardColumn->addWidget(m_username, 0, Qt::AlignHCenter);

    auto *passwordRow = new QWidget;
    passwordRow->setFixedWidth(220);
    auto *passwordLayout = new QHBoxLayout(passwordRow);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    m_password = new QLineEdit;
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_eye = new QToolButton;
    m_eye->setAccessibleName(QStringLiteral("Show password"));
    Icons::putPicture(m_eye, Icons::view, loginEyePoints);
    passwordLayout->addWidget(m_password, 1);
    passwordLayout->addWidget(m_eye);
    cardColumn->addWidget(passwordRow, 0, Qt::AlignHCenter);

    m_loginButton = new QPushButton(QStringLiteral("LOGIN"));
    Theme::styleRaised(m_loginButton, Theme::blueAccent400);
    cardColumn->addWidget(m_loginButton, 0, Qt::AlignHCenter);

    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Login error"));
    m_error->setAlignment(Qt::AlignCenter);
    Theme::styleError(m_error);
    cardColumn->addWidget(m_error);

    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch();
}

void LoginPAge::connectHandlers()
{
    // Enter only moves on, in both fields: logging in takes the button.
    connect(m_username, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { m_eye->setFocus(Qt::TabFocusReason); });
    connect(m_eye, &QToolButton::clicked, this, &LoginPAge::toggleHidePassword);
    m_checking = std::make_unique<SecretEntry>(this, SystemSettings::Secret::LoginValue,
                                               std::initializer_list<QWidget *>{m_loginButton});
    connect(m_loginButton, &QPushButton::clicked, this, [this] { login(); });
}

void LoginPAge::toggleHidePassword()
{
    m_hidePassword = !m_hidePassword;
    m_password->setEchoMode(m_hidePassword ? QLineEdit::Password : QLineEdit::Normal);
    Icons::putPicture(m_eye, m_hidePassword ? Icons::view : Icons::hidden, loginEyePoints);
    m_eye->setAccessibleName(m_hidePassword ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
}

void LoginPAge::setErrorText(const QString &text)
{
    m_errorText = text;
    m_error->setText(text);
}

QCoro::Task<> LoginPAge::login()
{
    const QString username = m_username->text();
    const QString password = m_password->text();
    if (username.isEmpty()) {
        setErrorText(QStringLiteral("Enter a username"));
        co_return;
    }
    if (password.isEmpty()) {
        setErrorText(QStringLiteral("Enter a password"));
        co_return;
    }
    // Both fields must hold the one login value, so they must first be equal: then one derivation decides.
    if (username != password) {
        setErrorText(QStringLiteral("Incorrect username or password"));
        co_return;
    }
    // Made before the co_await: an argument converted inside it broke the frame under g++ 12.
    const std::function<void()> sayWrong = [this] { setErrorText(QStringLiteral("Incorrect username or password")); };
    const SecretEntry::Outcome outcome = co_await m_checking->check(username, sayWrong);
    if (outcome == SecretEntry::Outcome::Right)
        openHome(this);
}
