#include "records/shift_queries.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "records/row_values.h"
#include "records/record_keys.h"
#include "records/record_requests.h"

#include <QJsonDocument>

namespace ShiftQueries {

RequestQuery personsQuery(const QDateTime &from, const QDateTime &to, const QString &shiftType)
{
    RequestQuery query(QStringLiteral("fromDate"), Formatting::requestDateTime(from));
    query.add(QStringLiteral("toDate"), Formatting::requestDateTime(to));
    query.add(RecordKeys::shiftType, shiftType);
    return query;
}

RequestQuery freeEmployeesQuery(const QDate &from, const QDate &to, const QString &shiftType)
{
    RequestQuery query(QStringLiteral("fromDate"), from.toString(Qt::ISODate));
    query.add(QStringLiteral("toDate"), to.toString(Qt::ISODate));
    query.add(RecordKeys::shiftType, shiftType);
    return query;
}

Persons personsOf(const HttpReply &reply)
{
    if (reply.status != 200) {
        console(QStringLiteral("Error: ") + reply.failure());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError) {
        console(QStringLiteral("Error: ") + error.errorString());
        return {};
    }
    if (!answer.isArray()) {
        console(QStringLiteral("Error: Response data is not a List"));
        console(QStringLiteral("Response Body: ") + QString::fromUtf8(reply.body));
        return {};
    }
    console(QStringLiteral("Person Data:"));
    for (const QJsonValue &person : answer.array())
        console(QStringLiteral("Name: ") + rowText(person.toObject(), RecordKeys::first_name)
                + QStringLiteral(", Emp code : ") + rowText(person.toObject(), RecordKeys::emp_code));
    return {true, answer.array()};
}

QCoro::Task<Persons> personsOfShift(QDateTime from, QDateTime to, QString shiftType)
{
    const RequestQuery query = personsQuery(from, to, shiftType);
    const HttpReply reply = co_await Records::get(personsPath, query);
    co_return personsOf(reply);
}

} // namespace ShiftQueries
