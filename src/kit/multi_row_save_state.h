#pragma once

// What a save of many rows keeps between its sends, shared by the files of the save: the sending
// (multi_row_save.cpp), the file it is kept in on disk (multi_row_save_held.cpp) and its drop
// (multi_row_save_drop.cpp). Not for the screens: they hold a MultiRowSave.

#include "kit/multi_row_save.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace MultiRowSaveParts {

// Lost: sent, and no answer read (the connection cut, or the client stopped while it was on the way).
enum class WriteState { Unsent, Confirmed, Lost, Refused };

} // namespace MultiRowSaveParts

struct MultiRowSave::State : std::enable_shared_from_this<MultiRowSave::State>
{
    using WriteState = MultiRowSaveParts::WriteState;
    struct Entry
    {
        Write write;
        QByteArray key;
        WriteState state = WriteState::Unsent;
    };

    QString noun;
    QString button;
    NumberReader read;
    Planner plan;
    QStringList numbers;
    QList<Entry> entries;
    bool running = false;
    bool restored = false; // made from a file: no reader or planner
    bool dropped = false;
    bool takesBack = false;    // a drop takes back what the save stored
    bool takingBack = false;   // a drop was asked of the server, and its answer not read yet
    QByteArray takeBackKey;    // the Idempotency-Key of that drop
    QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QDateTime begun;       // UTC, when the first write went out
    QString file;          // where it is kept on disk ("" when none)

    static bool held(const Entry &e) { return e.state == WriteState::Confirmed || e.state == WriteState::Lost; }
    bool holdsRows() const
    {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [](const Entry &e) { return e.write.underNumber && held(e); });
    }
    bool holdsWrites() const { return std::any_of(entries.cbegin(), entries.cend(), held); }
    bool stored() const
    {
        return !entries.isEmpty() && std::all_of(entries.cbegin(), entries.cend(), [](const Entry &e) {
            return e.state == WriteState::Confirmed;
        });
    }
    // The writes for the numbers read; those apart from the number keep their key and what became of them.
    void adopt(const QStringList &read)
    {
        numbers = read;
        QList<Entry> apart;
        for (const Entry &e : std::as_const(entries)) {
            if (!e.write.underNumber)
                apart << e;
        }
        entries.clear();
        const QList<Write> writes = plan(numbers);
        for (const Write &write : writes) {
            if (!write.underNumber && !apart.isEmpty())
                entries << apart.takeFirst();
            else
                entries << Entry{write, DataServer::newIdempotencyKey(), WriteState::Unsent};
        }
    }

    QJsonObject toJson() const;
    static std::shared_ptr<State> fromJson(const QJsonObject &json);
    // Writes the file (before a write goes, and after its answer): "" once it is on the disk, or while no file is
    // kept; else what went wrong, naming the folder, and the file on disk is left as it was.
    QString keep();
    // Removes the file once nothing is left to resume.
    void forget();
    // The folder the file is (or would be) kept in.
    QString heldFolder() const;
    // The outcome of a save that stopped as its file could not be written (`cause`): nothing more was sent.
    void notKept(const QString &cause, Outcome &outcome) const;
    // After the server took the save back: nothing of it is on the server, and a save made afresh from it goes
    // under a new token (the server refuses the old one).
    void takenBack();

    QList<int> rows(bool confirmed) const
    {
        QList<int> found;
        for (const Entry &e : entries) {
            if (e.write.part.isEmpty() && (e.state == WriteState::Confirmed) == confirmed)
                found << e.write.row;
        }
        return found;
    }
};
