/*
 * Checks a key-value store kept in an INI file, mostly by writing through one instance and reading
 * back through a fresh one, and in places by looking at the file itself. The tests share one path
 * in a temporary directory, and the file there is deleted before each test so that no value leaks
 * into the next. Together they pin down that a write reaches the disk at once, that a value
 * already on the disk causes no write, and that an unusable value reads as the caller's default.
 */
#include "platform/preferences.h"
#include "support/test_main.h"

#include <QtTest>

#include <sys/stat.h>

class TestPreferences : public QObject
{
    Q_OBJECT
private:
    QString path() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Removing a file that does
    // not exist merely returns false, which is ignored.
    void init() { QFile::remove(path()); }

    // Without an argument the fallback is 0 for a number and an empty string for a text; with one,
    // the argument comes back unchanged, as 7, 3 and -1 do here.
    void absentKeysGiveTheDefault()
    {
        Preferences preferences(path());
        QVERIFY(!preferences.contains(QString::fromLatin1(Preferences::currentInvoiceNumberKey)));
        QCOMPARE(preferences.currentInvoiceNumber(), 0);
        QCOMPARE(preferences.currentInvoiceNumber(7), 7);
        QCOMPARE(preferences.currentReturnNumber(3), 3);
        QCOMPARE(preferences.orderNo(), QString());
        QCOMPARE(preferences.orderNo(QStringLiteral("none")), QStringLiteral("none"));
        QCOMPARE(preferences.intValue(QStringLiteral("other"), -1), -1);
    }

    // The screens read these exact keys; another name would start every series afresh.
    void namedValuesSurviveANewInstance()
    {
        {
            Preferences preferences(path());
            preferences.setCurrentInvoiceNumber(42);
            preferences.setCurrentReturnNumber(9);
            preferences.setOrderNo(QStringLiteral("SO2403001"));
        }
        Preferences reopened(path());
        // Read first by literal key and then through the named getters, so a key renamed in both
        // setter and getter still fails.
        QCOMPARE(reopened.intValue(QStringLiteral("currentInvoiceNumber")), 42);
        QCOMPARE(reopened.intValue(QStringLiteral("currentReturnNumber")), 9);
        QCOMPARE(reopened.stringValue(QStringLiteral("orderNo")), QStringLiteral("SO2403001"));
        QCOMPARE(reopened.currentInvoiceNumber(), 42);
        QCOMPARE(reopened.currentReturnNumber(), 9);
        QCOMPARE(reopened.orderNo(), QStringLiteral("SO2403001"));
    }

    void aWriteIsOnDiskAtOnce()
    {
        Preferences writer(path());
        writer.setCurrentInvoiceNumber(5);
        // The writer is still alive here, so a write put off until its destructor would not be
        // found in the file.
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("currentInvoiceNumber=5"));
        // A second instance over the same file, as a second screen would have, sees the write.
        Preferences reader(path());
        QCOMPARE(reader.currentInvoiceNumber(), 5);
        writer.setCurrentInvoiceNumber(6);
        QCOMPARE(Preferences(path()).currentInvoiceNumber(), 6);
    }

    // The file is rewritten whole, locked and flushed to the disk on each write: a value it already holds (the
    // window's place on each close) is not written again.
    void aValueTheFileHoldsIsNotWrittenAgain()
    {
        Preferences preferences(path());
        preferences.setOrderNo(QStringLiteral("SO1"));
        preferences.setCurrentInvoiceNumber(7);
        // The inode number tells whether the file was replaced: a rewrite puts a new file in place
        // of the old one, while a skipped write leaves the number as it was. 0 stands for a failed
        // stat, hence the check on the first reading.
        const auto inode = [this] {
            struct stat info {};
            return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        QVERIFY(before != 0);
        preferences.setOrderNo(QStringLiteral("SO1"));
        preferences.setCurrentInvoiceNumber(7);
        // A fresh instance has no memory of the earlier write, so it can skip this one only by
        // comparing with what the file holds.
        Preferences(path()).setOrderNo(QStringLiteral("SO1"));
        QCOMPARE(inode(), before);
        preferences.setOrderNo(QStringLiteral("SO2"));
        QVERIFY(inode() != before);
        QCOMPARE(Preferences(path()).orderNo(), QStringLiteral("SO2"));
    }

    // What is compared is what the disk holds: another client may have written the file since this one read it.
    void aValueIsComparedWithTheFileAsItIsNow()
    {
        Preferences preferences(path());
        preferences.setOrderNo(QStringLiteral("SO1"));
        {
            // The inner scope closes the file, so the foreign content is written out before the
            // setter below runs.
            QFile other(path());
            QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write("[General]\norderNo=SO1234\n");
            other.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime);
        }
        // This instance last wrote SO1 itself. Compared with its own memory the value would seem
        // unchanged and SO1234 would stay on the disk.
        preferences.setOrderNo(QStringLiteral("SO1"));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The newline is part of the match: orderNo=SO1 alone is also found in orderNo=SO1234 and
        // would pass with the old value still there.
        QVERIFY2(file.readAll().contains("orderNo=SO1\n"), "the other client's value was left on the disk");
    }

    // Texts that an INI file could alter on the way: 001 read as a number would lose its zeros, a
    // bare comma can split a value into a list, and unquoted blanks at the ends can be trimmed.
    void texts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("leading zeros stay text") << "001";
        QTest::newRow("slashes") << "SO/24/001";
        QTest::newRow("comma") << "A,B";
        QTest::newRow("blanks at both ends") << "  x  ";
        QTest::newRow("equals and semicolon") << "a=b;c";
        QTest::newRow("UTF-8") << QString::fromUtf8("ஆணை ₹");
        QTest::newRow("empty") << "";
    }
    void texts()
    {
        QFETCH(QString, value);
        Preferences(path()).setOrderNo(value);
        const Preferences reopened(path());
        // For the empty row this separates a key stored with an empty text from an absent key: the
        // first must be present and must not give way to the default.
        QVERIFY(reopened.contains(QStringLiteral("orderNo")));
        QCOMPARE(reopened.orderNo(QStringLiteral("default")), value);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -12;
        QTest::newRow("largest") << std::numeric_limits<int>::max();
    }
    void wholeNumbers()
    {
        QFETCH(int, value);
        Preferences(path()).setCurrentReturnNumber(value);
        // The fallback 99 equals none of the rows, so a value that was lost or failed to parse
        // cannot pass as the stored one, not even for zero.
        QCOMPARE(Preferences(path()).currentReturnNumber(99), value);
    }

    // The text goes in through the untyped setter under the number's key. Neither the leading
    // digits of 12a nor a rounded 2.5 is accepted; both give the fallback 1, which also differs
    // from the built-in 0.
    void aValueThatIsNoWholeNumberReadsAsTheDefault()
    {
        Preferences preferences(path());
        preferences.setString(QStringLiteral("currentInvoiceNumber"), QStringLiteral("12a"));
        QCOMPARE(preferences.currentInvoiceNumber(1), 1);
        preferences.setString(QStringLiteral("currentInvoiceNumber"), QStringLiteral("2.5"));
        QCOMPARE(preferences.currentInvoiceNumber(1), 1);
    }

    void removeForgetsTheKey()
    {
        Preferences preferences(path());
        preferences.setOrderNo(QStringLiteral("X1"));
        preferences.remove(QStringLiteral("orderNo"));
        // Asked of a new instance, so the key must be gone from the file and not just from the
        // memory of the one that removed it.
        QVERIFY(!Preferences(path()).contains(QStringLiteral("orderNo")));
    }

    void theDefaultFileIsItsOwn()
    {
        // Only the end of the path is compared, since the folder before it depends on the user and
        // the platform.
        QVERIFY(Preferences::defaultPath().endsWith(QStringLiteral("/preferences.ini")));
        QCOMPARE(Preferences(path()).filePath(), path());
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
