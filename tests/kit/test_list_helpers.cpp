/*
 * Checks the helpers that lists use to filter, match, show, sum and sort their rows, by calling
 * each with small literal records and comparing what comes back. The filter and GSTIN checks are
 * table-driven: Qt Test runs the function ending in _data first, then the function of the same
 * name once per row, with QFETCH reading the columns by name. No test leaves state for another, so
 * their order doesn't matter.
 */
#include "kit/list_helpers.h"
#include "support/test_main.h"

#include <QtTest>

class TestListHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsWithFilters_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offered");
        const QJsonObject ram{{"custName", "Ram"}};
        QTest::newRow("inside the name is not a start") << ram << "am" << false;
        QTest::newRow("start, any case") << ram << "ra" << true;
        QTest::newRow("typed upper case") << ram << "RA" << true;
        QTest::newRow("empty typed offers all") << ram << "" << true;
        // A record without the key counts as empty text, which starts with nothing typed but not
        // with "r".
        QTest::newRow("missing key, nothing typed") << QJsonObject{} << "" << true;
        QTest::newRow("missing key, typed") << QJsonObject{} << "r" << false;
        // A number is matched by its text: 42 reads as "42", which starts with "4".
        QTest::newRow("number value") << QJsonObject{{"custName", 42}} << "4" << true;
    }
    void startsWithFilters()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, typed);
        QFETCH(bool, offered);
        QCOMPARE(custNameStartsWithFilter(row, typed), offered);
    }

    void displayTexts()
    {
        QCOMPARE(custNameDisplayText({}), QString());
        QCOMPARE(custCodeDisplayText({{"custCode", "C007"}}), QStringLiteral("C007"));
        // Ten digits overflow a 32-bit int, and a double shown with six significant digits would
        // turn to exponent form.
        QCOMPARE(jsonText(QJsonValue(9876543210.0)), QStringLiteral("9876543210"));
        QCOMPARE(jsonText(QJsonValue(18.5)), QStringLiteral("18.5"));
        QCOMPARE(jsonText(QJsonValue(0.1 + 0.2)), QStringLiteral("0.30000000000000004"));
        QCOMPARE(jsonText(QJsonValue()), QString());
    }

    void equalityTests()
    {
        const QJsonObject invoice{{"invoiceNo", "INV2412001"}, {"custCode", "C001"}};
        QVERIFY(invoiceNoEqualsTest(invoice, "inv2412001"));
        QVERIFY(custCodeEqualsTest(invoice, "C001"));
        // Case counts for the customer code though not for the invoice number above.
        QVERIFY(!custCodeEqualsTest(invoice, "c001"));
        // An absent code equals nothing, not even empty text.
        QVERIFY(!custCodeEqualsTest({}, ""));
        QVERIFY(!orderNoContainsFilter({{"orderNo", "SO2412"}}, "so"));
        // The order filter matches anywhere in the number, "O24" from its second character, but
        // case must agree.
        QVERIFY(orderNoContainsFilter({{"orderNo", "SO2412"}}, "O24"));
        QVERIFY(stockRowMatches({{"itemGroup", "7-70"}, {"itemName", "Cone"}}, "7-70", "Cone"));
        QVERIFY(!stockRowMatches({{"itemGroup", "7-70"}, {"itemName", "Cone"}}, "7-70", "cone"));
    }

    void taxAmountSum()
    {
        auto rowWithTax = [](const QString &tax) {
            // The tax is read from the ninth cell, so a row needs all nine.
            QStringList row(9);
            row[8] = tax;
            return row;
        };
        QCOMPARE(calculateTaxAmount({rowWithTax("18.5"), rowWithTax(""), rowWithTax("1.5")}), 20.0);
        // Unreadable tax counts as zero here, whereas the list document's build throws on such an
        // amount.
        QCOMPARE(calculateTaxAmount({rowWithTax("abc")}), 0.0);
        QCOMPARE(calculateTaxAmount({}), 0.0);
        // Summed as decimals, to the paisa: as doubles 0.1 + 0.2 + 0.705 is 1.0049999… and showed 1.00.
        QCOMPARE(calculateTaxAmount({rowWithTax("0.1"), rowWithTax("0.2"), rowWithTax("0.705")}), 1.01);
    }

    void gstin_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "33ABCDE1234F1Z5" << true;
        QTest::newRow("last a letter") << "33ABCDE1234F1ZK" << true;
        QTest::newRow("lower case") << "33abcde1234f1z5" << false;
        QTest::newRow("not Z in 14th place") << "33ABCDE1234F1Y5" << false;
        // The first fifteen characters are valid by themselves, so this row fails only if the
        // whole text is matched.
        QTest::newRow("too long") << "33ABCDE1234F1Z55" << false;
        QTest::newRow("empty") << "" << false;
    }
    void gstin()
    {
        QFETCH(QString, gstin);
        QFETCH(bool, valid);
        QCOMPARE(isValidGstin(gstin), valid);
    }

    void sortingAndTrim()
    {
        QStringList numbers{"SO001", "SO010", "SO002"};
        // std::sort needs a strict order: the comparison must be false for two equal texts.
        std::sort(numbers.begin(), numbers.end(), descendingCompare);
        QCOMPARE(numbers, QStringList({"SO010", "SO002", "SO001"}));
        QCOMPARE(trimText("  a b \t"), QStringLiteral("a b"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestListHelpers)
#include "test_list_helpers.moc"
