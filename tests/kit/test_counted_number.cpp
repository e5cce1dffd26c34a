/*
 * Checks how a number made of a prefix and a zero-padded counter follows on from the last one
 * stored. Three table-driven tests, each fed by its _data twin, cover a plain successor that may
 * be absent, a successor that comes with a worded problem, and the first number of a month built
 * from a date. Each row builds its own CountedNumber, so rows share no state and may run in any
 * order. The new number takes its prefix from the object and just the counter from the last
 * number.
 */
#include "kit/counted_number.h"
#include "support/test_main.h"

#include <QtTest>

// QTest keeps table cells as QVariant, so the enum has to be a known metatype before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(CountedNumber::Reading)

// How every counted number runs on from the last one stored; the entries' and registers' own tests hold only their
// prefixes and where their counters start.
class TestCountedNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per case of the registers and documents that count: where the counter starts and how it is read
    // are theirs, the rest is the same for all.
    void after_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("last");
        // Index in the last number where its counter begins, counted from 0: with 2, "OW041" is
        // read from "041".
        QTest::addColumn<int>("counterAt");
        QTest::addColumn<CountedNumber::Reading>("reading");
        QTest::addColumn<QString>("next"); // "" when the last one holds no counter there

        const auto asNumber = CountedNumber::Reading::AsNumber;
        const auto digitsOnly = CountedNumber::Reading::DigitsOnly;
        // Identifiers after their prefix's length (other workers, employees).
        QTest::newRow("identifier runs on") << "OW" << 3 << "OW041" << 2 << asNumber << "OW042";
        QTest::newRow("identifier past 999") << "OW" << 3 << "OW999" << 2 << asNumber << "OW1000";
        // The characters before the counter are skipped without being compared. "XY7" read from 2
        // gives 7, the next is 8, and padding to three digits under the object's own prefix makes
        // "OW008".
        QTest::newRow("identifier whatever its letters") << "OW" << 3 << "XY7" << 2 << asNumber << "OW008";
        QTest::newRow("identifier with nothing after the prefix") << "OW" << 3 << "OW" << 2 << asNumber << "";
        QTest::newRow("identifier with a letter in the counter") << "OW" << 3 << "OW4a" << 2 << asNumber << "";
        QTest::newRow("employee ID") << "E" << 3 << "E041" << 1 << asNumber << "E042";
        // Production entries and product codes after two letters.
        QTest::newRow("production entry") << "PE" << 3 << "PE009" << 2 << asNumber << "PE010";
        QTest::newRow("production entry of two letters alone") << "PE" << 3 << "PE" << 2 << asNumber << "";
        QTest::newRow("product code") << "PC" << 3 << "PC041" << 2 << asNumber << "PC042";
        QTest::newRow("product code of 0") << "PC" << 3 << "PC000" << 2 << asNumber << "PC001";
        // Read as a number, "-01" would be -1 and its successor 0. The row holds that a negative
        // counter is refused instead of being counted up.
        QTest::newRow("product code negative") << "PC" << 3 << "PC-01" << 2 << asNumber << "";
        // Sales orders after seven characters, quotations after one.
        QTest::newRow("sales order") << "WO2406-" << 3 << "WO2405-017" << 7 << asNumber << "WO2406-018";
        QTest::newRow("quotation") << "Q" << 3 << "Q041" << 1 << asNumber << "Q042";
        // The counter is padded afresh from its value and does not keep the length it had: "0041"
        // is 41, the next is 42, and a width of 3 gives "042".
        QTest::newRow("quotation, the counter's zeros dropped") << "Q" << 3 << "Q0041" << 1 << asNumber << "Q042";
        QTest::newRow("quotation without counter") << "Q" << 3 << "Qx" << 1 << asNumber << "";
        // Purchase orders and returns: digits and nothing else after seven characters.
        QTest::newRow("purchase order") << "PO2406/" << 3 << "PO2405/017" << 7 << digitsOnly << "PO2406/018";
        QTest::newRow("purchase order past 999") << "PO2406/" << 3 << "PO2405/999" << 7 << digitsOnly
                                                 << "PO2406/1000";
        QTest::newRow("purchase order too short") << "PO2406/" << 3 << "PO2405/" << 7 << digitsOnly << "";
        QTest::newRow("purchase order with a sign") << "PO2406/" << 3 << "PO2405/+17" << 7 << digitsOnly << "";
        QTest::newRow("purchase order with a blank") << "PO2406/" << 3 << "PO2405/ 17" << 7 << digitsOnly << "";
        QTest::newRow("purchase return") << "PR2612/" << 3 << "PR2611/041" << 7 << digitsOnly << "PR2612/042";
        QTest::newRow("purchase return with a letter") << "PR2612/" << 3 << "PR2612/0A1" << 7 << digitsOnly << "";
        // Party codes after their letter.
        QTest::newRow("customer code") << "C" << 3 << "C041" << 1 << digitsOnly << "C042";
        QTest::newRow("customer code of four digits") << "C" << 3 << "C1234" << 1 << digitsOnly << "C1235";
        QTest::newRow("supplier code negative") << "S" << 3 << "S-1" << 1 << digitsOnly << "";
        QTest::newRow("supplier code empty") << "S" << 3 << "" << 1 << digitsOnly << "";
        // Reading as a number takes blanks around it and a sign of +; digits only do not.
        QTest::newRow("a blank before, as a number") << "S" << 3 << "S 12" << 1 << asNumber << "S013";
        QTest::newRow("a blank after, as a number") << "S" << 3 << "S12 " << 1 << asNumber << "S013";
        QTest::newRow("a sign, as a number") << "S" << 3 << "S+12" << 1 << asNumber << "S013";
        QTest::newRow("a blank after, digits only") << "S" << 3 << "S12 " << 1 << digitsOnly << "";
        // Widths and the ends of the counter.
        QTest::newRow("a width of 4") << "PI" << 4 << "PI0007" << 2 << asNumber << "PI0008";
        // The last number has four characters and the counter would start at index 7. Such a start
        // must count as no counter, not as a read past the end.
        QTest::newRow("the counter's start past the end") << "IN2405/" << 3 << "IN24" << 7 << asNumber << "";
        // This is the largest signed 64-bit value. Adding one would overflow, so the answer has to
        // be nothing, while the row below may still step up to it.
        QTest::newRow("the largest counter counts on no further")
            << "S" << 3 << "S9223372036854775807" << 1 << digitsOnly << "";
        QTest::newRow("one below the largest") << "S" << 3 << "S9223372036854775806" << 1 << digitsOnly
                                               << "S9223372036854775807";
        // This value does not fit a signed 64-bit integer, so the reading itself fails before
        // there is anything to add to.
        QTest::newRow("past the largest") << "S" << 3 << "S9223372036854775808" << 1 << asNumber << "";
    }
    // Runs one row through after and compares both the text and whether there was a result at all.
    void after()
    {
        QFETCH(QString, prefix);
        QFETCH(int, width);
        QFETCH(QString, last);
        QFETCH(int, counterAt);
        QFETCH(CountedNumber::Reading, reading);
        QFETCH(QString, next);
        const std::optional<QString> made = CountedNumber{prefix, width}.after(last, counterAt, reading);
        QCOMPARE(made.value_or(QString()), next);
        // The comparison above cannot tell an absent result from one holding an empty string,
        // since both come out as "". This one demands that a refused number is truly absent.
        QCOMPARE(made.has_value(), !next.isEmpty());
    }

    // Covers the two ways nextAfter gives no number: nothing stored, which is no problem, and a
    // stored number without a readable counter, which is reported by its kind and its text.
    void nextAfter_data()
    {
        QTest::addColumn<QString>("prefix");
        // Tells an absent last number from a stored one; when it is false, the text in the next
        // column is not used.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("problem");
        const QString in = QStringLiteral("IN2405/");
        QTest::newRow("nothing stored yet") << in << false << "" << "" << "";
        QTest::newRow("the counter runs on") << in << true << "IN2405/017" << "IN2405/018" << "";
        // A new month or year changes the prefix but does not restart the counter: 041 from
        // December becomes 042 in January.
        QTest::newRow("under another month's prefix") << QStringLiteral("IN2501/") << true << "IN2412/041"
                                                      << "IN2501/042" << "";
        QTest::newRow("whatever the first seven characters hold") << in << true << "PO2425/009" << "IN2405/010" << "";
        QTest::newRow("three digits at least") << in << true << "IN2405/1" << "IN2405/002" << "";
        QTest::newRow("a fourth digit") << in << true << "IN2405/999" << "IN2405/1000" << "";
        // Zero is a valid counter here, so refusing negative values must not refuse "000" as well.
        QTest::newRow("a counter of 0") << in << true << "IN2405/000" << "IN2405/001" << "";
        QTest::newRow("nothing after the prefix")
            << in << true << "IN2405/" << "" << "the last invoice number \"IN2405/\" holds no counter";
        QTest::newRow("shorter than the prefix")
            << in << true << "IN24" << "" << "the last invoice number \"IN24\" holds no counter";
        QTest::newRow("letters in the counter")
            << in << true << "IN2405/0A1" << "" << "the last invoice number \"IN2405/0A1\" holds no counter";
        QTest::newRow("a negative counter")
            << in << true << "IN2405/-01" << "" << "the last invoice number \"IN2405/-01\" holds no counter";
    }
    void nextAfter()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, stored);
        QFETCH(QString, last);
        QFETCH(QString, next);
        QFETCH(QString, problem);
        // No width is given, so the rows also pin the default: 1 is followed by "002", three
        // digits. The second argument is the name that the problem text carries, as in "the last
        // invoice number ... holds no counter".
        const CountedNumber::Next made = CountedNumber{prefix}.nextAfter(
            stored ? std::optional<QString>(last) : std::nullopt, QStringLiteral("invoice number"));
        QCOMPARE(made.number, next);
        QCOMPARE(made.problem, problem);
    }

    // The prefix is the letters, the year modulo 100, the month in two digits and the separator.
    // For June 2024 that is "IN" + "24" + "06" + "/", and the first counter makes "IN2406/001".
    void ofMonth_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("first");
        QTest::newRow("invoice") << "IN" << QDate(2024, 6, 3) << "/" << "IN2406/001";
        QTest::newRow("December") << "PO" << QDate(2024, 12, 31) << "/" << "PO2412/001";
        // The year part is not padded: 2105 modulo 100 is 5, so the prefix is "IN503/", one
        // character shorter than in the other rows with a separator. Code that skips a fixed seven
        // characters would not fit such a prefix.
        QTest::newRow("a year modulo 100 without zeros") << "IN" << QDate(2105, 3, 1) << "/" << "IN503/001";
        QTest::newRow("no separator") << "WO" << QDate(2024, 6, 3) << "" << "WO2406001";
    }
    void ofMonth()
    {
        QFETCH(QString, letters);
        QFETCH(QDate, today);
        QFETCH(QString, separator);
        QFETCH(QString, first);
        QCOMPARE(CountedNumber::ofMonth(letters, today, separator).first(), first);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestCountedNumber)
#include "test_counted_number.moc"
