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
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

const Column idColumn{QString::fromLatin1(Table::idColumn), ColumnType::Integer, QJsonValue()};


const Table &tableOf(const Operation &operation, const RequestContext &context)
{
    return context.table(operation.table);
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

// The day a period parameter names: "yyyy-MM-dd", or a longer date text starting with one.
QString periodDay(const RequestContext &context, const QString &param)
{
    if (!context.params.contains(param) && !context.request.query.hasQueryItem(param))
        throw RequestError{400, QStringLiteral("Missing parameter \"%1\"").arg(param)};
    const QString day = context.param(param).trimmed().left(10);
    if (!QDate::fromString(day, Qt::ISODate).isValid() || day.size() != 10)
        throw RequestError{400, QStringLiteral("\"%1\" must be a date (yyyy-MM-dd)").arg(param)};
    return day;
}

QList<Filter> periodFilters(const Period &period, const RequestContext &context)
{
    const QString from = periodDay(context, period.fromParam);
    const QString to = periodDay(context, period.toParam);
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

QJsonArray listedRows(const Operation &operation, const Table &table, RequestContext &context)
{
    QList<Filter> filters = equalFilters(conditionsOf(operation, table, context)) << operation.fixedFilters;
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

HttpResponse listAnswer(const Operation &operation, const Table &table, RequestContext &context)
{
    const RowForm &form = checkedForm(operation, context);
    const bool writtenByDatabase = !operation.rowTest && !operation.sortKey && !operation.shape;
    if (writtenByDatabase) {
        // The parameters are read (and refused) here, before the first piece goes out.
        ListQuery query;
        query.filters = equalFilters(conditionsOf(operation, table, context)) << operation.fixedFilters;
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
            return HttpResponse{200, first.isEmpty() ? QByteArrayLiteral("{}") : first};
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
        return HttpResponse::json(rows.isEmpty() ? QJsonObject()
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
                && context.storage.exists(table, {{guard.column, Filter::Test::Equal, values.value(guard.column)}}))
                throw RequestError{409, QStringLiteral("%1 %2 already exists").arg(guard.column, value)};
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

Operation Operation::listWithin(QString table, Period period, QStringList keys)
{
    Operation op = listBy(std::move(table), std::move(keys));
    if (period.toColumn.isEmpty())
        period.toColumn = period.fromColumn;
    op.period = std::move(period);
    return op;
}

Operation Operation::firstPerKey(QString table, QString key)
{
    Operation op = list(std::move(table));
    op.kind = Kind::FirstPerKey;
    op.column = std::move(key);
    return op;
}

Operation Operation::firstPerText(QString table, QString key)
{
    Operation op = firstPerKey(std::move(table), std::move(key));
    op.emptyIsAValue = true;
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

Operation &Operation::keeping(QStringList keys)
{
    form.keep = std::move(keys);
    return *this;
}

Operation &Operation::answeringValuesOf(QString column)
{
    form.keep = QStringList{std::move(column)};
    form.valueAlone = true;
    return *this;
}

Operation &Operation::numberWhenDigits(QString column)
{
    form.digitsAsNumbers.append(std::move(column));
    return *this;
}

Operation &Operation::nullWhenEmpty(QString column)
{
    form.emptyAsNull.append(std::move(column));
    return *this;
}

Operation &Operation::addingFrom(QString table, QString key, QString column, QString as)
{
    form.lookups.append({std::move(table), std::move(key), std::move(column), std::move(as)});
    return *this;
}

Operation &Operation::addingFirstFrom(QString table, QString key, QString column, QString as)
{
    form.lookups.append({std::move(table), std::move(key), std::move(column), std::move(as), true});
    return *this;
}

Operation &Operation::emptyUnlessText(QString column)
{
    form.emptyUnlessText.append(std::move(column));
    return *this;
}

Operation &Operation::copying(QString column, QString key)
{
    form.copied.append({std::move(column), std::move(key)});
    return *this;
}

Operation &Operation::addingDayStart(QString column, QString key)
{
    form.dayStarts.append({std::move(column), std::move(key)});
    return *this;
}

Operation &Operation::shapedBy(RowShape rowShape)
{
    shape = std::move(rowShape);
    return *this;
}

Operation &Operation::passing(RowTestMaker maker)
{
    rowTest = std::move(maker);
    return *this;
}

Operation &Operation::orderedBy(std::function<qlonglong(const QJsonObject &)> key)
{
    sortKey = std::move(key);
    return *this;
}

Operation &Operation::passing(QString column, ValueTestMaker maker)
{
    testedColumn = std::move(column);
    valueTest = std::move(maker);
    return *this;
}

Operation &Operation::orderedBy(QString column, std::function<qlonglong(const QString &text)> key)
{
    orderColumn = std::move(column);
    valueKey = std::move(key);
    return *this;
}

Operation &Operation::lastOnly()
{
    lastRowOnly = true;
    return *this;
}

Operation &Operation::firstOnly()
{
    firstRowOnly = true;
    return *this;
}

Operation &Operation::where(QList<Filter> filters)
{
    fixedFilters << std::move(filters);
    return *this;
}

Operation &Operation::refusingTaken(QString column)
{
    guards << InsertGuard{InsertGuard::Kind::TakenValue, std::move(column), {}, {}};
    return *this;
}

Operation &Operation::refusingSame(QStringList columns, QString refusal)
{
    guards << InsertGuard{InsertGuard::Kind::SameValues, {}, std::move(columns), std::move(refusal)};
    return *this;
}

Operation &Operation::refusingTakenNumber(QString numberColumn, QString codeColumn, QString nameColumn)
{
    guards << InsertGuard{InsertGuard::Kind::NumberTaken, std::move(numberColumn),
                          {std::move(codeColumn), std::move(nameColumn)}, {}};
    return *this;
}

Operation &Operation::refusingOtherDocument(QStringList columns, QString documentColumn, QString refusal,
                                            Qt::CaseSensitivity sensitivity)
{
    InsertGuard guard{InsertGuard::Kind::OtherDocument, std::move(documentColumn), std::move(columns),
                      std::move(refusal)};
    guard.ignoringCase = sensitivity == Qt::CaseInsensitive;
    guards << guard;
    return *this;
}

Operation &Operation::refusingTakenWhen(TakenTest taken, QString refusal)
{
    InsertGuard guard{InsertGuard::Kind::TakenByTest, {}, {}, std::move(refusal)};
    guard.taken = std::move(taken);
    guards << guard;
    return *this;
}

Operation &Operation::requiring(QStringList keys)
{
    requiredKeys << std::move(keys);
    return *this;
}

Operation &Operation::storingAs(QString sentKey, QString column)
{
    aliases << qMakePair(std::move(sentKey), std::move(column));
    return *this;
}

QStringList Operation::namedColumns() const
{
    QStringList columns;
    for (const QString &key : keys)
        columns << key.section(QLatin1Char('='), 0, 0);
    if (!column.isEmpty())
        columns << column;
    for (const QString &key : form.keep)
        columns << key;
    for (const auto &renamed : form.renamed)
        columns << renamed.first;
    columns << form.digitsAsNumbers << form.emptyAsNull << form.emptyUnlessText;
    for (const auto &copied : form.copied)
        columns << copied.first;
    for (const auto &day : form.dayStarts)
        columns << day.first;
    for (const RowForm::Lookup &lookup : form.lookups)
        columns << lookup.key;
    if (!testedColumn.isEmpty())
        columns << testedColumn;
    if (!orderColumn.isEmpty())
        columns << orderColumn;
    if (period)
        columns << period->fromColumn << period->toColumn;
    for (const Filter &filter : fixedFilters)
        columns << filter.column;
    for (const InsertGuard &guard : guards) {
        if (!guard.column.isEmpty())
            columns << guard.column;
        for (const QString &c : guard.columns) {
            if (!c.isEmpty())
                columns << c;
        }
    }
    for (const auto &alias : aliases)
        columns << alias.second;
    columns << requiredKeys;
    return columns;
}

HttpResponse runOperation(const Operation &operation, RequestContext &context)
{
    if (operation.kind == Operation::Kind::Custom)
        return operation.handler(context);

    const Table &table = tableOf(operation, context);
    switch (operation.kind) {
    case Operation::Kind::Insert: {
        const QJsonObject record = withAliases(operation, wrappedRecord(context.request, operation.wrapper));
        requireKeys(record, operation.requiredKeys);
        QVariantMap values = columnValues(table, record);
        checkGuards(operation, table, context, values);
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
