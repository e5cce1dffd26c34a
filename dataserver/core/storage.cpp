#include "core/storage.h"

#include "core/value_codec.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// How long a request waits for another connection's write lock. Requests run on the one event loop, so a long
// wait would hold up every other client; a busy answer tells the client to try again.
constexpr int busyTimeoutMs = 250;

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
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

// Numbered steps of the server's own schema; a step once released is never changed, only followed by another.
const QStringList ownSchemaSteps = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS _idempotency (key TEXT PRIMARY KEY, verb TEXT NOT NULL, "
                   "target TEXT NOT NULL, status INTEGER NOT NULL, body BLOB NOT NULL, stored TEXT NOT NULL)"),
};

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
    exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs));
}

void Storage::close()
{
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

void Storage::exec(const QString &sql, const QVariantList &binds, const std::function<void(QSqlQuery &)> &eachRow)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw StorageError("cannot prepare: " + query.lastError().text().toStdString() + " in " + sql.toStdString());
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec())
        throw StorageError("cannot run: " + query.lastError().text().toStdString() + " in " + sql.toStdString());
    if (eachRow) {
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

        QStringList existing;
        exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table.name)), {},
             [&](QSqlQuery &q) { existing << q.value(1).toString(); });
        for (const Column &c : table.columns) {
            if (!existing.contains(c.name))
                exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(quoted(table.name), quoted(c.name), sqlTypeName(c.type)));
        }
    }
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
        throw StorageError(text);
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
    exec(sql, binds);
    qint64 id = 0;
    exec(QStringLiteral("SELECT last_insert_rowid()"), {}, [&](QSqlQuery &q) { id = q.value(0).toLongLong(); });
    return id;
}

QJsonArray Storage::select(const Table &table, const QList<Condition> &where)
{
    QStringList columns{QStringLiteral("id")};
    for (const Column &c : table.columns)
        columns << quoted(c.name);
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(table.name))
        + whereClause(where, binds) + QStringLiteral(" ORDER BY id");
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
    int changed = 0;
    exec(sql, binds);
    exec(QStringLiteral("SELECT changes()"), {}, [&](QSqlQuery &q) { changed = q.value(0).toInt(); });
    return changed;
}

int Storage::remove(const Table &table, const QList<Condition> &where)
{
    QVariantList binds;
    exec(QStringLiteral("DELETE FROM %1").arg(quoted(table.name)) + whereClause(where, binds), binds);
    int changed = 0;
    exec(QStringLiteral("SELECT changes()"), {}, [&](QSqlQuery &q) { changed = q.value(0).toInt(); });
    return changed;
}

int Storage::addTo(const Table &table, const QString &column, double amount, const QList<Condition> &where)
{
    const Column *c = table.column(column);
    QVariantList binds;
    const bool whole = c && c->type == ColumnType::Integer;
    binds << (whole ? QVariant(qlonglong(amount)) : QVariant(amount));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?").arg(quoted(table.name), quoted(column))
        + whereClause(where, binds);
    exec(sql, binds);
    int changed = 0;
    exec(QStringLiteral("SELECT changes()"), {}, [&](QSqlQuery &q) { changed = q.value(0).toInt(); });
    return changed;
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
