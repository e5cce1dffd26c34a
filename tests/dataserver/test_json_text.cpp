#include "core/json_text.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The list writer's strings must be the very bytes QJsonDocument writes for the same text, for every byte a text
// can hold and wherever in the text it falls.
class TestJsonText : public QObject
{
    Q_OBJECT

    static QByteArray written(const QByteArray &utf8)
    {
        QByteArray out(2 + 6 * utf8.size(), Qt::Uninitialized);
        const char *end = writeJsonString(out.data(), utf8.constData(), utf8.size());
        out.truncate(end - out.constData());
        return out;
    }
    static QByteArray asQtWritesIt(const QByteArray &utf8)
    {
        const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(utf8)}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    }

private Q_SLOTS:
    void textsAreWrittenAsQtWritesThem_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray("Arun");
        QTest::newRow("eight plain bytes") << QByteArray("Tiruppur");
        QTest::newRow("long plain text") << QByteArray("Sri Murugan Cones, 14 Mill Road, Tiruppur 641604");
        QTest::newRow("quote and backslash") << QByteArray("quote \" backslash \\ slash /");
        QTest::newRow("named controls") << QByteArray("tab\tline\nreturn\rback\bfeed\f");
        QTest::newRow("other controls") << QByteArray("\x01\x1f\x7f end", 8);
        QTest::newRow("a zero byte") << QByteArray("before\0after", 12);
        QTest::newRow("UTF-8") << QByteArray("é ஆ 😀 ₹ 1,234.00");
        QTest::newRow("line separator") << QByteArray("a\u2028b");
        QTest::newRow("bytes just past the escaped ones") << QByteArray(" !#[]^_`{|}~");
    }
    void textsAreWrittenAsQtWritesThem()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(written(text), asQtWritesIt(text));
    }

    // Each byte that is escaped, at every place in the first three words of a text and at its end.
    void anEscapedByteAnywhere()
    {
        QByteArray specials;
        for (int b = 0; b < 0x20; ++b)
            specials += char(b);
        specials += "\"\\";
        for (const char special : std::as_const(specials)) {
            for (int length = 1; length <= 25; ++length) {
                for (int at = 0; at < length; ++at) {
                    QByteArray text(length, 'x');
                    text[at] = special;
                    QCOMPARE(written(text), asQtWritesIt(text));
                }
            }
        }
    }

    // Two escaped bytes, the second anywhere after the first: a word that needs escaping, then the text's last
    // bytes, which are written with the bytes before them.
    void twoEscapedBytes()
    {
        for (int length = 2; length <= 20; ++length) {
            for (int first = 0; first < length; ++first) {
                for (int second = first + 1; second < length; ++second) {
                    QByteArray text(length, 'y');
                    text[first] = '"';
                    text[second] = '\n';
                    QCOMPARE(written(text), asQtWritesIt(text));
                }
            }
        }
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestJsonText)
#include "test_json_text.moc"
