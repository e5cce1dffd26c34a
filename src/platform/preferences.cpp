#include "platform/preferences.h"

#include <QSettings>
#include <QStandardPaths>

Preferences::Preferences(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

Preferences::~Preferences() = default;

QString Preferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
}

QString Preferences::filePath() const
{
    return m_settings->fileName();
}

bool Preferences::contains(const QString &key) const
{
    return m_settings->contains(key);
}

int Preferences::intValue(const QString &key, int defaultValue) const
{
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid())
        return defaultValue;
    bool ok = false;
    const int value = stored.toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

QString Preferences::stringValue(const QString &key, const QString &defaultValue) const
{
    const QVariant stored = m_settings->value(key);
    return stored.isValid() ? stored.toString() : defaultValue;
}

// Written through at once: the next screen may read the number before this object goes away, and a crash must not
// lose the last invoice number handed out. A value the file already holds is not written again: the file is
// rewritten whole, locked and flushed to the disk each time, and the window's place is stored on every close. The
// file is read again first when another client has written it since (a sync with nothing to write only looks at
// the file's size and time), so what is compared is what the disk holds.
void Preferences::setInt(const QString &key, int value)
{
    setString(key, QString::number(value));
}

void Preferences::setString(const QString &key, const QString &value)
{
    m_settings->sync();
    const QVariant stored = m_settings->value(key);
    if (stored.isValid() && stored.toString() == value)
        return;
    m_settings->setValue(key, value);
    m_settings->sync();
}

void Preferences::remove(const QString &key)
{
    m_settings->remove(key);
    m_settings->sync();
}

int Preferences::currentInvoiceNumber(int defaultValue) const
{
    return intValue(QString::fromLatin1(currentInvoiceNumberKey), defaultValue);
}

void Preferences::setCurrentInvoiceNumber(int value)
{
    setInt(QString::fromLatin1(currentInvoiceNumberKey), value);
}

int Preferences::currentReturnNumber(int defaultValue) const
{
    return intValue(QString::fromLatin1(currentReturnNumberKey), defaultValue);
}

void Preferences::setCurrentReturnNumber(int value)
{
    setInt(QString::fromLatin1(currentReturnNumberKey), value);
}

QString Preferences::orderNo(const QString &defaultValue) const
{
    return stringValue(QString::fromLatin1(orderNoKey), defaultValue);
}

void Preferences::setOrderNo(const QString &value)
{
    setString(QString::fromLatin1(orderNoKey), value);
}
