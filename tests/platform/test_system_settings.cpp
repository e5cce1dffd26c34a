#include "platform/console.h"
#include "support/test_main.h"
#include "platform/system_settings.h"

#include <QPasswordDigestor>
#include <QtTest>

namespace {

QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages << message;
}

} // namespace

class TestSystemSettings : public QObject
{
    Q_OBJECT
private:
    QString path() const { return m_dir.filePath(QStringLiteral("conedesk.ini")); }
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { QFile::remove(path()); }

    void defaultsApplyToAnEmptyFile()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        SystemSettings settings(path());
        QCOMPARE(settings.baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:3309/")));
        QCOMPARE(settings.displayName(), QStringLiteral("Zorozazu Duzer"));
        QCOMPARE(settings.mailDomains(), (QStringList{QStringLiteral("gmail.com"), QStringLiteral("yahoo.com")}));
        QVERIFY(settings.checkLoginValue(QStringLiteral("admin")));
        QVERIFY(settings.checkAttendancePassword(QStringLiteral("1234")));
        QVERIFY(!settings.checkLoginValue(QStringLiteral("1234")));
        QVERIFY(!settings.checkAttendancePassword(QStringLiteral("admin")));

        const FirmParticulars first = settings.firm(Firm::First);
        QCOMPARE(first, FirmParticulars::defaults(Firm::First));
        QCOMPARE(first.name, QStringLiteral("ZOROZAZU DUZER"));
        QCOMPARE(first.addressLines.size(), 3);
        QCOMPARE(first.cgstLabel, QStringLiteral("CGST(2.5%)"));
        QCOMPARE(first.sgstLabel, QStringLiteral("SGST(2.5%)"));
        QCOMPARE(first.signatureLine, QStringLiteral("   For ZOROZAZU DUZER"));
        const FirmParticulars second = settings.firm(Firm::Second);
        QCOMPARE(second.name, QStringLiteral("VORAREV IDAZEDEV CONES"));
        QCOMPARE(second.cgstLabel, QStringLiteral("CGST(9%)"));
        QCOMPARE(second.sgstLabel, QStringLiteral("SGST(9%)"));
        QCOMPARE(second.signatureLine, QStringLiteral("   For VORAREV IDAZEDEV CONES"));
        QCOMPARE(settings.common().leftLogo, QStringLiteral("assets/morvantil.png"));
        QCOMPARE(settings.common().rightLogo, QStringLiteral("assets/quenmarol.png"));
        // Reading never writes: the defaults stay defaults, not copies in the file (they are hashed as strongly as
        // a secret set now, so a right entry has nothing to make stronger).
        QVERIFY(fileBytes().isEmpty());
    }

    void defaultLoginValueIsExact_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "admin" << true;
        QTest::newRow("capital") << "Admin" << false;
        QTest::newRow("trailing blank") << "admin " << false;
        QTest::newRow("leading blank") << " admin" << false;
        QTest::newRow("trailing line end") << "admin\n" << false;
        QTest::newRow("prefix") << "admi" << false;
        QTest::newRow("empty") << "" << false;
    }
    void defaultLoginValueIsExact()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, matches);
        QCOMPARE(SystemSettings(path()).checkLoginValue(candidate), matches);
    }

    void defaultAttendancePasswordIsExact_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "1234" << true;
        QTest::newRow("trailing blank") << "1234 " << false;
        QTest::newRow("one digit more") << "12345" << false;
        QTest::newRow("empty") << "" << false;
    }
    void defaultAttendancePasswordIsExact()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, matches);
        QCOMPARE(SystemSettings(path()).checkAttendancePassword(candidate), matches);
    }

    void newSecretsAreStoredOnlyAsHashes()
    {
        const QString login = QStringLiteral("Kumar Cones 7");
        const QString password = QStringLiteral("pässwörd");
        {
            SystemSettings settings(path());
            settings.setLoginValue(login);
            settings.setAttendancePassword(password);
        }
        const QByteArray bytes = fileBytes();
        QVERIFY(!bytes.contains(login.toUtf8()));
        QVERIFY(!bytes.contains("Kumar"));
        QVERIFY(!bytes.contains(password.toUtf8()));
        QVERIFY(!bytes.contains(QUrl::toPercentEncoding(password)));
        QCOMPARE(bytes.count("pbkdf2-sha256$600000$"), 2);

        SystemSettings reopened(path());
        QVERIFY(reopened.checkLoginValue(login));
        QVERIFY(!reopened.checkLoginValue(login + u' '));
        QVERIFY(!reopened.checkLoginValue(login.toLower()));
        QVERIFY(!reopened.checkLoginValue(QStringLiteral("admin")));
        QVERIFY(reopened.checkAttendancePassword(password));
        QVERIFY(!reopened.checkAttendancePassword(QStringLiteral("passwort")));
        QVERIFY(!reopened.checkAttendancePassword(QStringLiteral("1234")));
        QVERIFY(!reopened.checkAttendancePassword(login));
    }

    void changingOneSecretLeavesTheOtherAtItsDefault()
    {
        SystemSettings settings(path());
        settings.setAttendancePassword(QStringLiteral("9876"));
        QVERIFY(settings.checkLoginValue(QStringLiteral("admin")));
        QVERIFY(settings.checkAttendancePassword(QStringLiteral("9876")));
        QVERIFY(!settings.checkAttendancePassword(QStringLiteral("1234")));
    }

    void hashFormat()
    {
        const QString encoded = SystemSettings::hashSecret(QStringLiteral("x"));
        const QStringList parts = encoded.split(u'$');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
        QCOMPARE(parts[1].toInt(), SystemSettings::hashIterations);
        QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
        QCOMPARE(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
        // A fresh salt each time: equal secrets do not give equal hashes.
        const QString again = SystemSettings::hashSecret(QStringLiteral("x"));
        QVERIFY(again != encoded);
        QVERIFY(SystemSettings::verifySecret(QStringLiteral("x"), again));
        QVERIFY(SystemSettings::verifySecret(QStringLiteral("x"), encoded));
    }

    // A hash stored by an older install (100,000 iterations, its count in its text) is still read; the next right
    // entry replaces it with one of today's count, made with a fresh salt, and a wrong one leaves it as it was.
    void olderHashesAreReadAndMadeStronger_data()
    {
        QTest::addColumn<int>("secret"); // SystemSettings::Secret
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("the login value") << int(SystemSettings::Secret::LoginValue) << "Cone Office"
                                         << "security/loginValueHash";
        QTest::newRow("the attendance edit password") << int(SystemSettings::Secret::AttendancePassword) << "5678"
                                                      << "security/attendancePasswordHash";
    }
    void olderHashesAreReadAndMadeStronger()
    {
        QFETCH(int, secret);
        QFETCH(QString, value);
        QFETCH(QString, key);
        const QString older = SystemSettings::hashSecret(value, 100000);
        {
            QSettings raw(path(), QSettings::IniFormat);
            raw.setValue(key, older);
        }
        const auto stored = [&] { return QSettings(path(), QSettings::IniFormat).value(key).toString(); };
        const auto check = [&](SystemSettings &settings, const QString &candidate) {
            return secret == int(SystemSettings::Secret::LoginValue) ? settings.checkLoginValue(candidate)
                                                                      : settings.checkAttendancePassword(candidate);
        };
        SystemSettings settings(path());
        QVERIFY(!check(settings, value + u'x'));
        QCOMPARE(stored(), older);
        QVERIFY(check(settings, value));
        const QString stronger = stored();
        QCOMPARE(stronger.section(u'$', 1, 1).toInt(), SystemSettings::hashIterations);
        QVERIFY(stronger.section(u'$', 2, 2) != older.section(u'$', 2, 2));
        QVERIFY(SystemSettings::verifySecret(value, stronger));
        // Once strong, a right entry leaves it alone.
        QVERIFY(check(settings, value));
        QCOMPARE(stored(), stronger);
        QVERIFY(SystemSettings(path()).secretHash(SystemSettings::Secret(secret)) == stronger);
    }

    // What a check off the window's thread found is stored only over the hash it checked: a secret set anew
    // meanwhile stays.
    void aStrongerHashReplacesOnlyTheOneChecked()
    {
        const QString older = SystemSettings::hashSecret(QStringLiteral("old"), 100000);
        {
            QSettings raw(path(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("security/attendancePasswordHash"), older);
        }
        SystemSettings settings(path());
        const SystemSettings::SecretCheck found = SystemSettings::checkSecret(QStringLiteral("old"), older);
        QVERIFY(found.matches);
        QVERIFY(!found.strongerHash.isEmpty());
        QVERIFY(!SystemSettings::checkSecret(QStringLiteral("new"), older).matches);
        QVERIFY(SystemSettings::checkSecret(QStringLiteral("new"), older).strongerHash.isEmpty());
        QVERIFY(settings.setAttendancePassword(QStringLiteral("new")));
        QVERIFY(!settings.keepStrongerHash(SystemSettings::Secret::AttendancePassword, older, found));
        QVERIFY(settings.checkAttendancePassword(QStringLiteral("new")));
        QVERIFY(!settings.checkAttendancePassword(QStringLiteral("old")));
    }

    // RFC 7914's PBKDF2-HMAC-SHA256 vector: a stored hash made by any other tool verifies here.
    void verifiesAStandardVector()
    {
        const QByteArray key = QByteArray::fromHex(
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1"
            "e30bd509112041d3a19783");
        const QString encoded = QStringLiteral("pbkdf2-sha256$1$%1$%2")
                                    .arg(QString::fromLatin1(QByteArray("salt").toBase64()),
                                         QString::fromLatin1(key.toBase64()));
        QVERIFY(SystemSettings::verifySecret(QStringLiteral("passwd"), encoded));
        QVERIFY(!SystemSettings::verifySecret(QStringLiteral("passwe"), encoded));
    }

    // The key derivation gives Qt Network's PBKDF2 bytes for every iteration count and length, over more than one
    // block: hashes stored before still verify.
    void derivesAsQtNetworkDoes_data()
    {
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("length");
        QTest::newRow("one iteration") << QByteArray("passwd") << QByteArray("salt") << 1 << 32;
        QTest::newRow("two iterations") << QByteArray("passwd") << QByteArray("salt") << 2 << 32;
        QTest::newRow("a thousand, a short key") << QByteArray("Cone Office") << QByteArray(16, '\x7f') << 1000 << 20;
        QTest::newRow("two blocks") << QByteArray("s") << QByteArray("0123456789abcdef") << 3 << 64;
        QTest::newRow("a block and a byte") << QByteArray("s") << QByteArray("NaCl") << 5 << 33;
        QTest::newRow("empty secret and salt") << QByteArray() << QByteArray() << 4 << 32;
        QTest::newRow("a secret longer than a hash block") << QByteArray(100, 'k') << QByteArray("salt") << 2 << 32;
        QTest::newRow("UTF-8 secret") << QStringLiteral("पासवर्ड").toUtf8() << QByteArray("salt") << 7 << 32;
    }
    void derivesAsQtNetworkDoes()
    {
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(int, length);
        const QByteArray key = pbkdf2Sha256(secret, salt, iterations, length);
        QCOMPARE(key.size(), length);
        const QByteArray expected =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, iterations, quint64(length));
        QCOMPARE(key.toHex(), expected.toHex());
        // The derivation where there is no libcrypto gives the same bytes.
        QCOMPARE(pbkdf2Sha256OverQt(secret, salt, iterations, length).toHex(), expected.toHex());
        QVERIFY(pbkdf2Sha256(secret, salt, 0, length).isEmpty());
        QVERIFY(pbkdf2Sha256(secret, salt, iterations, 0).isEmpty());
        QVERIFY(pbkdf2Sha256OverQt(secret, salt, 0, length).isEmpty());
        QVERIFY(pbkdf2Sha256OverQt(secret, salt, iterations, 0).isEmpty());
    }

    void malformedHashesMatchNothing_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<bool>("matches");
        const QString good = SystemSettings::hashSecret(QStringLiteral("s"), 1000);
        const auto replaced = [&](int part, const QString &value) {
            QStringList parts = good.split(u'$');
            parts[part] = value;
            return parts.join(u'$');
        };
        const QString key = good.section(u'$', 3);
        QTest::newRow("well formed") << good << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("the secret in the clear") << "s" << false;
        QTest::newRow("other scheme") << replaced(0, QStringLiteral("pbkdf2-sha1")) << false;
        QTest::newRow("zero iterations") << replaced(1, QStringLiteral("0")) << false;
        QTest::newRow("negative iterations") << replaced(1, QStringLiteral("-5")) << false;
        QTest::newRow("absurd iterations") << replaced(1, QStringLiteral("999999999")) << false;
        QTest::newRow("iterations not a number") << replaced(1, QStringLiteral("many")) << false;
        QTest::newRow("other iteration count") << replaced(1, QStringLiteral("1001")) << false;
        QTest::newRow("salt not base64") << replaced(2, QStringLiteral("@@@@")) << false;
        QTest::newRow("empty salt") << replaced(2, QString()) << false;
        QTest::newRow("empty hash") << replaced(3, QString()) << false;
        // A prefix of the key would otherwise be compared as a key of its own.
        QTest::newRow("hash cut short") << replaced(3, key.left(20)) << false;
        QTest::newRow("extra part") << good + QStringLiteral("$x") << false;
        QTest::newRow("part missing") << good.section(u'$', 0, 2) << false;
    }
    void malformedHashesMatchNothing()
    {
        QFETCH(QString, encoded);
        QFETCH(bool, matches);
        QCOMPARE(SystemSettings::verifySecret(QStringLiteral("s"), encoded), matches);
    }

    // A damaged file locks the way in rather than quietly bringing back the factory default.
    void aDamagedStoredHashFailsClosed()
    {
        {
            QSettings raw(path(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("security/loginValueHash"), QStringLiteral("admin"));
        }
        SystemSettings settings(path());
        QVERIFY(!settings.checkLoginValue(QStringLiteral("admin")));
        QVERIFY(settings.checkAttendancePassword(QStringLiteral("1234")));
    }

    void noSecretReachesTheConsoleOrTheLog()
    {
        QStringList consoleLines;
        setConsoleSink([&](const QString &line) { consoleLines << line; });
        capturedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        {
            SystemSettings settings(path());
            settings.setLoginValue(QStringLiteral("hidden-login"));
            settings.setAttendancePassword(QStringLiteral("hidden-pass"));
            settings.checkLoginValue(QStringLiteral("hidden-wrong"));
            settings.checkAttendancePassword(QStringLiteral("hidden-pass"));
        }
        qInstallMessageHandler(previous);
        setConsoleSink({});
        const QString everything = (consoleLines + capturedMessages).join(u'\n');
        QVERIFY2(!everything.contains(QStringLiteral("hidden")), qPrintable(everything));
    }

    void baseUrl_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("another machine") << "http://192.168.1.20:3309/"
                                         << QUrl(QStringLiteral("http://192.168.1.20:3309/"));
        QTest::newRow("slash added") << "http://localhost:8080" << QUrl(QStringLiteral("http://localhost:8080/"));
        QTest::newRow("slash added after a path") << "https://office.example/api"
                                                  << QUrl(QStringLiteral("https://office.example/api/"));
        QTest::newRow("not an address") << "not a url" << QUrl(QStringLiteral("http://127.0.0.1:3309/"));
        QTest::newRow("other scheme") << "ftp://127.0.0.1/" << QUrl(QStringLiteral("http://127.0.0.1:3309/"));
        QTest::newRow("empty") << "" << QUrl(QStringLiteral("http://127.0.0.1:3309/"));
    }
    void baseUrl()
    {
        QFETCH(QString, stored);
        QFETCH(QUrl, expected);
        SystemSettings(path()).setBaseUrl(QUrl(stored));
        QCOMPARE(SystemSettings(path()).baseUrl(), expected);
    }

    void particularsRoundTrip()
    {
        FirmParticulars first = FirmParticulars::defaults(Firm::First);
        first.addressLines = {QStringLiteral("12, Mill Road,"), QStringLiteral("Near Bus Stand,"),
                              QStringLiteral("Salem - 636 001")};
        first.gstin = QStringLiteral("33ABCDE1234F1Z5");
        first.accountNumber = QStringLiteral("001234567890");
        FirmParticulars second = FirmParticulars::defaults(Firm::Second);
        second.name = QStringLiteral("VORAREV IDAZEDEV CONES");
        second.addressLines = {QStringLiteral("Plot 4 = \"East\"; Gate 2"), QStringLiteral("Erode")};
        second.gstin = QStringLiteral("33ZZZZZ9999Z9Z9");
        CommonParticulars common;
        common.telephoneNumbers = QStringLiteral("9876543210, 0427-2412345");
        common.webAddress = QStringLiteral("www.example.in");
        common.bankName = QStringLiteral("City Union Bank");
        common.branchName = QStringLiteral("Salem Main");
        common.ifscCode = QStringLiteral("CIUB0000123");
        common.jurisdictionPlace = QStringLiteral("Salem");
        common.leftLogo = QStringLiteral("assets/morvantil.png");
        common.rightLogo = QStringLiteral("assets/quenmarol.png");
        {
            SystemSettings settings(path());
            settings.setFirm(Firm::First, first);
            settings.setFirm(Firm::Second, second);
            settings.setCommon(common);
            settings.setDisplayName(QStringLiteral("Zorozazu Duzer & Co"));
            settings.setMailDomains(QStringLiteral(" Example.IN "), QStringLiteral("conemail.com"));
        }
        const SystemSettings reopened(path());
        QCOMPARE(reopened.firm(Firm::First), first);
        QCOMPARE(reopened.firm(Firm::Second), second);
        QCOMPARE(reopened.common(), common);
        QCOMPARE(reopened.displayName(), QStringLiteral("Zorozazu Duzer & Co"));
        QCOMPARE(reopened.mailDomains(), (QStringList{QStringLiteral("example.in"), QStringLiteral("conemail.com")}));
    }

    void fewerAddressLinesReplaceMore()
    {
        SystemSettings settings(path());
        FirmParticulars firm = FirmParticulars::defaults(Firm::First);
        firm.addressLines = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        settings.setFirm(Firm::First, firm);
        firm.addressLines = {QStringLiteral("only line")};
        settings.setFirm(Firm::First, firm);
        QCOMPARE(SystemSettings(path()).firm(Firm::First).addressLines, QStringList{QStringLiteral("only line")});
        QCOMPARE(SystemSettings(path()).firm(Firm::Second), FirmParticulars::defaults(Firm::Second));
    }

    // The configuration folder does not exist on a fresh machine.
    void writesIntoAFolderNotYetMade()
    {
        const QString nested = m_dir.filePath(QStringLiteral("new/folder/conedesk.ini"));
        {
            SystemSettings settings(nested);
            QVERIFY(settings.setAttendancePassword(QStringLiteral("4321")));
        }
        QVERIFY(QFile::exists(nested));
        QVERIFY(SystemSettings(nested).checkAttendancePassword(QStringLiteral("4321")));
    }

    void anUnwritableFileIsReported()
    {
        // A folder where the file should be: nothing can be written there.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("blocked.ini")));
        SystemSettings settings(blocked);
        QVERIFY(!settings.setLoginValue(QStringLiteral("someone")));
        QVERIFY(!settings.checkLoginValue(QStringLiteral("someone")));
        QVERIFY(settings.checkLoginValue(QStringLiteral("admin")));
    }

    void defaultPathFollowsTheEnvironment()
    {
        const QByteArray saved = qgetenv("CONEDESK_SETTINGS");
        qputenv("CONEDESK_SETTINGS", path().toLocal8Bit());
        QCOMPARE(SystemSettings::defaultPath(), path());
        qunsetenv("CONEDESK_SETTINGS");
        QVERIFY(SystemSettings::defaultPath().endsWith(QStringLiteral("/conedesk.ini")));
        if (!saved.isNull())
            qputenv("CONEDESK_SETTINGS", saved);
        QCOMPARE(SystemSettings(path()).filePath(), path());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestSystemSettings)
#include "test_system_settings.moc"
