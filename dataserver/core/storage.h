#pragma once

#include "core/table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <stdexcept>

class QSqlQuery;

// A failure of the database itself (not of the request): answered as 500.
class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Another connection (another process) holds the database's write lock for longer than the busy timeout: answered
// 503 with Retry-After, so the client tries again instead of the event loop waiting.
class StorageBusy : public StorageError
{
public:
    using StorageError::StorageError;
};

// `column = value`, the value already converted to the column's type.
struct Condition
{
    QString column;
    QVariant value;
};

// The database of the data server: one connection, plain SQL through QSqlDatabase (the SQLite specifics are
// confined to open() so that another driver can be added), every value bound, table and column names only from
// declarations. Every query is forward-only and scoped to the call, so no read transaction lingers.
class Storage
{
public:
    Storage();
    ~Storage();
    Storage(const Storage &) = delete;
    Storage &operator=(const Storage &) = delete;

    // Opens (creating when missing) the database file. Throws StorageError.
    void open(const QString &file);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;

    // Creates what is missing of the server's own tables and of the declared ones; never drops anything.
    void migrate(const QList<Table> &tables);
    // Creates the index over `columns` of `table` unless it exists.
    void ensureIndex(const QString &table, const QStringList &columns);

    // Throws StorageBusy when the write lock is not free within the busy timeout.
    void begin(bool write);
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // `values` maps declared column names to converted values. Returns the new id.
    qint64 insert(const Table &table, const QVariantMap &values);
    QJsonArray select(const Table &table, const QList<Condition> &where = {});
    QJsonObject row(const Table &table, qint64 id);
    int update(const Table &table, const QVariantMap &values, const QList<Condition> &where);
    int remove(const Table &table, const QList<Condition> &where);
    // column = column + amount (a negative amount takes away) on every matching row.
    int addTo(const Table &table, const QString &column, double amount, const QList<Condition> &where);

    // Plain statement with bound values, for custom handlers and the server's own tables. The callback reads
    // the rows while the query is alive.
    void exec(const QString &sql, const QVariantList &binds = {},
              const std::function<void(QSqlQuery &)> &eachRow = {});
    QString connectionName() const { return m_connection; }

private:
    QString m_connection;
    bool m_inTransaction = false;
};

// One request's transaction: rolls back unless committed. Writes take the lock at once (BEGIN IMMEDIATE), so two
// writers never both read and then fail on the upgrade.
class Transaction
{
public:
    enum Kind { Read, Write };
    Transaction(Storage &storage, Kind kind);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Storage &m_storage;
    bool m_done = false;
};
