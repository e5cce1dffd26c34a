#pragma once

#include "platform/data_server.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QString>

// The data server's questions about who works a shift, for the shift view and for the entries that name the
// persons of a shift (production entry, the other-worker entry).
namespace ShiftQueries {

inline const QString personsPath = QStringLiteral("get_fromtodate2");
inline const QString freeEmployeesPath = QStringLiteral("getemployeein_shiftdate");

// The period and shift of the persons-of-a-shift query: the caller's moments as "yyyy-MM-dd HH:mm:ss.zzz".
RequestQuery personsQuery(const QDateTime &from, const QDateTime &to, const QString &shiftType);
// The employees free to stand in for that shift on those days ("yyyy-MM-dd").
RequestQuery freeEmployeesQuery(const QDate &from, const QDate &to, const QString &shiftType);

// What the persons-of-a-shift query answered: the persons when the answer is a list (`replaced`), else nothing
// and the caller keeps the persons it has.
struct Persons
{
    bool replaced = false;
    QJsonArray persons;
};
// Asks the data server who works `shiftType` from `from` to `to`, writing the answer or what went wrong to the
// console.
QCoro::Task<Persons> personsOfShift(QDateTime from, QDateTime to, QString shiftType);
// The answer of that question, from the reply.
Persons personsOf(const HttpReply &reply);

} // namespace ShiftQueries
