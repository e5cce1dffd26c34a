#include "employees/other_work_rules.h"

#include "employees/next_identifier.h"
#include "platform/formatting.h"
#include "kit/newest_first.h"
#include "records/record_keys.h"

#include <QSet>

namespace OtherWorkRules {

namespace Keys = RecordKeys;

QString dateTimeText(const QDateTime &moment)
{
    return Formatting::requestDateTime(moment);
}

std::optional<QString> lastIdOf(const QList<Row> &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    const QString last = jsonText(answer.last().value(Keys::others_working_ID));
    if (last.isEmpty())
        return std::nullopt;
    return last;
}

QString nextId(const std::optional<QString> &lastId)
{
    if (!lastId)
        return {};
    return nextCountedId(QStringLiteral("OW"), lastId).value_or(QString());
}

QString shownId(const QString &nextId)
{
    return nextId.isEmpty() ? firstId : nextId;
}

RequestQuery periodQuery(const QDateTime &from, const QDateTime &to, const QString &shiftType)
{
    return RequestQuery(Keys::fromDate, dateTimeText(from))
        .add(Keys::toDate, dateTimeText(to))
        .add(Keys::shiftType, shiftType);
}

namespace {
std::optional<QDateTime> momentOf(const Row &row, const QString &key)
{
    return Formatting::parseIsoDateTime(rowText(row, key));
}
} // namespace

bool isDuplicateEntry(const QList<Row> &stored, const QDateTime &shiftDate, const QString &shiftType)
{
    for (const Row &row : stored) {
        const std::optional<QDateTime> day = momentOf(row, Keys::shiftdate);
        if (day && *day == shiftDate && rowText(row, Keys::shiftType) == shiftType)
            return true;
    }
    return false;
}

bool repeatsStored(const QList<Row> &stored, const OtherWorkEntry &record)
{
    for (const Row &row : stored) {
        if (rowText(row, Keys::shiftType) == record.shiftType && rowText(row, Keys::opOneName) == record.opOneName &&
            rowText(row, Keys::fromDate) == record.fromDate && rowText(row, Keys::toDate) == record.toDate &&
            rowText(row, Keys::shiftdate) == record.shiftdate)
            return true;
    }
    return false;
}

bool overlapsStored(const QList<Row> &stored, const OtherWorkEntry &record)
{
    const std::optional<QDateTime> from = Formatting::parseIsoDateTime(record.fromDate);
    const std::optional<QDateTime> to = Formatting::parseIsoDateTime(record.toDate);
    if (!from || !to)
        return false;
    for (const Row &row : stored) {
        if (rowText(row, Keys::emp_code1) != record.emp_code1)
            continue;
        const std::optional<QDateTime> storedFrom = momentOf(row, Keys::fromDate);
        const std::optional<QDateTime> storedTo = momentOf(row, Keys::toDate);
        if (!storedFrom || !storedTo)
            continue;
        if (!(*to < *storedFrom || *from > *storedTo))
            return true;
    }
    return false;
}

QStringList suggestions(const QList<Row> &persons, const QString &nameKey, const QString &codeKey,
                        const QString &typed, const QStringList &chosen)
{
    QStringList shown;
    QSet<QString> seen;
    const QString prefix = typed.toLower();
    for (const Row &person : persons) {
        const QString name = rowText(person, nameKey);
        const QString code = rowText(person, codeKey);
        if (code.isEmpty())
            continue;
        const QString text = name + QStringLiteral(" (") + code + QLatin1Char(')');
        if (chosen.isEmpty() ? !name.toLower().startsWith(prefix) : chosen.contains(text))
            continue;
        if (seen.contains(text))
            continue;
        seen.insert(text);
        shown << text;
    }
    return shown;
}

QString codeOfSuggestion(const QString &suggestion)
{
    const qsizetype open = suggestion.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = suggestion.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
        return {};
    return suggestion.mid(open + 1, close - open - 1);
}

QString nameOfSuggestion(const QString &suggestion)
{
    const qsizetype blank = suggestion.indexOf(QLatin1Char(' '));
    return blank < 0 ? suggestion : suggestion.left(blank);
}

namespace {
QString periodRefusal(const QDateTime &from, const QDateTime &to)
{
    return from.isValid() && to.isValid() && to.date() < from.date() ? toBeforeFromMessage : QString();
}
} // namespace

QString entryRefusal(const EntryChecks &checks)
{
    if (checks.shiftType.isEmpty() || checks.shiftType == noShift)
        return selectShiftMessage;
    if (checks.person.isEmpty())
        return enterPersonMessage;
    if (checks.code.isEmpty())
        return correctPersonMessage;
    if (checks.workingType.isEmpty())
        return enterWorkMessage;
    return periodRefusal(checks.from, checks.to);
}

QString viewRefusal(const ViewChecks &checks)
{
    if (checks.shiftType.isEmpty() || checks.shiftType == noShift)
        return selectShiftMessage;
    if (checks.person.isEmpty())
        return enterPersonMessage;
    if (checks.person != checks.rowPerson && (checks.chosenText.isEmpty() || checks.person != checks.chosenText))
        return correctPersonMessage;
    if (checks.workingType.isEmpty())
        return enterWorkMessage;
    return periodRefusal(checks.from, checks.to);
}

QString viewCode(const QString &person, const QString &chosenText, const QString &chosenCode, const QString &rowCode)
{
    return !chosenText.isEmpty() && person == chosenText ? chosenCode : rowCode;
}

QList<Row> tableOrder(const QList<Row> &rows)
{
    return newestFirstInPlace(rows, Keys::shiftdate);
}

} // namespace OtherWorkRules
