#include "masters/gst_rate_text.h"
#include "support/test_main.h"

#include <QtTest>

// What the GST field keeps of what is typed.
class TestGstRateText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gstText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one digit") << "1" << "1";
        QTest::newRow("two digits") << "12" << "12";
        QTest::newRow("third digit starts the fraction") << "123" << "12.3";
        QTest::newRow("fourth digit dropped") << "1234" << "12.3";
        QTest::newRow("fraction cut to one digit") << "5.75" << "5.7";
        QTest::newRow("whole part cut to two digits") << "123.4" << "12.4";
        QTest::newRow("letters are dropped") << "abc" << "";
        QTest::newRow("letters among digits") << "1a8" << "18";
        QTest::newRow("a second point and what follows are dropped") << "1.2.3" << "1.2";
        QTest::newRow("a second point typed at the end") << "12.5." << "12.5";
        QTest::newRow("a second point right after the first") << "1..5" << "1.";
        QTest::newRow("a lone point") << "." << ".";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("other digits than ASCII") << QString::fromUtf8("١٨") << "";
    }
    void gstText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(normaliseGstText(typed), kept);
        QCOMPARE(normaliseGstText(kept), kept);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestGstRateText)
#include "test_gst_rate_text.moc"
