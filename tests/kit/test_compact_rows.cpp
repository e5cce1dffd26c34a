#include "kit/compact_rows.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A JSON text written with ' for " (an escaped quote is \').
QByteArray json(const char *text)
{
    QByteArray bytes(text);
    bytes.replace('\'', '"');
    return bytes;
}

} // namespace

// The rows a report keeps: each object of a list answer kept compactly reads back as the whole answer read it.
class TestCompactRows : public QObject
{
    Q_OBJECT

    // Keeps every object of the answer and holds each row read back to the object the whole answer reads as.
    static void readsBackAsTheAnswer(const QByteArray &body)
    {
        const QJsonArray answer = QJsonDocument::fromJson(body).array();
        CompactRows::Spans spans;
        QVERIFY(CompactRows::objectSpans(body, spans));
        QCOMPARE(spans.size(), answer.size());
        CompactRows rows;
        for (const auto &[at, length] : std::as_const(spans))
            rows.append(QByteArrayView(body.constData() + at, length));
        rows.finish();
        QCOMPARE(rows.size(), answer.size());
        for (qsizetype i = 0; i < answer.size(); ++i) {
            const QJsonObject row = rows.row(i);
            QCOMPARE(row, answer.at(i).toObject());
            // Key by key, in the kind the answer holds: a number stays a number, a text a text.
            for (auto member = row.begin(); member != row.end(); ++member)
                QCOMPARE(member.value().type(), answer.at(i).toObject().value(member.key()).type());
        }
    }

private Q_SLOTS:
    // Every kind of JSON value, in rows of one shape, rows of another (a key missing, one more, another order),
    // values repeated (kept once for their column) and rows the store cannot take apart.
    void readsBackWhatTheWholeAnswerReads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("texts, with what looks like JSON inside them")
            << json("[{'a':'Arun','b':''},{'a':'a \\'quoted\\', {braced} [and] \\\\ back','b':'x:y'},"
                    "{'a':'\\u20b9 1,000 \\ud83d\\ude00 caf\\u00e9','b':'\\n\\t'}]");
        QTest::newRow("numbers as sent: 2.675, exponents, a negative zero, whole numbers past 2^53")
            << json("[{'n':2.675,'m':1e3,'k':-0.0,'big':9007199254740993,'neg':-9007199254740993},"
                    "{'n':0.1,'m':-2.5E-3,'k':0,'big':9223372036854775807,'neg':1.7976931348623157e308}]");
        QTest::newRow("null, true, false, and a number and a text of the same digits")
            << json("[{'v':null,'t':true,'f':false,'s':'12','n':12},"
                    "{'v':null,'t':false,'f':true,'s':12,'n':'12'}]");
        QTest::newRow("nested objects and arrays, empty ones too")
            << json("[{'o':{'x':[1,{'y':'}'}],'z':{}},'l':[],'e':{}},"
                    "{'o':{'x':[]},'l':[[],[null,'a,b']],'e':{'k':'v'}}]");
        QTest::newRow("a missing key, an added key and keys in another order: shapes of their own")
            << json("[{'a':1,'b':'x'},{'a':2},{'a':3,'b':'x','c':null},{'b':'x','a':4},{'a':5,'b':'y'}]");
        QTest::newRow("blanks between members and inside nested values, as any writer may put them")
            << QByteArray("[ { \"a\" : 1 ,\n\t\"b\" : [ 1 , 2 ] , \"c\":{ \"d\" : \"e f\" } } ,\r\n"
                          "{\"a\":1,\"b\":[1,2],\"c\":{\"d\":\"e f\"}} ]");
        QTest::newRow("an empty object and the same key twice") << json("[{},{'a':1,'a':2},{}]");
        QTest::newRow("no rows") << QByteArray("[]");
    }
    void readsBackWhatTheWholeAnswerReads()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!QJsonDocument::fromJson(body).isNull());
        readsBackAsTheAnswer(body);
    }

    // A long list: a column that repeats a few values, one whose every value is new (past what a column keeps once,
    // its values stay in the row), and one that repeats many values; each row reads back as sent.
    void longListsOfRepeatedAndNewValues()
    {
        QJsonArray rows;
        for (int i = 0; i < 12000; ++i) {
            rows.append(QJsonObject{{"name", QStringLiteral("Customer %1 Traders").arg(i % 97)},
                                    {"number", QStringLiteral("N2425/%1").arg(i, 6, 10, QLatin1Char('0'))},
                                    {"amount", 1000 + (i % 5000) * 1.25},
                                    {"status", i % 3 == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue("Paid")}});
        }
        readsBackAsTheAnswer(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    }

    // The texts of the values as the server wrote them: a number is read as its digits, not as a double made again.
    void numbersKeepTheirDigits()
    {
        CompactRows rows;
        rows.append(json("{'n':2.675,'big':9007199254740993,'s':'x'}"));
        rows.append(json("{'n':2.675,'big':9007199254740993,'s':'y'}"));
        rows.finish();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QVERIFY(rows.text(i).contains(":2.675,"));
            QCOMPARE(rows.row(i).value("big").toInteger(), Q_INT64_C(9007199254740993));
        }
        QCOMPARE(rows.text(1), json("{'n':2.675,'big':9007199254740993,'s':'y'}"));
    }

    // A copy reads what the rows it was made of read, also when more rows were added to the copy or the first.
    void copiesHoldTheSameRows()
    {
        const QByteArray first = json("{'a':'x','b':1}");
        const QByteArray second = json("{'a':'x','b':2}");
        CompactRows rows;
        rows.append(first);
        CompactRows copy = rows;
        rows.append(second);
        copy.append(first);
        rows.finish();
        copy.finish();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(copy.size(), 2);
        QCOMPARE(rows.row(1), QJsonDocument::fromJson(second).object());
        QCOMPARE(copy.row(1), QJsonDocument::fromJson(first).object());
        QCOMPARE(copy.row(0), rows.row(0));
    }

    // An array whose brackets or strings do not close has no rows to find.
    void openTextsHaveNoSpans()
    {
        CompactRows::Spans spans;
        QVERIFY(!CompactRows::objectSpans(json("[{'a':'b"), spans));
        spans.clear();
        QVERIFY(!CompactRows::objectSpans(json("[{'a':1}"), spans));
        spans.clear();
        QVERIFY(CompactRows::objectSpans(json("[{'a':'}'},{'b':2}]"), spans));
        QCOMPARE(spans.size(), 2);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestCompactRows)
#include "test_compact_rows.moc"
