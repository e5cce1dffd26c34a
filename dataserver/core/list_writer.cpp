#include "core/list_writer.h"

#include "core/json_text.h"
#include "core/list_lookups.h"
#include "core/sql_clauses.h"
#include "core/value_forms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Rows a list is written in, a run at a time: some 64 KiB of customers, 256 KiB of invoice rows. One text of
// 100,000 rows built and copied inside SQLite and again by the driver would spend more on fresh memory than on the
// rows, while a run reuses the same memory and can go out before the next one is read.
constexpr int rowsPerRun = 256;

// The separator of the texts of a matched text's key.
constexpr char keySeparator = '\x1f';

} // namespace

using namespace StorageForms;
using namespace StorageSql;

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

// What a ListWriter holds of one list while it writes it.
class ListRun
{
public:
    ListRun(Storage &storage, const Table &table, const ListQuery &asked)
        : m_storage(storage)
        , m_table(table)
        , m_query(heldByTheWriter(asked))
    {
        const ListQuery &query = m_query;
        const QString firstRows
            = query.firstOfEach.isEmpty() ? QString() : storage.firstRowsTable(table.name, query.firstOfEach);
        const QString clause = listClause(table, query, m_binds, firstRows);
        const bool ordered = !query.orderColumn.isEmpty();
        if (ordered && query.lastOnly)
            throw StorageError("the last row of an ordered list of " + table.name.toStdString() + " is not its last id");
        // A test against a list of texts (json_each of a bound array) is made into a lookup each time its statement
        // starts: a list read a run at a time would make it again for every run, so it is read as one run.
        const bool testsTextList = std::any_of(query.filters.cbegin(), query.filters.cend(), [](const Filter &f) {
            return f.test == Filter::Test::KeyIn || f.test == Filter::Test::TextIn || f.test == Filter::Test::TextNotIn;
        });
        m_mode = clause.isEmpty() && !ordered && query.limit == 0        ? Mode::IdRanges
            : !query.firstOfEach.isEmpty() || ordered || testsTextList ? Mode::One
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
        m_found.resize(query.form.matched.size());
        m_lookedUp = LookedUpRows(m_columns.lookedUp);
        if (query.form.valueAlone && m_columns.written.size() != 1)
            throw StorageError("a list of values alone must keep one column of " + table.name.toStdString());
        const QString name = quoted(table.name);
        if (m_mode == Mode::One && answersTheKeyAlone(query)) {
            // The key and the first id of each value are all the index over the key holds and all the answer
            // needs: read from the index alone, without a look at the rows (at 100,000 invoice rows, 5,000 rows
            // read one page each from all over the table).
            // Its values are bound from m_binds: listClause gathered them from the same filters, in the same
            // order, and nothing is kept beside them.
            QVariantList sameAsGathered;
            m_runSql = QStringLiteral("SELECT %1 FROM (%2) AS r WHERE r.id > ? ORDER BY r.id")
                           .arg(m_columns.values,
                                firstOfEachGrouping(table, query.firstOfEach, query.filters, query.emptyCounts,
                                                    sameAsGathered, true, firstRows));
            return;
        }
        const auto runSql = [&](const QString &values, const QString &joins) {
            switch (m_mode) {
            case Mode::IdRanges:
                // Read by its ids alone: an index over a column could otherwise give the rows in the order of its
                // values.
                return QStringLiteral("SELECT %1 FROM %2 AS r NOT INDEXED%3 WHERE r.id > ? AND r.id <= ? ORDER BY r.id")
                    .arg(values, name, joins);
            case Mode::After:
                return QStringLiteral("SELECT %1 FROM (SELECT * FROM %2%3 ORDER BY id LIMIT %4) AS r%5 ORDER BY r.id")
                    .arg(values, name, m_where)
                    .arg(m_runRows)
                    .arg(joins);
            case Mode::One: break;
            }
            return ordered ? QStringLiteral("SELECT %1 FROM (SELECT t.*, o.k AS \"order key\" FROM %2 AS t JOIN "
                                            "(SELECT value ->> 0 AS v, value ->> 1 AS k FROM json_each(?)) AS o ON "
                                            "o.v = coalesce(t.%3, '')%4 ORDER BY o.k, t.id%5) AS r%6 "
                                            "ORDER BY r.\"order key\", r.id")
                                 .arg(values, name, quoted(query.orderColumn), m_where, limit, joins)
                           : QStringLiteral("SELECT %1 FROM (SELECT * FROM %2%3 ORDER BY id%4) AS r%5 ORDER BY r.id")
                                 .arg(values, name, m_where, limit, joins);
        };
        m_runSql = runSql(m_columns.values, QString());
        if (!m_columns.lookedUp.isEmpty()) {
            m_joinedRunSql = runSql(m_columns.joinedValues, m_columns.joins);
            // A list of one statement keeps the way it starts with: the rows joined, as lines of distinct keys
            // read best.
            m_joined = m_mode == Mode::One;
        }
    }
    ~ListRun() { letGoOfRun(); }
    ListRun(const ListRun &) = delete;
    ListRun &operator=(const ListRun &) = delete;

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

    // `query` with the rows whose key a matched text's texts must hold told apart by the writer, where it reads
    // the rows in id order from the first (no limit, no last row alone, no first rows, no order): a test in the
    // statement against every held key costs SQLite a lookup of them made afresh each time the statement starts.
    // Elsewhere the statement tests them (Filter::Test::KeyIn) and the writer writes every row it reads.
    static ListQuery heldByTheWriter(ListQuery query)
    {
        const bool fromTheFirst = query.limit == 0 && !query.lastOnly && query.firstOfEach.isEmpty()
            && query.orderColumn.isEmpty();
        for (RowForm::Matched &matched : query.form.matched)
            matched.onlyHeld = matched.onlyHeld && fromTheFirst;
        if (fromTheFirst) {
            query.filters.removeIf([&](const Filter &f) {
                return f.test == Filter::Test::KeyIn
                    && std::any_of(query.form.matched.cbegin(), query.form.matched.cend(), [&](const auto &m) {
                           return m.onlyHeld && m.on.value(0) == f.column
                               && m.on.mid(1) == f.value.toList().value(0).toStringList();
                       });
            });
        }
        return query;
    }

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
            // A run whose every row was stepped over gives no piece: an empty one would end the answer.
            if (text.isEmpty() && !m_last)
                continue;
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
            if (addMatched(formed, row.toObject()))
                objects.append(m_query.form.answered(formed));
        }
        rows = int(stored.size()); // the rows read, those stepped over too
        if (rows == 0)
            return {};
        lastId = qint64(stored.last().toObject().value(QLatin1String(Table::idColumn)).toDouble());
        if (objects.isEmpty())
            return {};
        return unbracketed(QJsonDocument(objects).toJson(QJsonDocument::Compact));
    }

    // The matched texts of `row` (as select() reads it), as the writer looks them up for the database's rows;
    // false for a row the list steps over (its key not held where only held keys are listed).
    bool addMatched(QJsonObject &formed, const QJsonObject &row) const
    {
        for (const RowForm::Matched &matched : m_query.form.matched) {
            QByteArray key;
            for (qsizetype k = 0; k < matched.on.size(); ++k) {
                if (k > 0)
                    key += keySeparator;
                key += row.value(matched.on.at(k)).toString().toUtf8();
            }
            QString text = matched.none;
            if (matched.onlyHeld && !matched.texts)
                return false;
            if (matched.texts) {
                const auto found = matched.texts->constFind(key);
                if (found != matched.texts->constEnd())
                    text = QString::fromUtf8(*found);
                else if (matched.onlyHeld)
                    return false;
            }
            formed.insert(matched.as, text);
        }
        return true;
    }

    // Looks the row's key of each of the form's matched texts up, once a row (m_found): false for a row the list
    // steps over (a matched text that lists only held keys lacks the row's; the others are then not looked up).
    bool matchRow(sqlite3_stmt *statement)
    {
        const QList<RowForm::Matched> &all = m_query.form.matched;
        for (const bool held : {true, false}) {
            for (qsizetype i = 0; i < all.size(); ++i) {
                const RowForm::Matched &matched = all.at(i);
                if (matched.onlyHeld != held)
                    continue;
                const QByteArray *found = nullptr;
                if (matched.texts) {
                    const auto at = matched.texts->constFind(rowKey(statement, i));
                    if (at != matched.texts->constEnd())
                        found = &*at;
                }
                if (held && !found)
                    return false;
                m_found[i] = found;
            }
        }
        return true;
    }

    // The statement's row's key of the form's `matched`th matched text: its texts joined by the separator, copied
    // once into the key kept from the row before.
    const QByteArray &rowKey(sqlite3_stmt *statement, qsizetype matched)
    {
        const QList<RowColumns::KeyColumn> &keys = m_columns.matchedKeys.at(matched);
        QVarLengthArray<QByteArrayView, 4> texts;
        qsizetype size = keys.size() - 1;
        for (const RowColumns::KeyColumn &key : keys) {
            int type = 0;
            texts.append(listKeyBytes(statement, key, type));
            size += texts.last().size();
        }
        m_key.resize(size);
        char *to = m_key.data();
        for (qsizetype k = 0; k < texts.size(); ++k) {
            if (k > 0)
                *to++ = keySeparator;
            if (!texts.at(k).isEmpty())
                std::memcpy(to, texts.at(k).data(), size_t(texts.at(k).size()));
            to += texts.at(k).size();
        }
        return m_key;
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
        if (!statement && m_mode != Mode::One)
            m_lookedUp.choose(m_joined);
        if (!statement) {
            // The looked-up rows' statements are kept beside the run's for as long as it is read: the storage lets
            // go of every kept statement when it keeps too many, so the run's is taken after them, and theirs again
            // when the run's was prepared afresh after such a letting go.
            const auto takeLookStatements = [this] {
                m_lookedUp.statements.clear();
                for (const RowColumns::LookedUpRow &looked : m_columns.lookedUp)
                    m_lookedUp.statements << (m_joined ? nullptr : m_storage.rawStatement(looked.sql));
            };
            try {
                takeLookStatements();
                const quint64 letGo = m_storage.m_rawStatementsLetGo;
                statement = m_storage.rawStatement(m_joined ? m_joinedRunSql : m_runSql);
                if (m_storage.m_rawStatementsLetGo != letGo) {
                    const quint64 runTaken = m_storage.m_rawStatementsLetGo;
                    takeLookStatements();
                    if (m_storage.m_rawStatementsLetGo != runTaken)
                        return false;
                }
            } catch (const StorageError &) {
                return false;
            }
            m_letGo = m_storage.m_rawStatementsLetGo;
            bindValues(statement, binds);
            m_open = statement;
        }
        struct Reset
        {
            ListRun &writer;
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
            if (!matchRow(statement)) {
                ++rows; // read, and stepped over
                lastId = sqlite3_value_int64(sqlite3_column_value(statement, m_columns.idAt));
                continue;
            }
            if (!m_lookedUp.read(statement, m_joined))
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
                    writeMatched(out, written);
                    continue;
                }
                if (written.read == RowColumns::Read::LookedUp) {
                    if (!m_joined) {
                        out.raw(m_lookedUp.text(written.lookedUp, written.lookedUpValue));
                    } else {
                        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
                        out.string(bytes, sqlite3_value_bytes(value)); // a text: its CAST and coalesce
                    }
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

    // The text the form's matched texts hold under the row's key (looked up by matchRow), its fallback where they
    // hold none.
    void writeMatched(JsonOut &out, const RowColumns::Written &written) const
    {
        if (const QByteArray *found = m_found.at(written.matched))
            out.string(found->constData(), found->size());
        else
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
    QString m_joinedRunSql; // the same with the looked-up rows joined (none without lookups)
    bool m_joined = false;  // the run being read joins them
    RowColumns m_columns;
    qsizetype m_runBytes = 0; // the text of the last run
    QString m_orderKeys; // [[text, number], ...] of an ordered list
    sqlite3_stmt *m_open = nullptr; // the run being read, of a list of one run
    quint64 m_letGo = 0;            // the storage's count of letting go of its statements when m_open was taken
    QByteArray m_key; // the row's key of a matched text, made again for each row
    QVarLengthArray<const QByteArray *, 4> m_found; // of each matched text, the row's text (null for none)
    LookedUpRows m_lookedUp;
    qint64 m_after = std::numeric_limits<qint64>::min(); // the ids after it are still to be written
    qint64 m_lastId = 0;                                 // IdRanges: the largest id
    bool m_started = false;
    bool m_last = false;
    bool m_done = false;
};

JsonPieces Storage::listJson(const Table &table, const ListQuery &query)
{
    auto writer = std::make_shared<ListWriter>(*this, table, query);
    return [writer] { return writer->next(); };
}

ListWriter::ListWriter(Storage &storage, const Table &table, const ListQuery &query)
    : m_run(std::make_unique<ListRun>(storage, table, query))
{
}

ListWriter::~ListWriter() = default;

QByteArray ListWriter::next()
{
    return m_run->next();
}
