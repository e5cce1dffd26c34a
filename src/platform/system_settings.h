#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QSettings;

// PBKDF2 with HMAC-SHA256 (RFC 8018): `length` bytes of key from the secret, salt and iteration count; empty for
// fewer than one iteration or byte. Derived by OpenSSL's libcrypto, looked up when the first key is derived (the
// window's library links Qt alone, and a login at today's iteration count takes Qt's HMAC seven times as long);
// where there is no libcrypto, by pbkdf2Sha256OverQt.
QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int iterations, int length);
// The same over Qt Core's HMAC.
QByteArray pbkdf2Sha256OverQt(const QByteArray &secret, const QByteArray &salt, int iterations, int length);

// The two firms whose documents the client prints: the factory itself and the related firm whose tax invoices it
// also raises.
enum class Firm { First, Second };

// What a document prints of one firm. Defaults come from `FirmParticulars::defaults`; the firm supplies the rest
// when the system is installed.
struct FirmParticulars
{
    QString name;
    QStringList addressLines;
    QString gstin;
    QString accountNumber;
    QString cgstLabel;
    QString sgstLabel;
    QString signatureLine;

    static FirmParticulars defaults(Firm firm);
    friend bool operator==(const FirmParticulars &, const FirmParticulars &) = default;
};

// Particulars both firms print alike: the letterhead's contact line, the bank and branch, the jurisdiction place
// and the two letterhead logos.
struct CommonParticulars
{
    QString telephoneNumbers;
    QString webAddress;
    QString bankName;
    QString branchName;
    QString ifscCode;
    QString jurisdictionPlace;
    QString leftLogo;
    QString rightLogo;

    static CommonParticulars defaults();
    friend bool operator==(const CommonParticulars &, const CommonParticulars &) = default;
};

// The system's one settings file (INI): where the data server answers, the firms' particulars, the mail domains the
// company information form accepts, and the login value and attendance edit password. The two secrets are kept only
// as salted PBKDF2 hashes; until one is set, the factory default applies (itself stored here only as a hash).
// Constructed from a path and passed to whoever needs it, so that tests each use a file of their own.
class SystemSettings
{
public:
    static constexpr auto defaultBaseUrl = "http://127.0.0.1:3309/";
    static constexpr auto defaultDisplayName = "Zorozazu Duzer";
    // What a secret is hashed with from now on. A stored hash says its own count, so one of fewer iterations (an
    // older install's 100,000) is still read, and is replaced by one of these the next time its secret is entered.
    static constexpr int hashIterations = 600000;

    enum class Secret { LoginValue, AttendancePassword };
    // What checking a candidate against a stored hash found: whether it matched, and, when it matched a hash of
    // fewer than hashIterations, the candidate hashed anew to be stored in its place.
    struct SecretCheck
    {
        bool matches = false;
        QString strongerHash;
    };

    explicit SystemSettings(const QString &filePath = defaultPath());
    ~SystemSettings();
    SystemSettings(const SystemSettings &) = delete;
    SystemSettings &operator=(const SystemSettings &) = delete;

    // $CONEDESK_SETTINGS when set, else conedesk.ini in the application's configuration folder.
    static QString defaultPath();
    QString filePath() const;

    // Always ends in "/", so that paths resolve below it; a stored text that is no http(s) address gives the
    // default.
    QUrl baseUrl() const;
    void setBaseUrl(const QUrl &url);

    // The name the title bars show.
    QString displayName() const;
    void setDisplayName(const QString &name);

    FirmParticulars firm(Firm firm) const;
    void setFirm(Firm firm, const FirmParticulars &particulars);
    CommonParticulars common() const;
    void setCommon(const CommonParticulars &particulars);

    // Exactly two domains, lower case, in the order the form tries them.
    QStringList mailDomains() const;
    void setMailDomains(const QString &first, const QString &second);

    // Exact comparison: case matters, blanks count, nothing is trimmed. A stored hash that cannot be read matches
    // nothing (the file was damaged or edited by hand; the defaults do not come back by themselves). A match
    // against an older, weaker hash stores a stronger one (keepStrongerHash). Each derives on the calling thread:
    // a screen checks through SecretEntry (shell/secret_entry.h) instead.
    bool checkLoginValue(const QString &candidate);
    bool checkAttendancePassword(const QString &candidate);
    // The stored hash a secret is checked against, for a check run off the window's thread with checkSecret (the
    // settings file itself is read on the thread that owns it).
    QString secretHash(Secret secret) const;
    // Stores the stronger hash a check found, unless the stored one is no longer the one checked (the secret was
    // set anew meanwhile). False when nothing was stored.
    bool keepStrongerHash(Secret secret, const QString &checkedHash, const SecretCheck &check);
    // False when the file could not be written (the old value then still applies).
    bool setLoginValue(const QString &value);
    bool setAttendancePassword(const QString &value);

    // "pbkdf2-sha256$<iterations>$<salt-b64>$<hash-b64>" with a fresh random 16-byte salt.
    static QString hashSecret(const QString &secret, int iterations = hashIterations);
    // Compares in constant time over the derived keys.
    static bool verifySecret(const QString &candidate, const QString &encodedHash);
    // verifySecret, and the stronger hash to store when the candidate matched a weaker one. Safe on any thread.
    static SecretCheck checkSecret(const QString &candidate, const QString &encodedHash);
    // How many keys this process has derived so far: a login costs one derivation (about 0.2 s at hashIterations),
    // and one more when it replaces an older hash.
    static int keyDerivations();

private:
    bool checkStored(Secret secret, const QString &candidate);
    QString storedOr(const QString &key, const QString &fallback) const;
    bool store(const QString &key, const QString &value);

    std::unique_ptr<QSettings> m_settings;
};
