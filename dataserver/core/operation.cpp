#include "core/operation.h"

#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

const Column idColumn{QString::fromLatin1(Table::idColumn), ColumnType::Integer, QJsonValue()};


const Table &tableOf(const Operation &operation, const RequestContext &context)
{
    return context.table(operation.table);
}

// The column a key names and the parameter its value comes from: "column", or "column=param".
QPair<QString, QString> columnAndParam(const QString &key)
{
    const QString columnName = key.section(QLatin1Char('='), 0, 0);
    return {columnName, key.contains(QLatin1Char('=')) ? key.section(QLatin1Char('='), 1) : columnName};
}

QList<Condition> conditionsOf(const Operation &operation, const Table &table, const RequestContext &context)
{
    QList<Condition> where;
    for (const QString &key : operation.keys) {
        const auto [columnName, paramName] = columnAndParam(key);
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

// A text of the body under `key`.
QString bodyKeyText(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (!value.isString())
        throw RequestError{400, QStringLiteral("\"%1\" must be a text").arg(key)};
    return value.toString();
}

// A text of the body under `key`; one not sent (or null) reads as "".
QString sentText(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    return value.isUndefined() || value.isNull() ? QString() : bodyKeyText(body, key);
}

// The body's date text, now when it sends none.
QString sentDate(const QJsonObject &body)
{
    const QString date = sentText(body, QString::fromLatin1(Table::dateColumn));
    return date.isEmpty() ? ValueCodec::nowText() : date;
}

// A count the body sends under `key`: a whole number of at least 0, as a number or as its digits.
double sentCount(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number >= 0 && number == double(qlonglong(number)))
            return number;
    } else if (value.isString()) {
        static const QRegularExpression digits(QStringLiteral("^\\d{1,12}$"));
        if (digits.match(value.toString()).hasMatch())
            return double(value.toString().toLongLong());
    }
    throw RequestError{400, QStringLiteral("\"%1\" must be a whole number of at least 0").arg(key)};
}

// The amount a move keyed by the body sends under `amountKey` for `column`.
double movedAmount(const StockMove &move, const Table &table, const QJsonObject &body, const QString &column,
                   const QString &amountKey)
{
    if (move.counts)
        return sentCount(body, amountKey);
    const QJsonValue sent = body.value(amountKey);
    if (!sent.isDouble() || sent.toDouble() != double(sent.toInteger()))
        throw RequestError{400, QStringLiteral("\"%1\" must be a whole number").arg(amountKey)};
    const double amount = columnValues(table, QJsonObject{{column, sent}}).value(column).toDouble();
    if (!move.beyond.isEmpty() && amount < 0)
        throw RequestError{400, QStringLiteral("\"%1\" must not be below 0").arg(amountKey)};
    return amount;
}

// The values of `record` as columns of `table`; a key the table lacks is the server's own fault.
QVariantMap declaredValues(const Table &table, const QJsonObject &record)
{
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!table.column(it.key()))
            throw RequestError{500, QStringLiteral("Table %1 has no column %2").arg(table.name, it.key())};
    }
    return columnValues(table, record);
}

// The row a move keeps of itself (keepingDatedRowIn()).
void keepMoveRecord(const Operation &operation, RequestContext &context, const QJsonObject &body,
                    const QList<Filter> &keys, double amount)
{
    const MoveRecord &kept = *operation.move->record;
    QJsonObject record{{QString::fromLatin1(Table::dateColumn), sentDate(body)}};
    for (const Filter &key : keys)
        record.insert(key.column, key.value.toString());
    record.insert(operation.amountKey, QString::number(amount, 'g', 15));
    for (const QString &key : kept.copiedKeys)
        record.insert(key, sentText(body, key));
    for (auto it = kept.fixed.begin(); it != kept.fixed.end(); ++it)
        record.insert(it.key(), it.value());
    const Table &table = context.table(kept.table);
    context.storage.insert(table, declaredValues(table, record));
}

// The row of the keys a move makes when none holds them (makingRowWhenMissing()).
qint64 madeStockRow(const Operation &operation, const Table &table, RequestContext &context, const QJsonObject &body,
                    const QList<Filter> &keys)
{
    const StockMove &move = *operation.move;
    QJsonObject row = *move.madeRow;
    for (const Filter &key : keys)
        row.insert(key.column, key.value.toString());
    row.insert(operation.column, 0);
    for (const auto &moved : move.alsoMoved)
        row.insert(moved.first, 0);
    if (!move.madeDateColumn.isEmpty())
        row.insert(move.madeDateColumn, sentDate(body));
    return context.storage.insert(table, declaredValues(table, row));
}

// A stock move keyed by the body: the first row of the keys' values (and the move's filters) gets the amounts, the
// column beside it the body's text; answers the row.
HttpResponse movedStock(const Operation &operation, const Table &table, RequestContext &context)
{
    const StockMove &move = *operation.move;
    const QJsonObject body = requestObject(context.request);
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (move.takenKeys.isEmpty() ? !table.column(it.key()) : !move.takenKeys.contains(it.key()))
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    QList<Filter> filters;
    for (const QString &key : operation.keys) {
        const QString text = move.keysRequired ? sentText(body, key) : bodyKeyText(body, key);
        if (move.keysRequired && text.isEmpty())
            throw RequestError{400, QStringLiteral("\"%1\" is required").arg(key)};
        filters << Filter{key, Filter::Test::TextIs, text};
    }
    for (const AllowedTexts &allowed : move.allowed) {
        if (!allowed.texts.contains(body.value(allowed.key).toString()))
            throw RequestError{400, allowed.refusal};
    }
    const QString named = filters.isEmpty() ? QString() : filters.first().value.toString();
    QList<QPair<QString, double>> amounts{{operation.column, movedAmount(move, table, body, operation.column,
                                                                         operation.amountKey)}};
    for (const auto &[column, amountKey] : move.alsoMoved)
        amounts.append({column, movedAmount(move, table, body, column, amountKey)});
    const double amount = amounts.first().second;

    const QJsonArray rows = context.storage.selectWhere(table, filters + move.rowFilters);
    qint64 id = 0;
    if (!rows.isEmpty()) {
        const QJsonObject row = rows.first().toObject();
        const double held = row.value(operation.column).toDouble();
        if (!move.beyond.isEmpty() && amount > held)
            throw RequestError{409, move.beyond.arg(QString::number(held, 'g', 15), named)};
        id = row.value(idColumn.name).toInteger();
    } else if (move.madeRow) {
        id = madeStockRow(operation, table, context, body, filters);
    } else {
        throw RequestError{404, move.missing.isEmpty() ? QStringLiteral("No matching record") : move.missing.arg(named)};
    }
    const QList<Condition> where{Condition{idColumn.name, id}};
    for (const auto &[column, moved] : std::as_const(amounts))
        context.storage.addTo(table, column, operation.sign * moved, where);
    const QJsonValue beside = body.value(move.besideColumn);
    if (!move.besideColumn.isEmpty() && beside.isString())
        context.storage.update(table, columnValues(table, QJsonObject{{move.besideColumn, beside}}), where);
    if (move.record)
        keepMoveRecord(operation, context, body, filters, amount);
    return HttpResponse{200, context.storage.rowJson(table, id)};
}

void checkMatched(const Operation &operation, int count)
{
    if (count == 0 && operation.missIsNotFound)
        throw RequestError{404, QStringLiteral("No matching record")};
}

// The day a period parameter names: "yyyy-MM-dd", or a longer date text starting with one.
QString periodDay(const Period &period, RequestContext &context, const QString &param)
{
    if (period.day)
        return period.day(context, param);
    if (!context.params.contains(param) && !context.request.query.hasQueryItem(param))
        throw RequestError{400, QStringLiteral("Missing parameter \"%1\"").arg(param)};
    const QString day = context.param(param).trimmed().left(10);
    if (!QDate::fromString(day, Qt::ISODate).isValid() || day.size() != 10)
        throw RequestError{400, QStringLiteral("\"%1\" must be a date (yyyy-MM-dd)").arg(param)};
    return day;
}

QList<Filter> periodFilters(const Period &period, RequestContext &context)
{
    const QString from = periodDay(period, context, period.fromParam);
    const QString to = periodDay(period, context, period.toParam);
    switch (period.bounds) {
    case Period::Bounds::WholeDays:
        return {{period.fromColumn, Filter::Test::DayFrom, from}, {period.fromColumn, Filter::Test::DayUntil, to}};
    case Period::Bounds::Exclusive:
        return {{period.fromColumn, Filter::Test::DayAfter, from}, {period.fromColumn, Filter::Test::DayBefore, to}};
    case Period::Bounds::Overlap:
        return {{period.fromColumn, Filter::Test::DayUntil, to}, {period.toColumn, Filter::Test::DayFrom, from}};
    }
    return {};
}

QList<Filter> equalFilters(const QList<Condition> &conditions)
{
    QList<Filter> filters;
    for (const Condition &c : conditions)
        filters << Filter{c.column, Filter::Test::Equal, c.value};
    return filters;
}

// The keys' texts of a bare body that sends no other key, as equal tests; none when a key is not sent (or null).
std::optional<QList<Filter>> bodyKeyFilters(const Operation &operation, const RequestContext &context)
{
    const QJsonObject body = requestObject(context.request);
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (!operation.keys.contains(it.key()))
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    QList<Filter> filters;
    bool each = true;
    for (const QString &key : operation.keys) {
        const QJsonValue value = body.value(key);
        if (value.isUndefined() || value.isNull())
            each = false;
        else
            filters << Filter{key, Filter::Test::Equal, bodyKeyText(body, key)};
    }
    if (!each)
        return std::nullopt;
    return filters;
}

// The tests of a list's keys, then of its fixed filters.
QList<Filter> keyFilters(const Operation &operation, const Table &table, const RequestContext &context)
{
    QList<Filter> filters;
    if (operation.keysFromBody) {
        filters = bodyKeyFilters(operation, context).value_or(QList<Filter>{});
    } else if (operation.keysAsTexts) {
        for (const QString &key : operation.keys) {
            const auto [columnName, paramName] = columnAndParam(key);
            filters << Filter{columnName, Filter::Test::TextIs, context.param(paramName)};
        }
    } else {
        filters = equalFilters(conditionsOf(operation, table, context));
    }
    return filters << operation.fixedFilters;
}

QJsonArray listedRows(const Operation &operation, const Table &table, RequestContext &context)
{
    QList<Filter> filters = keyFilters(operation, table, context);
    if (operation.period)
        filters << periodFilters(*operation.period, context);
    QJsonArray rows = operation.kind == Operation::Kind::FirstPerKey
        ? context.storage.firstPerValue(table, operation.column, filters, operation.emptyIsAValue)
        : context.storage.selectWhere(table, filters);
    if (operation.rowTest) {
        const RowTest passes = operation.rowTest(context);
        QJsonArray kept;
        for (const QJsonValue &row : std::as_const(rows)) {
            if (passes(row.toObject()))
                kept.append(row);
        }
        rows = kept;
    }
    if (operation.sortKey) {
        QList<QJsonObject> sorted;
        for (const QJsonValue &row : std::as_const(rows))
            sorted.append(row.toObject());
        std::stable_sort(sorted.begin(), sorted.end(), [&](const QJsonObject &a, const QJsonObject &b) {
            return operation.sortKey(a) < operation.sortKey(b);
        });
        rows = QJsonArray();
        for (const QJsonObject &row : std::as_const(sorted))
            rows.append(row);
    }
    return rows;
}

QJsonObject answered(const Operation &operation, const QJsonObject &row, Storage &storage)
{
    const QJsonObject out = storage.formed(operation.form, row);
    return operation.shape ? operation.shape(out) : out;
}

// The form, once every table and column it reads from another table is known: one no subsystem declares is the
// server's own fault.
const RowForm &checkedForm(const Operation &operation, const RequestContext &context)
{
    for (const RowForm::Lookup &lookup : operation.form.lookups) {
        const Table &from = context.table(lookup.table);
        for (const QString &column : {lookup.key, lookup.column}) {
            if (!from.column(column))
                throw RequestError{500, QStringLiteral("Table %1 has no column %2").arg(lookup.table, column)};
        }
    }
    return operation.form;
}

// Whether a key of the list is sent empty (noneForAnEmptyKey()); a key that must be sent is refused first.
bool anEmptyKey(const Operation &operation, const Table &table, const RequestContext &context)
{
    if (!operation.noneForEmptyKey)
        return false;
    if (!operation.keysAsTexts)
        conditionsOf(operation, table, context);
    return std::any_of(operation.keys.cbegin(), operation.keys.cend(), [&](const QString &key) {
        return context.param(columnAndParam(key).second).isEmpty();
    });
}

HttpResponse listAnswer(const Operation &operation, const Table &table, RequestContext &context);

// The list of the values the request names in its order (inTheOrderAsked()): only those rows, ordered by the place
// of their value among the named ones.
Operation inTheOrderNamed(const Operation &operation, const RequestContext &context)
{
    const QString &param = operation.askedParam;
    if (!context.params.contains(param) && !context.request.query.hasQueryItem(param))
        throw RequestError{400, QStringLiteral("The query must name the \"%1\"").arg(param)};
    auto places = std::make_shared<QHash<QString, qlonglong>>();
    QStringList named;
    for (const QString &piece : context.param(param).split(operation.askedSeparator)) {
        if (piece.isEmpty() || places->contains(piece))
            continue;
        places->insert(piece, places->size());
        named << piece;
    }
    Operation ordered = operation;
    ordered.askedParam.clear();
    ordered.fixedFilters << Filter{operation.askedColumn, Filter::Test::TextIn, named};
    ordered.orderColumn = operation.askedColumn;
    ordered.valueKey = [places](const QString &text) { return places->value(text); };
    return ordered;
}

// The texts of the key a list of the first row of each value answers, each once.
QStringList keyTextsOf(const Operation &operation, const Table &table, RequestContext &context)
{
    ListQuery query;
    query.filters = keyFilters(operation, table, context);
    if (operation.period)
        query.filters << periodFilters(*operation.period, context);
    query.firstOfEach = operation.column;
    query.emptyCounts = operation.emptyIsAValue;
    return context.storage.listedTexts(table, query, operation.column);
}

// A list of the first row of each value without the rows of `values`.
Operation withoutValues(Operation operation, const QStringList &values)
{
    if (operation.kind != Operation::Kind::FirstPerKey)
        throw RequestError{500, QStringLiteral("Only a list of the first row of each value leaves values out")};
    if (!values.isEmpty())
        operation.fixedFilters << Filter{operation.column, Filter::Test::TextNotIn, values};
    return operation;
}

// An answer as the pieces of its text, whether the database writes it or it was made whole.
JsonPieces piecesOf(HttpResponse response)
{
    if (response.pieces)
        return response.pieces;
    auto body = std::make_shared<QByteArray>(std::move(response.body));
    return [body] { return std::exchange(*body, QByteArray()); };
}

// A list that starts with fixed values or goes on with another table's list, as one list.
HttpResponse joinedListAnswer(const Operation &operation, const Table &table, RequestContext &context)
{
    Operation own = operation;
    own.leadingValues.clear();
    own.following.reset();
    QList<JsonPieces> lists;
    QStringList listed = operation.leadingValues;
    if (!operation.leadingValues.isEmpty()) {
        own = withoutValues(own, operation.leadingValues);
        QJsonArray leading;
        for (const QString &value : operation.leadingValues)
            leading.append(own.form.answered(context.storage.formed(own.form, QJsonObject{{own.column, value}})));
        lists << piecesOf(HttpResponse::json(leading));
    }
    const bool newValuesOnly = operation.following && operation.followingNewValuesOnly;
    if (newValuesOnly)
        listed << keyTextsOf(own, table, context);
    lists << piecesOf(listAnswer(own, table, context));
    if (operation.following) {
        const Operation next = newValuesOnly ? withoutValues(*operation.following, listed) : *operation.following;
        lists << piecesOf(listAnswer(next, context.table(next.table), context));
    }
    return HttpResponse::streamed(joinedLists(lists));
}

HttpResponse listAnswer(const Operation &operation, const Table &table, RequestContext &context)
{
    if (!operation.askedParam.isEmpty())
        return listAnswer(inTheOrderNamed(operation, context), table, context);
    if (!operation.matchedTexts.isEmpty()) {
        Operation matched = operation;
        matched.matchedTexts.clear();
        for (const MatchedTextsOf &of : operation.matchedTexts) {
            const MatchedTexts texts = of.texts(context);
            matched.form.matched << RowForm::Matched{of.on, texts, of.as, of.none};
            if (!of.onlyHeld)
                continue;
            QStringList keys;
            keys.reserve(texts->size());
            for (auto it = texts->cbegin(); it != texts->cend(); ++it)
                keys << QString::fromUtf8(it.key());
            matched.fixedFilters << Filter{of.on.value(0), Filter::Test::KeyIn, QVariantList{of.on.mid(1), keys}};
        }
        return listAnswer(matched, table, context);
    }
    if (!operation.leadingValues.isEmpty() || operation.following)
        return joinedListAnswer(operation, table, context);
    const RowForm &form = checkedForm(operation, context);
    if (anEmptyKey(operation, table, context))
        return HttpResponse{200, QByteArrayLiteral("[]")};
    if (operation.keysFromBody && !bodyKeyFilters(operation, context))
        return operation.firstRowOnly ? HttpResponse::json(operation.noneAnswer.value_or(QJsonObject()))
                                      : HttpResponse{200, QByteArrayLiteral("[]")};
    const bool writtenByDatabase = !operation.rowTest && !operation.sortKey && !operation.shape;
    if (writtenByDatabase) {
        // The parameters are read (and refused) here, before the first piece goes out.
        ListQuery query;
        query.filters = keyFilters(operation, table, context);
        if (operation.period)
            query.filters << periodFilters(*operation.period, context);
        if (operation.kind == Operation::Kind::FirstPerKey) {
            query.firstOfEach = operation.column;
            query.emptyCounts = operation.emptyIsAValue;
        }
        query.form = form;
        query.lastOnly = operation.lastRowOnly;
        if (operation.valueTest) {
            const ValueTest passes = operation.valueTest(context);
            QStringList kept;
            for (const QString &text : context.storage.listedTexts(table, query, operation.testedColumn)) {
                if (passes(text))
                    kept << text;
            }
            query.kept << Filter{operation.testedColumn, Filter::Test::TextIn, kept};
        }
        if (operation.valueKey) {
            query.orderColumn = operation.orderColumn;
            for (const QString &text : context.storage.listedTexts(table, query, operation.orderColumn))
                query.orderKeys.insert(text, operation.valueKey(text));
        }
        if (operation.firstRowOnly) {
            const QByteArray first = context.storage.firstJson(table, query);
            if (first.isEmpty() && operation.missIsNotFound)
                throw RequestError{404, QStringLiteral("No matching record")};
            if (first.isEmpty())
                return HttpResponse::json(operation.noneAnswer.value_or(QJsonObject()));
            return HttpResponse{200, first};
        }
        return HttpResponse::streamed(context.storage.listJson(table, query));
    }
    QJsonArray rows = listedRows(operation, table, context);
    if (operation.lastRowOnly) {
        while (rows.size() > 1)
            rows.removeFirst();
    }
    if (operation.firstRowOnly) {
        if (rows.isEmpty() && operation.missIsNotFound)
            throw RequestError{404, QStringLiteral("No matching record")};
        return HttpResponse::json(rows.isEmpty() ? operation.noneAnswer.value_or(QJsonObject())
                                                 : answered(operation, rows.first().toObject(), context.storage));
    }
    QJsonArray answer;
    for (const QJsonValue &row : rows)
        answer.append(form.answered(answered(operation, row.toObject(), context.storage)));
    return HttpResponse::json(answer);
}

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

void checkGuards(const Operation &operation, const Table &table, RequestContext &context, const QVariantMap &values)
{
    for (const InsertGuard &guard : operation.guards) {
        switch (guard.kind) {
        case InsertGuard::Kind::TakenValue: {
            const QString value = textOf(values.value(guard.column));
            if (!value.isEmpty()
                && context.storage.exists(table, guard.among + QList<Filter>{{guard.column, Filter::Test::Equal,
                                                                                values.value(guard.column)}}))
                throw RequestError{409, (guard.refusal.isEmpty() ? QStringLiteral("%1 %2 already exists") : guard.refusal)
                                            .arg(guard.column, value)};
            break;
        }
        case InsertGuard::Kind::SameValues: {
            QList<Filter> same;
            for (const QString &column : guard.columns)
                same << Filter{column, Filter::Test::Equal, values.value(column)};
            if (context.storage.exists(table, same))
                throw RequestError{409, guard.refusal};
            break;
        }
        case InsertGuard::Kind::OtherDocument: {
            QList<Filter> same;
            bool named = true;
            for (const QString &column : guard.columns) {
                const QString value = textOf(values.value(column));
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
        case InsertGuard::Kind::NumberTaken:
            checkNumberGuard(guard, table, context, values);
            break;
        }
    }
}

// Rows under the number of another customer than the record's.
bool otherCustomerRows(const InsertGuard &guard, const Table &table, RequestContext &context, const QVariantMap &values,
                       const Filter &sameNumber)
{
    const QString codeColumn = guard.columns.value(0);
    const QString nameColumn = guard.columns.value(1);
    const QString code = codeColumn.isEmpty() ? QString() : textOf(values.value(codeColumn));
    const QString name = textOf(values.value(nameColumn));
    if (code.isEmpty())
        return context.storage.exists(table, {sameNumber, {nameColumn, Filter::Test::TextIsNot, name}});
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
        if (record.contains(fixed.column) && record.value(fixed.column) != fixed.value)
            throw RequestError{400, fixed.refusal};
        record.insert(fixed.column, fixed.value);
    }
    if (operation.recordCheck)
        operation.recordCheck(record);
    return record;
}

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
        if (text.isEmpty() || kept.except.contains(text))
            continue;
        const Table &table = context.table(kept.table);
        if (!table.column(kept.column))
            throw RequestError{500, QStringLiteral("Table %1 has no column %2").arg(kept.table, kept.column)};
        if (!context.storage.exists(table, {{kept.column, Filter::Test::Equal, value}}))
            context.storage.insert(table, {{kept.column, value}});
    }
}

} // namespace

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
    const QString document = table.name + QLatin1Char('.') + guard.column;
    std::optional<QString> claimed;
    context.storage.exec(QStringLiteral("SELECT token FROM _document_saves WHERE document = ? AND number = ?"),
                         {document, number}, [&claimed](QSqlQuery &q) { claimed = q.value(0).toString(); });
    if (claimed == token)
        return;
    if (claimed || context.storage.exists(table, {sameNumber}))
        throw RequestError{409, QStringLiteral("%1 %2 already holds the rows of another save").arg(guard.column, number)};
    context.storage.exec(QStringLiteral("INSERT INTO _document_saves (document, number, token) VALUES (?, ?, ?)"),
                         {document, number, token});
}

const Table &RequestContext::table(const QString &name) const
{
    const Table *found = registry.findTable(name);
    if (!found)
        throw RequestError{500, QStringLiteral("Table %1 is not declared").arg(name)};
    return *found;
}

QString RequestContext::param(const QString &name) const
{
    const auto found = params.constFind(name);
    if (found != params.constEnd())
        return *found;
    return request.query.queryItemValue(name, QUrl::FullyDecoded);
}


HttpResponse runOperation(const Operation &operation, RequestContext &context)
{
    if (operation.kind == Operation::Kind::Custom)
        return operation.handler(context);

    const Table &table = tableOf(operation, context);
    switch (operation.kind) {
    case Operation::Kind::Insert: {
        const QJsonObject record =
            checkedRecord(operation, withAliases(operation, wrappedRecord(context.request, operation.wrapper)));
        requireKeys(record, operation.requiredKeys);
        QVariantMap values = columnValues(table, record, wireRename(operation));
        checkGuards(operation, table, context, values);
        keepValues(operation, context, values);
        const QString date = QString::fromLatin1(Table::dateColumn);
        if (table.hasDate() && values.value(date).toString().isEmpty())
            values.insert(date, ValueCodec::nowText());
        const qint64 id = context.storage.insert(table, values);
        if (operation.shape)
            return HttpResponse::json(answered(operation, context.storage.row(table, id), context.storage));
        return HttpResponse{200, context.storage.rowJson(table, id, checkedForm(operation, context))};
    }
    case Operation::Kind::List:
    case Operation::Kind::FirstPerKey:
        return listAnswer(operation, table, context);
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
        if (operation.move)
            return movedStock(operation, table, context);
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
