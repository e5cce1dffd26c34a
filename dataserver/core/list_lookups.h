#pragma once

#include "core/value_forms.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

struct sqlite3_stmt;

// The bytes of the run's row's `key` as the key's expression gives them, and their SQLite type (a NULL of a value
// as stored reads as the expression's text). A blob's bytes are read as a blob: a value the row also writes as it
// is stored stays a blob for the writer.
QByteArrayView listKeyBytes(sqlite3_stmt *statement, const StorageForms::RowColumns::KeyColumn &key, int &type);

// The rows of other tables a list's rows look up (RowColumns::lookedUp), read for a row only when its key is not
// the row before's: the list is one read transaction, so the key finds the same row. Of each, the values as JSON
// texts for the key read last.
class LookedUpRows
{
public:
    LookedUpRows() = default;
    explicit LookedUpRows(const QList<StorageForms::RowColumns::LookedUpRow> &rows);

    // The statement of each looked-up row (null where the run joins them), kept by the writer for its run.
    QList<sqlite3_stmt *> statements;

    // Reads the looked-up rows of the run's row where its key changed; where the run's statement joins them
    // (`joined`) only follows the keys. False when the database fails.
    bool read(sqlite3_stmt *statement, bool joined);
    // The JSON text of the `value`th value of the `row`th looked-up row, as read last.
    const QByteArray &text(int row, int value) const { return m_kept.at(row).texts.at(value); }
    // Whether the next run joins the rows, from the rows read since the last choice: where most had a key of
    // their own, a read of its own for each would cost more than the join. Left as it is without rows read.
    void choose(bool &joined);

private:
    struct Kept
    {
        QByteArray key; // the key's values told apart by their type and length
        QList<QByteArray> texts;
        bool valid = false; // the texts are the key's
    };
    QList<StorageForms::RowColumns::LookedUpRow> m_rows;
    QList<Kept> m_kept;
    QByteArray m_key; // the row's key, made again for each row
    qint64 m_rowsRead = 0;
    qint64 m_keyChanges = 0;
};
