#include "core/storage.h"

#include "core/json_text.h"
#include "core/value_codec.h"

#include <QAtomicInt>
#include <QDate>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVarLengthArray>

#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// How long a request waits for another connection's write lock. Requests run on the one event loop, so a long
// wait would hold up every other client; a busy answer tells the client to try again.
constexpr int busyTimeoutMs = 250;

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// A column of the row a list's run reads (the run's rows are "r", beside the tables it joins).
QString rowValue(const QString &column)
{
    return QStringLiteral("r.") + quoted(column);
}

QString whereClause(const QList<Condition> &where, QVariantList &binds)
{
    if (where.isEmpty())
        return {};
    QStringList parts;
    for (const Condition &c : where) {
        if (c.value.isNull()) {
            parts << quoted(c.column) + QStringLiteral(" IS NULL");
        } else {
            parts << quoted(c.column) + QStringLiteral(" = ?");
            binds << c.value;
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Kept statements per connection; past this many (statements built from requests' column sets) they start again.
constexpr std::size_t keptStatements = 256;

// A stored NULL of a column with a fallback is read as this one-byte blob: the writer answers the fallback in its
// place.
const QString fallbackMark = QStringLiteral("x'00'");

// The SQL of a stored value of `column` as the list writer answers it: an integer, a text, a null or the fallback's
// mark, as ValueCodec::toJson reads it. The column holds what its type lets SQLite keep (a TEXT column no numbers,
// an INTEGER column no whole reals); a value the codec never writes there (a text or a fraction in an INTEGER
// column, a fraction in a REAL one, which the answer writes as the shortest text that reads back) becomes an empty
// blob, which the writer refuses, and that run is then written through the row objects instead.
QString columnValueSql(const Column &column)
{
    const QString c = rowValue(column.name);
    const QString fallback = column.fallback.isNull() || column.fallback.isUndefined() ? QStringLiteral("NULL") : fallbackMark;
    static const QString refused = QStringLiteral("x''");
    switch (column.type) {
    case ColumnType::Integer:
        return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) THEN %1 WHEN %1 IS NULL THEN %2 ELSE %3 END")
            .arg(c, fallback, refused);
    case ColumnType::Real:
        // A whole real is written as a JSON integer (QJsonValue keeps a whole double up to 2^53 as an integer).
        return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) AND %1 < 9007199254740992.0 "
                              "AND %1 > -9007199254740992.0 THEN CAST(%1 AS INTEGER) WHEN %1 IS NULL THEN %2 "
                              "ELSE %3 END")
            .arg(c, fallback, refused);
    case ColumnType::Text:
    case ColumnType::DateTime:
        // A blob (no codec writes one) is refused by the writer by itself.
        return column.fallback.isNull() ? c : QStringLiteral("coalesce(%1, %2)").arg(c, fallback);
    }
    return c;
}

// Numbered steps of the server's own schema; a step once released is never changed, only followed by another.
const QStringList ownSchemaSteps = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS _idempotency (key TEXT PRIMARY KEY, verb TEXT NOT NULL, "
                   "target TEXT NOT NULL, status INTEGER NOT NULL, body BLOB NOT NULL, stored TEXT NOT NULL)"),
    // Old keys are forgotten by when they were stored.
    QStringLiteral("CREATE INDEX IF NOT EXISTS _idempotency_stored ON _idempotency (stored)"),
    // The save that stored the first row under a document number, for the number guard.
    QStringLiteral("CREATE TABLE IF NOT EXISTS _document_saves (document TEXT NOT NULL, number TEXT NOT NULL, "
                   "token TEXT NOT NULL, PRIMARY KEY (document, number))"),
    // The writes of those saves that were stored, by key: kept when the answers are forgotten.
    QStringLiteral("CREATE TABLE IF NOT EXISTS _save_writes (token TEXT NOT NULL, key TEXT NOT NULL, "
                   "stored TEXT NOT NULL, PRIMARY KEY (token, key))"),
};

// The error of a statement that failed, as what it is: a full disk or a read-only file is told apart, since no
// write can succeed until someone frees space or makes the file writable.
[[noreturn]] void throwFailure(const QSqlError &error, const std::string &text)
{
    switch (error.nativeErrorCode().toInt() & 0xff) { // primary codes, also of extended ones
    case 13: throw StorageUnwritable(StorageUnwritable::DiskFull, text); // SQLITE_FULL
    case 8: throw StorageUnwritable(StorageUnwritable::ReadOnly, text);  // SQLITE_READONLY
    default: throw StorageError(text);
    }
}

} // namespace

Storage::Storage()
{
    static QAtomicInt counter;
    m_connection = QStringLiteral("conedesk-storage-%1").arg(counter.fetchAndAddRelaxed(1));
}

Storage::~Storage()
{
    close();
}

void Storage::open(const QString &file)
{
    close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (!db.open())
            throw StorageError("cannot open database " + file.toStdString() + ": "
                               + db.lastError().text().toStdString());
    }
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // A row another replaces (INSERT OR REPLACE) leaves its value's first rows as a deleted row does.
    exec(QStringLiteral("PRAGMA recursive_triggers=ON"));
    exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs));
}

void Storage::close()
{
    m_statements.clear();
    for (const auto &[sql, statement] : m_rawStatements)
        sqlite3_finalize(statement);
    m_rawStatements.clear();
    ++m_rawStatementsLetGo;
    m_plainTables.clear();
    m_firstRows.clear();
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    m_inTransaction = false;
    QSqlDatabase::removeDatabase(m_connection);
}

bool Storage::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase Storage::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

class Storage::Statement
{
public:
    Statement(QSqlQuery *kept, std::unique_ptr<QSqlQuery> own)
        : m_own(std::move(own))
        , m_query(kept ? kept : m_own.get())
    {
    }
    Statement(Statement &&other) noexcept
        : m_own(std::move(other.m_own))
        , m_query(std::exchange(other.m_query, nullptr))
    {
    }
    Statement &operator=(Statement &&) = delete;
    ~Statement()
    {
        if (m_query)
            m_query->finish();
    }
    QSqlQuery &query() { return *m_query; }

private:
    std::unique_ptr<QSqlQuery> m_own;
    QSqlQuery *m_query;
};

Storage::Statement Storage::run(const QString &sql, const QVariantList &binds)
{
    const auto prepare = [&] {
        auto query = std::make_unique<QSqlQuery>(database());
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            throw StorageError("cannot prepare: " + query->lastError().text().toStdString() + " in "
                               + sql.toStdString());
        return query;
    };
    QSqlQuery *kept = nullptr;
    std::unique_ptr<QSqlQuery> own;
    const auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        if (m_statements.size() >= keptStatements) {
            for (auto it = m_statements.begin(); it != m_statements.end();)
                it = it->second->isActive() ? std::next(it) : m_statements.erase(it);
        }
        kept = m_statements.emplace(sql, prepare()).first->second.get();
    } else if (found->second->isActive()) {
        own = prepare();
    } else {
        kept = found->second.get();
    }
    Statement statement(kept, std::move(own));
    QSqlQuery &query = statement.query();
    for (qsizetype i = 0; i < binds.size(); ++i)
        query.bindValue(int(i), binds.at(i));
    if (!query.exec())
        throwFailure(query.lastError(),
                     "cannot run: " + query.lastError().text().toStdString() + " in " + sql.toStdString());
    return statement;
}

sqlite3_stmt *Storage::rawStatement(const QString &sql)
{
    const auto found = m_rawStatements.find(sql);
    if (found != m_rawStatements.end())
        return found->second;
    const QVariant handle = database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw StorageError("no SQLite connection");
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (m_rawStatements.size() >= keptStatements) {
        for (const auto &[text, statement] : m_rawStatements)
            sqlite3_finalize(statement);
        m_rawStatements.clear();
        ++m_rawStatementsLetGo;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(connection, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw StorageError("cannot prepare: " + std::string(sqlite3_errmsg(connection)) + " in " + sql.toStdString());
    }
    m_rawStatements.emplace(sql, statement);
    return statement;
}

void Storage::exec(const QString &sql, const QVariantList &binds, const std::function<void(QSqlQuery &)> &eachRow)
{
    Statement statement = run(sql, binds);
    if (eachRow) {
        QSqlQuery &query = statement.query();
        while (query.next())
            eachRow(query);
    }
}

void Storage::migrate(const QList<Table> &tables)
{
    int version = 0;
    exec(QStringLiteral("PRAGMA user_version"), {}, [&](QSqlQuery &q) { version = q.value(0).toInt(); });
    for (int step = version; step < ownSchemaSteps.size(); ++step) {
        exec(ownSchemaSteps.at(step));
        exec(QStringLiteral("PRAGMA user_version = %1").arg(step + 1));
    }

    for (const Table &table : tables) {
        QStringList definitions{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
        for (const Column &c : table.columns)
            definitions << quoted(c.name) + QLatin1Char(' ') + sqlTypeName(c.type);
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                 .arg(quoted(table.name), definitions.join(QStringLiteral(", "))));

        QHash<QString, QString> existing; // column name -> its type in the file
        exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table.name)), {},
             [&](QSqlQuery &q) { existing.insert(q.value(1).toString(), q.value(2).toString().toUpper()); });
        bool plain = true;
        for (const Column &c : table.columns) {
            const auto found = existing.constFind(c.name);
            if (found == existing.constEnd())
                exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(quoted(table.name), quoted(c.name), sqlTypeName(c.type)));
            else if (*found != sqlTypeName(c.type))
                plain = false; // kept from an older declaration: it may hold what the new type never would
        }
        if (plain)
            m_plainTables.insert(table.name);
        else
            m_plainTables.remove(table.name);
    }
}

QString Storage::quickCheckProblem()
{
    QString first;
    exec(QStringLiteral("PRAGMA quick_check"), {}, [&](QSqlQuery &q) {
        if (first.isEmpty())
            first = q.value(0).toString();
    });
    return first == QLatin1String("ok") ? QString() : first.isEmpty() ? QStringLiteral("no answer") : first;
}

void Storage::ensureIndex(const QString &table, const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns << quoted(c);
    const QString name = QStringLiteral("idx_%1_%2").arg(table, columns.join(QLatin1Char('_')));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
             .arg(quoted(name), quoted(table), quotedColumns.join(QStringLiteral(", "))));
}

void Storage::begin(bool write)
{
    // Where a write waits for the lock (BEGIN IMMEDIATE takes it at once), so this is where "busy" is told apart.
    QSqlQuery query(database());
    if (!query.exec(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) {
        const QSqlError error = query.lastError();
        const int code = error.nativeErrorCode().toInt() & 0xff; // SQLITE_BUSY, SQLITE_LOCKED with extended codes
        const std::string text = "cannot begin: " + error.text().toStdString();
        if (code == 5 || code == 6)
            throw StorageBusy(text);
        throwFailure(error, text);
    }
    m_inTransaction = true;
}

void Storage::commit()
{
    exec(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void Storage::rollback()
{
    m_inTransaction = false;
    exec(QStringLiteral("ROLLBACK"));
}

qint64 Storage::insert(const Table &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << quoted(it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table.name))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoted(table.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Statement statement = run(sql, binds);
    return statement.query().lastInsertId().toLongLong();
}

QJsonArray Storage::select(const Table &table, const QList<Condition> &where)
{
    QVariantList binds;
    const QString clause = whereClause(where, binds);
    return selectRows(table, clause, binds);
}

QJsonArray Storage::selectRows(const Table &table, const QString &whereSql, const QVariantList &binds, int limit)
{
    QStringList columns{QStringLiteral("id")};
    for (const Column &c : table.columns)
        columns << quoted(c.name);
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(table.name))
        + whereSql + QStringLiteral(" ORDER BY id") + (limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString());
    QJsonArray rows;
    exec(sql, binds, [&](QSqlQuery &q) {
        QJsonObject row;
        row.insert(QLatin1String(Table::idColumn), QJsonValue(q.value(0).toLongLong()));
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const Column &c = table.columns.at(i);
            row.insert(c.name, ValueCodec::toJson(c, q.value(int(i) + 1)));
        }
        rows.append(row);
    });
    return rows;
}

QJsonObject Storage::row(const Table &table, qint64 id)
{
    const QJsonArray rows = select(table, {{QStringLiteral("id"), QVariant(id)}});
    return rows.isEmpty() ? QJsonObject() : rows.first().toObject();
}

int Storage::update(const Table &table, const QVariantMap &values, const QList<Condition> &where)
{
    if (values.isEmpty()) {
        // Nothing to change: still report how many rows the request named.
        int count = 0;
        QVariantList binds;
        exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(table.name)) + whereClause(where, binds), binds,
             [&](QSqlQuery &q) { count = q.value(0).toInt(); });
        return count;
    }
    QStringList sets;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << quoted(it.key()) + QStringLiteral(" = ?");
        binds << it.value();
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(table.name), sets.join(QStringLiteral(", ")))
        + whereClause(where, binds);
    Statement statement = run(sql, binds);
    return statement.query().numRowsAffected();
}

int Storage::remove(const Table &table, const QList<Condition> &where)
{
    QVariantList binds;
    Statement statement = run(QStringLiteral("DELETE FROM %1").arg(quoted(table.name)) + whereClause(where, binds), binds);
    return statement.query().numRowsAffected();
}

int Storage::addTo(const Table &table, const QString &column, double amount, const QList<Condition> &where)
{
    const Column *c = table.column(column);
    QVariantList binds;
    const bool whole = c && c->type == ColumnType::Integer;
    binds << (whole ? QVariant(qlonglong(amount)) : QVariant(amount));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?").arg(quoted(table.name), quoted(column))
        + whereClause(where, binds);
    Statement statement = run(sql, binds);
    return statement.query().numRowsAffected();
}

Transaction::Transaction(Storage &storage, Kind kind)
    : m_storage(storage)
{
    m_storage.begin(kind == Write);
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_storage.rollback();
    } catch (const StorageError &) {
        // The connection is already out of its transaction (SQLite rolls back by itself on some errors).
    }
}

void Transaction::commit()
{
    m_storage.commit();
    m_done = true;
}

namespace {

QString filterClause(const Table &table, const QList<Filter> &filters, QVariantList &binds)
{
    QStringList parts;
    for (const Filter &f : filters) {
        if (f.column != QLatin1String(Table::idColumn) && !table.column(f.column))
            throw StorageError("no column " + f.column.toStdString() + " in " + table.name.toStdString());
        const QString c = quoted(f.column);
        const QString text = QStringLiteral("coalesce(%1, '')").arg(c);
        const QString day = QStringLiteral("substr(%1, 1, 10)").arg(c);
        switch (f.test) {
        case Filter::Test::Stored: parts << c + QStringLiteral(" IS NOT NULL"); continue;
        case Filter::Test::Equal:
            if (f.value.isNull()) {
                parts << c + QStringLiteral(" IS NULL");
                continue;
            }
            parts << c + QStringLiteral(" = ?");
            break;
        case Filter::Test::TextIs: parts << text + QStringLiteral(" = ?"); break;
        case Filter::Test::TextIsNot: parts << text + QStringLiteral(" <> ?"); break;
        case Filter::Test::TextIsIgnoringCase: parts << text + QStringLiteral(" = ? COLLATE NOCASE"); break;
        case Filter::Test::DayFrom: parts << day + QStringLiteral(" >= ?"); break;
        case Filter::Test::DayUntil: parts << day + QStringLiteral(" <= ?"); break;
        case Filter::Test::DayAfter: parts << day + QStringLiteral(" > ?"); break;
        case Filter::Test::DayBefore: parts << day + QStringLiteral(" < ?"); break;
        case Filter::Test::TextIn:
            parts << text + QStringLiteral(" IN (SELECT value FROM json_each(?))");
            binds << QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(f.value.toStringList())).toJson(QJsonDocument::Compact));
            continue;
        }
        if (f.test == Filter::Test::Equal) {
            binds << f.value;
            continue;
        }
        // A null QString would be bound as NULL, which no comparison matches.
        const QString value = f.value.toString();
        binds << QVariant(value.isNull() ? QStringLiteral("") : value);
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

QJsonArray Storage::selectWhere(const Table &table, const QList<Filter> &filters)
{
    QVariantList binds;
    const QString clause = filterClause(table, filters, binds);
    return selectRows(table, clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause, binds);
}

bool Storage::exists(const Table &table, const QList<Filter> &filters)
{
    QVariantList binds;
    const QString clause = filterClause(table, filters, binds);
    bool found = false;
    exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1%2)")
             .arg(quoted(table.name), clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause),
         binds, [&](QSqlQuery &q) { found = q.value(0).toBool(); });
    return found;
}

namespace {

// The test of the first row of each value of `column` among the rows that pass `filters`: values other than ""
// (and NULL), or every text, NULL as "", with `emptyCounts`.
// The rows of that test: the id of each value's first row, after the value itself `withValue` (the first row's own
// value). Read from the table of first rows `firstRows` where the server keeps one (see Storage::keepFirstRows)
// and the filters test the value alone (a value passes or fails them in every row of it, so the first row that
// passes is the first row); otherwise grouped from the index over `column` (a bare column next to min() takes the
// value of the row min() picks, so it is the first row's own value).
QString firstOfEachGrouping(const Table &table, const QString &column, QList<Filter> filters, bool emptyCounts,
                            QVariantList &binds, bool withValue, const QString &firstRows)
{
    const bool kept = !firstRows.isEmpty() && !emptyCounts
        && std::all_of(filters.cbegin(), filters.cend(), [&](const Filter &f) { return f.column == column; });
    if (kept) {
        const QString clause = filterClause(table, filters, binds);
        return QStringLiteral("SELECT %1 FROM %2%3")
            .arg(withValue ? quoted(column) + QStringLiteral(", id") : QStringLiteral("id"), quoted(firstRows),
                 clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause);
    }
    if (!emptyCounts)
        filters << Filter{column, Filter::Test::TextIsNot, QString()};
    const QString clause = filterClause(table, filters, binds);
    return QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4")
        .arg(withValue ? quoted(column) + QStringLiteral(", min(id) AS id") : QStringLiteral("min(id)"),
             quoted(table.name), clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause,
             emptyCounts ? QStringLiteral("coalesce(%1, '')").arg(quoted(column)) : quoted(column));
}

QString firstOfEachClause(const Table &table, const QString &column, const QList<Filter> &filters, bool emptyCounts,
                          QVariantList &binds, const QString &firstRows)
{
    return QStringLiteral("id IN (%1)")
        .arg(firstOfEachGrouping(table, column, filters, emptyCounts, binds, false, firstRows));
}

// The name of the table of the first row of each value of `column` of `table`, and of its triggers; "_" and a
// separator no declared name holds keep it apart from the declared tables.
QString firstRowsName(const QString &table, const QString &column)
{
    return QStringLiteral("_first:%1.%2").arg(table, column);
}

} // namespace

QJsonArray Storage::firstPerValue(const Table &table, const QString &column, const QList<Filter> &filters,
                                  bool emptyCounts)
{
    QVariantList binds;
    const QString clause
        = firstOfEachClause(table, column, filters, emptyCounts, binds, firstRowsTable(table.name, column));
    return selectRows(table, QStringLiteral(" WHERE ") + clause, binds);
}

void Storage::keepFirstRows(const QList<std::pair<const Table *, QString>> &kept)
{
    // Made afresh from the rows each time the server opens the file: what any program did to it before is in them.
    QStringList triggers;
    QStringList tables;
    exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'trigger') "
                        "AND name GLOB '_first:*'"),
         {}, [&](QSqlQuery &q) {
             (q.value(0).toString() == QLatin1String("trigger") ? triggers : tables) << q.value(1).toString();
         });
    for (const QString &trigger : std::as_const(triggers))
        exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(trigger)));
    for (const QString &table : std::as_const(tables))
        exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(table)));
    m_firstRows.clear();
    for (const auto &[table, column] : kept) {
        const Column *declared = table->column(column);
        if (!declared || !m_plainTables.contains(table->name))
            continue; // a value may be held in a type the declaration never gives it: grouped as it is stored
        const QString name = firstRowsName(table->name, column);
        if (m_firstRows.contains(name))
            continue;
        const QString rows = quoted(name);
        const QString t = quoted(table->name);
        const QString c = quoted(column);
        // The value under the column's own type, so that a filter compares it as it compares the column's.
        exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, %2 %3 UNIQUE)")
                 .arg(rows, c, sqlTypeName(declared->type)));
        exec(QStringLiteral("INSERT INTO %1 (id, %2) SELECT min(id), %2 FROM %3 WHERE coalesce(%2, '') <> '' "
                            "GROUP BY %2")
                 .arg(rows, c, t));
        // A value's first row can only be taken by a row stored under it with a smaller id, and lost when that row
        // goes or leaves the value: the value's next row is then its first, found in the index over the column.
        const QString firstOfOld = QStringLiteral("INSERT INTO %1 (id, %2) SELECT id, %2 FROM %3 WHERE %2 = old.%2 "
                                                  "AND coalesce(old.%2, '') <> '' "
                                                  "AND NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = old.%2) "
                                                  "ORDER BY id LIMIT 1;")
                                       .arg(rows, c, t);
        const QString takenByNew = QStringLiteral("INSERT INTO %1 (id, %2) SELECT new.id, new.%2 "
                                                  "WHERE coalesce(new.%2, '') <> '' "
                                                  "AND NOT EXISTS (SELECT 1 FROM %1 WHERE id = new.id) "
                                                  "ON CONFLICT (%2) DO UPDATE SET id = excluded.id, %2 = excluded.%2 "
                                                  "WHERE excluded.id < %1.id;")
                                       .arg(rows, c);
        exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
                 .arg(quoted(name + QStringLiteral(" insert")), t, takenByNew));
        exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE id = old.id; %4 END")
                 .arg(quoted(name + QStringLiteral(" delete")), t, rows, firstOfOld));
        exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF id, %2 ON %3 "
                            "WHEN old.id IS NOT new.id OR old.%2 IS NOT new.%2 BEGIN "
                            "DELETE FROM %4 WHERE id = old.id; %5 %6 END")
                 .arg(quoted(name + QStringLiteral(" update")), c, t, rows, firstOfOld, takenByNew));
        m_firstRows.insert(name);
    }
}

QString Storage::firstRowsTable(const QString &table, const QString &column) const
{
    const QString name = firstRowsName(table, column);
    return m_firstRows.contains(name) ? name : QString();
}

namespace {

// Rows a list is written in, a run at a time: some 64 KiB of customers, 256 KiB of invoice rows. One text of
// 100,000 rows built and copied inside SQLite and again by the driver would spend more on fresh memory than on the
// rows, while a run reuses the same memory and can go out before the next one is read.
constexpr int rowsPerRun = 256;

QString sqlText(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A text of 1 to 15 ASCII digits: a number a double holds exactly.
bool isShortDigitText(const QString &text)
{
    static constexpr int exactDigits = 15;
    if (text.isEmpty() || text.size() > exactDigits)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The text a stored NULL of `column` reads as: its fallback's, "" for a fallback that is no text.
QString fallbackTextSql(const Column &column)
{
    return sqlText(column.fallback.isString() ? column.fallback.toString() : QString());
}

// The value of `column` as a plain SQL text where ValueCodec::toJson reads it as a text, "" where it reads a
// number or null; a text in a number column becomes an empty blob (refused by the writer, see columnValueSql).
QString textOrEmptySql(const Column &column)
{
    const QString c = rowValue(column.name);
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Real:
        return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 WHEN typeof(%1) IN ('integer', 'real') THEN '' ELSE x'' END")
            .arg(c, fallbackTextSql(column));
    case ColumnType::Text:
    case ColumnType::DateTime: break;
    }
    return QStringLiteral("coalesce(%1, %2)").arg(c, fallbackTextSql(column));
}

// The day a date text of `column` starts with, at midnight, as plain SQL text; "" where the text names no day
// (see RowForm::dayStarts). The text is read as the row objects read it (a number as "", NULL as the fallback's
// text); a blob is refused.
QString dayStartSql(const Column &column)
{
    const QString c = rowValue(column.name);
    const QString d = QStringLiteral("(CASE WHEN %1 IS NULL THEN %2 WHEN typeof(%1) IN ('integer', 'real') THEN '' ELSE %1 END)")
                          .arg(c, fallbackTextSql(column));
    // The day's digits, then a blank, a "T", the end or a line feed that ends the text (where a pattern's "$"
    // matches too); a day the calendar has (a day moved on by SQLite is none: the 30th of February comes back as a
    // day of March; the calendar has no year 0, SQLite's has).
    return QStringLiteral("CASE WHEN typeof(%1) = 'blob' THEN x'' "
                          "WHEN %2 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
                          "AND (length(%2) = 10 OR substr(%2, 11, 1) IN (' ', 'T') OR %2 = substr(%2, 1, 10) || char(10)) "
                          "AND substr(%2, 1, 4) <> '0000' AND date(substr(%2, 1, 10), '+0 days') IS substr(%2, 1, 10) "
                          "THEN substr(%2, 1, 10) || ' 00:00:00.000' ELSE '' END")
        .arg(c, d);
}

// The SQL of the value `form` answers for `column`, reading the run's row `r`.
QString formedValueSql(const RowForm &form, const Column &column)
{
    QString c = rowValue(column.name);
    QString value = columnValueSql(column);
    // The text the rules below test: as stored, a NULL as the fallback's text.
    QString text = QStringLiteral("coalesce(%1, %2)").arg(c, fallbackTextSql(column));
    if (form.emptyUnlessText.contains(column.name)) {
        value = textOrEmptySql(column);
        text = value;
        c = QStringLiteral("(%1)").arg(value);
    }
    if (form.emptyAsNull.contains(column.name))
        value = QStringLiteral("CASE WHEN %1 = '' THEN NULL ELSE %2 END").arg(text, value);
    // A text of digits in a column answered as a number is made one by the writer (shortDigits): whenever the
    // column holds such a text, the value above is that text.
    return value;
}

// The number a text of 1 to 15 ASCII digits is ("0042" is 42), as CAST gives it; false for any other text.
bool shortDigits(const char *text, int size, qint64 &number)
{
    if (size < 1 || size > 15)
        return false;
    qint64 n = 0;
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    number = n;
    return true;
}

// The day `text` starts with at midnight, "" when it names none: the row objects' side of dayStartSql.
QString dayStartOf(const QString &text)
{
    static const QRegularExpression day(QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:[ T]|$))"));
    const QRegularExpressionMatch match = day.match(text);
    if (!match.hasMatch() || !QDate::fromString(match.captured(1), Qt::ISODate).isValid())
        return QString();
    return match.captured(1) + QStringLiteral(" 00:00:00.000");
}

QString formedKey(const RowForm &form, const QString &column)
{
    for (const auto &[from, key] : form.renamed) {
        if (from == column)
            return key;
    }
    return column;
}

// The JSON text of `value` as QJsonDocument writes it inside an array.
QByteArray jsonText(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// What the writer reads of each row of `table` as `form` answers it: the SQL of each value (reading the run's row
// `r`), its key as JSON text with the colon (and the comma before every key but the first), and the JSON text of
// the fallback its mark stands for. Keys are in the order QJsonObject keeps them (by their UTF-16 code units), so
// that the text is the one the row objects give.
struct RowColumns
{
    // How the writer reads a value: as its SQL forms it (Formed), or as the column holds it, the writer giving a
    // NULL its fallback and refusing what the SQL would have refused (PlainText, PlainInteger), or a number it
    // looks up by the row's key (Matched).
    enum class Read : char { Formed, PlainText, PlainInteger, Matched };
    // What the writer writes of one value.
    struct Written
    {
        QByteArray key;      // its key as JSON text with the colon, and the comma before every key but the first
        QByteArray fallback; // the JSON text of the fallback, empty for none
        bool digits = false; // a text of 1 to 15 digits is written as the number it is
        Read read = Read::Formed;
        bool plainText = false; // a text value is written as it is: no digits rule, not a number column
        int matched = -1;       // Matched: which of the form's matched texts
    };

    QString values;
    QList<Written> written;
    int idAt = 0; // the column of the row's id
    // What the run's rows are joined to, after "FROM ... AS r": the looked-up tables.
    QString joins;
    // Of each matched text of the form, the columns of the statement that hold the row's key, after the values.
    QList<QList<int>> matchedKeys;
};

RowColumns rowColumns(const Table &table, const RowForm &form)
{
    struct Value
    {
        QString key;
        QString sql;
        QJsonValue fallback;
        bool digits = false;
        RowColumns::Read read = RowColumns::Read::Formed;
        int matched = -1;
    };
    const auto kept = [&](const QString &column) { return form.keep.isEmpty() || form.keep.contains(column); };
    QList<Value> values;
    const QString id = QString::fromLatin1(Table::idColumn);
    const QString rowId = rowValue(id);
    if (kept(id))
        values.append({formedKey(form, id), rowId, {}});
    for (const Column &c : table.columns) {
        if (!kept(c.name))
            continue;
        Value value{formedKey(form, c.name), formedValueSql(form, c), c.fallback, form.digitsAsNumbers.contains(c.name)};
        // A column no rule changes is read as it is: its NULL, its fallback and what is refused cost the writer a
        // test of the value's type, not the statement a CASE for every row.
        if (!form.emptyUnlessText.contains(c.name) && !form.emptyAsNull.contains(c.name)) {
            if (c.type == ColumnType::Text || c.type == ColumnType::DateTime)
                value.read = RowColumns::Read::PlainText;
            else if (c.type == ColumnType::Integer)
                value.read = RowColumns::Read::PlainInteger;
            if (value.read != RowColumns::Read::Formed)
                value.sql = rowValue(c.name);
        }
        values.append(value);
    }
    // A key added in place of a column of that name.
    const auto put = [&values](const Value &value) {
        const auto same =
            std::find_if(values.begin(), values.end(), [&value](const Value &v) { return v.key == value.key; });
        if (same == values.end())
            values.append(value);
        else
            *same = value;
    };
    const auto column = [&table](const QString &name) {
        const Column *found = table.column(name);
        if (!found)
            throw StorageError("no column " + name.toStdString() + " in " + table.name.toStdString());
        return found;
    };
    for (const auto &[from, key] : form.copied) {
        if (from == id)
            put({key, rowId, {}});
        else
            put({key, columnValueSql(*column(from)), column(from)->fallback});
    }
    for (const auto &[from, key] : form.dayStarts)
        put({key, dayStartSql(*column(from)), {}});
    RowColumns columns;
    // A looked-up value is the last row of its key, joined to the run's row through the index over the key: no
    // statement of its own for each key and nothing kept of the keys.
    for (qsizetype i = 0; i < form.lookups.size(); ++i) {
        const RowForm::Lookup &lookup = form.lookups.at(i);
        const QString l = QStringLiteral("l%1").arg(i);
        values.append({lookup.as, QStringLiteral("coalesce(%1.%2, '')").arg(l, quoted(lookup.column)), {}});
        columns.joins += QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.id = (SELECT max(k.id) FROM %1 AS k WHERE k.%3 = "
                                        "coalesce(%4, ''))")
                             .arg(quoted(lookup.table), l, quoted(lookup.key), rowValue(lookup.key));
    }
    // A matched text is looked up by the writer: the statement gives nothing in its place.
    for (qsizetype i = 0; i < form.matched.size(); ++i) {
        const RowForm::Matched &matched = form.matched.at(i);
        put({matched.as, QStringLiteral("NULL"), QJsonValue(matched.none), false, RowColumns::Read::Matched, int(i)});
    }
    std::stable_sort(values.begin(), values.end(), [](const Value &a, const Value &b) { return a.key < b.key; });
    QStringList sql;
    for (const Value &value : std::as_const(values)) {
        sql << value.sql;
        columns.written.append(
            {(columns.written.isEmpty() ? QByteArray() : QByteArray(",")) + jsonText(value.key) + ':',
             value.fallback.isNull() || value.fallback.isUndefined() ? QByteArray() : jsonText(value.fallback),
             value.digits, value.read,
             !value.digits && value.read != RowColumns::Read::PlainInteger && value.read != RowColumns::Read::Matched,
             value.matched});
    }
    // The row's id tells the writer where the next run starts: read from the answer's own id where it has one.
    columns.idAt = int(sql.indexOf(rowId));
    if (columns.idAt < 0) {
        columns.idAt = int(sql.size());
        sql << rowId;
    }
    for (const RowForm::Matched &matched : form.matched) {
        QList<int> keys;
        for (const QString &name : matched.on) {
            const Column *key = column(name);
            if (key->type != ColumnType::Text && key->type != ColumnType::DateTime)
                throw StorageError("a matched text's key " + name.toStdString() + " of " + table.name.toStdString()
                                   + " is no text column");
            keys << int(sql.size());
            sql << QStringLiteral("coalesce(%1, %2)").arg(rowValue(name), fallbackTextSql(*key));
        }
        columns.matchedKeys << keys;
    }
    columns.values = sql.join(QStringLiteral(", "));
    return columns;
}

// A text written from its end: the room is made before each value, so the bytes are copied once and no append
// looks at the size it has.
class JsonOut
{
public:
    explicit JsonOut(QByteArray &text)
        : m_text(text)
        , m_used(text.size())
    {
        m_at = m_text.data();
        m_size = m_text.size();
    }
    ~JsonOut() { m_text.resize(m_used); }

    void make(qsizetype room)
    {
        const qsizetype need = m_used + room;
        if (need > m_size)
            grow(need);
    }
    // Inline: a key before each value of each row.
    [[gnu::always_inline]] void raw(const char *bytes, qsizetype size)
    {
        make(size);
        char *to = m_at + m_used;
        // A key or a mark is a few bytes: two copies of a fixed size that overlap, not a call for each.
        if (size >= 8 && size <= 16) {
            std::memcpy(to, bytes, 8);
            std::memcpy(to + size - 8, bytes + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, bytes, 4);
            std::memcpy(to + size - 4, bytes + size - 4, 4);
        } else if (size > 16 && size <= 32) {
            std::memcpy(to, bytes, 16);
            std::memcpy(to + size - 16, bytes + size - 16, 16);
        } else {
            std::memcpy(to, bytes, size_t(size));
        }
        m_used += size;
    }
    [[gnu::always_inline]] void raw(const QByteArray &bytes) { raw(bytes.constData(), bytes.size()); }
    void integer(qint64 value)
    {
        make(24);
        char *at = m_at + m_used;
        m_used += std::to_chars(at, at + 24, value).ptr - at;
    }
    // `text` as a JSON string, escaped as QJsonDocument escapes it.
    void string(const char *text, qsizetype size)
    {
        make(2 + 6 * size); // every byte escaped as \u00XX at most
        m_used = writeJsonString(m_at + m_used, text, size) - m_at;
    }

private:
    // The text is this writer's alone while it writes: its bytes and size are kept here, not asked of the array
    // (which checks whether it is shared) for every value.
    void grow(qsizetype need)
    {
        m_text.resize(need <= m_text.capacity() ? m_text.capacity() : std::max(2 * m_text.capacity(), need + 4096));
        m_at = m_text.data();
        m_size = m_text.size();
    }

    QByteArray &m_text;
    qsizetype m_used;
    char *m_at = nullptr;
    qsizetype m_size = 0;
};

// Binds as the Qt driver binds: a null (or a null text) as NULL, whole numbers as integers, a byte array as a blob.
void bindValues(sqlite3_stmt *statement, const QVariantList &binds)
{
    for (int i = 0; i < int(binds.size()); ++i) {
        const QVariant &value = binds.at(i);
        const int at = i + 1;
        if (value.isNull()) {
            sqlite3_bind_null(statement, at);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: sqlite3_bind_int64(statement, at, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: sqlite3_bind_double(statement, at, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(statement, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            if (text.isNull()) {
                sqlite3_bind_null(statement, at);
                break;
            }
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(statement, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

// The test of the rows `query` lists, for a WHERE clause (empty when every row is listed).
QString listClause(const Table &table, const ListQuery &query, QVariantList &binds, const QString &firstRows)
{
    if (query.lastOnly) {
        // The largest id that passes: of the first rows of each value, the largest of their ids, read from the end
        // of the table of first rows where there is one and nothing but the value is tested.
        ListQuery every = query;
        every.lastOnly = false;
        if (!query.firstOfEach.isEmpty() && query.kept.isEmpty())
            return QStringLiteral("id = (SELECT max(g.id) FROM (%1) AS g)")
                .arg(firstOfEachGrouping(table, query.firstOfEach, query.filters, query.emptyCounts, binds, true,
                                         firstRows));
        // Read from the table's end back to the first row that passes.
        const QString clause = listClause(table, every, binds, firstRows);
        return QStringLiteral("id = (SELECT id FROM %1%2 ORDER BY id DESC LIMIT 1)")
            .arg(quoted(table.name), clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause);
    }
    QStringList parts;
    if (query.firstOfEach.isEmpty())
        parts << filterClause(table, query.filters, binds);
    else
        parts << firstOfEachClause(table, query.firstOfEach, query.filters, query.emptyCounts, binds, firstRows);
    parts << filterClause(table, query.kept, binds);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

// The separator of the texts of a matched text's key.
constexpr char keySeparator = '\x1f';

// Writes one list's answer a run of rows at a time (see Storage::listJson), each run in id order and each on its
// own, so runs share nothing but the request's read transaction. A whole table is read a range of ids at a time,
// straight from the table (a run read through a LIMIT costs half as much again); a filtered list by the ids after
// the last one written, through the filter's index where there is one. A list of the first row of each value is
// one run: its rows are one per value, and grouping again for every run would read the whole index each time; so
// is an ordered list. One run is one statement
// stepped a piece of rows at a time, so no more than a piece of its text is held at once.
class ListWriter
{
public:
    ListWriter(Storage &storage, const Table &table, const ListQuery &query)
        : m_storage(storage)
        , m_table(table)
        , m_query(query)
    {
        const QString firstRows
            = query.firstOfEach.isEmpty() ? QString() : storage.firstRowsTable(table.name, query.firstOfEach);
        const QString clause = listClause(table, query, m_binds, firstRows);
        const bool ordered = !query.orderColumn.isEmpty();
        if (ordered && query.lastOnly)
            throw StorageError("the last row of an ordered list of " + table.name.toStdString() + " is not its last id");
        m_mode = clause.isEmpty() && !ordered && query.limit == 0 ? Mode::IdRanges
            : !query.firstOfEach.isEmpty() || ordered                 ? Mode::One
                                                                      : Mode::After;
        m_runRows = m_mode != Mode::After ? 0 : query.limit > 0 ? std::min(query.limit, rowsPerRun) : rowsPerRun;
        const QString limit = query.limit > 0 ? QStringLiteral(" LIMIT %1").arg(query.limit) : QString();
        if (m_mode == Mode::IdRanges)
            m_where = QStringLiteral(" WHERE id > ? AND id <= ?");
        else
            m_where = QStringLiteral(" WHERE ") + (clause.isEmpty() ? QString() : clause + QStringLiteral(" AND "))
                + QStringLiteral("id > ?");
        if (ordered) {
            QJsonArray keys;
            for (auto it = query.orderKeys.cbegin(); it != query.orderKeys.cend(); ++it)
                keys.append(QJsonArray{it.key(), it.value()});
            m_orderKeys = QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
        }
        if (!storage.m_plainTables.contains(table.name))
            return; // every run through the row objects
        m_columns = rowColumns(table, query.form);
        if (query.form.valueAlone && m_columns.written.size() != 1)
            throw StorageError("a list of values alone must keep one column of " + table.name.toStdString());
        const QString &values = m_columns.values;
        const QString &joins = m_columns.joins;
        const QString name = quoted(table.name);
        switch (m_mode) {
        case Mode::IdRanges:
            // Read by its ids alone: an index over a column could otherwise give the rows in the order of its values.
            m_runSql = QStringLiteral("SELECT %1 FROM %2 AS r NOT INDEXED%3 WHERE r.id > ? AND r.id <= ? ORDER BY r.id")
                           .arg(values, name, joins);
            break;
        case Mode::After:
            m_runSql = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2%3 ORDER BY id LIMIT %4) AS r%5 ORDER BY r.id")
                           .arg(values, name, m_where)
                           .arg(m_runRows)
                           .arg(joins);
            break;
        case Mode::One:
            if (answersTheKeyAlone(query)) {
                // The key and the first id of each value are all the index over the key holds and all the answer
                // needs: read from the index alone, without a look at the rows (at 100,000 invoice rows, 5,000
                // rows read one page each from all over the table).
                // Its values are bound from m_binds: listClause gathered them from the same filters, in the same
                // order, and nothing is kept beside them.
                QVariantList sameAsGathered;
                m_runSql = QStringLiteral("SELECT %1 FROM (%2) AS r WHERE r.id > ? ORDER BY r.id")
                               .arg(values,
                                    firstOfEachGrouping(table, query.firstOfEach, query.filters, query.emptyCounts,
                                                        sameAsGathered, true, firstRows));
                break;
            }
            m_runSql = ordered ? QStringLiteral("SELECT %1 FROM (SELECT t.*, o.k AS \"order key\" FROM %2 AS t JOIN "
                                                "(SELECT value ->> 0 AS v, value ->> 1 AS k FROM json_each(?)) AS o ON "
                                                "o.v = coalesce(t.%3, '')%4 ORDER BY o.k, t.id%5) AS r%6 "
                                                "ORDER BY r.\"order key\", r.id")
                                     .arg(values, name, quoted(query.orderColumn), m_where, limit, joins)
                               : QStringLiteral("SELECT %1 FROM (SELECT * FROM %2%3 ORDER BY id%4) AS r%5 ORDER BY r.id")
                                     .arg(values, name, m_where, limit, joins);
            break;
        }
    }
    ~ListWriter() { letGoOfRun(); }
    ListWriter(const ListWriter &) = delete;
    ListWriter &operator=(const ListWriter &) = delete;

    QByteArray next()
    {
        if (m_done)
            return {};
        if (!m_started && m_mode == Mode::IdRanges) {
            bool empty = true;
            m_storage.exec(idEndsSql(m_table.name), {},
                           [&](QSqlQuery &q) {
                               empty = q.value(0).isNull();
                               m_after = q.value(0).toLongLong() - 1;
                               m_lastId = q.value(1).toLongLong();
                           });
            if (empty)
                m_lastId = m_after;
        }
        QByteArray piece = run();
        if (!m_started) {
            m_started = true;
            if (piece.isEmpty())
                piece = QByteArrayLiteral("[");
            else
                piece[0] = '[';
        }
        if (m_last) {
            piece += ']';
            m_done = true;
        }
        return piece;
    }

private:
    enum class Mode { IdRanges, After, One };

    // A list of the first row of each value that answers that value alone (and the id), read by the value and the
    // id alone: the filters test nothing but them, and nothing else of the rows is tested or ordered by.
    static bool answersTheKeyAlone(const ListQuery &query)
    {
        const QString id = QString::fromLatin1(Table::idColumn);
        const auto own = [&](const QString &column) { return column == query.firstOfEach || column == id; };
        const RowForm &form = query.form;
        return !query.firstOfEach.isEmpty() && query.kept.isEmpty() && query.orderColumn.isEmpty()
            && query.limit == 0 && !query.lastOnly && !form.keep.isEmpty() && std::all_of(form.keep.cbegin(), form.keep.cend(), own)
            && std::all_of(query.filters.cbegin(), query.filters.cend(), [&](const Filter &f) { return own(f.column); })
            && form.lookups.isEmpty() && form.copied.isEmpty() && form.dayStarts.isEmpty() && form.matched.isEmpty();
    }

    // The next run as "," and its rows (the first byte is replaced for the first run); empty when none is left.
    QByteArray run()
    {
        for (;;) {
            QVariantList binds = m_binds;
            qint64 to = 0;
            if (m_mode == Mode::IdRanges) {
                if (m_after >= m_lastId) {
                    m_last = true;
                    return {};
                }
                to = m_lastId - m_after > rowsPerRun ? m_after + rowsPerRun : m_lastId;
                binds = {m_after, to};
            } else {
                binds << m_after;
            }
            int rows = 0;
            qint64 lastWritten = m_after;
            bool finished = true;
            const QByteArray text = write(binds, rows, lastWritten, finished);
            if (m_mode == Mode::IdRanges) {
                m_after = to;
                m_last = m_after >= m_lastId;
                if (rows == 0 && !m_last) {
                    // A gap in the ids: go on from the next one there is.
                    m_storage.exec(QStringLiteral("SELECT min(id) FROM %1 WHERE id > ?").arg(quoted(m_table.name)),
                                   {m_after}, [&](QSqlQuery &q) {
                                       m_after = q.value(0).isNull() ? m_lastId : q.value(0).toLongLong() - 1;
                                   });
                    continue;
                }
            } else {
                m_after = lastWritten;
                m_written += rows;
                m_last = m_mode == Mode::One ? finished
                                             : rows < m_runRows || (m_query.limit > 0 && m_written >= m_query.limit);
            }
            return text;
        }
    }

    // One run's rows under `binds`, as "," and the rows; `rows` and `lastId` tell how many and up to which id, and
    // `finished` whether the run is over (a run of one statement goes on where its last piece ended).
    QByteArray write(QVariantList binds, int &rows, qint64 &lastId, bool &finished)
    {
        const int limit = m_runRows;
        QByteArray text;
        if (!m_runSql.isEmpty()) {
            if (!m_orderKeys.isEmpty())
                binds.prepend(m_orderKeys);
            if (writeRun(binds, text, rows, lastId, finished))
                return text;
            // A value the database does not give as the row objects read it (see columnValueSql): this run is
            // written through them, from the row after the last one written. A failure of the database itself
            // fails there again.
            text.clear();
            rows = 0;
            lastId = m_after;
            finished = true;
            if (!m_orderKeys.isEmpty())
                binds.removeFirst();
        }
        QJsonArray stored = m_storage.selectRows(m_table, m_where, binds, limit);
        if (!m_query.orderColumn.isEmpty()) {
            QList<QJsonObject> ordered;
            for (const QJsonValue &row : std::as_const(stored))
                ordered << row.toObject();
            const auto key = [this](const QJsonObject &row) {
                return m_query.orderKeys.value(row.value(m_query.orderColumn).toString());
            };
            std::stable_sort(ordered.begin(), ordered.end(),
                             [&](const QJsonObject &a, const QJsonObject &b) { return key(a) < key(b); });
            stored = QJsonArray();
            for (const QJsonObject &row : std::as_const(ordered))
                stored.append(row);
        }
        if (m_mode == Mode::One && m_query.limit > 0) {
            while (stored.size() > m_query.limit - m_written)
                stored.removeLast();
        }
        QJsonArray objects;
        for (const QJsonValue &row : std::as_const(stored)) {
            QJsonObject formed = m_storage.formed(m_query.form, row.toObject());
            addMatched(formed, row.toObject());
            objects.append(m_query.form.answered(formed));
        }
        rows = int(objects.size());
        if (rows == 0)
            return {};
        lastId = qint64(stored.last().toObject().value(QLatin1String(Table::idColumn)).toDouble());
        return unbracketed(QJsonDocument(objects).toJson(QJsonDocument::Compact));
    }

    // The matched texts of `row` (as select() reads it), as the writer looks them up for the database's rows.
    void addMatched(QJsonObject &formed, const QJsonObject &row) const
    {
        for (const RowForm::Matched &matched : m_query.form.matched) {
            QByteArray key;
            for (qsizetype k = 0; k < matched.on.size(); ++k) {
                if (k > 0)
                    key += keySeparator;
                key += row.value(matched.on.at(k)).toString().toUtf8();
            }
            QString text = matched.none;
            if (matched.texts) {
                const auto found = matched.texts->constFind(key);
                if (found != matched.texts->constEnd())
                    text = QString::fromUtf8(*found);
            }
            formed.insert(matched.as, text);
        }
    }

    // Resets the statement of a run still being read: its rows hold the read lock until then.
    void letGoOfRun()
    {
        if (!m_open)
            return;
        if (m_letGo != m_storage.m_rawStatementsLetGo) {
            m_open = nullptr; // finalized with the others (the connection closed)
            return;
        }
        sqlite3_reset(m_open);
        sqlite3_clear_bindings(m_open);
        m_open = nullptr;
    }

    // One run's rows under `binds` read from the database, each as "," and its object, up to a piece of them for a
    // list of one run (which goes on from there at the next call: `finished` is false then); false when a value is
    // one the row objects read otherwise (or the statement fails), and nothing of the piece counts then.
    bool writeRun(const QVariantList &binds, QByteArray &text, int &rows, qint64 &lastId, bool &finished)
    {
        sqlite3_stmt *statement = m_open;
        if (statement && m_letGo != m_storage.m_rawStatementsLetGo)
            throw StorageError("a list's statement was let go of while it was read");
        if (!statement) {
            try {
                statement = m_storage.rawStatement(m_runSql);
            } catch (const StorageError &) {
                return false;
            }
            m_letGo = m_storage.m_rawStatementsLetGo;
            bindValues(statement, binds);
            m_open = statement;
        }
        struct Reset
        {
            ListWriter &writer;
            bool keep = false;
            ~Reset()
            {
                if (!keep)
                    writer.letGoOfRun();
            }
        } reset{*this};
        const int width = int(m_columns.written.size());
        const bool alone = m_query.form.valueAlone;
        // An ordered list goes whole: the rows after the last one written are no run of ids to go on from.
        const int pieceRows
            = m_mode == Mode::One && m_query.orderColumn.isEmpty() ? rowsPerRun : std::numeric_limits<int>::max();
        // Room for a run like the last one, so a run's text is made once and holds little more than its bytes
        // while it waits in the socket's buffer.
        text.reserve(m_runBytes + m_runBytes / 16 + 4096);
        const struct Measure
        {
            const QByteArray &text;
            qsizetype &bytes;
            ~Measure() { bytes = text.size(); }
        } measure{text, m_runBytes};
        JsonOut out(text);
        for (;;) {
            if (rows == pieceRows) {
                reset.keep = true;
                finished = false;
                return true;
            }
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) {
                finished = true;
                return true;
            }
            if (step != SQLITE_ROW)
                return false;
            out.raw(",{", alone ? 1 : 2);
            sqlite3_value *id = nullptr;
            for (int i = 0; i < width; ++i) {
                const RowColumns::Written &written = m_columns.written.at(i);
                if (!alone)
                    out.raw(written.key);
                // The column's value is read through its value object: each sqlite3_column_* call would take the
                // connection's lock and check for a failed allocation again, three times a column. The connection
                // is this thread's alone (the driver opens it without a mutex), so the value needs no lock.
                sqlite3_value *value = sqlite3_column_value(statement, i);
                if (i == m_columns.idAt)
                    id = value;
                // Most values are texts kept as they are stored: written here, the rest by writeValue.
                if (written.plainText && sqlite3_value_type(value) == SQLITE_TEXT) {
                    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
                    out.string(bytes, sqlite3_value_bytes(value));
                    continue;
                }
                if (written.read == RowColumns::Read::Matched) {
                    writeMatched(out, statement, written);
                    continue;
                }
                if (!writeValue(out, value, written))
                    return false;
            }
            if (!alone)
                out.raw("}", 1);
            ++rows;
            lastId = sqlite3_value_int64(id ? id : sqlite3_column_value(statement, m_columns.idAt));
        }
    }

    // `value` as the row objects write it; false for a value they read otherwise (a fraction, a blob that is not
    // the mark of the fallback).
    static bool writeValue(JsonOut &out, sqlite3_value *value, const RowColumns::Written &written)
    {
        using Read = RowColumns::Read;
        const int type = sqlite3_value_type(value);
        if (written.read != Read::Formed) {
            // What columnValueSql's statement gives for the column as it is stored.
            if (type == SQLITE_NULL) {
                if (written.fallback.isEmpty())
                    out.raw("null", 4);
                else
                    out.raw(written.fallback);
                return true;
            }
            if (type == SQLITE_BLOB || (written.read == Read::PlainInteger && type != SQLITE_INTEGER))
                return written.digits && type == SQLITE_TEXT && writeDigits(out, value); // the row objects read the rest
        }
        switch (type) {
        case SQLITE_INTEGER: out.integer(sqlite3_value_int64(value)); return true;
        case SQLITE_TEXT:
            if (!(written.digits && writeDigits(out, value))) {
                // The text first: its length is the text's once SQLite has it as UTF-8.
                const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
                out.string(bytes, sqlite3_value_bytes(value));
            }
            return true;
        case SQLITE_NULL: out.raw("null", 4); return true;
        case SQLITE_BLOB:
            if (written.fallback.isEmpty() || sqlite3_value_bytes(value) != 1
                || *static_cast<const char *>(sqlite3_value_blob(value)) != 0)
                return false;
            out.raw(written.fallback);
            return true;
        default: return false; // a fraction: the row objects write its shortest text
        }
    }

    // The text the form's matched texts hold under the row's key, its fallback where they hold none.
    void writeMatched(JsonOut &out, sqlite3_stmt *statement, const RowColumns::Written &written)
    {
        const RowForm::Matched &matched = m_query.form.matched.at(written.matched);
        const QList<int> &keys = m_columns.matchedKeys.at(written.matched);
        m_key.truncate(0);
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (k > 0)
                m_key += keySeparator;
            sqlite3_value *value = sqlite3_column_value(statement, keys.at(k));
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
            m_key.append(bytes, sqlite3_value_bytes(value));
        }
        if (matched.texts) {
            const auto found = matched.texts->constFind(m_key);
            if (found != matched.texts->constEnd()) {
                out.string(found->constData(), found->size());
                return;
            }
        }
        out.raw(written.fallback);
    }

    // A text of 1 to 15 digits as its number; false for any other.
    static bool writeDigits(JsonOut &out, sqlite3_value *value)
    {
        qint64 number = 0;
        if (!shortDigits(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value), number))
            return false;
        out.integer(number);
        return true;
    }

    // "[rows]" as ",rows".
    static QByteArray unbracketed(QByteArray text)
    {
        text[0] = ',';
        text.chop(1);
        return text;
    }

    Storage &m_storage;
    const Table m_table;
    const ListQuery m_query;
    Mode m_mode = Mode::After;
    int m_runRows = 0; // After: the rows of a run
    qint64 m_written = 0;
    QString m_where; // " WHERE ... id > ?", or the range of ids
    QVariantList m_binds;
    QString m_runSql;    // empty: every run through the row objects
    RowColumns m_columns;
    qsizetype m_runBytes = 0; // the text of the last run
    QString m_orderKeys; // [[text, number], ...] of an ordered list
    sqlite3_stmt *m_open = nullptr; // the run being read, of a list of one run
    quint64 m_letGo = 0;            // the storage's count of letting go of its statements when m_open was taken
    QByteArray m_key; // the row's key of a matched text, made again for each row
    qint64 m_after = std::numeric_limits<qint64>::min(); // the ids after it are still to be written
    qint64 m_lastId = 0;                                 // IdRanges: the largest id
    bool m_started = false;
    bool m_last = false;
    bool m_done = false;
};

QString idEndsSql(const QString &table)
{
    return QStringLiteral("SELECT (SELECT min(id) FROM %1), (SELECT max(id) FROM %1)").arg(quoted(table));
}

void Storage::eachTextRow(const QString &sql, const QVariantList &binds,
                          const std::function<void(const QByteArrayView *texts, int count)> &eachRow)
{
    sqlite3_stmt *statement = rawStatement(sql);
    const struct Reset
    {
        sqlite3_stmt *statement;
        ~Reset()
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{statement};
    bindValues(statement, binds);
    const int count = sqlite3_column_count(statement);
    QVarLengthArray<QByteArrayView, 16> texts(count);
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            return;
        if (step != SQLITE_ROW)
            throw StorageError("cannot run: " + std::string(sqlite3_errmsg(sqlite3_db_handle(statement))) + " in "
                               + sql.toStdString());
        for (int i = 0; i < count; ++i) {
            sqlite3_value *value = sqlite3_column_value(statement, i);
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
            texts[i] = QByteArrayView(bytes, bytes ? sqlite3_value_bytes(value) : 0);
        }
        eachRow(texts.constData(), count);
    }
}

JsonPieces Storage::listJson(const Table &table, const ListQuery &query)
{
    auto writer = std::make_shared<ListWriter>(*this, table, query);
    return [writer] { return writer->next(); };
}

QStringList Storage::listedTexts(const Table &table, const ListQuery &query, const QString &column)
{
    if (column != QLatin1String(Table::idColumn) && !table.column(column))
        throw StorageError("no column " + column.toStdString() + " in " + table.name.toStdString());
    QVariantList binds;
    ListQuery every = query; // the texts of every row the list tests, not only of its last
    every.lastOnly = false;
    const QString clause = listClause(
        table, every, binds, query.firstOfEach.isEmpty() ? QString() : firstRowsTable(table.name, query.firstOfEach));
    QStringList texts;
    exec(QStringLiteral("SELECT DISTINCT coalesce(%1, '') FROM %2%3")
             .arg(quoted(column), quoted(table.name), clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause),
         binds, [&](QSqlQuery &q) { texts << q.value(0).toString(); });
    return texts;
}

QJsonObject Storage::formed(const RowForm &form, const QJsonObject &row)
{
    if (form.isPlain())
        return row;
    QJsonObject out;
    if (form.keep.isEmpty()) {
        out = row;
    } else {
        for (const QString &key : form.keep) {
            if (row.contains(key))
                out.insert(key, row.value(key));
        }
    }
    for (const QString &column : form.emptyUnlessText) {
        if (out.contains(column) && !out.value(column).isString())
            out.insert(column, QString(""));
    }
    for (const QString &column : form.digitsAsNumbers) {
        const QString text = out.value(column).toString();
        if (out.contains(column) && isShortDigitText(text))
            out.insert(column, QJsonValue(double(text.toLongLong())));
    }
    for (const QString &column : form.emptyAsNull) {
        if (out.contains(column) && !out.value(column).isDouble() && out.value(column).toString().isEmpty())
            out.insert(column, QJsonValue(QJsonValue::Null));
    }
    for (const auto &[column, key] : form.renamed) {
        if (out.contains(column))
            out.insert(key, out.take(column));
    }
    for (const auto &[column, key] : form.copied)
        out.insert(key, row.value(column));
    for (const auto &[column, key] : form.dayStarts)
        out.insert(key, dayStartOf(row.value(column).toString()));
    for (const RowForm::Lookup &lookup : form.lookups) {
        // The row's key as text, none as "" (a null QString would be bound as NULL, which matches nothing).
        const QString key = row.value(lookup.key).toString();
        QString value;
        exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id DESC LIMIT 1")
                 .arg(quoted(lookup.column), quoted(lookup.table), quoted(lookup.key)),
             {key.isNull() ? QStringLiteral("") : key}, [&](QSqlQuery &q) { value = q.value(0).toString(); });
        out.insert(lookup.as, value);
    }
    return out;
}

QByteArray Storage::selectJson(const Table &table, const QList<Condition> &where)
{
    ListQuery query;
    for (const Condition &c : where)
        query.filters << Filter{c.column, Filter::Test::Equal, c.value};
    const JsonPieces pieces = listJson(table, query);
    QList<QByteArray> parts;
    qsizetype size = 0;
    for (QByteArray piece = pieces(); !piece.isEmpty(); piece = pieces()) {
        size += piece.size();
        parts << std::move(piece);
    }
    if (parts.size() == 1)
        return parts.first();
    QByteArray text;
    text.reserve(size);
    for (const QByteArray &part : std::as_const(parts))
        text += part;
    return text;
}

QByteArray Storage::rowJson(const Table &table, qint64 id, const RowForm &form)
{
    ListQuery query;
    query.filters << Filter{QString::fromLatin1(Table::idColumn), Filter::Test::Equal, QVariant(id)};
    query.form = form;
    const QByteArray row = firstJson(table, query);
    return row.isEmpty() ? QByteArrayLiteral("{}") : row;
}

QByteArray Storage::firstJson(const Table &table, ListQuery query)
{
    query.limit = 1;
    const JsonPieces pieces = listJson(table, query);
    QByteArray rows;
    for (QByteArray piece = pieces(); !piece.isEmpty(); piece = pieces())
        rows += piece;
    return rows.size() > 2 ? rows.mid(1, rows.size() - 2) : QByteArray();
}
