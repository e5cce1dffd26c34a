#include "platform/system_settings.h"

#include <atomic>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

#include <openssl/evp.h>

#include <dlfcn.h>

namespace {

const auto hashScheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int keyBytes = 32;
// Anything above this in a stored hash is taken as damage, not as a stronger hash: it would freeze the login.
constexpr int maxIterations = 10'000'000;

// The factory defaults, kept only as hashes so that the source does not carry them in the clear.
const auto defaultLoginValueHash = QStringLiteral(
    "pbkdf2-sha256$600000$On5vA+c5K+NMI/Ettz7SLA==$Emy6qhh7KHAytyOKrBRhFtwcXmfXKKWeOp+YftVqkjQ=");
const auto defaultAttendancePasswordHash = QStringLiteral(
    "pbkdf2-sha256$600000$mBLwCMkYjoarudziaFt8bg==$UxDj9HeMjNKMNLUgnBws7lJyulakeYbx/6XXFr1Hbi4=");

const auto baseUrlKey = QStringLiteral("server/baseUrl");
const auto displayNameKey = QStringLiteral("firm/displayName");
const auto mailDomain1Key = QStringLiteral("mail/domain1");
const auto mailDomain2Key = QStringLiteral("mail/domain2");
const auto loginValueHashKey = QStringLiteral("security/loginValueHash");
const auto attendancePasswordHashKey = QStringLiteral("security/attendancePasswordHash");
const auto commonGroup = QStringLiteral("common");
const auto addressLinePrefix = QStringLiteral("addressLine");

// A new particular is one member in the struct, one default and one row here.
struct FirmField
{
    const char *key;
    QString FirmParticulars::*member;
};
constexpr FirmField firmFields[] = {
    {"name", &FirmParticulars::name},
    {"gstin", &FirmParticulars::gstin},
    {"accountNumber", &FirmParticulars::accountNumber},
    {"cgstLabel", &FirmParticulars::cgstLabel},
    {"sgstLabel", &FirmParticulars::sgstLabel},
    {"signatureLine", &FirmParticulars::signatureLine},
};

struct CommonField
{
    const char *key;
    QString CommonParticulars::*member;
};
constexpr CommonField commonFields[] = {
    {"telephoneNumbers", &CommonParticulars::telephoneNumbers},
    {"webAddress", &CommonParticulars::webAddress},
    {"bankName", &CommonParticulars::bankName},
    {"branchName", &CommonParticulars::branchName},
    {"ifscCode", &CommonParticulars::ifscCode},
    {"jurisdictionPlace", &CommonParticulars::jurisdictionPlace},
    {"leftLogo", &CommonParticulars::leftLogo},
    {"rightLogo", &CommonParticulars::rightLogo},
};

QString firmGroup(Firm firm)
{
    return firm == Firm::First ? QStringLiteral("firm1") : QStringLiteral("firm2");
}

QString groupKey(const QString &group, const char *key)
{
    return group + u'/' + QLatin1String(key);
}

std::atomic<int> derivations{0};

QByteArray deriveKey(const QString &secret, const QByteArray &salt, int iterations, int length)
{
    ++derivations;
    return pbkdf2Sha256(secret.toUtf8(), salt, iterations, length);
}

// OpenSSL's PBKDF2, found in the process's libcrypto when the first key is derived (the declarations come from its
// header; nothing links it, so the window's start maps no more than Qt).
struct LibCrypto
{
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
};

const LibCrypto &libCrypto()
{
    static const LibCrypto found = [] {
        LibCrypto crypto;
        void *library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return crypto;
        crypto.pbkdf2 = reinterpret_cast<decltype(&PKCS5_PBKDF2_HMAC)>(dlsym(library, "PKCS5_PBKDF2_HMAC"));
        crypto.sha256 = reinterpret_cast<decltype(&EVP_sha256)>(dlsym(library, "EVP_sha256"));
        if (!crypto.pbkdf2 || !crypto.sha256)
            crypto = {};
        return crypto;
    }();
    return found;
}

// The iteration count of a well-formed stored hash; 0 for anything else.
int iterationsOf(const QStringList &parts)
{
    if (parts.size() != 4 || parts[0] != hashScheme)
        return 0;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations >= 1 && iterations <= maxIterations ? iterations : 0;
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

FirmParticulars FirmParticulars::defaults(Firm firm)
{
    FirmParticulars particulars;
    particulars.addressLines = QStringList(3, QString());
    if (firm == Firm::First) {
        particulars.name = QStringLiteral("ZOROZAZU DUZER");
        particulars.cgstLabel = QStringLiteral("CGST(2.5%)");
        particulars.sgstLabel = QStringLiteral("SGST(2.5%)");
    } else {
        particulars.name = QStringLiteral("VORAREV IDAZEDEV CONES");
        particulars.cgstLabel = QStringLiteral("CGST(9%)");
        particulars.sgstLabel = QStringLiteral("SGST(9%)");
    }
    particulars.signatureLine = QStringLiteral("   For ") + particulars.name;
    return particulars;
}

CommonParticulars CommonParticulars::defaults()
{
    CommonParticulars particulars;
    particulars.leftLogo = QStringLiteral("assets/morvantil.png");
    particulars.rightLogo = QStringLiteral("assets/quenmarol.png");
    return particulars;
}

SystemSettings::SystemSettings(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SystemSettings::~SystemSettings() = default;

QString SystemSettings::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("CONEDESK_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/conedesk.ini");
}

QString SystemSettings::filePath() const
{
    return m_settings->fileName();
}

QString SystemSettings::storedOr(const QString &key, const QString &fallback) const
{
    const QVariant stored = m_settings->value(key);
    return stored.isValid() ? stored.toString() : fallback;
}

// Written through at once, so that a second reader of the file (the data server's start script, a test) sees it.
bool SystemSettings::store(const QString &key, const QString &value)
{
    const QVariant previous = m_settings->value(key);
    m_settings->setValue(key, value);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    // Not on disk, so not in force either: the next start would not know it.
    if (previous.isValid())
        m_settings->setValue(key, previous);
    else
        m_settings->remove(key);
    return false;
}

QUrl SystemSettings::baseUrl() const
{
    QUrl url(storedOr(baseUrlKey, QString::fromLatin1(defaultBaseUrl)), QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty()
                        && (url.scheme() == u"http" || url.scheme() == u"https");
    if (!usable)
        url = QUrl(QString::fromLatin1(defaultBaseUrl));
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

void SystemSettings::setBaseUrl(const QUrl &url)
{
    store(baseUrlKey, url.toString());
}

QString SystemSettings::displayName() const
{
    return storedOr(displayNameKey, QString::fromLatin1(defaultDisplayName));
}

void SystemSettings::setDisplayName(const QString &name)
{
    store(displayNameKey, name);
}

FirmParticulars SystemSettings::firm(Firm which) const
{
    const QString group = firmGroup(which);
    FirmParticulars particulars = FirmParticulars::defaults(which);
    for (const FirmField &field : firmFields)
        particulars.*field.member = storedOr(groupKey(group, field.key), particulars.*field.member);

    QStringList lines;
    for (int n = 1;; ++n) {
        const QString key = group + u'/' + addressLinePrefix + QString::number(n);
        if (!m_settings->contains(key))
            break;
        lines << m_settings->value(key).toString();
    }
    if (!lines.isEmpty())
        particulars.addressLines = lines;
    return particulars;
}

void SystemSettings::setFirm(Firm which, const FirmParticulars &particulars)
{
    const QString group = firmGroup(which);
    for (const FirmField &field : firmFields)
        m_settings->setValue(groupKey(group, field.key), particulars.*field.member);

    m_settings->beginGroup(group);
    const QStringList keys = m_settings->childKeys();
    for (const QString &key : keys) {
        if (key.startsWith(addressLinePrefix))
            m_settings->remove(key);
    }
    m_settings->endGroup();
    for (qsizetype i = 0; i < particulars.addressLines.size(); ++i)
        m_settings->setValue(group + u'/' + addressLinePrefix + QString::number(i + 1), particulars.addressLines[i]);
    m_settings->sync();
}

CommonParticulars SystemSettings::common() const
{
    CommonParticulars particulars = CommonParticulars::defaults();
    for (const CommonField &field : commonFields)
        particulars.*field.member = storedOr(groupKey(commonGroup, field.key), particulars.*field.member);
    return particulars;
}

void SystemSettings::setCommon(const CommonParticulars &particulars)
{
    for (const CommonField &field : commonFields)
        m_settings->setValue(groupKey(commonGroup, field.key), particulars.*field.member);
    m_settings->sync();
}

QStringList SystemSettings::mailDomains() const
{
    return {storedOr(mailDomain1Key, QStringLiteral("gmail.com")).trimmed().toLower(),
            storedOr(mailDomain2Key, QStringLiteral("yahoo.com")).trimmed().toLower()};
}

void SystemSettings::setMailDomains(const QString &first, const QString &second)
{
    m_settings->setValue(mailDomain1Key, first);
    m_settings->setValue(mailDomain2Key, second);
    m_settings->sync();
}

QString SystemSettings::secretHash(Secret secret) const
{
    return secret == Secret::LoginValue ? storedOr(loginValueHashKey, defaultLoginValueHash)
                                        : storedOr(attendancePasswordHashKey, defaultAttendancePasswordHash);
}

bool SystemSettings::keepStrongerHash(Secret secret, const QString &checkedHash, const SecretCheck &check)
{
    if (!check.matches || check.strongerHash.isEmpty() || secretHash(secret) != checkedHash)
        return false;
    return store(secret == Secret::LoginValue ? loginValueHashKey : attendancePasswordHashKey, check.strongerHash);
}

bool SystemSettings::checkStored(Secret secret, const QString &candidate)
{
    const QString stored = secretHash(secret);
    const SecretCheck check = checkSecret(candidate, stored);
    keepStrongerHash(secret, stored, check);
    return check.matches;
}

bool SystemSettings::checkLoginValue(const QString &candidate)
{
    return checkStored(Secret::LoginValue, candidate);
}

bool SystemSettings::checkAttendancePassword(const QString &candidate)
{
    return checkStored(Secret::AttendancePassword, candidate);
}

int SystemSettings::keyDerivations()
{
    return derivations.load();
}

bool SystemSettings::setLoginValue(const QString &value)
{
    return store(loginValueHashKey, hashSecret(value));
}

bool SystemSettings::setAttendancePassword(const QString &value)
{
    return store(attendancePasswordHashKey, hashSecret(value));
}

QString SystemSettings::hashSecret(const QString &secret, int iterations)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), saltBytes / 4);
    const QByteArray key = deriveKey(secret, salt, iterations, keyBytes);
    return hashScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
           + QString::fromLatin1(key.toBase64());
}

bool SystemSettings::verifySecret(const QString &candidate, const QString &encodedHash)
{
    const QStringList parts = encodedHash.split(u'$');
    const int iterations = iterationsOf(parts);
    if (iterations == 0)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expected =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A short stored key would be a prefix that many candidates share.
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() < keyBytes)
        return false;
    return equalInConstantTime(deriveKey(candidate, salt.decoded, iterations, int(expected.decoded.size())),
                               expected.decoded);
}

SystemSettings::SecretCheck SystemSettings::checkSecret(const QString &candidate, const QString &encodedHash)
{
    SecretCheck check;
    check.matches = verifySecret(candidate, encodedHash);
    if (check.matches && iterationsOf(encodedHash.split(u'$')) < hashIterations)
        check.strongerHash = hashSecret(candidate);
    return check;
}

QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return {};
    const LibCrypto &crypto = libCrypto();
    if (!crypto.pbkdf2)
        return pbkdf2Sha256OverQt(secret, salt, iterations, length);
    QByteArray key(length, Qt::Uninitialized);
    if (crypto.pbkdf2(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      int(salt.size()), iterations, crypto.sha256(), length,
                      reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return pbkdf2Sha256OverQt(secret, salt, iterations, length);
    return key;
}

QByteArray pbkdf2Sha256OverQt(const QByteArray &secret, const QByteArray &salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return {};
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, secret);
    QByteArray key;
    key.reserve(length + 32);
    for (quint32 block = 1; key.size() < length; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, 4);
        QByteArray u = hmac.result();
        QByteArray sum = u;
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            char *to = sum.data();
            for (qsizetype j = 0; j < sum.size(); ++j)
                to[j] = char(to[j] ^ u.at(j));
        }
        key += sum;
    }
    key.truncate(length);
    return key;
}
