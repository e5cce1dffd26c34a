#include "core/list_lookups.h"

#include "core/json_text.h"

#include <QVarLengthArray>

#include <sqlite3.h>

#include <cstring>

using namespace StorageForms;

QByteArrayView listKeyBytes(sqlite3_stmt *statement, const RowColumns::KeyColumn &key, int &type)
{
    sqlite3_value *value = sqlite3_column_value(statement, key.at);
    type = sqlite3_value_type(value);
    if (type == SQLITE_NULL && key.orNull) {
        type = SQLITE_TEXT;
        return key.nullText;
    }
    const auto *bytes = static_cast<const char *>(
        type == SQLITE_BLOB ? sqlite3_value_blob(value) : static_cast<const void *>(sqlite3_value_text(value)));
    return QByteArrayView(bytes, bytes ? sqlite3_value_bytes(value) : 0);
}

LookedUpRows::LookedUpRows(const QList<RowColumns::LookedUpRow> &rows)
    : m_rows(rows)
    , m_kept(rows.size())
{
}

void LookedUpRows::choose(bool &joined)
{
    if (m_rowsRead == 0)
        return;
    joined = 2 * m_keyChanges > m_rowsRead;
    m_rowsRead = 0;
    m_keyChanges = 0;
}

bool LookedUpRows::read(sqlite3_stmt *statement, bool joined)
{
    bool changed = false;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const RowColumns::LookedUpRow &looked = m_rows.at(row);
        Kept &kept = m_kept[row];
        // The key's values told apart by their type and length, as the statement compares them.
        QVarLengthArray<QByteArrayView, 4> bytes;
        QVarLengthArray<int, 4> types;
        qsizetype size = 0;
        for (const RowColumns::KeyColumn &key : looked.keys) {
            int type = 0;
            bytes.append(listKeyBytes(statement, key, type));
            types.append(type);
            size += 5 + bytes.last().size();
        }
        m_key.resize(size);
        char *to = m_key.data();
        for (qsizetype k = 0; k < bytes.size(); ++k) {
            const qsizetype n = bytes.at(k).size();
            const char head[5] = {char(types.at(k)), char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
            std::memcpy(to, head, 5);
            if (n > 0)
                std::memcpy(to + 5, bytes.at(k).data(), size_t(n));
            to += 5 + n;
        }
        const bool same = kept.key == m_key;
        changed = changed || !same;
        if (joined) {
            // The statement joins the row: only the key is followed, for the next run's choice.
            if (!same)
                kept.key.swap(m_key);
            kept.valid = false;
            continue;
        }
        if (same && kept.valid)
            continue;
        sqlite3_stmt *look = statements.at(row);
        // Bound as the values they are, without a copy: the bytes stay the run's until its next step.
        for (qsizetype k = 0; k < bytes.size(); ++k) {
            const int at = int(k + 1);
            const QByteArrayView key = bytes.at(k);
            // An empty text or blob has no bytes to point at, and a null pointer would bind NULL.
            switch (types.at(k)) {
            case SQLITE_TEXT: sqlite3_bind_text(look, at, key.isEmpty() ? "" : key.data(), int(key.size()), SQLITE_STATIC); break;
            case SQLITE_BLOB:
                if (key.isEmpty())
                    sqlite3_bind_zeroblob(look, at, 0);
                else
                    sqlite3_bind_blob(look, at, key.data(), int(key.size()), SQLITE_STATIC);
                break;
            default: sqlite3_bind_value(look, at, sqlite3_column_value(statement, looked.keys.at(k).at));
            }
        }
        const int step = sqlite3_step(look);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            sqlite3_reset(look);
            return false;
        }
        kept.texts.resize(looked.values);
        for (int v = 0; v < looked.values; ++v) {
            QByteArray &text = kept.texts[v];
            if (step == SQLITE_DONE) {
                text = QByteArrayLiteral("\"\"");
                continue;
            }
            sqlite3_value *value = sqlite3_column_value(look, v);
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
            const int size = sqlite3_value_bytes(value);
            text.resize(2 + 6 * qsizetype(size));
            text.resize(writeJsonString(text.data(), bytes, size) - text.data());
        }
        sqlite3_reset(look);
        if (!same)
            kept.key.swap(m_key); // the key's room kept for the next row's
        kept.valid = true;
    }
    ++m_rowsRead;
    m_keyChanges += changed ? 1 : 0;
    return true;
}
