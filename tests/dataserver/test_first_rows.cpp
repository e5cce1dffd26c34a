/*
 * Holds the first rows that the storage keeps against an independent answer worked out by SQL from
 * the docs rows. The first row of a value is the one with the smallest id; NULL and the empty text
 * have none. init opens a fresh database with two routes that ask for first rows by "no" and by
 * "num". followEveryWrite runs statements straight on the storage and compares both answers after
 * each, and madeAfreshWhenOpened changes the file while the service is closed and then opens it
 * again.
 */
#include "core/data_service.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Documents numbered by a text and by an integer, each listed as the first row of each number.
void declareNumberedDocuments(RouteRegistry &r)
{
    r.table(QStringLiteral("docs"),
            {text(QStringLiteral("no")), integer(QStringLiteral("num")), text(QStringLiteral("name"))});
    // Answers the number alone, while the next route answers whole rows.
    r.path("GET", QStringLiteral("docNumbers"),
           Operation::firstPerKey(QStringLiteral("docs"), QStringLiteral("no")).keeping({QStringLiteral("no")}));
    r.path("GET", QStringLiteral("docNums"), Operation::firstPerKey(QStringLiteral("docs"), QStringLiteral("num")));
}

// The first row of each value of `column` grouped from the rows themselves, as "id:value" in id order, for the rows
// `where` (SQL) passes as well.
QStringList groupedFirstRows(Storage &storage, const QString &column, const QString &where = QString())
{
    QStringList rows;
    // coalesce drops NULL and the empty text together. quote writes each value as an SQL literal,
    // so the text '5' and the integer 5 stay apart in the comparison. %2 takes the further
    // condition or nothing.
    storage.exec(QStringLiteral("SELECT min(id), quote(\"%1\") FROM docs WHERE coalesce(\"%1\", '') <> ''%2 "
                                "GROUP BY \"%1\" ORDER BY 1")
                     .arg(column, where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                 {}, [&](QSqlQuery &q) { rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString(); });
    return rows;
}

// The same as the storage answers it from the first rows it keeps.
QStringList keptFirstRows(Storage &storage, const Table &table, const QString &column, const QList<Filter> &filters = {})
{
    QStringList ids;
    for (const QJsonValue &row : storage.firstPerValue(table, column, filters))
        ids << QString::number(qint64(row.toObject().value(QStringLiteral("id")).toDouble()));
    QStringList rows;
    // The value is read from the row itself by its id. A kept id whose row is gone adds no line,
    // which shows as a missing entry in the comparison.
    for (const QString &id : std::as_const(ids))
        storage.exec(QStringLiteral("SELECT id, quote(\"%1\") FROM docs WHERE id = ?").arg(column), {id.toLongLong()},
                     [&](QSqlQuery &q) { rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString(); });
    return rows;
}

// The list of the values alone, as the list writer answers it.
QByteArray writtenValues(Storage &storage, const Table &table, const QString &column)
{
    ListQuery query;
    query.firstOfEach = column;
    query.form.keep = QStringList{column};
    const JsonPieces pieces = storage.listJson(table, query);
    QByteArray text;
    // The pieces are pulled until an empty one marks the end of the JSON text.
    for (QByteArray piece = pieces(); !piece.isEmpty(); piece = pieces())
        text += piece;
    return text;
}

QByteArray groupedValuesText(Storage &storage, const QString &column)
{
    QJsonArray rows;
    // The inner query finds min(id) to order the values by their first rows; the outer one leaves
    // it out, as the expected objects hold the value alone.
    storage.exec(QStringLiteral("SELECT \"%1\" FROM (SELECT \"%1\", min(id) AS id FROM docs WHERE coalesce(\"%1\", '') <> '' "
                                "GROUP BY \"%1\") ORDER BY id")
                     .arg(column),
                 {}, [&](QSqlQuery &q) {
                     // A string stays a JSON string and anything else becomes an integer, so the
                     // integer 5 is written as 5 and not "5".
                     const QVariant value = q.value(0);
                     rows.append(QJsonObject{{column, value.typeId() == QMetaType::QString ? QJsonValue(value.toString())
                                                                                          : QJsonValue(value.toLongLong())}});
                 });
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

} // namespace

// The first row of each number is read from a table the storage keeps beside the rows: after every kind of write,
// by any statement, it must name the very rows a grouping of the rows names.
class TestFirstRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row as well, so each one starts with an empty
    // table and the ids named in the statements count from 1.
    void init()
    {
        service = std::make_unique<DataService>();
        QVERIFY(service->open(dir.filePath(QStringLiteral("data.sqlite")), declareNumberedDocuments));
        table = service->registry().findTable(u"docs");
        // Equal answers alone would not show where they were read from, so the kept tables of both
        // columns must exist first.
        QVERIFY(!service->storage().firstRowsTable(QStringLiteral("docs"), QStringLiteral("no")).isEmpty());
        QVERIFY(!service->storage().firstRowsTable(QStringLiteral("docs"), QStringLiteral("num")).isEmpty());
    }
    void cleanup()
    {
        // The service goes first, so that the database is closed before its file is removed.
        service.reset();
        QFile::remove(dir.filePath(QStringLiteral("data.sqlite")));
    }

    void followEveryWrite_data()
    {
        QTest::addColumn<QString>("statements"); // "|" between them, each compared after it ran
        // The rows get ids 1 to 7. By no, the first rows are A 1, B 2 and C 6; by num, 5 is at 1,
        // 7 at 2 and 9 at 5. Row 4 has neither value and row 5 counts for num alone.
        const QString stored = QStringLiteral(
            "INSERT INTO docs (no, num) VALUES ('A', 5), ('B', 7), ('A', 5), ('', NULL), (NULL, 9), ('C', 7), ('B', 5)");
        QTest::newRow("inserts") << stored + "|INSERT INTO docs (no, num) VALUES ('D', '5'), ('A', 3)";
        // Deleting row 1 hands A and 5 on to row 3; deleting row 2 hands B to row 7 and 7 to row
        // 6.
        QTest::newRow("a first row deleted") << stored + "|DELETE FROM docs WHERE id = 1|DELETE FROM docs WHERE id = 2";
        QTest::newRow("a later row deleted") << stored + "|DELETE FROM docs WHERE id = 3";
        // A has no row left and must vanish, while num 5 lives on in row 7.
        QTest::newRow("every row of a number deleted") << stored + "|DELETE FROM docs WHERE no = 'A'";
        QTest::newRow("every row deleted") << stored + "|DELETE FROM docs|INSERT INTO docs (no) VALUES ('B'), ('A')";
        // Row 1 takes C from row 6 and 9 from row 5 because its id is smaller, and leaves A and 5
        // to row 3. Row 6 then joins A, where row 3 stays first.
        QTest::newRow("a first row renumbered")
            << stored + "|UPDATE docs SET no = 'C', num = 9 WHERE id = 1|UPDATE docs SET no = 'A' WHERE id = 6";
        QTest::newRow("a later row renumbered to an earlier number") << stored + "|UPDATE docs SET no = 'B' WHERE id = 3";
        QTest::newRow("a row renumbered to a new number") << stored + "|UPDATE docs SET no = 'E', num = 1 WHERE id = 2";
        // A vanishes once rows 1 and 3 have lost it. The last statement then gives A and 4 to rows
        // 1, 3, 4 and 5 at once, and row 1 is first for both.
        QTest::newRow("to and from no number")
            << stored + "|UPDATE docs SET no = '', num = NULL WHERE id = 1|UPDATE docs SET no = NULL WHERE id = 3"
                        "|UPDATE docs SET no = 'A', num = 4 WHERE no IS NULL OR no = ''";
        QTest::newRow("the same number stored again") << stored + "|UPDATE docs SET no = no, num = num, name = 'x'";
        // A changed id can move a first row without any change of number: A passes to row 3, then
        // B to the row now numbered 0. At last row -1 takes C, which leaves A to row 100.
        QTest::newRow("ids changed")
            << stored + "|UPDATE docs SET id = 100 WHERE id = 1|UPDATE docs SET id = 0 WHERE id = 7"
                        "|UPDATE docs SET id = -1, no = 'C' WHERE id = 3";
        // REPLACE removes the old row without a DELETE statement, and SQLite fires delete triggers
        // for that only with recursive_triggers on. Here A and 5 must pass from row 1 to row 3,
        // and C must vanish with the old row 6.
        QTest::newRow("a row replaced") << stored + "|INSERT OR REPLACE INTO docs (id, no, num) VALUES (1, 'Z', 1)"
                                                    "|REPLACE INTO docs (id, no, num) VALUES (6, 'A', 5)";
        // A later insert can have the smaller id: the new row 1 takes C from row 6 and 7 from row
        // 2.
        QTest::newRow("a row stored with a smaller id") << stored + "|DELETE FROM docs WHERE id = 1"
                                                                    "|INSERT INTO docs (id, no, num) VALUES (1, 'C', 7)";
        // SQLite holds the blob x'41' and the text 'A' for different values though their bytes
        // agree. Once row 1 is deleted, the blob is first at row 3 and the text still at row 2.
        QTest::newRow("a blob beside its text")
            << "INSERT INTO docs (no) VALUES (x'41'), ('A'), (x'41')|DELETE FROM docs WHERE id = 1";
        // The answers are compared inside the open transaction too, and ROLLBACK must take the
        // kept first rows back together with the docs rows.
        QTest::newRow("a write rolled back") << stored + "|BEGIN|DELETE FROM docs WHERE id < 3|INSERT INTO docs (no) VALUES ('F')"
                                                         "|ROLLBACK";
    }

    void followEveryWrite()
    {
        QFETCH(QString, statements);
        Storage &storage = service->storage();
        const bool blobs = statements.contains(QLatin1String("x'")); // answered through the row objects
        for (const QString &statement : statements.split(QLatin1Char('|'))) {
            storage.exec(statement);
            for (const QString &column : {QStringLiteral("no"), QStringLiteral("num")}) {
                QCOMPARE(keptFirstRows(storage, *table, column), groupedFirstRows(storage, column));
                // groupedValuesText would turn a blob into an integer, so it cannot give the
                // expected text for one.
                if (!blobs)
                    QCOMPARE(writtenValues(storage, *table, column), groupedValuesText(storage, column));
            }
            // A filter on the number alone is tested on the kept first rows; one on another column is not.
            const Filter notB{QStringLiteral("no"), Filter::Test::TextIsNot, QStringLiteral("B")};
            QCOMPARE(keptFirstRows(storage, *table, QStringLiteral("no"), {notB}),
                     groupedFirstRows(storage, QStringLiteral("no"), QStringLiteral("no <> 'B'")));
            // This filter can pass over the first row of a number: among the stored rows B is
            // first at row 2 with num 7, but row 7 is its first with num 5 and is the right
            // answer.
            const Filter five{QStringLiteral("num"), Filter::Test::Equal, 5};
            QCOMPARE(keptFirstRows(storage, *table, QStringLiteral("no"), {five}),
                     groupedFirstRows(storage, QStringLiteral("no"), QStringLiteral("num = 5")));
        }
    }

    // What was written while no server had the file open, by a program that kept no first rows, is in them once a
    // server opens it again.
    void madeAfreshWhenOpened()
    {
        Storage &storage = service->storage();
        storage.exec(QStringLiteral("INSERT INTO docs (no, num) VALUES ('A', 1), ('B', 2), ('A', 3)"));
        service.reset();
        {
            // The inner block destroys db and query before removeDatabase is called, as Qt
            // requires that no copy of the connection is left by then.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another program"));
            db.setDatabaseName(dir.filePath(QStringLiteral("data.sqlite")));
            QVERIFY(db.open());
            QSqlQuery query(db);
            // Without these two triggers the writes below leave the kept rows stale: they would
            // still name row 1 for A and know nothing of C.
            QVERIFY2(query.exec(QStringLiteral("DROP TRIGGER \"_first:docs.no delete\"")),
                     qPrintable(query.lastError().text()));
            QVERIFY(query.exec(QStringLiteral("DROP TRIGGER \"_first:docs.no insert\"")));
            QVERIFY(query.exec(QStringLiteral("DELETE FROM docs WHERE id = 1")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO docs (no) VALUES ('C')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("another program"));
        // Called by hand while the file still exists, so it opens the changed data, and it fetches
        // table again from the new service's registry.
        init();
        QCOMPARE(keptFirstRows(service->storage(), *table, QStringLiteral("no")),
                 (QStringList{"2:'B'", "3:'A'", "4:'C'"}));
        // Writes must be followed again after the reopening: with row 2 gone, B has no first row.
        service->storage().exec(QStringLiteral("DELETE FROM docs WHERE id = 2"));
        QCOMPARE(keptFirstRows(service->storage(), *table, QStringLiteral("no")), (QStringList{"3:'A'", "4:'C'"}));
    }

private:
    // Declared before service and so destroyed after it, which removes the directory once the
    // database is closed.
    QTemporaryDir dir;
    std::unique_ptr<DataService> service;
    // Points into the registry of the current service, so it must not be used after a reset until
    // init has set it again.
    const Table *table = nullptr;
};

CONEDESK_TEST_GUILESS_MAIN(TestFirstRows)
#include "test_first_rows.moc"
