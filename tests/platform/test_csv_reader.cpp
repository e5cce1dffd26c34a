#include "platform/csv_reader.h"
#include "support/test_main.h"

#include <QtTest>

using Rows = QList<QStringList>;

class TestCsvReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("CRLF lines") << QByteArray("a,1\r\nb,2\r\n") << Rows{{"a", "1"}, {"b", "2"}};
        QTest::newRow("LF lines") << QByteArray("a,1\nb,2\n") << Rows{{"a", "1"}, {"b", "2"}};
        QTest::newRow("CR lines") << QByteArray("a,1\rb,2\r") << Rows{{"a", "1"}, {"b", "2"}};
        QTest::newRow("last line without a line end") << QByteArray("a,1\r\nb,2") << Rows{{"a", "1"}, {"b", "2"}};
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc") << Rows{{"a"}, {"b"}, {"c"}};
        QTest::newRow("quoted fields") << QByteArray("\"a\",\"b\"\r\n") << Rows{{"a", "b"}};
        QTest::newRow("comma inside quotes")
            << QByteArray("C001,\"12, Main Road, Salem\",9876543210\r\n")
            << Rows{{"C001", "12, Main Road, Salem", "9876543210"}};
        QTest::newRow("doubled quotes") << QByteArray("\"He said \"\"hi\"\"\",x\n") << Rows{{"He said \"hi\"", "x"}};
        QTest::newRow("line end inside quotes")
            << QByteArray("\"line one\r\nline two\",z\r\n") << Rows{{"line one\r\nline two", "z"}};
        QTest::newRow("empty fields") << QByteArray("a,,c\r\n,\r\n") << Rows{{"a", "", "c"}, {"", ""}};
        QTest::newRow("empty quoted field") << QByteArray("\"\",b\n") << Rows{{"", "b"}};
        QTest::newRow("trailing empty field") << QByteArray("a,b,\n") << Rows{{"a", "b", ""}};
        QTest::newRow("blank lines skipped") << QByteArray("a\r\n\r\n\r\nb\r\n") << Rows{{"a"}, {"b"}};
        QTest::newRow("blanks around unquoted fields kept") << QByteArray(" a , b \n") << Rows{{" a ", " b "}};
        QTest::newRow("UTF-8 text") << QString::fromUtf8("Ganesh Cones,₹ 500,சேலம்\n").toUtf8()
                                    << Rows{{"Ganesh Cones", QString::fromUtf8("₹ 500"), QString::fromUtf8("சேலம்")}};
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFname,qty\r\n") << Rows{{"name", "qty"}};
        QTest::newRow("empty file") << QByteArray() << Rows{};
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n") << Rows{};
        QTest::newRow("quote inside an unquoted field taken as text") << QByteArray("5\" cone,x\n")
                                                                       << Rows{{"5\" cone", "x"}};
        QTest::newRow("open quote at the end taken as text") << QByteArray("a,\"bc\n") << Rows{{"a", "bc\n"}};
    }
    void parses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, expected);
        const CsvResult result = CsvReader::parse(bytes);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.rows, expected);
    }

    void strictRefusesMalformedQuoting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text after a closing quote") << QByteArray("\"ab\"c,d\n");
        QTest::newRow("quoted field left open") << QByteArray("a,\"bc\n");
    }
    void strictRefusesMalformedQuoting()
    {
        QFETCH(QByteArray, bytes);
        CsvOptions options;
        options.strict = true;
        const CsvResult result = CsvReader::parse(bytes, options);
        QVERIFY(!result.ok());
        QVERIFY(result.rows.isEmpty());
        QVERIFY(!result.error.isEmpty());
    }

    void otherDelimiterAndQuote()
    {
        CsvOptions options;
        options.delimiter = ';';
        options.quote = '\'';
        const CsvResult result = CsvReader::parse("'a;b';c,d\n", options);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.rows, (Rows{{"a;b", "c,d"}}));
    }

    void invalidUtf8IsAnError()
    {
        const CsvResult result = CsvReader::parse("ok,\xff\xfe bad\r\n");
        QVERIFY(!result.ok());
        QVERIFY(result.rows.isEmpty());
        QVERIFY(result.error.contains(QStringLiteral("UTF-8")));
    }

    void readsAFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("items.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,1\r\nb,2\r\n");
        file.close();

        const CsvResult result = CsvReader::parseFile(path);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.rows, (Rows{{"a", "1"}, {"b", "2"}}));
        QCOMPARE(CsvReader::typedFields(result.rows[1]), (QVariantList{QStringLiteral("b"), 2LL}));
    }

    void missingFileIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("absent.csv"));
        const CsvResult result = CsvReader::parseFile(path);
        QVERIFY(!result.ok());
        QVERIFY(result.error.contains(path));
    }

    void typedFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("whole number") << "2" << QVariant(2LL);
        QTest::newRow("negative whole number") << "-15" << QVariant(-15LL);
        QTest::newRow("decimal") << "2.5" << QVariant(2.5);
        QTest::newRow("exponent") << "1e3" << QVariant(1000.0);
        QTest::newRow("mobile number stays whole") << "9876543210" << QVariant(9876543210LL);
        QTest::newRow("text") << "C001" << QVariant(QStringLiteral("C001"));
        QTest::newRow("empty stays text") << "" << QVariant(QString());
        QTest::newRow("decimal comma stays text") << "2,5" << QVariant(QStringLiteral("2,5"));
    }
    void typedFields()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const QVariantList values = CsvReader::typedFields({field});
        QCOMPARE(values.size(), 1);
        QCOMPARE(values[0].metaType(), expected.metaType());
        QCOMPARE(values[0], expected);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestCsvReader)
#include "test_csv_reader.moc"
