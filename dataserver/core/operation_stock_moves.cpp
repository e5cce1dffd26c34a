/*
 * Adds to or takes from columns of one stock row, which the request body picks out by its key
 * values. movedStock() drives the work: it checks the keys and amounts of the body first, then
 * looks the row up, refuses the move or makes a missing row, and finally adds the signed amounts
 * to the row by its id. The helpers before it read dates and amounts from the body, and write the
 * made row and the record a move keeps of itself. amountOf() stands apart and reads a single
 * amount from a parameter or a record. A refusal is a thrown RequestError, which ends the move at
 * that point.
 */
#include "core/operation.h"
#include "core/operation_parts.h"

#include "core/request_body.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <utility>

namespace OperationParts {
namespace {

// The body's date text, now when it sends none.
QString sentDate(const QJsonObject &body)
{
    // A date not sent, sent as null or sent as "" falls to the server's clock; a number under the
    // key is still refused by sentBodyText().
    const QString date = sentBodyText(body, QString::fromLatin1(Table::dateColumn));
    return date.isEmpty() ? ValueCodec::nowText() : date;
}

// A count the body sends under `key`: a whole number of at least 0, as a number or as its digits.
double sentCount(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Cutting to a whole number and comparing turns fractions away: 2.5 becomes 2 and no
        // longer equals itself, while 3.0 passes as 3.
        if (number >= 0 && number == double(qlonglong(number)))
            return number;
    } else if (value.isString()) {
        // Twelve digits at most stay well within what a double holds exactly. A sign, a point or
        // an empty text does not match and falls through to the refusal; "007" reads as 7.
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
    // A counting move also takes digits sent as text. The other kind insists on a JSON number,
    // which may be negative unless the move sets `beyond`.
    if (move.counts)
        return sentCount(body, amountKey);
    const QJsonValue sent = body.value(amountKey);
    // toInteger() gives 0 for a number that is not whole, so 2.5 is compared with 0 and refused,
    // while a real 0 equals itself and passes.
    if (!sent.isDouble() || sent.toDouble() != double(sent.toInteger()))
        throw RequestError{400, QStringLiteral("\"%1\" must be a whole number").arg(amountKey)};
    const double amount = columnValues(table, QJsonObject{{column, sent}}).value(column).toDouble();
    // A negative amount would slip past the `amount > held` test in movedStock(): -5 is not above
    // a held 3.
    if (!move.beyond.isEmpty() && amount < 0)
        throw RequestError{400, QStringLiteral("\"%1\" must not be below 0").arg(amountKey)};
    return amount;
}

// The values of `record` as columns of `table`; a key the table lacks is the server's own fault.
QVariantMap declaredValues(const Table &table, const QJsonObject &record)
{
    // Keys are tested here first because columnValues() would answer an unknown one with 400 and
    // so blame the client for a wrong declaration.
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
    // The caller must have tested `record`; it is dereferenced here without a check.
    const MoveRecord &kept = *operation.move->record;
    // insert() replaces an equal key, so the order below sets who wins: the fixed values come last
    // and override a text copied from the body.
    QJsonObject record{{QString::fromLatin1(Table::dateColumn), sentDate(body)}};
    for (const Filter &key : keys)
        record.insert(key.column, key.value.toString());
    // The amount is kept as sent, before `operation.sign` is applied. Fifteen digits keep 1234567
    // as written, where the default of six would give 1.23457e+06.
    record.insert(operation.amountKey, QString::number(amount, 'g', 15));
    for (const QString &key : kept.copiedKeys)
        record.insert(key, sentBodyText(body, key));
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
    // Works on a copy of the declared row, so the declaration stays as it is for the next request;
    // the keys' values override its defaults.
    QJsonObject row = *move.madeRow;
    for (const Filter &key : keys)
        row.insert(key.column, key.value.toString());
    // Moved columns start at 0 because movedStock() adds the amounts afterwards, to a made row as
    // to a found one. Starting at the amount would count it twice: 5, then 10.
    row.insert(operation.column, 0);
    for (const auto &moved : move.alsoMoved)
        row.insert(moved.first, 0);
    if (!move.madeDateColumn.isEmpty())
        row.insert(move.madeDateColumn, sentDate(body));
    return context.storage.insert(table, declaredValues(table, row));
}

} // namespace

// A parameter wins over the record, and the body is parsed only when no such parameter was sent.
// Unlike movedAmount(), this takes fractions and negative numbers, also as text with blanks around
// it.
double amountOf(const Operation &operation, const RequestContext &context)
{
    QJsonValue value;
    if (context.params.contains(operation.amountKey)) {
        value = context.params.value(operation.amountKey);
    } else {
        const QJsonObject record = wrappedRecord(context.request, operation.wrapper);
        value = record.value(operation.amountKey);
    }
    // Starting from isDouble() keeps a missing value, null or a boolean refused; only a text gets
    // a second chance below.
    bool ok = value.isDouble();
    double amount = value.toDouble();
    if (value.isString())
        amount = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw RequestError{400, QStringLiteral("\"%1\" must be a number").arg(operation.amountKey)};
    return amount;
}

// A text of the body under `key`.
// A stock move keyed by the body: the first row of the keys' values (and the move's filters) gets the amounts, the
// column beside it the body's text; answers the row.
HttpResponse movedStock(const Operation &operation, const Table &table, RequestContext &context)
{
    const StockMove &move = *operation.move;
    const QJsonObject body = requestObject(context.request);
    for (auto it = body.begin(); it != body.end(); ++it) {
        // Declared `takenKeys` are the complete list of keys the body may carry; with none
        // declared, the table's column names are.
        if (move.takenKeys.isEmpty() ? !table.column(it.key()) : !move.takenKeys.contains(it.key()))
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    QList<Filter> filters;
    for (const QString &key : operation.keys) {
        // With required keys, a missing one reads as "" and is refused as required. Otherwise
        // bodyText() refuses a missing key, but a sent "" is a value to look for.
        const QString text = move.keysRequired ? sentBodyText(body, key) : bodyText(body, key);
        if (move.keysRequired && text.isEmpty())
            throw RequestError{400, QStringLiteral("\"%1\" is required").arg(key)};
        filters << Filter{key, Filter::Test::TextIs, text};
    }
    for (const AllowedTexts &allowed : move.allowed) {
        if (!allowed.texts.contains(body.value(allowed.key).toString()))
            throw RequestError{400, allowed.refusal};
    }
    const QString named = filters.isEmpty() ? QString() : filters.first().value.toString();
    // The operation's own amount must stay first: the test against the held stock and the kept
    // record both read it from there.
    QList<QPair<QString, double>> amounts{{operation.column, movedAmount(move, table, body, operation.column,
                                                                         operation.amountKey)}};
    for (const auto &[column, amountKey] : move.alsoMoved)
        amounts.append({column, movedAmount(move, table, body, column, amountKey)});
    const double amount = amounts.first().second;

    // When several rows match, only the first one returned is moved.
    const QJsonArray rows = context.storage.selectWhere(table, filters + move.rowFilters);
    qint64 id = 0;
    if (!rows.isEmpty()) {
        const QJsonObject row = rows.first().toObject();
        // An amount equal to what is held passes: with 3 held, 3 is accepted and 4 is answered
        // with 409.
        const double held = row.value(operation.column).toDouble();
        if (!move.beyond.isEmpty() && amount > held)
            throw RequestError{409, move.beyond.arg(QString::number(held, 'g', 15), named)};
        id = row.value(idColumn.name).toInteger();
    } else if (move.madeRow) {
        id = madeStockRow(operation, table, context, body, filters);
    } else {
        throw RequestError{404, move.missing.isEmpty() ? QStringLiteral("No matching record") : move.missing.arg(named)};
    }
    // From here the row is addressed by id alone, so other rows with the same key values stay
    // untouched.
    const QList<Condition> where{Condition{idColumn.name, id}};
    for (const auto &[column, moved] : std::as_const(amounts))
        context.storage.addTo(table, column, operation.sign * moved, where);
    // A missing or non-text value leaves the column beside the amount unchanged and is not
    // refused.
    const QJsonValue beside = body.value(move.besideColumn);
    if (!move.besideColumn.isEmpty() && beside.isString())
        context.storage.update(table, columnValues(table, QJsonObject{{move.besideColumn, beside}}), where);
    if (move.record)
        keepMoveRecord(operation, context, body, filters, amount);
    return HttpResponse{200, context.storage.rowJson(table, id)};
}

} // namespace OperationParts
