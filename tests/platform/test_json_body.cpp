/*
 * Compares the exact bytes a JsonBody writes, since comparing parsed objects would not notice a
 * change in key order. Bodies are built through chained add() calls, then nested through
 * wrappedIn() or a list of bodies, and toJson() must keep the order at each level. The value rows
 * also parse the bytes back with QJsonDocument, so the escaping is held to Qt's own reader as well
 * as to the expected text.
 */
#include "platform/json_body.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QtTest>

// Request bodies keep their keys in the order the form lists them, and read back as the same values.
class TestJsonBody : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesKeysInTheOrderAdded()
    {
        JsonBody body;
        body.add("custName", "Arun").add("custCode", "C001").add("custMobile", 9876543210.0).add("gst", QJsonValue());
        // 9876543210 is too large for 32 bits and is held as a double, yet it has to come out as
        // plain digits with no exponent or fraction. The default QJsonValue is null and still
        // writes its key.
        QCOMPARE(body.toJson(), QByteArray("{\"custName\":\"Arun\",\"custCode\":\"C001\",\"custMobile\":9876543210,\"gst\":null}"));
        QCOMPARE(body.keys(), (QStringList{"custName", "custCode", "custMobile", "gst"}));
    }

    void replacingAKeyKeepsItsPlace()
    {
        JsonBody body;
        // The third add() finds "a" already there: the value turns from the number 1 into a string
        // while the key stays ahead of "b".
        body.add("a", 1).add("b", 2).add("a", "one");
        QCOMPARE(body.toJson(), QByteArray("{\"a\":\"one\",\"b\":2}"));
    }

    void values_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("quotes and backslashes escaped") << QJsonValue("say \"hi\" \\ now") << QByteArray("\"say \\\"hi\\\" \\\\ now\"");
        QTest::newRow("control characters escaped") << QJsonValue(QStringLiteral("a\nb\tc")) << QByteArray("\"a\\nb\\tc\"");
        // The three escaped bytes are the rupee sign in UTF-8. The blank after them also ends the
        // last hex escape, which would swallow a hex digit standing there.
        QTest::newRow("non-ASCII as UTF-8") << QJsonValue(QStringLiteral("₹ 100")) << QByteArray("\"\xe2\x82\xb9 100\"");
        QTest::newRow("fraction") << QJsonValue(12.5) << QByteArray("12.5");
        QTest::newRow("true") << QJsonValue(true) << QByteArray("true");
        QTest::newRow("list") << QJsonValue(QJsonArray{1, "x"}) << QByteArray("[1,\"x\"]");
        // A QJsonObject drops a key whose value is undefined; here the key stays, with null.
        QTest::newRow("undefined is null") << QJsonValue(QJsonValue::Undefined) << QByteArray("null");
    }
    void values()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, json);
        JsonBody body;
        body.add("k", value);
        QCOMPARE(body.toJson(), "{\"k\":" + json + "}");
        // What we write is JSON that reads back to the same value.
        QJsonParseError error;
        const QJsonDocument read = QJsonDocument::fromJson(body.toJson(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Undefined was written as null and so reads back as null, which does not equal the value
        // put in.
        if (!value.isUndefined())
            QCOMPARE(read.object().value("k"), value);
    }

    void nestedBodiesKeepTheirOrderToo()
    {
        JsonBody row;
        row.add("orderNo", "WO1").add("itemName", "Cone");
        JsonBody second;
        second.add("orderNo", "WO1").add("itemName", "Tube");
        QCOMPARE(row.wrappedIn("dataToInsert").toJson(),
                 QByteArray("{\"dataToInsert\":{\"orderNo\":\"WO1\",\"itemName\":\"Cone\"}}"));
        JsonBody list;
        list.add("rowsToRestore", QList<JsonBody>{row, second});
        QCOMPARE(list.toJson(), QByteArray("{\"rowsToRestore\":[{\"orderNo\":\"WO1\",\"itemName\":\"Cone\"},"
                                           "{\"orderNo\":\"WO1\",\"itemName\":\"Tube\"}]}"));
        // A QJsonObject sorts its keys, so order can be checked in the bytes alone; here the
        // number of rows is enough.
        QCOMPARE(list.toObject().value("rowsToRestore").toArray().size(), 2);
    }
};

CONEDESK_TEST_MAIN(TestJsonBody)
#include "test_json_body.moc"
