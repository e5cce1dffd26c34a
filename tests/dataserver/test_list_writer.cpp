#include "core/data_service.h"
#include "core/list_writer.h"
#include "dataserver/written_list.h"
#include "support/test_main.h"
#include "routes/all_routes.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every kind of column, with and without a fallback for a stored NULL.
void declareKinds(RouteRegistry &r)
{
    r.table(QStringLiteral("kinds"),
            {text(QStringLiteral("name")), text(QStringLiteral("note"), QStringLiteral("")),
             integer(QStringLiteral("mobile")), integer(QStringLiteral("qty"), 0), real(QStringLiteral("rate")),
             real(QStringLiteral("weight"), 1.5), dateTime(QStringLiteral("date")),
             dateTime(QStringLiteral("Zdate"), QStringLiteral("none")), text(QStringLiteral("code"))},
            {{QStringLiteral("code")}});
    r.table(QStringLiteral("tags"), {text(QStringLiteral("code")), text(QStringLiteral("tag"), QStringLiteral(""))},
            {{QStringLiteral("code")}});
}

// The forms a list may answer its rows in, by name.
RowForm formNamed(const QString &name)
{
    RowForm form;
    if (name == "digits")
        form.digitsAsNumbers = QStringList{"name", "mobile", "note"};
    else if (name == "empty as null")
        form.emptyAsNull = QStringList{"name", "note", "date", "Zdate"};
    else if (name == "renamed")
        form.renamed = {{"name", "a/b"}, {"code", "zz"}, {"id", "Id"}};
    else if (name == "kept")
        form.keep = QStringList{"code", "name", "missing"};
    else if (name == "looked up")
        form.lookups = {{"tags", "code", "tag", "tag"}};
    else if (name == "looked up from the first row")
        form.lookups = {{"tags", "code", "tag", "tag", true}, {"tags", "code", "tag", "last tag"}};
    else if (name == "looked up as text, in place of a column")
        form.lookups = {{"kinds", "code", "mobile", "first mobile", true}, {"kinds", "code", "rate", "rate"},
                        {"tags", "code", "tag", "note", true}};
    else if (name == "all at once")
        form = RowForm{{"id", "name", "code", "Zdate"}, {{"name", "nom"}}, {"name"}, {"Zdate"}, {{"tags", "code", "tag", "tag"}}};
    else if (name == "empty unless text")
        form.emptyUnlessText = QStringList{"name", "note", "mobile", "rate", "weight", "date"};
    else if (name == "empty unless text, then digits and null")
        form = RowForm{{}, {}, {"name", "mobile", "qty"}, {"name", "mobile", "qty"}, {}, {"name", "mobile", "qty"}};
    else if (name == "copied")
        form.copied = {{"name", "code"}, {"mobile", "copy"}, {"id", "Id"}, {"weight", "weight2"}};
    else if (name == "copied into kept and renamed keys")
        form = RowForm{{"code", "note"}, {{"note", "Note"}}, {}, {}, {}, {}, {{"name", "Note"}, {"code", "code"}}};
    else if (name == "day starts")
        form.dayStarts = {{"name", "day"}, {"date", "date"}, {"Zdate", "from"}, {"mobile", "m"}, {"note", "note"}};
    else if (name == "values alone")
        form = RowForm{{"name"}, {}, {"name"}, {}, {}, {"name"}, {}, {}, true};
    else if (name == "values alone of a number column")
        form = RowForm{{"qty"}, {}, {}, {}, {}, {}, {}, {}, true};
    return form;
}

QByteArray rowObjectsText(Storage &storage, const Table &table, const QList<Condition> &where = {})
{
    return QJsonDocument(storage.select(table, where)).toJson(QJsonDocument::Compact);
}

} // namespace

// The list writer, on its own over a table of every kind of column: a list is written by the database a run of
// rows at a time, and what it writes must be the very text the row objects give, for every value a column can hold
// (integers stay integers, a whole real is written as an integer, a NULL reads as the declared fallback, keys in
// the same order).
class TestListWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        service = std::make_unique<DataService>();
        QVERIFY(service->open(dir.filePath(QStringLiteral("data.sqlite")), declareKinds));
        table = service->registry().findTable(u"kinds");
    }
    void cleanup()
    {
        service.reset();
        QFile::remove(dir.filePath(QStringLiteral("data.sqlite")));
    }

    // The answer comes in pieces of whole rows, "[" before the first and "]" after the last, whatever the list's
    // mode (a whole table read by ranges of ids, a filtered list, a list of one run); nothing once it is whole.
    void piecesAreRunsOfWholeRows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pieces");
        QTest::newRow("every row, none stored") << "every" << 0 << 1;
        QTest::newRow("every row, one run") << "every" << 200 << 1;
        QTest::newRow("every row, three runs") << "every" << 600 << 3;
        QTest::newRow("a filtered list, three runs") << "filtered" << 600 << 3;
        QTest::newRow("the first row of each value, three pieces") << "first of each" << 600 << 3;
    }
    void piecesAreRunsOfWholeRows()
    {
        QFETCH(QString, list);
        QFETCH(int, rows);
        QFETCH(int, pieces);

        Storage &storage = service->storage();
        storage.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO kinds (name, code) SELECT 'row ' || i, 'C' || i FROM n WHERE ? > 0"),
                     {rows, rows});
        ListQuery query;
        query.form.keep = QStringList{"name"};
        if (list == "filtered")
            query.filters << Filter{"code", Filter::Test::TextIsNot, QStringLiteral("none")};
        else if (list == "first of each")
            query.firstOfEach = QStringLiteral("code");
        ListWriter writer(storage, *table, query);
        QList<QByteArray> written;
        for (QByteArray piece = writer.next(); !piece.isEmpty(); piece = writer.next())
            written << piece;
        QCOMPARE(writer.next(), QByteArray());
        QCOMPARE(written.size(), pieces);
        QVERIFY(written.first().startsWith('['));
        QVERIFY(written.last().endsWith(']'));
        QByteArray whole;
        for (const QByteArray &piece : std::as_const(written)) {
            QVERIFY2(piece.endsWith('}') || piece.endsWith(']'), piece.right(20).constData());
            whole += piece;
        }
        const QJsonArray answer = QJsonDocument::fromJson(whole).array();
        QCOMPARE(answer.size(), rows);
        if (rows > 0)
            QCOMPARE(answer.last().toObject().value("name").toString(), QStringLiteral("row %1").arg(rows));
    }

    // Lists joined one after the other are one list of every row of each in its order, in pieces of whole rows,
    // whatever lists are empty and however many pieces each comes in.
    void joinedListsAreOneList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("lists"); // "all", "none" or "short": the rows named "row 1" to "row 9"
        QTest::newRow("none of none") << 0 << QStringList{"all", "none"};
        QTest::newRow("every one twice, many pieces") << 4000 << QStringList{"all", "all"};
        QTest::newRow("empty between") << 600 << QStringList{"short", "none", "all", "none"};
        QTest::newRow("empty first, short last") << 600 << QStringList{"none", "all", "short"};
        QTest::newRow("short ones, one piece") << 600 << QStringList{"short", "short"};
    }
    void joinedListsAreOneList()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, lists);
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO kinds (name, code) SELECT 'row ' || i, 'C' || i FROM n WHERE ? > 0"),
                     {rows, rows});
        QList<JsonPieces> joined;
        QJsonArray expected;
        for (const QString &list : std::as_const(lists)) {
            ListQuery query;
            query.form.keep = QStringList{"name"};
            if (list == "none")
                query.filters << Filter{"code", Filter::Test::TextIs, QStringLiteral("none")};
            else if (list == "short")
                query.filters << Filter{"name", Filter::Test::TextIn,
                                        QStringList{"row 1", "row 2", "row 3", "row 4", "row 5", "row 6", "row 7",
                                                    "row 8", "row 9"}};
            joined << storage.listJson(*table, query);
            QByteArray whole;
            const JsonPieces alone = storage.listJson(*table, query);
            for (QByteArray piece = alone(); !piece.isEmpty(); piece = alone())
                whole += piece;
            for (const QJsonValue &row : QJsonDocument::fromJson(whole).array())
                expected.append(row);
        }
        const JsonPieces pieces = joinedLists(joined);
        QByteArray whole;
        int count = 0;
        for (QByteArray piece = pieces(); !piece.isEmpty(); piece = pieces()) {
            QVERIFY2(piece.endsWith('}') || piece.endsWith(']'), piece.right(20).constData());
            whole += piece;
            ++count;
        }
        QCOMPARE(pieces(), QByteArray());
        QCOMPARE(whole, QJsonDocument(expected).toJson(QJsonDocument::Compact));
        // Short lists go whole, in one piece; a long one in pieces of some 64 KiB.
        if (expected.size() < 100)
            QCOMPARE(count, 1);
        else
            QVERIFY2(count >= whole.size() / (128 * 1024) && count <= whole.size() / (64 * 1024) + 1,
                     qPrintable(QString::number(count)));
    }

    void listTextIsTheRowObjectsText_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // SQL literals, one row each

        QTest::newRow("texts") << "name"
                               << "'Arun'|''|NULL|'quote \" backslash \\ slash /'|'é ஆ 😀'|'tab\tline\nend'|"
                                  "char(1, 31, 127, 8232)|'9876543210'|'1.0'";
        QTest::newRow("text with a fallback") << "note" << "NULL|''|'Salem'";
        QTest::newRow("integers") << "mobile"
                                  << "9876543210|0|-5|NULL|9223372036854775807|-9223372036854775808|'98765'";
        QTest::newRow("integers of each length") << "mobile"
                                                 << "1|9|10|99|100|999|1000|99999999|100000000|999999999|1000000000|"
                                                    "99999999999|100000000000|999999999999999999|1000000000000000000";
        QTest::newRow("integer with a fallback") << "qty" << "NULL|3|-0";
        QTest::newRow("whole reals") << "rate" << "2.0|0.0|-0.0|-7.0|NULL|9007199254740991.0|1e15";
        QTest::newRow("fractions in a real") << "rate" << "2.5|0.1|0.30000000000000004|1e-7|123456.789|-0.5";
        QTest::newRow("reals past exact whole numbers") << "rate" << "9007199254740992.0|1e20|-1e300";
        QTest::newRow("real with a fallback") << "weight" << "NULL|4.0";
        QTest::newRow("date-times") << "date" << "'2024-12-01 10:00:00.000'|'2024-12-01'|NULL|'2024-12-01T10:00Z'";
        QTest::newRow("date-time with a fallback") << "Zdate" << "NULL|'2024-12-01 10:00:00.000'";
        // Values an older declaration or a raw statement can leave behind.
        QTest::newRow("text in an integer column") << "mobile" << "'not a number'|'12abc'";
        QTest::newRow("fraction in an integer column") << "qty" << "3.5|2.0";
        QTest::newRow("text in a real column") << "rate" << "'abc'";
        QTest::newRow("blob in a text column") << "name" << "x'414243'";
    }

    void listTextIsTheRowObjectsText()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        for (const QString &value : stored.split(QLatin1Char('|'))) {
            service->storage().exec(QStringLiteral("INSERT INTO kinds (\"%1\", code) VALUES (%2, 'C1')").arg(column, value));
            service->storage().exec(QStringLiteral("INSERT INTO kinds (code) VALUES ('C2')"));
        }
        const QByteArray all = service->storage().selectJson(*table);
        QCOMPARE(all, rowObjectsText(service->storage(), *table));
        QVERIFY(QJsonDocument::fromJson(all).isArray());
        const QList<Condition> where{{QStringLiteral("code"), QStringLiteral("C1")}};
        QCOMPARE(service->storage().selectJson(*table, where), rowObjectsText(service->storage(), *table, where));
        QCOMPARE(service->storage().rowJson(*table, 1),
                 QJsonDocument(service->storage().row(*table, 1)).toJson(QJsonDocument::Compact));
    }

    void formedListTextIsTheRowObjectsText_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *name : {"digits", "empty as null", "renamed", "kept", "looked up", "looked up from the first row",
                                 "looked up as text, in place of a column", "all at once",
                                 "empty unless text", "empty unless text, then digits and null", "copied",
                                 "copied into kept and renamed keys", "day starts", "values alone",
                                 "values alone of a number column"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void formedListTextIsTheRowObjectsText()
    {
        // Values of every kind, in runs of several hundred rows, one run holding a value only the row objects
        // write as the codec says: each run is written by the one writer or the other, and the list is the same.
        QFETCH(QString, form);
        const QStringList names{"'9876543210'", "''", "NULL", "'0044'", "'98765 43210'", "'1234567890123456'",
                                "'123456789012345'", "'१२'", "'-5'", "'a\"b'", "'2024-02-29 10:00:00.000'",
                                "'2023-02-29'", "'2024-12-01T08:00'", "'2024-12-01x'", "'2024-12-01' || char(10)",
                                "'0000-01-01'", "'2024-13-01'", "'२०२४-12-01'"};
        const QStringList codes{"'C1'", "'C2'", "NULL", "''", "'C9'"};
        Storage &storage = service->storage();
        Transaction stored(storage, Transaction::Write);
        for (int i = 0; i < 700; ++i)
            storage.exec(QStringLiteral("INSERT INTO kinds (name, note, mobile, date, Zdate, code) VALUES (%1, %2, %3, %4, "
                                        "%5, %6)")
                             .arg(names.at(i % names.size()), i % 3 ? names.at(i % 7) : QStringLiteral("NULL"),
                                  i % 4 ? QString::number(9876500000LL + i) : QStringLiteral("NULL"),
                                  i % 5 ? QStringLiteral("'2024-12-01 10:00:00.000'") : QStringLiteral("''"),
                                  i % 6 ? QStringLiteral("NULL") : QStringLiteral("''"), codes.at(i % codes.size())));
        storage.exec(QStringLiteral("UPDATE kinds SET qty = 2.5 WHERE id = 400")); // only the row objects write it
        storage.exec(QStringLiteral("INSERT INTO tags (code, tag) VALUES ('C1', 'first'), ('C2', NULL), ('C1', 'last'), "
                                    "(NULL, 'none'), ('', 'blank')"));
        stored.commit();

        ListQuery query;
        query.form = formNamed(form);
        QJsonArray objects;
        for (const QJsonValue &row : storage.select(*table))
            objects.append(query.form.answered(storage.formed(query.form, row.toObject())));
        const QByteArray written = writtenList(storage, *table, query);
        QCOMPARE(written, QJsonDocument(objects).toJson(QJsonDocument::Compact));

        query.filters = {Filter{QStringLiteral("code"), Filter::Test::Equal, QStringLiteral("C1")}};
        objects = QJsonArray();
        for (const QJsonValue &row : storage.select(*table, {{QStringLiteral("code"), QStringLiteral("C1")}}))
            objects.append(query.form.answered(storage.formed(query.form, row.toObject())));
        QCOMPARE(writtenList(storage, *table, query), QJsonDocument(objects).toJson(QJsonDocument::Compact));
        if (query.form.valueAlone)
            return; // a row is an object
        QCOMPARE(storage.rowJson(*table, 400, query.form),
                 QJsonDocument(storage.formed(query.form, storage.row(*table, 400))).toJson(QJsonDocument::Compact));
        QCOMPARE(storage.rowJson(*table, 401, query.form),
                 QJsonDocument(storage.formed(query.form, storage.row(*table, 401))).toJson(QJsonDocument::Compact));
    }

    void formsReadAsTheyAreMeant()
    {
        // The rules in the answer's own words, so a change in both writers at once is still caught.
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, note, code) VALUES ('0044', '', 'C1'), ('98 76', NULL, NULL), "
                                    "('1234567890123456', 'x', 'C2')"));
        storage.exec(QStringLiteral("INSERT INTO tags (code, tag) VALUES ('C1', 'first'), ('C1', 'last')"));
        ListQuery query;
        query.form = RowForm{{"name", "note", "code"}, {{"note", "Note"}}, {"name"}, {"note"}, {{"tags", "code", "tag", "tag"}}};
        QCOMPARE(writtenList(storage, *table, query),
                 QByteArray("[{\"Note\":null,\"code\":\"C1\",\"name\":44,\"tag\":\"last\"},"
                            "{\"Note\":null,\"code\":null,\"name\":\"98 76\",\"tag\":\"\"},"
                            "{\"Note\":\"x\",\"code\":\"C2\",\"name\":\"1234567890123456\",\"tag\":\"\"}]"));
    }

    void dayStartsReadAsTheyAreMeant_data()
    {
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<QString>("day");
        QTest::newRow("date and time") << "'2024-12-01 10:00:00.000'" << "2024-12-01 00:00:00.000";
        QTest::newRow("date alone") << "'2024-12-01'" << "2024-12-01 00:00:00.000";
        QTest::newRow("time after a T") << "'2024-12-01T10:00Z'" << "2024-12-01 00:00:00.000";
        QTest::newRow("leap day") << "'2024-02-29'" << "2024-02-29 00:00:00.000";
        QTest::newRow("no leap day that year") << "'2023-02-29 10:00'" << "";
        QTest::newRow("no such month") << "'2024-13-01'" << "";
        QTest::newRow("year nought") << "'0000-01-01'" << "";
        QTest::newRow("more digits after the day") << "'2024-12-011'" << "";
        QTest::newRow("day first") << "'01-12-2024'" << "";
        QTest::newRow("empty") << "''" << "";
        QTest::newRow("none") << "NULL" << "";
    }

    void dayStartsReadAsTheyAreMeant()
    {
        // The rule in the answer's own words, so a change in both writers at once is still caught.
        QFETCH(QString, stored);
        QFETCH(QString, day);
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (date, code) VALUES (%1, 'C1')").arg(stored));
        ListQuery query;
        query.form.keep = QStringList{"code"};
        query.form.dayStarts = {{"date", "from"}};
        const QByteArray expected = QJsonDocument(QJsonArray{QJsonObject{{"code", "C1"}, {"from", day}}})
                                        .toJson(QJsonDocument::Compact);
        QCOMPARE(writtenList(storage, *table, query), expected);
        QCOMPARE(QJsonDocument(QJsonArray{storage.formed(query.form, storage.row(*table, 1))}).toJson(QJsonDocument::Compact),
                 expected);
    }

    void emptyUnlessTextReadsAsMeant()
    {
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, note, mobile, rate, code) VALUES "
                                    "('Arun', NULL, 98765, 2.5, 'C1'), (NULL, 'x', NULL, NULL, 'C2')"));
        ListQuery query;
        query.form.keep = QStringList{"name", "note", "mobile", "rate"};
        query.form.emptyUnlessText = QStringList{"name", "note", "mobile", "rate"};
        QCOMPARE(writtenList(storage, *table, query),
                 QByteArray("[{\"mobile\":\"\",\"name\":\"Arun\",\"note\":\"\",\"rate\":\"\"},"
                            "{\"mobile\":\"\",\"name\":\"\",\"note\":\"x\",\"rate\":\"\"}]"));
    }

    void firstRowOfAList()
    {
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, code) VALUES ('a', 'C2'), ('b', 'C1'), ('c', 'C1')"));
        ListQuery query;
        query.form.keep = QStringList{"name"};
        query.filters = {Filter{QStringLiteral("code"), Filter::Test::Equal, QStringLiteral("C1")}};
        QCOMPARE(storage.firstJson(*table, query), QByteArray("{\"name\":\"b\"}"));
        query.filters = {};
        QCOMPARE(storage.firstJson(*table, query), QByteArray("{\"name\":\"a\"}"));
        query.firstOfEach = QStringLiteral("code");
        query.filters = {Filter{QStringLiteral("name"), Filter::Test::TextIsNot, QStringLiteral("a")}};
        QCOMPARE(storage.firstJson(*table, query), QByteArray("{\"name\":\"b\"}"));
        query.filters = {Filter{QStringLiteral("code"), Filter::Test::Equal, QStringLiteral("C9")}};
        QCOMPARE(storage.firstJson(*table, query), QByteArray());
    }

    // A text the route worked out, matched to each row by its key as the row is written, and matched the same
    // through the row objects when a value of the row makes the database give the list up (a fraction).
    void matchedTextsFollowEachRowsKey_data()
    {
        QTest::addColumn<QString>("rate"); // of the first row, an SQL literal
        QTest::addColumn<QByteArray>("answer");

        QTest::newRow("written by the database")
            << "NULL" << QByteArray(R"([{"made":"3","name":"a","rate":null},{"made":"1.5 each","name":"b","rate":null},)"
                                    R"({"made":"none","name":"c","rate":null},{"made":"blank","name":"d","rate":null}])");
        QTest::newRow("written through the row objects")
            << "2.5" << QByteArray(R"([{"made":"3","name":"a","rate":2.5},{"made":"1.5 each","name":"b","rate":null},)"
                                   R"({"made":"none","name":"c","rate":null},{"made":"blank","name":"d","rate":null}])");
    }
    void matchedTextsFollowEachRowsKey()
    {
        QFETCH(QString, rate);
        QFETCH(QByteArray, answer);

        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, code, rate) VALUES ('a', 'C1', %1), ('b', 'C2', NULL), "
                                    "('c', 'C3', NULL), ('d', NULL, NULL)")
                         .arg(rate));
        auto texts = std::make_shared<QHash<QByteArray, QByteArray>>();
        texts->insert("C1", "3");
        texts->insert("C2", "1.5 each");
        texts->insert("", "blank"); // a NULL key reads as ""
        ListQuery query;
        query.form.keep = QStringList{"name", "rate"};
        query.form.matched << RowForm::Matched{{QStringLiteral("code")}, texts, QStringLiteral("made"),
                                               QStringLiteral("none")};
        QCOMPARE(writtenList(storage, *table, query), answer);
    }

    // Two texts make a key, joined by U+001F; a key column that holds no text is refused.
    void matchedTextsOfTwoColumns()
    {
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, code) VALUES ('a', 'C1'), ('b', 'C2'), ('a', 'C2')"));
        auto texts = std::make_shared<QHash<QByteArray, QByteArray>>();
        texts->insert("a\x1f" "C2", "40");
        texts->insert("C2\x1f" "a", "wrong way round");
        ListQuery query;
        query.form.keep = QStringList{"name"};
        query.form.matched << RowForm::Matched{{QStringLiteral("name"), QStringLiteral("code")}, texts,
                                               QStringLiteral("made"), QStringLiteral("0")};
        QCOMPARE(writtenList(storage, *table, query),
                 QByteArray(R"([{"made":"0","name":"a"},{"made":"0","name":"b"},{"made":"40","name":"a"}])"));
        query.form.matched.first().on = QStringList{QStringLiteral("rate")};
        QVERIFY_THROWS_EXCEPTION(StorageError, writtenList(storage, *table, query));
    }

    // The last row a list would answer, alone: of every row, of the rows a filter keeps, of the first rows of each
    // value (the value whose first row came last), of those among rows a filter keeps, and of every text a value.
    void lastRowOfAList_data()
    {
        QTest::addColumn<QString>("filteredBy"); // "code", "name" or ""
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("firstOfEach");
        QTest::addColumn<bool>("emptyCounts");
        QTest::addColumn<QByteArray>("answer");

        QTest::newRow("every row") << "" << "" << "" << false << QByteArray(R"([{"name":"f"}])");
        QTest::newRow("the rows of a value") << "code" << "C2" << "" << false << QByteArray(R"([{"name":"c"}])");
        QTest::newRow("no row passes") << "code" << "C9" << "" << false << QByteArray("[]");
        QTest::newRow("the first row of each value") << "" << "" << "code" << false << QByteArray(R"([{"name":"g"}])");
        QTest::newRow("the first rows among the rows a filter keeps")
            << "name" << "g" << "code" << false << QByteArray(R"([{"name":"b"}])");
        QTest::newRow("every text a value") << "" << "" << "code" << true << QByteArray(R"([{"name":"d"}])");
    }
    void lastRowOfAList()
    {
        QFETCH(QString, filteredBy);
        QFETCH(QString, value);
        QFETCH(QString, firstOfEach);
        QFETCH(bool, emptyCounts);
        QFETCH(QByteArray, answer);

        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, code) VALUES ('a', 'C2'), ('b', 'C1'), ('g', 'C3'), "
                                    "('c', 'C2'), ('d', ''), ('e', NULL), ('f', 'C1')"));
        ListQuery query;
        query.form.keep = QStringList{"name"};
        query.lastOnly = true;
        query.firstOfEach = firstOfEach;
        query.emptyCounts = emptyCounts;
        if (filteredBy == "code")
            query.filters = {Filter{filteredBy, Filter::Test::Equal, value}};
        else if (filteredBy == "name")
            query.filters = {Filter{filteredBy, Filter::Test::TextIsNot, value}};
        QCOMPARE(writtenList(storage, *table, query), answer);
    }

    void firstOfEachValueInOneList()
    {
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO kinds (name, code) VALUES ('a', 'C2'), ('b', 'C1'), ('c', 'C2'), "
                                    "('d', ''), ('e', NULL), ('f', 'C1'), ('g', 'C3')"));
        ListQuery query;
        query.firstOfEach = QStringLiteral("code");
        query.form.keep = QStringList{"name", "code"};
        QCOMPARE(writtenList(storage, *table, query),
                 QByteArray("[{\"code\":\"C2\",\"name\":\"a\"},{\"code\":\"C1\",\"name\":\"b\"},"
                            "{\"code\":\"C3\",\"name\":\"g\"}]"));
        query.filters = {Filter{QStringLiteral("name"), Filter::Test::TextIsNot, QStringLiteral("a")}};
        QCOMPARE(writtenList(storage, *table, query),
                 QByteArray("[{\"code\":\"C1\",\"name\":\"b\"},{\"code\":\"C2\",\"name\":\"c\"},"
                            "{\"code\":\"C3\",\"name\":\"g\"}]"));

        // Every text a value, "" and NULL one of them; the row objects pick the same rows.
        query.emptyCounts = true;
        query.filters = {};
        QCOMPARE(writtenList(storage, *table, query),
                 QByteArray("[{\"code\":\"C2\",\"name\":\"a\"},{\"code\":\"C1\",\"name\":\"b\"},"
                            "{\"code\":\"\",\"name\":\"d\"},{\"code\":\"C3\",\"name\":\"g\"}]"));
        QStringList names;
        for (const QJsonValue &row : storage.firstPerValue(*table, QStringLiteral("code"), {}, true))
            names << row.toObject().value(QStringLiteral("name")).toString();
        QCOMPARE(names, (QStringList{"a", "b", "d", "g"}));
    }

    // A list of the first row of each value that answers the value alone is read from the value's index: it must
    // pick the same rows and write the same text as the row objects of those first rows.
    void firstOfEachValueAloneIsTheRowObjectsText_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // SQL literals, one row each
        QTest::addColumn<bool>("emptyCounts");
        QTest::addColumn<QString>("without"); // a value the rows must not hold ("": every one)
        QTest::addColumn<QString>("rule");

        QTest::newRow("texts") << "code" << "'C2'|'C1'|'C2'|''|NULL|'C1'|'C3'" << false << "" << "";
        QTest::newRow("texts but one") << "code" << "'C2'|'C1'|'C2'|'C3'|'C1'" << false << "C2" << "";
        QTest::newRow("every text, NULL first") << "code" << "NULL|'C1'|''|'C1'|NULL" << true << "" << "";
        QTest::newRow("every text, \"\" first") << "code" << "''|NULL|'C1'" << true << "" << "";
        QTest::newRow("a text with a fallback") << "note" << "NULL|'x'|''|'x'" << true << "" << "";
        QTest::newRow("integers") << "mobile" << "5|NULL|'5'|7|5|9876543210|'text'" << false << "" << "";
        QTest::newRow("a blob among texts") << "code" << "x'4142'|'AB'|'C'|x'4142'" << false << "" << "";
        QTest::newRow("digits as numbers") << "code" << "'0042'|'42'|'abc'|'0042'" << false << "" << "digits";
        QTest::newRow("empty as null") << "code" << "''|NULL|'C1'" << true << "" << "empty as null";
        QTest::newRow("renamed") << "code" << "'C2'|'C1'|'C2'" << false << "" << "renamed";
        QTest::newRow("values alone") << "code" << "NULL|'C1'|''|'C2'|'C1'" << true << "" << "values alone";
        QTest::newRow("values alone of a blob") << "code" << "x'4142'|'C1'|x'4142'" << true << "" << "values alone";
    }

    void firstOfEachValueAloneIsTheRowObjectsText()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(bool, emptyCounts);
        QFETCH(QString, without);
        QFETCH(QString, rule);
        Storage &storage = service->storage();
        for (const QString &value : stored.split(QLatin1Char('|')))
            storage.exec(QStringLiteral("INSERT INTO kinds (\"%1\", name) VALUES (%2, 'n')").arg(column, value));
        ListQuery query;
        query.firstOfEach = column;
        query.emptyCounts = emptyCounts;
        if (!without.isEmpty())
            query.filters << Filter{column, Filter::Test::TextIsNot, without};
        query.form.keep = QStringList{column};
        if (rule == "digits")
            query.form.digitsAsNumbers = QStringList{column};
        else if (rule == "empty as null")
            query.form.emptyAsNull = QStringList{column};
        else if (rule == "renamed")
            query.form.renamed = {{column, "key"}};
        else if (rule == "values alone")
            query.form = RowForm{{column}, {}, {}, {}, {}, {column}, {}, {}, true};
        QJsonArray expected;
        for (const QJsonValue &row : storage.firstPerValue(*table, column, query.filters, emptyCounts))
            expected.append(query.form.answered(storage.formed(query.form, row.toObject())));
        QCOMPARE(writtenList(storage, *table, query), QJsonDocument(expected).toJson(QJsonDocument::Compact));
    }

    void emptyAnswers()
    {
        QCOMPARE(service->storage().selectJson(*table), QByteArray("[]"));
        QCOMPARE(service->storage().rowJson(*table, 1), QByteArray("{}"));
    }

    void answersReadBackAsDeclared()
    {
        // The same facts in the answer's own words, so a change in both writers at once is still caught.
        service->storage().exec(QStringLiteral("INSERT INTO kinds (name, mobile, rate, date) "
                                               "VALUES ('Arun', '9876543210', 2.0, '2024-12-01 10:00:00.000')"));
        QCOMPARE(service->storage().selectJson(*table),
                 QByteArray("[{\"Zdate\":\"none\",\"code\":null,\"date\":\"2024-12-01 10:00:00.000\",\"id\":1,"
                            "\"mobile\":9876543210,\"name\":\"Arun\",\"note\":\"\",\"qty\":0,\"rate\":2,"
                            "\"weight\":1.5}]"));
    }

    void aWholeTableIsWrittenInIdOrderAcrossGaps()
    {
        // Long lists are written a run of ids at a time: runs of several hundred rows, ids far apart and ids taken
        // out must still give every row once, in id order.
        for (int i = 0; i < 700; ++i)
            service->storage().exec(QStringLiteral("INSERT INTO kinds (name, qty) VALUES ('row', ?)"), {i});
        service->storage().exec(QStringLiteral("DELETE FROM kinds WHERE id BETWEEN 200 AND 520"));
        service->storage().exec(QStringLiteral("INSERT INTO kinds (id, name) VALUES (5000, 'far'), (90000, 'farther')"));
        const QByteArray all = service->storage().selectJson(*table);
        QCOMPARE(all, rowObjectsText(service->storage(), *table));
        QCOMPARE(QJsonDocument::fromJson(all).array().size(), 700 - 321 + 2);

        // A table whose one column is indexed could be read through that index, in the order of its values.
        QTemporaryDir other;
        DataService groups;
        QVERIFY(groups.open(other.filePath(QStringLiteral("data.sqlite")), [](RouteRegistry &r) {
            r.table(QStringLiteral("item_group"), {text(QStringLiteral("itemGroup"))}, {{QStringLiteral("itemGroup")}});
        }));
        groups.storage().exec(QStringLiteral("INSERT INTO item_group (itemGroup) VALUES ('7-70'), ('10-40'), ('5-50')"));
        QCOMPARE(groups.storage().selectJson(*groups.registry().findTable(u"item_group")),
                 QByteArray("[{\"id\":1,\"itemGroup\":\"7-70\"},{\"id\":2,\"itemGroup\":\"10-40\"},"
                            "{\"id\":3,\"itemGroup\":\"5-50\"}]"));
    }

    void valuesOfAnOlderDeclarationReadAsTheNewOneSays()
    {
        // A column keeps the type it was created with: numbers stored while it was an integer column read back as
        // texts once it is declared a text.
        QTemporaryDir other;
        const QString file = other.filePath(QStringLiteral("data.sqlite"));
        {
            DataService before;
            QVERIFY(before.open(file, [](RouteRegistry &r) {
                r.table(QStringLiteral("item"), {integer(QStringLiteral("hsn")), real(QStringLiteral("rate"))});
            }));
            before.storage().exec(QStringLiteral("INSERT INTO item (hsn, rate) VALUES (5607, 2.0), (NULL, 3)"));
        }
        DataService after;
        QVERIFY(after.open(file, [](RouteRegistry &r) {
            r.table(QStringLiteral("item"), {text(QStringLiteral("hsn"), QStringLiteral("")),
                                             integer(QStringLiteral("rate"))});
        }));
        const Table &item = *after.registry().findTable(u"item");
        QCOMPARE(after.storage().selectJson(item), rowObjectsText(after.storage(), item));
        QCOMPARE(after.storage().selectJson(item),
                 QByteArray("[{\"hsn\":\"5607\",\"id\":1,\"rate\":2},{\"hsn\":\"\",\"id\":2,\"rate\":3}]"));
    }

    void aStatementIsReadWhileItRunsAgain()
    {
        // A handler may run a statement while it reads the rows of the same one: each reads its own rows.
        for (int i = 0; i < 3; ++i)
            service->storage().exec(QStringLiteral("INSERT INTO kinds (code) VALUES ('C')"));
        const QString sql = QStringLiteral("SELECT id FROM kinds ORDER BY id");
        QList<int> outer;
        int inner = 0;
        service->storage().exec(sql, {}, [&](QSqlQuery &q) {
            outer << q.value(0).toInt();
            service->storage().exec(sql, {}, [&](QSqlQuery &) { ++inner; });
        });
        QCOMPARE(outer, (QList<int>{1, 2, 3}));
        QCOMPARE(inner, 9);
    }

    void aListHoldsNoReadLockAfterwards()
    {
        // A kept statement that still held its rows would keep a read transaction open and stop the log from
        // being folded back into the database file.
        for (int i = 0; i < 50; ++i)
            service->storage().exec(QStringLiteral("INSERT INTO kinds (code) VALUES ('C')"));
        QVERIFY(service->storage().selectJson(*table).size() > 100);
        service->storage().row(*table, 1);
        int seen = 0;
        service->storage().exec(QStringLiteral("SELECT id FROM kinds"), {}, [&](QSqlQuery &) { ++seen; });
        QCOMPARE(seen, 50);
        service->storage().exec(QStringLiteral("SELECT id FROM kinds")); // rows never read

        Storage other;
        other.open(dir.filePath(QStringLiteral("data.sqlite")));
        int busy = -1;
        other.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, [&](QSqlQuery &q) { busy = q.value(0).toInt(); });
        QCOMPARE(busy, 0);
    }

    void lookedUpColumnsAreIndexed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // The codes and numbers the entries refuse twice or the handlers look rows up by.
        QTest::newRow("customer code") << "customer" << QStringList{"custCode"};
        QTest::newRow("supplier code") << "supplier" << QStringList{"supCode"};
        QTest::newRow("product code") << "product" << QStringList{"prodCode"};
        QTest::newRow("item group") << "item_group" << QStringList{"itemGroup"};
        QTest::newRow("order number") << "sales_order" << QStringList{"orderNo"};
        QTest::newRow("finished stock item") << "finished_stock" << QStringList{"itemGroup", "itemName"};
        QTest::newRow("item by group and name") << "item" << QStringList{"itemGroup", "itemName"};
    }

    void lookedUpColumnsAreIndexed()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QTemporaryDir allDir;
        DataService all;
        QVERIFY(all.open(allDir.filePath(QStringLiteral("data.sqlite")), declareAllRoutes));
        QStringList tests;
        QVariantList binds;
        for (const QString &c : columns) {
            tests << QStringLiteral("\"%1\" = ?").arg(c);
            binds << QStringLiteral("x");
        }
        QString plan;
        all.storage().exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE %2")
                               .arg(table, tests.join(QStringLiteral(" AND "))),
                           binds, [&](QSqlQuery &q) { plan += q.value(3).toString(); });
        QVERIFY2(plan.contains(QRegularExpression(QStringLiteral("USING (COVERING )?INDEX"))), qPrintable(plan));
    }

    // A whole list starts from the ends of its table's ids: each is one step to its end, not a read of every row
    // (both in one aggregate read all 10,000 customers for each list).
    void theEndsOfATableAreReadFromItsEnds()
    {
        QTemporaryDir allDir;
        DataService all;
        QVERIFY(all.open(allDir.filePath(QStringLiteral("data.sqlite")), declareAllRoutes));
        Storage &storage = all.storage();
        const QString customer = QStringLiteral("customer");
        QString plan;
        storage.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + idEndsSql(customer), {},
                     [&](QSqlQuery &q) { plan += q.value(3).toString() + QLatin1Char('\n'); });
        QVERIFY2(!plan.contains(QRegularExpression(QStringLiteral("SCAN (?!CONSTANT ROW)"))), qPrintable(plan));

        const auto ends = [&] {
            QVariantList found;
            storage.exec(idEndsSql(customer), {}, [&](QSqlQuery &q) { found = {q.value(0), q.value(1)}; });
            return found;
        };
        QVERIFY(ends().value(0).isNull());
        QVERIFY(ends().value(1).isNull());
        for (const char *code : {"C1", "C2", "C3", "C4"})
            storage.exec(QStringLiteral("INSERT INTO customer (\"custCode\") VALUES (?)"), {QString::fromLatin1(code)});
        storage.exec(QStringLiteral("DELETE FROM customer WHERE id IN (1, 4)"));
        QCOMPARE(ends().value(0).toLongLong(), 2);
        QCOMPARE(ends().value(1).toLongLong(), 3);
    }

private:
    QTemporaryDir dir;
    std::unique_ptr<DataService> service;
    const Table *table = nullptr;
};

CONEDESK_TEST_GUILESS_MAIN(TestListWriter)
#include "test_list_writer.moc"
