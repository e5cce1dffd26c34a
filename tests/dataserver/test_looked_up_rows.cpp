#include "core/data_service.h"
#include "core/list_writer.h"
#include "dataserver/written_list.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Lines that name a firm by its code (and its name), and the firms, a code held by more than one row.
void declareLinesAndFirms(RouteRegistry &r)
{
    r.table(QStringLiteral("lines"), {text(QStringLiteral("code")), text(QStringLiteral("name"), QStringLiteral("-"))},
            {{QStringLiteral("code")}});
    r.table(QStringLiteral("firms"),
            {text(QStringLiteral("code")), text(QStringLiteral("name")), text(QStringLiteral("firm")),
             text(QStringLiteral("tag"), QStringLiteral("")), integer(QStringLiteral("mobile")), real(QStringLiteral("rate"))},
            {{QStringLiteral("code")}});
}

// The firm's values of each line as the list answers them: the first row of the code (its firm, mobile and rate,
// one row), the last row of the code (its tag) and the first row of the code and the line's name.
RowForm firmValues()
{
    RowForm form;
    form.keep = QStringList{QStringLiteral("name")};
    form.lookups = {{"firms", "code", "firm", "firm", true},
                    {"firms", "code", "mobile", "mobile", true},
                    {"firms", "code", "tag", "last tag"},
                    {"firms", "code", "rate", "rate", true},
                    {"firms", "code", "firm", "firm of the name", true, {"name"}}};
    return form;
}

// The same values as one statement joined them to each line before (the row of the least or the greatest id of
// the key, each value as text, "" for none), in id order: the way the writer's reads are held to.
QByteArray joinedFirmValues(Storage &storage, const QString &where, bool withCode)
{
    QJsonArray rows;
    const QString first = QStringLiteral("(SELECT min(k.id) FROM firms AS k WHERE k.code = coalesce(r.code, ''))");
    storage.exec(QStringLiteral("SELECT r.name, r.code, coalesce(CAST(f.firm AS TEXT), ''), coalesce(CAST(f.mobile AS TEXT), ''), "
                                "coalesce(CAST(l.tag AS TEXT), ''), coalesce(CAST(f.rate AS TEXT), ''), "
                                "coalesce(CAST(n.firm AS TEXT), '') FROM lines AS r "
                                "LEFT JOIN firms AS f ON f.id = %1 "
                                "LEFT JOIN firms AS l ON l.id = (SELECT max(k.id) FROM firms AS k WHERE k.code = "
                                "coalesce(r.code, '')) "
                                "LEFT JOIN firms AS n ON n.id = (SELECT min(k.id) FROM firms AS k WHERE k.code = "
                                "coalesce(r.code, '') AND k.name = coalesce(r.name, '')) %2 ORDER BY r.id")
                     .arg(first, where),
                 {}, [&](QSqlQuery &q) {
                     QJsonObject row{{"name", QJsonValue::fromVariant(q.value(0))},
                                     {"firm", q.value(2).toString()},
                                     {"mobile", q.value(3).toString()},
                                     {"last tag", q.value(4).toString()},
                                     {"rate", q.value(5).toString()},
                                     {"firm of the name", q.value(6).toString()}};
                     if (withCode)
                         row.insert("code", q.value(1).isNull() ? QJsonValue() : QJsonValue(q.value(1).toString()));
                     rows.append(row);
                 });
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

} // namespace

// A list's values of another table's row: the writer reads the row for each line's key, and again only when the
// key is not the line before's (a run of lines most of which have keys of their own joins the rows instead).
// Whatever the keys' order, their kinds or the runs they fall in, every line answers what the one statement that
// joined the rows to each line answered.
class TestLookedUpRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        service = std::make_unique<DataService>();
        QVERIFY(service->open(dir.filePath(QStringLiteral("data.sqlite")), declareLinesAndFirms));
        Storage &storage = service->storage();
        storage.exec(QStringLiteral(
            "INSERT INTO firms (code, name, firm, tag, mobile, rate) VALUES ('C1', 'a', 'First', 't1', 9876543210, 2.5), "
            "('C2', 'b', NULL, NULL, NULL, 3), ('C1', 'b', 'Second', 't2', 42, NULL), ('', 'a', 'Blank', 'tb', 7, 0.1), "
            "(X'4331', 'a', 'Bytes', 'tx', 1, 1), (X'', 'a', 'No bytes', 'te', 3, 3), ('C3', 'a', 'Quote \"and\\\\', 'tq', -5, 1e300), ('c1', 'a', 'Lower', "
            "'tl', 2, 2)"));
    }
    void cleanup()
    {
        service.reset();
        QFile::remove(dir.filePath(QStringLiteral("data.sqlite")));
    }

    void eachLineAnswersItsKeysRow_data()
    {
        QTest::addColumn<QStringList>("codes"); // of the lines in turn, SQL literals
        QTest::addColumn<int>("repeated");      // each code stored this many times in a row
        QTest::addColumn<bool>("codeWritten");  // the line's code is in the answer too (a blob's run is then
                                                 // written through the row objects, which read it otherwise)

        QTest::newRow("lines of one key in a row") << QStringList{"'C1'", "'C2'", "'C1'"} << 5 << true;
        QTest::newRow("another key every line") << QStringList{"'C1'", "'C2'", "'C3'", "'C1'", "'C9'", "'c1'"} << 1 << true;
        QTest::newRow("NULL reads as the blank code") << QStringList{"NULL", "''", "NULL", "'C1'", "NULL"} << 2 << true;
        QTest::newRow("a blob of the key's bytes is another key")
            << QStringList{"'C1'", "X'4331'", "'C1'", "X'4331'", "X'4331'", "'C1'", "X''", "''", "X''"} << 1 << false;
        // The runs of lines of keys of their own are read with the rows joined, the others by the writer.
        QStringList ownKeys;
        for (int i = 0; i < 70; ++i)
            ownKeys << QStringList{"'C1'", "'C2'", "NULL", "'C3'", "''", "'C9'", "'c1'", "X'4331'", "X''"};
        QTest::newRow("keys of their own over runs") << ownKeys << 1 << false;
        QStringList thenOneKey = ownKeys.mid(0, 300);
        for (int i = 0; i < 100; ++i) {
            for (const char *code : {"'C2'", "'C2'", "'C2'", "'C1'", "'C1'", "'C1'"})
                thenOneKey << QString::fromLatin1(code);
        }
        thenOneKey.append(ownKeys);
        QTest::newRow("keys of their own, then runs of one key, then their own") << thenOneKey << 1 << false;
        QTest::newRow("a code no firm holds") << QStringList{"'C9'", "'C9'", "'C1'", "'C9'"} << 3 << true;
        QTest::newRow("one key across runs") << QStringList{"'C1'", "'C2'", "'C1'"} << 600 << true;
        QTest::newRow("a number of the key's digits") << QStringList{"'5'", "5", "5.0", "'C1'"} << 2 << true;
    }
    void eachLineAnswersItsKeysRow()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, repeated);
        QFETCH(bool, codeWritten);
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO firms (code, name, firm) VALUES ('5', 'a', 'Five')"));
        Transaction stored(storage, Transaction::Write);
        int line = 0;
        for (const QString &code : std::as_const(codes)) {
            for (int i = 0; i < repeated; ++i, ++line)
                storage.exec(QStringLiteral("INSERT INTO lines (code, name) VALUES (%1, '%2')")
                                 .arg(code, line % 3 ? QStringLiteral("a") : QStringLiteral("b")));
        }
        stored.commit();
        const Table &lines = *service->registry().findTable(u"lines");

        for (const bool withCode : {false, true}) {
            if (withCode && !codeWritten)
                continue;
            ListQuery query;
            query.form = firmValues();
            if (withCode)
                query.form.keep << QStringLiteral("code"); // the key read from the value as stored
            QCOMPARE(writtenList(storage, lines, query), joinedFirmValues(storage, QString(), withCode));
            // Read by the ids after the last one written, a filter's run at a time.
            query.filters = {Filter{QStringLiteral("name"), Filter::Test::TextIsNot, QStringLiteral("b")}};
            QCOMPARE(writtenList(storage, lines, query),
                     joinedFirmValues(storage, QStringLiteral("WHERE r.name IS NOT 'b'"), withCode));
        }
    }

    // A matched text's key read from the values the row writes as stored: a NULL is its column's fallback text
    // ("-" for a name), as the key's own expression gives it.
    void matchedKeysOfWrittenValues()
    {
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO lines (code, name) VALUES (NULL, 'a'), ('', 'b'), ('C1', NULL), "
                                    "('C1', 'a'), ('C1', '')"));
        auto texts = std::make_shared<QHash<QByteArray, QByteArray>>();
        texts->insert("", "blank");
        texts->insert("C1", "one");
        texts->insert("C1\x1f-", "one, no name");
        texts->insert("C1\x1f", "one, blank name");
        texts->insert("\x1f" "b", "blank b");
        ListQuery query;
        query.form.keep = QStringList{QStringLiteral("code"), QStringLiteral("name")};
        query.form.matched << RowForm::Matched{{QStringLiteral("code")}, texts, QStringLiteral("made"), QStringLiteral("none")}
                           << RowForm::Matched{{QStringLiteral("code"), QStringLiteral("name")}, texts,
                                               QStringLiteral("pair"), QStringLiteral("no pair")};
        const Table &lines = *service->registry().findTable(u"lines");
        QCOMPARE(writtenList(storage, lines, query),
                 QByteArray(R"([{"code":null,"made":"blank","name":"a","pair":"no pair"},)"
                            R"({"code":"","made":"blank","name":"b","pair":"blank b"},)"
                            R"({"code":"C1","made":"one","name":"-","pair":"one, no name"},)"
                            R"({"code":"C1","made":"one","name":"a","pair":"no pair"},)"
                            R"({"code":"C1","made":"one","name":"","pair":"one, blank name"}])"));
        // Only the lines whose key the texts hold.
        query.form.matched[1].onlyHeld = true;
        QCOMPARE(writtenList(storage, lines, query),
                 QByteArray(R"([{"code":"","made":"blank","name":"b","pair":"blank b"},)"
                            R"({"code":"C1","made":"one","name":"-","pair":"one, no name"},)"
                            R"({"code":"C1","made":"one","name":"","pair":"one, blank name"}])"));
    }

private:
    QTemporaryDir dir;
    std::unique_ptr<DataService> service;
};

CONEDESK_TEST_GUILESS_MAIN(TestLookedUpRows)
#include "test_looked_up_rows.moc"
