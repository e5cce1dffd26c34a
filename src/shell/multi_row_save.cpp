#include "shell/multi_row_save.h"

#include "platform/console.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace {

enum class WriteState { Unsent, Confirmed, Lost, Refused };

// The server's refusal of a document it holds already: {"error": text, "duplicate": true}.
bool isDuplicateRefusal(const HttpReply &reply)
{
    return reply.status == 409 && reply.object().value(QStringLiteral("duplicate")).toBool();
}

} // namespace

struct MultiRowSave::State
{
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

    bool holdsRows() const
    {
        return std::any_of(entries.cbegin(), entries.cend(), [](const Entry &e) {
            return e.state == WriteState::Confirmed || e.state == WriteState::Lost;
        });
    }
    bool stored() const
    {
        return !entries.isEmpty() && std::all_of(entries.cbegin(), entries.cend(), [](const Entry &e) {
            return e.state == WriteState::Confirmed;
        });
    }
    void adopt(const QStringList &read)
    {
        numbers = read;
        entries.clear();
        const QList<Write> writes = plan(numbers);
        for (const Write &write : writes)
            entries << Entry{write, DataServer::newIdempotencyKey(), WriteState::Unsent};
    }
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

MultiRowSave::Write MultiRowSave::rowInsert(QString path, const JsonBody &record, const QString &wrapper, int row,
                                            WriteTexts texts)
{
    Write write;
    write.path = std::move(path);
    write.body = record.wrappedIn(wrapper).toJson();
    write.row = row;
    write.texts = std::move(texts);
    return write;
}

MultiRowSave::Write MultiRowSave::rowPart(QString path, QByteArray body, QByteArray contentType, int row,
                                          QString part, WriteTexts texts)
{
    Write write;
    write.path = std::move(path);
    write.body = std::move(body);
    write.contentType = std::move(contentType);
    write.row = row;
    write.part = std::move(part);
    write.texts = std::move(texts);
    return write;
}

MultiRowSave::MultiRowSave(QString noun, NumberReader read, Planner plan, QString button)
    : m_state(std::make_shared<State>())
{
    m_state->noun = std::move(noun);
    m_state->button = std::move(button);
    m_state->read = std::move(read);
    m_state->plan = std::move(plan);
}

QCoro::Task<MultiRowSave::Outcome> MultiRowSave::save(DataServer &server)
{
    return run(m_state, &server);
}

QCoro::Task<MultiRowSave::Outcome> MultiRowSave::run(std::shared_ptr<State> state, DataServer *server)
{
    Outcome outcome;
    if (!state || state->running) {
        outcome.failure = QStringLiteral("Error: the save already runs");
        co_return outcome;
    }
    state->running = true;
    struct Running
    {
        State &state;
        ~Running() { state.running = false; }
    } running{*state};

    // Reads the numbers and makes the writes for them; false (with the outcome filled) when the read failed.
    auto takeNumbers = [state](Numbers read, Outcome &outcome) {
        if (read.failure.isEmpty() && !read.numbers.isEmpty() && !read.numbers.first().isEmpty()) {
            state->adopt(read.numbers);
            return true;
        }
        state->numbers.clear();
        state->entries.clear();
        outcome.numberUnread = true;
        outcome.failure = read.failure.isEmpty() ? QStringLiteral("Error: no number was read") : read.failure;
        outcome.message = QStringLiteral("The %1 number could not be read: nothing was saved.").arg(state->noun);
        return false;
    };

    // Nothing of an earlier attempt can be on the server: the number is taken afresh, as another desk may have
    // stored under it meanwhile.
    if (!state->holdsRows()) {
        const Numbers read = co_await state->read();
        if (!takeNumbers(read, outcome))
            co_return outcome;
    }

    bool mayRenumber = true;
    for (int i = 0; i < state->entries.size(); ++i) {
        if (state->entries.at(i).state == WriteState::Confirmed)
            continue;
        // A refused write stored nothing: a fresh key lets the server consider it anew.
        if (state->entries.at(i).state == WriteState::Refused)
            state->entries[i].key = DataServer::newIdempotencyKey();
        const Write write = state->entries.at(i).write;
        const QByteArray key = state->entries.at(i).key;
        for (const QString &line : write.before)
            console(line);
        const HttpReply reply = co_await server->write(write.verb, write.path, write.body, write.contentType, key);
        if (!reply.ok() && write.failureLines) {
            for (const QString &line : write.failureLines(reply))
                console(line);
        }
        const RequestOutcome answered = Records::outcomeOf(reply, write.texts);
        if (answered.ok()) {
            state->entries[i].state = WriteState::Confirmed;
            if (!write.answerLine.isEmpty())
                console(write.answerLine + QString::fromUtf8(reply.body));
            continue;
        }
        state->entries[i].state = reply.status == 0 ? WriteState::Lost : WriteState::Refused;

        const QString refusedNumber = state->numbers.value(0);
        const bool duplicate = isDuplicateRefusal(reply);
        const bool numberTaken = reply.status == 409 && write.conflictMeansNumberTaken && !duplicate;
        if (numberTaken && i == 0 && !state->holdsRows() && mayRenumber) {
            // Another desk stored rows under this number since it was read: the next number, once.
            mayRenumber = false;
            console(QStringLiteral("%1 is taken by another desk: reading the number again").arg(refusedNumber));
            const Numbers read = co_await state->read();
            if (!takeNumbers(read, outcome))
                co_return outcome;
            outcome.renumbered = true;
            i = -1;
            continue;
        }

        outcome.status = reply.status;
        outcome.failure = answered.failure;
        outcome.duplicate = duplicate;
        if (state->holdsRows()) {
            outcome.message = MultiRowSave(state).progressText();
        } else if (duplicate) {
            outcome.message = reply.object().value(QStringLiteral("error")).toString();
        } else if (numberTaken) {
            outcome.message = QStringLiteral("Another desk stored under %1 at the same time: nothing of the %2 was "
                                             "saved. Press %3 to try again.")
                                  .arg(refusedNumber, state->noun, state->button);
        } else {
            outcome.message = QStringLiteral("Nothing of the %1 was saved: %2").arg(state->noun, answered.failure);
        }
        co_return outcome;
    }
    outcome.stored = state->stored();
    co_return outcome;
}

QString MultiRowSave::noun() const
{
    return m_state ? m_state->noun : QString();
}

QString MultiRowSave::number() const
{
    return numbers().value(0);
}

QStringList MultiRowSave::numbers() const
{
    return m_state ? m_state->numbers : QStringList();
}

int MultiRowSave::rowCount() const
{
    return int(storedRows().size() + unstoredRows().size());
}

bool MultiRowSave::running() const
{
    return m_state && m_state->running;
}

bool MultiRowSave::isStored() const
{
    return m_state && m_state->stored();
}

bool MultiRowSave::holdsRows() const
{
    return m_state && m_state->holdsRows();
}

QList<int> MultiRowSave::storedRows() const
{
    return m_state ? m_state->rows(true) : QList<int>();
}

QList<int> MultiRowSave::unstoredRows() const
{
    return m_state ? m_state->rows(false) : QList<int>();
}

bool MultiRowSave::partStored(const QString &part) const
{
    if (!m_state)
        return false;
    return std::all_of(m_state->entries.cbegin(), m_state->entries.cend(), [&part](const State::Entry &e) {
        return e.write.part != part || e.state == WriteState::Confirmed;
    });
}

QString MultiRowSave::progressText() const
{
    if (!m_state)
        return QString();
    QList<MultiRowSaveTexts::Missing> missing;
    for (const State::Entry &e : std::as_const(m_state->entries)) {
        if (e.state == WriteState::Confirmed)
            continue;
        auto found = std::find_if(missing.begin(), missing.end(),
                                  [&e](const MultiRowSaveTexts::Missing &m) { return m.part == e.write.part; });
        if (found == missing.end())
            missing << MultiRowSaveTexts::Missing{e.write.part, {e.write.row}};
        else if (!found->rows.contains(e.write.row))
            found->rows << e.write.row;
    }
    // The lines themselves first, then the other parts in the order they are sent.
    std::stable_partition(missing.begin(), missing.end(),
                          [](const MultiRowSaveTexts::Missing &m) { return m.part.isEmpty(); });
    return MultiRowSaveTexts::progress(m_state->noun, number(), storedRows(), missing, m_state->button);
}

QString MultiRowSave::dropQuestion() const
{
    return m_state ? MultiRowSaveTexts::dropQuestion(m_state->noun, number(), storedRows()) : QString();
}

QCoro::Task<bool> MultiRowSave::askDropRest(QPointer<QWidget> screen, MultiRowSave save)
{
    if (!save.holdsRows())
        co_return bool(screen);
    const QString question = save.dropQuestion();
    const bool drop = co_await confirm(screen, QStringLiteral("Confirmation"), question, QStringLiteral("Drop"),
                                       QStringLiteral("Keep"));
    co_return screen && drop;
}

namespace MultiRowSaveTexts {

QString rowList(const QList<int> &rows)
{
    QStringList shown;
    for (int row : rows)
        shown << QString::number(row + 1);
    if (shown.size() == 1)
        return QStringLiteral("row ") + shown.first();
    const QString last = shown.takeLast();
    return QStringLiteral("rows ") + shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString progress(const QString &noun, const QString &number, const QList<int> &storedRows,
                 const QList<Missing> &missing, const QString &button)
{
    QString text;
    if (storedRows.isEmpty()) {
        text = QStringLiteral("No row of the %1 is confirmed stored under %2 yet.").arg(noun, number);
    } else {
        QString rows = rowList(storedRows);
        rows[0] = rows.at(0).toUpper();
        const QString verb = storedRows.size() == 1 ? QStringLiteral("is") : QStringLiteral("are");
        text = QStringLiteral("%1 of the %2 %3 stored under %4.").arg(rows, noun, verb, number);
    }
    QStringList lacking;
    for (const Missing &m : missing)
        lacking << (m.part.isEmpty() ? rowList(m.rows) : m.part + QStringLiteral(" of ") + rowList(m.rows));
    if (!lacking.isEmpty())
        text += QStringLiteral(" Not confirmed yet: ") + lacking.join(QStringLiteral("; ")) + QLatin1Char('.');
    return text + QStringLiteral(" Press %1 to store the rest under the same number.").arg(button);
}

QString dropQuestion(const QString &noun, const QString &number, const QList<int> &storedRows)
{
    const QString stored = storedRows.isEmpty()
                               ? QStringLiteral("Part of the %1 may be stored under %2.").arg(noun, number)
                               : QStringLiteral("Part of the %1 is stored under %2 (%3).")
                                     .arg(noun, number, rowList(storedRows));
    return stored + QStringLiteral(" Drop the rest of it and start afresh?");
}

} // namespace MultiRowSaveTexts
