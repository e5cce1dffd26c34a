#include "core/operation.h"

#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

const Column idColumn{QString::fromLatin1(Table::idColumn), ColumnType::Integer, QJsonValue()};


const Table &tableOf(const Operation &operation, const RequestContext &context)
{
    const Table *table = context.registry.findTable(operation.table);
    if (!table)
        throw RequestError{500, QStringLiteral("Table %1 is not declared").arg(operation.table)};
    return *table;
}

QList<Condition> conditionsOf(const Operation &operation, const Table &table, const RequestContext &context)
{
    QList<Condition> where;
    for (const QString &key : operation.keys) {
        const QString columnName = key.section(QLatin1Char('='), 0, 0);
        const QString paramName = key.contains(QLatin1Char('=')) ? key.section(QLatin1Char('='), 1) : columnName;
        if (!context.params.contains(paramName) && !context.request.query.hasQueryItem(paramName))
            throw RequestError{400, QStringLiteral("Missing parameter \"%1\"").arg(paramName)};
        const Column *column = columnName == idColumn.name ? &idColumn : table.column(columnName);
        where << Condition{columnName, ValueCodec::fromText(*column, context.param(paramName))};
    }
    return where;
}

double amountOf(const Operation &operation, const RequestContext &context)
{
    QJsonValue value;
    if (context.params.contains(operation.amountKey)) {
        value = context.params.value(operation.amountKey);
    } else {
        const QJsonObject record = wrappedRecord(context.request, operation.wrapper);
        value = record.value(operation.amountKey);
    }
    bool ok = value.isDouble();
    double amount = value.toDouble();
    if (value.isString())
        amount = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw RequestError{400, QStringLiteral("\"%1\" must be a number").arg(operation.amountKey)};
    return amount;
}

void checkMatched(const Operation &operation, int count)
{
    if (count == 0 && operation.missIsNotFound)
        throw RequestError{404, QStringLiteral("No matching record")};
}

} // namespace

QString RequestContext::param(const QString &name) const
{
    const auto found = params.constFind(name);
    if (found != params.constEnd())
        return *found;
    return request.query.queryItemValue(name, QUrl::FullyDecoded);
}

Operation Operation::insert(QString table, QString wrapperKey)
{
    Operation op;
    op.kind = Kind::Insert;
    op.table = std::move(table);
    op.wrapper = std::move(wrapperKey);
    return op;
}

Operation Operation::list(QString table)
{
    Operation op;
    op.kind = Kind::List;
    op.table = std::move(table);
    return op;
}

Operation Operation::listBy(QString table, QStringList keys)
{
    Operation op = list(std::move(table));
    op.keys = std::move(keys);
    return op;
}

Operation Operation::updateById(QString table)
{
    return updateBy(std::move(table), {QString::fromLatin1(Table::idColumn)});
}

Operation Operation::updateBy(QString table, QStringList keys)
{
    Operation op;
    op.kind = Kind::Update;
    op.table = std::move(table);
    op.keys = std::move(keys);
    return op;
}

Operation Operation::removeById(QString table)
{
    return removeBy(std::move(table), {QString::fromLatin1(Table::idColumn)});
}

Operation Operation::removeBy(QString table, QStringList keys)
{
    Operation op;
    op.kind = Kind::Remove;
    op.table = std::move(table);
    op.keys = std::move(keys);
    return op;
}

Operation Operation::addTo(QString table, QStringList keys, QString column, QString amountKey)
{
    Operation op;
    op.kind = Kind::AddTo;
    op.table = std::move(table);
    op.keys = std::move(keys);
    op.column = std::move(column);
    op.amountKey = std::move(amountKey);
    return op;
}

Operation Operation::takeFrom(QString table, QStringList keys, QString column, QString amountKey)
{
    Operation op = addTo(std::move(table), std::move(keys), std::move(column), std::move(amountKey));
    op.sign = -1;
    return op;
}

Operation Operation::custom(CustomHandler handler)
{
    Operation op;
    op.kind = Kind::Custom;
    op.handler = std::move(handler);
    return op;
}

Operation &Operation::wrappedIn(QString key)
{
    wrapper = std::move(key);
    return *this;
}

Operation &Operation::notFoundWhenMissing()
{
    missIsNotFound = true;
    return *this;
}

HttpResponse runOperation(const Operation &operation, RequestContext &context)
{
    if (operation.kind == Operation::Kind::Custom)
        return operation.handler(context);

    const Table &table = tableOf(operation, context);
    switch (operation.kind) {
    case Operation::Kind::Insert: {
        QVariantMap values = columnValues(table, wrappedRecord(context.request, operation.wrapper));
        const QString date = QString::fromLatin1(Table::dateColumn);
        if (table.hasDate() && values.value(date).toString().isEmpty())
            values.insert(date, ValueCodec::nowText());
        const qint64 id = context.storage.insert(table, values);
        return HttpResponse{200, context.storage.rowJson(table, id)};
    }
    case Operation::Kind::List:
        return HttpResponse{200, context.storage.selectJson(table, conditionsOf(operation, table, context))};
    case Operation::Kind::Update: {
        const QList<Condition> where = conditionsOf(operation, table, context);
        const QVariantMap values = columnValues(table, wrappedRecord(context.request, operation.wrapper));
        const int count = context.storage.update(table, values, where);
        checkMatched(operation, count);
        return HttpResponse::json(QJsonObject{{QStringLiteral("updated"), count}});
    }
    case Operation::Kind::Remove: {
        const int count = context.storage.remove(table, conditionsOf(operation, table, context));
        checkMatched(operation, count);
        return HttpResponse::json(QJsonObject{{QStringLiteral("deleted"), count}});
    }
    case Operation::Kind::AddTo: {
        const QList<Condition> where = conditionsOf(operation, table, context);
        const double amount = operation.sign * amountOf(operation, context);
        if (table.column(operation.column)->type == ColumnType::Integer && std::trunc(amount) != amount)
            throw RequestError{400, QStringLiteral("\"%1\" must be a whole number").arg(operation.amountKey)};
        const int count = context.storage.addTo(table, operation.column, amount, where);
        checkMatched(operation, count);
        return HttpResponse::json(QJsonObject{{QStringLiteral("updated"), count}});
    }
    case Operation::Kind::Custom: break;
    }
    return HttpResponse::error(500, QStringLiteral("Unknown operation"));
}
