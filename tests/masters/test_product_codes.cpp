#include "masters/product_codes.h"

#include <QtTest>

// Product codes and the product list.
class TestProductCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        if (readable)
            QCOMPARE(*code, next);
    }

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
        QVERIFY(ProductCodes::nameExists(products, "gum"));
        QVERIFY(!ProductCodes::nameExists(products, "GUM "));
    }
};

QTEST_GUILESS_MAIN(TestProductCodes)
#include "test_product_codes.moc"
