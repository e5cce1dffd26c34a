#pragma once

#include "platform/data_server.h"
#include "records/other_work_entry.h"
#include "kit/list_helpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of other work, apart from the screens: the next "OW" identifier, the duplicate and overlap rules, the
// persons' suggestions, the SAVE and UPDATE checks and the order of the entry screen's table.
namespace OtherWorkRules {

inline const QString noShift = QStringLiteral("Shift Type");
inline const QString morning = QStringLiteral("Morning");
inline const QString firstId = QStringLiteral("OW001");

inline const QString selectShiftMessage = QStringLiteral("* Select a shift");
inline const QString enterPersonMessage = QStringLiteral("* Enter a Person 1");
inline const QString correctPersonMessage = QStringLiteral("* Enter a correct Person 1");
inline const QString enterWorkMessage = QStringLiteral("* Enter a Working Type ");
inline const QString toBeforeFromMessage = QStringLiteral("* To Date must not be before From Date");
inline const QString storedMessage = QStringLiteral("This entry is already stored.");
inline const QString assignedMessage = QStringLiteral("Already Assigned the ID in Operator 2");

// A moment as the records carry it: "yyyy-MM-dd HH:mm:ss.zzz", local time.
QString dateTimeText(const QDateTime &moment);

// The identifier of the last entry answered, none when there is none or it carries none.
std::optional<QString> lastIdOf(const QList<Row> &answer);
// The identifier after the last one; "" when there is none or it has no counter (the screen then shows and
// saves "OW001").
QString nextId(const std::optional<QString> &lastId);
// What the screen shows and saves for a next identifier.
QString shownId(const QString &nextId);

// The query of a period and a shift: "fromDate", "toDate" (date-time texts) and "shiftType", which the request
// layer percent-encodes (the blank of each date as "%20").
RequestQuery periodQuery(const QDateTime &from, const QDateTime &to, const QString &shiftType);

// One entry per shift date and shift type: a stored record whose `shiftdate` is the same moment as the chosen day
// (midnight) and whose shift type is the chosen one, whoever the person and whatever the period.
bool isDuplicateEntry(const QList<Row> &stored, const QDateTime &shiftDate, const QString &shiftType);
// A stored record with the same shift type, person text and the three dates, each as text.
bool repeatsStored(const QList<Row> &stored, const OtherWorkEntry &record);
// A stored record of the same person code whose period shares a moment with the record's, both ends counting.
// Dates that cannot be read never overlap.
bool overlapsStored(const QList<Row> &stored, const OtherWorkEntry &record);

// The persons' suggestions, "name (code)" of each person whose code is not empty, each text once, in list order:
// before any choice, those whose name starts with the typed text (case ignored); after one, every one not yet
// chosen, whatever is typed.
QStringList suggestions(const QList<Row> &persons, const QString &nameKey, const QString &codeKey,
                        const QString &typed, const QStringList &chosen);
// The text between the first "(" and the next ")" of a chosen suggestion ("" when there is none).
QString codeOfSuggestion(const QString &suggestion);
// The chosen name: the suggestion up to its first blank.
QString nameOfSuggestion(const QString &suggestion);

struct EntryChecks
{
    QString shiftType;
    QString person;
    QString code; // the chosen person's code, "" when none was chosen
    QString workingType;
    QDateTime from;
    QDateTime to;
};
// The first failing SAVE check of the entry, "" when all pass.
QString entryRefusal(const EntryChecks &checks);

struct ViewChecks
{
    QString shiftType;
    QString person;
    QString rowPerson;  // the stored entry's person
    QString chosenText; // the last suggestion chosen with a code, "" when none
    QString workingType;
    QDateTime from;
    QDateTime to;
};
// The first failing UPDATE check of the view, "" when all pass. A person typed over is refused unless it is the
// last chosen candidate or still the entry's own person.
QString viewRefusal(const ViewChecks &checks);
// The code a passing UPDATE sends: the chosen candidate's for its text, else the entry's own.
QString viewCode(const QString &person, const QString &chosenText, const QString &chosenCode, const QString &rowCode);

// The entry screen's table: newest first by `shiftdate`; a record whose date cannot be read keeps its place.
QList<Row> tableOrder(const QList<Row> &rows);

} // namespace OtherWorkRules
