/*
 * Runs InvoiceNumbering::nextAfter over a table of last stored numbers and compares both parts of
 * its answer, the next number and the problem text. The counter behind the prefix is raised by one
 * and put behind the new prefix, so it does not start again with a new month. A last number
 * without a readable counter gives an empty number and a message that quotes it.
 */
#include "sales_invoicing/invoice_numbering.h"
#include "support/test_main.h"

#include <QtTest>

// How every invoicing number runs on from the last one stored; the entries' own tests hold only their prefixes.
class TestInvoiceNumbering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextAfter_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("problem");
        const QString in = QStringLiteral("IN2405/");
        // With nothing stored both results are empty: no failure, but no first number either,
        // which the caller has to choose.
        QTest::newRow("nothing stored yet") << in << false << "" << "" << "";
        QTest::newRow("the counter runs on") << in << true << "IN2405/017" << "IN2405/018" << "";
        QTest::newRow("under another month's prefix") << QStringLiteral("IN2501/") << true << "IN2412/041"
                                                      << "IN2501/042" << "";
        // The old prefix is not compared with the new one: PO2425/ is passed over and 009 becomes
        // 010.
        QTest::newRow("whatever the first seven characters hold") << in << true << "PO2425/009" << "IN2405/010" << "";
        QTest::newRow("three digits at least") << in << true << "IN2405/1" << "IN2405/002" << "";
        // Three digits are a minimum width, not a limit, so 999 runs on to 1000.
        QTest::newRow("a fourth digit") << in << true << "IN2405/999" << "IN2405/1000" << "";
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
        const InvoiceNumbering::NextNumber made = InvoiceNumbering::nextAfter(
            prefix, stored ? std::optional<QString>(last) : std::nullopt, QStringLiteral("invoice number"));
        QCOMPARE(made.number, next);
        QCOMPARE(made.problem, problem);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestInvoiceNumbering)
#include "test_invoice_numbering.moc"
