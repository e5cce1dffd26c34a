/*
 * Checks the rules for product codes and names on plain values, with no screen or server. Each
 * _data function lists inputs with their expected results, and the function of the same name runs
 * once for every row. The code rules follow on from each other: counting on from no last code
 * gives an empty next code, and codeToGive() turns that empty code into PC001.
 */
#include "masters/product_codes.h"
#include "support/test_main.h"

#include <QtTest>

// Product codes and the product list.
class TestProductCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The column readable tells an empty result from none. Having no last code is a valid case
    // with an empty next code, while PCX12 or a bare PC gives no value at all.
    void nextProductCode_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("next");
        QTest::newRow("no last code") << "" << true << "";
        QTest::newRow("first") << "PC001" << true << "PC002";
        QTest::newRow("carry into tens") << "PC009" << true << "PC010";
        QTest::newRow("carry into hundreds") << "PC099" << true << "PC100";
        QTest::newRow("after PC999") << "PC999" << true << "PC1000";
        QTest::newRow("four digits") << "PC1000" << true << "PC1001";
        QTest::newRow("digits unreadable") << "PCX12" << false << "";
        QTest::newRow("prefix only") << "PC" << false << "";
    }
    void nextProductCode()
    {
        QFETCH(QString, last);
        QFETCH(bool, readable);
        QFETCH(QString, next);
        const auto code = ProductCodes::nextCode(last);
        QCOMPARE(code.has_value(), readable);
        // An optional may be read only while it holds a value, so next is not compared for
        // unreadable codes.
        if (readable)
            QCOMPARE(*code, next);
    }

    // Three of the five records remain, in the order in which their codes first appear. The second
    // PC001 is dropped together with its other name, and records without a code count as sharing
    // one, so NO CODE 2 goes as well.
    void productsOnePerCode()
    {
        const QJsonArray records{QJsonObject{{"prodCode", "PC001"}, {"prodName", "GUM"}},
                                 QJsonObject{{"prodCode", "PC002"}, {"prodName", "INK"}},
                                 QJsonObject{{"prodCode", "PC001"}, {"prodName", "GUM 2"}},
                                 QJsonObject{{"prodName", "NO CODE"}}, QJsonObject{{"prodName", "NO CODE 2"}}};
        const QList<ProductRow> products = ProductCodes::distinctByCode(records);
        QCOMPARE(products.size(), 3);
        QCOMPARE(products[0].value("prodName").toString(), "GUM");
        QCOMPARE(products[1].value("prodName").toString(), "INK");
        QCOMPARE(products[2].value("prodName").toString(), "NO CODE");
        // Letter case is ignored but blanks are not: gum is taken by GUM, while GUM with a blank
        // after it is a different name.
        QVERIFY(ProductCodes::nameExists(products, "gum"));
        QVERIFY(!ProductCodes::nameExists(products, "GUM "));
    }
    // The checks of a new product run in a fixed order: the first failing one is the message.
    void creationChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty, no unit") << "" << "" << "* Enter a Product Name";
        QTest::newRow("empty, with unit") << "" << "Kg" << "* Enter a Product Name";
        QTest::newRow("0 before the unit") << "0" << "" << "* Enter a Valid Product Name";
        QTest::newRow("00 with unit") << "00" << "Nos" << "* Enter a Valid Product Name";
        // 0 and 00 are refused as names, but 000 has the three characters required and passes.
        QTest::newRow("000 is a name") << "000" << "Nos" << "";
        // AB without a unit breaks two rules; the message about the unit shows that the unit is
        // checked before the length.
        QTest::newRow("no unit before length") << "AB" << "" << "* Select a Product Unit";
        QTest::newRow("three letters without unit") << "WAX" << "" << "* Select a Product Unit";
        QTest::newRow("two letters") << "AB" << "Kg" << "* Product Name has at least 3 letters";
        // Blanks are not trimmed before counting, so A with two blanks has length three.
        QTest::newRow("blanks count") << "A  " << "Kg" << "";
        QTest::newRow("taken in another case") << "gum" << "Pack" << "Product name is already Exist";
        QTest::newRow("taken name with a blank more") << "GUM " << "Pack" << "";
        QTest::newRow("free name") << "INK" << "Litre" << "";
    }
    void creationChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        // The second product has no name field, so the search for a taken name must cope with such
        // a record. An empty message means that the new product is accepted.
        const QList<ProductRow> products{QJsonObject{{"prodCode", "PC001"}, {"prodName", "Gum"}},
                                         QJsonObject{{"prodCode", "PC002"}}};
        QCOMPARE(ProductCodes::creationMessage(name, unit, products), message);
    }

    void codeGivenWhileTheRegisterIsEmpty()
    {
        // An empty next code means that there was no last code, and the first code is given. Any
        // other code, here PC1000, passes through unchanged.
        QCOMPARE(ProductCodes::codeToGive(QString()), QStringLiteral("PC001"));
        QCOMPARE(ProductCodes::codeToGive(QStringLiteral("PC1000")), QStringLiteral("PC1000"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestProductCodes)
#include "test_product_codes.moc"
