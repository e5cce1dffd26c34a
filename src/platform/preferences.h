#pragma once

#include <QString>
#include <memory>

class QSettings;

// The client's local key-value store: the few counters and numbers the screens remember between runs. It lives in
// a file of its own, apart from the system settings, so that clearing it never touches the configuration. Each
// screen constructs one over the same file; tests pass a file of their own.
class Preferences
{
public:
    static constexpr auto currentInvoiceNumberKey = "currentInvoiceNumber";
    static constexpr auto currentReturnNumberKey = "currentReturnNumber";
    static constexpr auto orderNoKey = "orderNo";

    explicit Preferences(const QString &filePath = defaultPath());
    ~Preferences();
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    // preferences.ini in the application's configuration folder.
    static QString defaultPath();
    QString filePath() const;

    bool contains(const QString &key) const;
    // A stored value that is not a whole number reads as the default.
    int intValue(const QString &key, int defaultValue = 0) const;
    QString stringValue(const QString &key, const QString &defaultValue = {}) const;
    void setInt(const QString &key, int value);
    void setString(const QString &key, const QString &value);
    void remove(const QString &key);

    int currentInvoiceNumber(int defaultValue = 0) const;
    void setCurrentInvoiceNumber(int value);
    int currentReturnNumber(int defaultValue = 0) const;
    void setCurrentReturnNumber(int value);
    QString orderNo(const QString &defaultValue = {}) const;
    void setOrderNo(const QString &value);

private:
    std::unique_ptr<QSettings> m_settings;
};
