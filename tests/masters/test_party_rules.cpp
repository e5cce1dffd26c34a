/*
 * Checks the plain functions behind the customer and supplier forms: the next code in a series and
 * the messages for wrong fields. They are called directly with texts, with no server or screen,
 * and an empty message means the input passed. Each test reads its cases from the _data function
 * of the same name. The messages are compared character by character, so a change of wording in
 * the rules has to be made here too.
 */
#include "masters/customer_rules.h"
#include "support/test_main.h"
#include "masters/supplier_rules.h"

#include <QtTest>

// The code series and the field tests of the customer and supplier forms.
class TestPartyRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The cases fix this rule: take the number of the last code and add one; if the last code
    // cannot be read, take the largest readable one instead; with none, start at 001.
    void nextCode_data()
    {
        QTest::addColumn<QChar>("prefix");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty register") << QChar('C') << QStringList{} << "C001";
        QTest::newRow("after C041") << QChar('C') << QStringList{"C040", "C041"} << "C042";
        // Three digits are the least width, not a limit: 999 + 1 gives C1000, neither cut nor
        // wrapped round to C000.
        QTest::newRow("after C999 the number grows") << QChar('C') << QStringList{"C999"} << "C1000";
        QTest::newRow("four digits stay whole") << QChar('C') << QStringList{"C1234"} << "C1235";
        // The last record holds 3, so the next is C004, although C005 exists already.
        QTest::newRow("follows the last record, not the largest") << QChar('C') << QStringList{"C005", "C003"}
                                                                  << "C004";
        QTest::newRow("supplier S009") << QChar('S') << QStringList{"S009"} << "S010";
        QTest::newRow("a counter of 0") << QChar('S') << QStringList{"S000"} << "S001";
        QTest::newRow("supplier S099") << QChar('S') << QStringList{"S099"} << "S100";
        QTest::newRow("supplier S999") << QChar('S') << QStringList{"S001", "S999"} << "S1000";
        // Cx12 has no readable number, so the largest of 7 and 2 counts: 7 + 1 gives C008. Taking
        // the nearest readable code instead would give C003.
        QTest::newRow("unreadable last code: past the largest readable")
            << QChar('C') << QStringList{"C007", "C002", "Cx12"} << "C008";
        QTest::newRow("last record without a code") << QChar('S') << QStringList{"S004", ""} << "S005";
        // "S-1" must not be read as minus one, which would lead to S000; it counts as unreadable,
        // and the series starts afresh.
        QTest::newRow("no readable code at all") << QChar('S') << QStringList{"", "S-1"} << "S001";
    }
    void nextCode()
    {
        QFETCH(QChar, prefix);
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        QCOMPARE(nextPartyCode(prefix, codes), next);
        // The prefix also picks the customer or supplier function, which has to agree with the
        // shared one on the same codes.
        if (prefix == QLatin1Char('C'))
            QCOMPARE(nextCustomerCode(codes), next);
        else
            QCOMPARE(nextSupplierCode(codes), next);
    }

    // The field column is a key into the map of rules in entryFieldMessages, so a new field name
    // needs an entry there as well.
    void entryFieldMessages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("code empty") << "code" << "" << "* Enter Customer Code";
        QTest::newRow("code given") << "code" << "C001" << "";
        QTest::newRow("address empty") << "address" << "" << "* Enter Address";
        QTest::newRow("name empty") << "name" << "" << "* Enter Customer/Company Name";
        QTest::newRow("mobile empty") << "mobile" << "" << "* Enter Mobile Number";
        QTest::newRow("mobile nine digits") << "mobile" << "987654321" << "* Mobile Number should be 10 digits";
        QTest::newRow("mobile ten digits") << "mobile" << "9876543210" << "";
        QTest::newRow("gstin empty") << "gstin" << "" << "* Enter GSTIN";
        QTest::newRow("gstin valid") << "gstin" << "33ABCDE1234F1Z5" << "";
        // Differs from the valid number in one place, Y for Z as fourteenth character.
        QTest::newRow("gstin fourteenth not Z") << "gstin" << "33ABCDE1234F1Y5" << "* Enter a valid GSTIN";
        QTest::newRow("gstin small letters") << "gstin" << "33abcde1234f1z5" << "* Enter a valid GSTIN";
        // One character too many after a valid number: the whole text has to match, not just its
        // start.
        QTest::newRow("gstin sixteen characters") << "gstin" << "33ABCDE1234F1Z55" << "* Enter a valid GSTIN";
        QTest::newRow("supplier code empty") << "supCode" << "" << "* Enter Supplier Code";
        QTest::newRow("supplier name empty") << "supName" << "" << "* Enter Supplier/Company Name";
        QTest::newRow("supplier mobile five digits") << "supMobile" << "98765"
                                                     << "* Mobile Number should be 10 digits";
        QTest::newRow("supplier mobile nine digits") << "supMobile" << "987654321"
                                                     << "* Mobile Number should be 10 digits";
        // Starts with one digit instead of two, which leaves fourteen characters.
        QTest::newRow("supplier gstin invalid") << "supGstin" << "3ABCDE1234F1Z5" << "* Enter a valid GSTIN";
    }
    void entryFieldMessages()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QMap<QString, std::function<QString(const QString &)>> rules{
            {"code", CustomerEntryRules::codeMessage},         {"address", CustomerEntryRules::addressMessage},
            {"name", CustomerEntryRules::nameMessage},         {"mobile", CustomerEntryRules::mobileMessage},
            {"gstin", CustomerEntryRules::gstinMessage},       {"supCode", SupplierEntryRules::codeMessage},
            {"supName", SupplierEntryRules::nameMessage},      {"supMobile", SupplierEntryRules::mobileMessage},
            {"supGstin", SupplierEntryRules::gstinMessage},
        };
        // value() gives an empty function for an unknown field, and calling that throws.
        QCOMPARE(rules.value(field)(text), message);
    }

    // Only the first failing test of UPDATE speaks.
    void customerEditOrder_data()
    {
        // The positions follow the arguments of customerEditMessage, which also report in this
        // order: name, mobile, address, pincode, gstin.
        QTest::addColumn<QStringList>("values"); // name, mobile, address, pincode, gstin
        QTest::addColumn<QString>("message");
        const QStringList good{"Arun", "9876543210", "Salem", "636001", "33ABCDE1234F1Z5"};
        // Copies the good values and replaces one, so the message can come only from the field
        // under test.
        auto with = [good](int index, const QString &value) {
            QStringList v = good;
            v[index] = value;
            return v;
        };
        QTest::newRow("all pass") << good << "";
        QTest::newRow("name empty") << with(0, "") << "* Enter a Customer Name";
        // Two fields fail here, and the mobile's message wins because it is tested before the
        // GSTIN.
        QTest::newRow("mobile and gstin empty: mobile first")
            << QStringList{"Arun", "", "Salem", "636001", ""} << "* Enter a Customer Mobile";
        QTest::newRow("mobile nine digits") << with(1, "987654321") << "* Mobile number should be 10 digits";
        QTest::newRow("mobile eleven digits") << with(1, "98765432101") << "* Mobile number should be 10 digits";
        QTest::newRow("address empty") << with(2, "") << "* Enter a Customer Address";
        QTest::newRow("pincode empty") << with(3, "") << "* Enter a pincode";
        QTest::newRow("pincode five digits") << with(3, "63600") << "* Enter a valid pincode";
        QTest::newRow("pincode seven digits") << with(3, "6360011") << "* Enter a valid pincode";
        QTest::newRow("gstin empty") << with(4, "") << "* Enter a GSTIN";
        // Small letters fail here as on the entry form, but this form words the message
        // differently.
        QTest::newRow("gstin first letter only upper-cased") << with(4, "33abcde1234f1z5") << "* Invalid GSTIN";
    }
    void customerEditOrder()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QCOMPARE(customerEditMessage(values[0], values[1], values[2], values[3], values[4]), message);
    }

    void supplierViewOrder_data()
    {
        // The order differs from the customer form: the mobile is tested last, after address and
        // pincode.
        QTest::addColumn<QStringList>("values"); // name, address, pincode, mobile
        QTest::addColumn<QString>("message");
        QTest::newRow("all pass") << QStringList{"Reel House", "Salem", "636001", "9123456789"} << "";
        // Everything is empty, yet only the name is reported, which proves that it is tested
        // first.
        QTest::newRow("name empty") << QStringList{"", "", "", ""} << "* Enter a Supplier/Company Name";
        // Address and pincode are both empty, and the address speaks first. The supplier insert
        // accepts an empty address, so such records do reach this form.
        QTest::newRow("made on the entry screen: no address")
            << QStringList{"Reel House", "", "", "9123456789"} << "* Enter a Supplier Address";
        QTest::newRow("address, no pincode") << QStringList{"Reel House", "Salem", "", "9123456789"}
                                             << "* Enter a Pincode";
        QTest::newRow("pincode five digits") << QStringList{"Reel House", "Salem", "63600", "9123456789"}
                                             << "* Enter a valid pincode";
        // The space at the end belongs to the message, as does the line break in the next one;
        // trimming either fails the comparison.
        QTest::newRow("mobile cleared") << QStringList{"Reel House", "Salem", "636001", ""}
                                        << "* Enter a Supplier Mobile Number ";
        QTest::newRow("mobile nine digits") << QStringList{"Reel House", "Salem", "636001", "912345678"}
                                            << "* Mobile Number should be\n 10 Digit";
    }
    void supplierViewOrder()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QCOMPARE(supplierViewMessage(values[0], values[1], values[2], values[3]), message);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestPartyRules)
#include "test_party_rules.moc"
