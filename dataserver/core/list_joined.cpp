#include "core/list_writer.h"

#include <QVarLengthArray>

#include <utility>

#include <sqlite3.h>

// The lists joined into one answer, and the rows read as texts: beside the list writer, on the same connection.

namespace {

// The least text of a piece of joined lists (but the last).
constexpr qsizetype joinedPieceBytes = 64 * 1024;

} // namespace

JsonPieces joinedLists(QList<JsonPieces> lists)
{
    // Each list's pieces are read one ahead, so that the "]" of its last piece is known as its end.
    struct Joined
    {
        QList<JsonPieces> lists;
        qsizetype at = 0;
        bool opened = false; // the list at `at` has given its first piece (and `ahead` holds one)
        QByteArray ahead;
        bool anyRow = false;
        bool started = false;
        bool done = false;

        // The rows of a list's piece (its "[" and "]" taken off), joined to those before.
        void add(QByteArray &out, QByteArrayView rows)
        {
            if (rows.isEmpty())
                return;
            if (rows.front() == ',' && !anyRow)
                rows = rows.sliced(1);
            else if (rows.front() != ',' && anyRow)
                out += ',';
            out += rows;
            anyRow = anyRow || !rows.isEmpty();
        }

        QByteArray next()
        {
            if (done)
                return {};
            QByteArray out;
            if (!started) {
                started = true;
                out += '[';
            }
            while (at < lists.size()) {
                const JsonPieces &list = lists.at(at);
                if (!opened) {
                    opened = true;
                    ahead = list();
                    if (ahead.startsWith('['))
                        ahead.remove(0, 1);
                }
                QByteArray piece = std::exchange(ahead, list());
                const bool last = ahead.isEmpty();
                if (last) {
                    if (piece.endsWith(']'))
                        piece.chop(1);
                    ++at;
                    opened = false;
                }
                add(out, piece);
                // Short lists' pieces go out as one, so a short answer goes whole.
                if (out.size() >= joinedPieceBytes)
                    return out;
            }
            out += ']';
            done = true;
            return out;
        }
    };
    auto joined = std::make_shared<Joined>();
    joined->lists = std::move(lists);
    return [joined] { return joined->next(); };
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
