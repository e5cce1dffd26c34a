/*
 * Carries out a declared operation against the storage and turns the outcome into an HTTP answer.
 * Conditions come from the request's parameters and values from its body, and a refusal is thrown
 * as a RequestError with its status. An insert takes the longest path: the record is renamed and
 * checked, compared with what is stored, passed through the guards, and only then written. The
 * number guard also keeps state between requests, in the _document_saves table, so that the rows
 * of one save can arrive one by one under one number.
 */
#include "core/operation.h"
#include "core/operation_parts.h"

#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QJsonObject>
#include <QSqlQuery>

#include <cmath>

namespace OperationParts {

// The column a key names and the parameter its value comes from: "column", or "column=param".
QPair<QString, QString> columnAndParam(const QString &key)
{
    const QString columnName = key.section(QLatin1Char('='), 0, 0);
    // The parameter is everything after the first "=": "customer=code" gives {customer, code}, and
    // plain "customer" gives {customer, customer}.
    return {columnName, key.contains(QLatin1Char('=')) ? key.section(QLatin1Char('='), 1) : columnName};
}

// Builds one condition per key, in the order of the keys. The caller gets either the full list or
// an exception, so no statement runs with a condition left out.
QList<Condition> conditionsOf(const Operation &operation, const Table &table, const RequestContext &context)
{
    QList<Condition> where;
    for (const QString &key : operation.keys) {
        const auto [columnName, paramName] = columnAndParam(key);
        // param() gives an empty string for a name that is nowhere, so absence has to be caught
        // here. A parameter that is present but empty passes.
        if (!context.params.contains(paramName) && !context.request.query.hasQueryItem(paramName))
            throw RequestError{400, QStringLiteral("Missing parameter \"%1\"").arg(paramName)};
        // The id column is looked for apart from the table's own columns, so that a key may name
        // it too.
        const Column *column = columnName == idColumn.name ? &idColumn : table.column(columnName);
        where << Condition{columnName, ValueCodec::fromText(*column, context.param(paramName))};
    }
    return where;
}

} // namespace OperationParts

namespace {

const Table &tableOf(const Operation &operation, const RequestContext &context)
{
    return context.table(operation.table);
}

// Called after the statement has run. Zero rows is an error only where the operation asks for it;
// otherwise the answer simply carries a count of 0.
void checkMatched(const Operation &operation, int count)
{
    if (count == 0 && operation.missIsNotFound)
        throw RequestError{404, QStringLiteral("No matching record")};
}

// Null and empty text become the same here, which lets the guards test for "no value" with
// isEmpty() alone.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The same document entered twice: the entry that sent it tells the clerk in its own words, and tells it apart
// from a number another desk took meanwhile by "duplicate".
RequestError duplicateRefusal(const InsertGuard &guard)
{
    return RequestError{409, guard.refusal, QJsonObject{{QStringLiteral("duplicate"), true}}};
}

// Guards run in their declared order and the first refusal ends the insert. They must run before
// the row is written, or the record would be compared with itself. NumberTaken may also write a
// claim, so this is not purely a read.
void checkGuards(const Operation &operation, const Table &table, RequestContext &context, const QVariantMap &values)
{
    for (const InsertGuard &guard : operation.guards) {
        switch (guard.kind) {
        case InsertGuard::Kind::TakenValue: {
            const QString value = textOf(values.value(guard.column));
            // A blank value is never taken. The guard's own filters narrow the rows searched, and
            // in either refusal text %1 becomes the column and %2 the value.
            if (!value.isEmpty()
                && context.storage.exists(table, guard.among + QList<Filter>{{guard.column, Filter::Test::Equal,
                                                                                values.value(guard.column)}}))
                throw RequestError{409, (guard.refusal.isEmpty() ? QStringLiteral("%1 %2 already exists") : guard.refusal)
                                            .arg(guard.column, value)};
            break;
        }
        // Refuses when one stored row equals the record in all the listed columns together. Blank
        // values are not skipped here, unlike in the kinds around it.
        case InsertGuard::Kind::SameValues: {
            QList<Filter> same;
            for (const QString &column : guard.columns)
                same << Filter{column, Filter::Test::Equal, values.value(column)};
            if (context.storage.exists(table, same))
                throw RequestError{409, guard.refusal};
            break;
        }
        // Refuses when the same values are stored under a different document. With values A and 7
        // under document 12, a stored A and 7 under 11 refuses, while one under 12 passes, so one
        // document may repeat them.
        case InsertGuard::Kind::OtherDocument: {
            QList<Filter> same;
            bool named = true;
            for (const QString &column : guard.columns) {
                const QString value = textOf(values.value(column));
                // One blank column is enough to clear this, and the guard is then skipped.
                named = named && !value.isEmpty();
                same << Filter{column, guard.ignoringCase ? Filter::Test::TextIsIgnoringCase : Filter::Test::TextIs,
                               value};
            }
            const QString document = textOf(values.value(guard.column));
            // A record that names no document cannot be told from another.
            if (!named || document.isEmpty())
                break;
            same << Filter{guard.column, Filter::Test::TextIsNot, document};
            if (context.storage.exists(table, same))
                throw duplicateRefusal(guard);
            break;
        }
        case InsertGuard::Kind::TakenByTest:
            if (guard.taken(context, values))
                throw duplicateRefusal(guard);
            break;
        // Its refusals carry no "duplicate" mark, since the number may belong to someone else's
        // document.
        case InsertGuard::Kind::NumberTaken:
            checkNumberGuard(guard, table, context, values);
            break;
        }
    }
}

// The stored row that holds the record's texts under the columns of answeringStoredWhenSame(), if any.
std::optional<qint64> storedAlready(const Operation &operation, const Table &table, RequestContext &context,
                                    const QVariantMap &values)
{
    // Without this return the filter list would be empty and would compare nothing of the record.
    if (operation.sameAnswered.isEmpty())
        return std::nullopt;
    QList<Filter> same;
    for (const QString &column : operation.sameAnswered)
        same << Filter{column, Filter::Test::TextIs, textOf(values.value(column))};
    const QJsonArray rows = context.storage.selectWhere(table, same);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().toObject().value(QStringLiteral("id")).toInteger();
}

// What the claims of the number guard name: the table and the number column.
QString claimedDocument(const Table &table, const QString &numberColumn)
{
    // For example table "sales" with column "number" gives "sales.number", so equal numbers in
    // different tables or columns have separate claims.
    return table.name + QLatin1Char('.') + numberColumn;
}

// Rows under the number of another customer than the record's.
bool otherCustomerRows(const InsertGuard &guard, const Table &table, RequestContext &context, const QVariantMap &values,
                       const Filter &sameNumber)
{
    // The guard's columns are read by position: the customer's code, then the name. value() gives
    // an empty string where the list is shorter.
    const QString codeColumn = guard.columns.value(0);
    const QString nameColumn = guard.columns.value(1);
    const QString code = codeColumn.isEmpty() ? QString() : textOf(values.value(codeColumn));
    const QString name = textOf(values.value(nameColumn));
    // Without a code the name is all there is to compare, whatever codes the stored rows have.
    if (code.isEmpty())
        return context.storage.exists(table, {sameNumber, {nameColumn, Filter::Test::TextIsNot, name}});
    // Stored rows with a code are judged by code, those without by name. For a record C1/Ann, rows
    // C1/Anne and blank/Ann belong to the same customer, while C2/Ann and blank/Bob do not.
    return context.storage.exists(table, {sameNumber, {codeColumn, Filter::Test::TextIsNot, QString()},
                                          {codeColumn, Filter::Test::TextIsNot, code}})
        || context.storage.exists(table, {sameNumber, {codeColumn, Filter::Test::TextIs, QString()},
                                          {nameColumn, Filter::Test::TextIsNot, name}});
}

// The record as the path's own rules take it: keys it may not send refused, fixed values set, then its check.
QJsonObject checkedRecord(const Operation &operation, QJsonObject record)
{
    for (const auto &[key, refusal] : operation.refusedKeys) {
        if (record.contains(key))
            throw RequestError{400, refusal};
    }
    for (const Operation::FixedValue &fixed : operation.fixedValues) {
        // Sending the fixed value itself is accepted; only a different one is refused.
        if (record.contains(fixed.column) && record.value(fixed.column) != fixed.value)
            throw RequestError{400, fixed.refusal};
        record.insert(fixed.column, fixed.value);
    }
    // Runs last, so the check sees the fixed values in place.
    if (operation.recordCheck)
        operation.recordCheck(record);
    return record;
}

// Moves each value sent under an alias to its column. If the column was sent as well, its own
// value wins and the alias is dropped; of two aliases for one column, the earlier in the list
// wins.
QJsonObject withAliases(const Operation &operation, QJsonObject record)
{
    for (const auto &[sentKey, column] : operation.aliases) {
        if (!record.contains(sentKey))
            continue;
        if (!record.contains(column))
            record.insert(column, record.value(sentKey));
        record.remove(sentKey);
    }
    return record;
}

// A record's key as the column it is stored in: a column sent under another key is known by that key alone.
std::function<QString(const QString &)> wireRename(const Operation &operation)
{
    if (operation.wireNames.isEmpty())
        return {};
    // The operation is captured by reference, so it must outlive the returned function. With
    // column "note" sent as "text", "text" gives "note", "note" gives an empty name, and "qty"
    // stays "qty".
    return [&operation](const QString &key) {
        for (const auto &[column, wireKey] : operation.wireNames) {
            if (key == wireKey)
                return column;
            if (key == column)
                return QString();
        }
        return key;
    };
}

// The values the record names that their registers keep (keepingValueIn()).
void keepValues(const Operation &operation, RequestContext &context, const QVariantMap &values)
{
    for (const Operation::KeptValue &kept : operation.keptValues) {
        const QVariant value = values.value(kept.column);
        const QString text = textOf(value);
        // Blank values and the listed exceptions are not entered in the register.
        if (text.isEmpty() || kept.except.contains(text))
            continue;
        const Table &table = context.table(kept.table);
        if (!table.column(kept.column))
            throw RequestError{500, QStringLiteral("Table %1 has no column %2").arg(kept.table, kept.column)};
        // Looked up first, so a value already in the register is not entered again.
        if (!context.storage.exists(table, {{kept.column, Filter::Test::Equal, value}}))
            context.storage.insert(table, {{kept.column, value}});
    }
}

} // namespace

// Decides whether a row may go under its number. With a save token the number belongs to one save;
// without one, rows are accepted as long as they are of the same customer. Must be called before
// the row is inserted, since a save's first row requires that the number has none yet.
void checkNumberGuard(const InsertGuard &guard, const Table &table, RequestContext &context, const QVariantMap &values)
{
    const QString number = textOf(values.value(guard.column));
    if (number.isEmpty())
        return; // a row without a number is no document
    const Filter sameNumber{guard.column, Filter::Test::Equal, number};
    const QString token = QString::fromUtf8(context.request.header(saveTokenHeader)).trimmed();
    if (token.isEmpty()) {
        if (otherCustomerRows(guard, table, context, values, sameNumber))
            throw RequestError{409, QStringLiteral("%1 %2 already holds the rows of another customer")
                                        .arg(guard.column, number)};
        return;
    }
    // One claim per table, number column and number: the save whose write stored the number's first row.
    const QString document = claimedDocument(table, guard.column);
    // Stays empty when there is no claim, which is different from a claim holding an empty token.
    std::optional<QString> claimed;
    context.storage.exec(QStringLiteral("SELECT token FROM _document_saves WHERE document = ? AND number = ?"),
                         {document, number}, [&claimed](QSqlQuery &q) { claimed = q.value(0).toString(); });
    // Later rows of the same save pass here. Save "a" claims 17 with its first row and its second
    // row matches the claim; save "b" is refused below.
    if (claimed == token)
        return;
    // Rows without a claim also refuse, for instance rows stored by a request that sent no token.
    if (claimed || context.storage.exists(table, {sameNumber}))
        throw RequestError{409, QStringLiteral("%1 %2 already holds the rows of another save").arg(guard.column, number)};
    context.storage.exec(QStringLiteral("INSERT INTO _document_saves (document, number, token) VALUES (?, ?, ?)"),
                         {document, number, token});
}

// Records the claim without asking who holds the number, so the caller must have settled that. The
// token is trimmed just as in checkNumberGuard(), or the two would not match.
void claimNumberForSave(const Table &table, const QString &numberColumn, const QString &number, RequestContext &context)
{
    const QString token = QString::fromUtf8(context.request.header(saveTokenHeader)).trimmed();
    if (token.isEmpty() || number.isEmpty())
        return;
    context.storage.exec(QStringLiteral("INSERT OR REPLACE INTO _document_saves (document, number, token) VALUES (?, ?, ?)"),
                         {claimedDocument(table, numberColumn), number, token});
}

// Throws instead of returning null, so callers can use the reference unchecked.
const Table &RequestContext::table(const QString &name) const
{
    const Table *found = registry.findTable(name);
    if (!found)
        throw RequestError{500, QStringLiteral("Table %1 is not declared").arg(name)};
    return *found;
}

// The params map wins over a query item of the same name. Query text is percent-decoded, and an
// unknown name gives an empty string.
QString RequestContext::param(const QString &name) const
{
    const auto found = params.constFind(name);
    if (found != params.constEnd())
        return *found;
    return request.query.queryItemValue(name, QUrl::FullyDecoded);
}


HttpResponse runOperation(const Operation &operation, RequestContext &context)
{
    // Handled before the table is looked up, so a custom operation need not name a declared table.
    if (operation.kind == Operation::Kind::Custom)
        return operation.handler(context);

    const Table &table = tableOf(operation, context);
    switch (operation.kind) {
    case Operation::Kind::Insert: {
        // Aliases are resolved first, so the refused keys, fixed values and check see the column
        // names.
        const QJsonObject record =
            checkedRecord(operation, withAliases(operation, wrappedRecord(context.request, operation.wrapper)));
        // Comes after the fixed values, so a required key may be met by one of them.
        requireKeys(record, operation.requiredKeys);
        QVariantMap values = columnValues(table, record, wireRename(operation));
        // Must precede the guards, which could refuse a record sent again as a duplicate. The
        // stored row is answered and nothing is written.
        if (const std::optional<qint64> stored = storedAlready(operation, table, context, values))
            return HttpResponse{200, context.storage.rowJson(table, *stored, OperationParts::checkedForm(operation, context))};
        checkGuards(operation, table, context, values);
        // Follows the guards, so a refused record leaves nothing in the registers.
        keepValues(operation, context, values);
        const QString date = QString::fromLatin1(Table::dateColumn);
        // An absent, null or empty date becomes the present time. The guards have already run and
        // saw the date as it was sent.
        if (table.hasDate() && values.value(date).toString().isEmpty())
            values.insert(date, ValueCodec::nowText());
        const qint64 id = context.storage.insert(table, values);
        // Shaping works on a JSON object, so the row is read back as one; otherwise the row's JSON
        // goes out as the storage gives it.
        if (operation.shape) {
            const QJsonObject row = context.storage.row(table, id);
            return HttpResponse::json(OperationParts::answered(operation, row, context.storage));
        }
        return HttpResponse{200, context.storage.rowJson(table, id, OperationParts::checkedForm(operation, context))};
    }
    case Operation::Kind::List:
    case Operation::Kind::FirstPerKey:
        return OperationParts::listAnswer(operation, table, context);
    case Operation::Kind::Update: {
        // Conditions come first, so a missing parameter is refused before the body is read.
        const QList<Condition> where = OperationParts::conditionsOf(operation, table, context);
        const QVariantMap values = columnValues(table, wrappedRecord(context.request, operation.wrapper));
        const int count = context.storage.update(table, values, where);
        checkMatched(operation, count);
        return HttpResponse::json(QJsonObject{{QStringLiteral("updated"), count}});
    }
    case Operation::Kind::Remove: {
        const int count = context.storage.remove(table, OperationParts::conditionsOf(operation, table, context));
        checkMatched(operation, count);
        return HttpResponse::json(QJsonObject{{QStringLiteral("deleted"), count}});
    }
    case Operation::Kind::AddTo: {
        if (operation.move)
            return OperationParts::movedStock(operation, table, context);
        const QList<Condition> where = OperationParts::conditionsOf(operation, table, context);
        const double amount = operation.sign * OperationParts::amountOf(operation, context);
        // With an Integer column 2.0 passes and 2.5 is refused, before any row is changed.
        if (table.column(operation.column)->type == ColumnType::Integer && std::trunc(amount) != amount)
            throw RequestError{400, QStringLiteral("\"%1\" must be a whole number").arg(operation.amountKey)};
        const int count = context.storage.addTo(table, operation.column, amount, where);
        checkMatched(operation, count);
        return HttpResponse::json(QJsonObject{{QStringLiteral("updated"), count}});
    }
    // Already answered above; named here so that the switch covers the kind.
    case Operation::Kind::Custom: break;
    }
    return HttpResponse::error(500, QStringLiteral("Unknown operation"));
}
