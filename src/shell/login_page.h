#pragma once

#include "shell/secret_entry.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The start page of the window: both fields must hold the configured login value to reach the dashboard.
class LoginPAge : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPAge(QWidget *parent = nullptr);

    QString errorText() const { return m_errorText; }
    bool hidePassword() const { return m_hidePassword; }

    // Checks both fields against the login value: the one key derivation runs off the window's thread while
    // LOGIN is disabled, and LOGIN stays disabled for a moment after a wrong value (SecretEntry).
    QCoro::Task<> login();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createLayout();
    void connectHandlers();
    void setErrorText(const QString &text);
    void toggleHidePassword();

    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_eye = nullptr;
    QPushButton *m_loginButton = nullptr;
    QLabel *m_error = nullptr;
    bool m_hidePassword = true;
    QString m_errorText;
    std::unique_ptr<SecretEntry> m_checking;
};
