#include "core/value_forms.h"

#include "core/sql_clauses.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace StorageForms {

using namespace StorageSql;

QString columnValueSql(const Column &column)
{
    const QString c = rowValue(column.name);
    const QString fallback = column.fallback.isNull() || column.fallback.isUndefined() ? QStringLiteral("NULL") : fallbackMark;
    static const QString refused = QStringLiteral("x''");
    switch (column.type) {
    case ColumnType::Integer:
        return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) THEN %1 WHEN %1 IS NULL THEN %2 ELSE %3 END")
            .arg(c, fallback, refused);
    case ColumnType::Real:
        // A whole real is written as a JSON integer (QJsonValue keeps a whole double up to 2^53 as an integer).
        return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) AND %1 < 9007199254740992.0 "
                              "AND %1 > -9007199254740992.0 THEN CAST(%1 AS INTEGER) WHEN %1 IS NULL THEN %2 "
                              "ELSE %3 END")
            .arg(c, fallback, refused);
    case ColumnType::Text:
    case ColumnType::DateTime:
        // A blob (no codec writes one) is refused by the writer by itself.
        return column.fallback.isNull() ? c : QStringLiteral("coalesce(%1, %2)").arg(c, fallback);
    }
    return c;
}

bool isShortDigitText(const QString &text)
{
    static constexpr int exactDigits = 15;
    if (text.isEmpty() || text.size() > exactDigits)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString fallbackTextSql(const Column &column)
{
    return sqlText(column.fallback.isString() ? column.fallback.toString() : QString());
}

QString textOrEmptySql(const Column &column)
{
    const QString c = rowValue(column.name);
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Real:
        return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 WHEN typeof(%1) IN ('integer', 'real') THEN '' ELSE x'' END")
            .arg(c, fallbackTextSql(column));
    case ColumnType::Text:
    case ColumnType::DateTime: break;
    }
    return QStringLiteral("coalesce(%1, %2)").arg(c, fallbackTextSql(column));
}

QString dayStartSql(const Column &column)
{
    const QString c = rowValue(column.name);
    const QString d = QStringLiteral("(CASE WHEN %1 IS NULL THEN %2 WHEN typeof(%1) IN ('integer', 'real') THEN '' ELSE %1 END)")
                          .arg(c, fallbackTextSql(column));
    // The day's digits, then a blank, a "T", the end or a line feed that ends the text (where a pattern's "$"
    // matches too); a day the calendar has (a day moved on by SQLite is none: the 30th of February comes back as a
    // day of March; the calendar has no year 0, SQLite's has).
    return QStringLiteral("CASE WHEN typeof(%1) = 'blob' THEN x'' "
                          "WHEN %2 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
                          "AND (length(%2) = 10 OR substr(%2, 11, 1) IN (' ', 'T') OR %2 = substr(%2, 1, 10) || char(10)) "
                          "AND substr(%2, 1, 4) <> '0000' AND date(substr(%2, 1, 10), '+0 days') IS substr(%2, 1, 10) "
                          "THEN substr(%2, 1, 10) || ' 00:00:00.000' ELSE '' END")
        .arg(c, d);
}

QString formedValueSql(const RowForm &form, const Column &column)
{
    QString c = rowValue(column.name);
    QString value = columnValueSql(column);
    // The text the rules below test: as stored, a NULL as the fallback's text.
    QString text = QStringLiteral("coalesce(%1, %2)").arg(c, fallbackTextSql(column));
    if (form.emptyUnlessText.contains(column.name)) {
        value = textOrEmptySql(column);
        text = value;
        c = QStringLiteral("(%1)").arg(value);
    }
    if (form.emptyAsNull.contains(column.name))
        value = QStringLiteral("CASE WHEN %1 = '' THEN NULL ELSE %2 END").arg(text, value);
    // A text of digits in a column answered as a number is made one by the writer (shortDigits): whenever the
    // column holds such a text, the value above is that text.
    return value;
}

bool shortDigits(const char *text, int size, qint64 &number)
{
    if (size < 1 || size > 15)
        return false;
    qint64 n = 0;
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    number = n;
    return true;
}

QString dayStartOf(const QString &text)
{
    static const QRegularExpression day(QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:[ T]|$))"));
    const QRegularExpressionMatch match = day.match(text);
    if (!match.hasMatch() || !QDate::fromString(match.captured(1), Qt::ISODate).isValid())
        return QString();
    return match.captured(1) + QStringLiteral(" 00:00:00.000");
}

QString formedKey(const RowForm &form, const QString &column)
{
    for (const auto &[from, key] : form.renamed) {
        if (from == column)
            return key;
    }
    return column;
}

QByteArray jsonText(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

RowColumns rowColumns(const Table &table, const RowForm &form)
{
    struct Value
    {
        QString key;
        QString sql;
        QJsonValue fallback;
        bool digits = false;
        RowColumns::Read read = RowColumns::Read::Formed;
        int matched = -1;
        int lookedUp = -1;
        int lookedUpValue = -1;
        QString joinedSql; // LookedUp: the value read from the joined row
    };
    const auto kept = [&](const QString &column) { return form.keep.isEmpty() || form.keep.contains(column); };
    QList<Value> values;
    const QString id = QString::fromLatin1(Table::idColumn);
    const QString rowId = rowValue(id);
    if (kept(id))
        values.append({formedKey(form, id), rowId, {}});
    for (const Column &c : table.columns) {
        if (!kept(c.name))
            continue;
        Value value{formedKey(form, c.name), formedValueSql(form, c), c.fallback, form.digitsAsNumbers.contains(c.name)};
        // A column no rule changes is read as it is: its NULL, its fallback and what is refused cost the writer a
        // test of the value's type, not the statement a CASE for every row.
        if (!form.emptyUnlessText.contains(c.name) && !form.emptyAsNull.contains(c.name)) {
            if (c.type == ColumnType::Text || c.type == ColumnType::DateTime)
                value.read = RowColumns::Read::PlainText;
            else if (c.type == ColumnType::Integer)
                value.read = RowColumns::Read::PlainInteger;
            if (value.read != RowColumns::Read::Formed)
                value.sql = rowValue(c.name);
        }
        values.append(value);
    }
    // A key added in place of a column of that name.
    const auto put = [&values](const Value &value) {
        const auto same =
            std::find_if(values.begin(), values.end(), [&value](const Value &v) { return v.key == value.key; });
        if (same == values.end())
            values.append(value);
        else
            *same = value;
    };
    const auto column = [&table](const QString &name) {
        const Column *found = table.column(name);
        if (!found)
            throw StorageError("no column " + name.toStdString() + " in " + table.name.toStdString());
        return found;
    };
    for (const auto &[from, key] : form.copied) {
        if (from == id)
            put({key, rowId, {}});
        else
            put({key, columnValueSql(*column(from)), column(from)->fallback});
    }
    for (const auto &[from, key] : form.dayStarts)
        put({key, dayStartSql(*column(from)), {}});
    RowColumns columns;
    // A looked-up value is the last row of its key (the first with firstRow), read by the writer through the index
    // over the key when the row's key is not the row before's: lines of one order or invoice, stored together,
    // read their supplier or firm once. Values of the same row of another table (a supplier's mobile and address)
    // share one read.
    const auto sameRow = [](const RowForm::Lookup &a, const RowForm::Lookup &b) {
        return a.table == b.table && a.key == b.key && a.alsoOn == b.alsoOn && a.firstRow == b.firstRow;
    };
    QList<QStringList> lookedUpColumns;
    QList<qsizetype> firstOfRow; // of each looked-up row, its first lookup
    for (qsizetype i = 0; i < form.lookups.size(); ++i) {
        const RowForm::Lookup &lookup = form.lookups.at(i);
        int row = 0;
        while (row < firstOfRow.size() && !sameRow(form.lookups.at(firstOfRow.at(row)), lookup))
            ++row;
        if (row == firstOfRow.size()) {
            QString where = QStringLiteral("k.%1 = ?").arg(quoted(lookup.key));
            for (const QString &key : lookup.alsoOn) {
                column(key);
                where += QStringLiteral(" AND k.%1 = ?").arg(quoted(key));
            }
            columns.lookedUp.append({QStringLiteral("FROM %1 AS k WHERE %2 ORDER BY k.id%3 LIMIT 1")
                                         .arg(quoted(lookup.table), where,
                                              lookup.firstRow ? QString() : QStringLiteral(" DESC")),
                                     {},
                                     0});
            QString alsoOn;
            for (const QString &key : lookup.alsoOn)
                alsoOn += QStringLiteral(" AND k.%1 = coalesce(%2, '')").arg(quoted(key), rowValue(key));
            // The id of the first (last) row of the key as one step along the index, not an aggregate over it.
            columns.joins += QStringLiteral(" LEFT JOIN %1 AS l%2 ON l%2.id = (SELECT k.id FROM %1 AS k WHERE "
                                            "k.%3 = coalesce(%4, '')%5 ORDER BY k.id%6 LIMIT 1)")
                                 .arg(quoted(lookup.table))
                                 .arg(firstOfRow.size())
                                 .arg(quoted(lookup.key), rowValue(lookup.key), alsoOn,
                                      lookup.firstRow ? QString() : QStringLiteral(" DESC"));
            lookedUpColumns.append(QStringList());
            firstOfRow.append(i);
        }
        // As text whatever the column's type (a mobile number as its digits), in place of a column of that name,
        // as the row objects answer it.
        Value value{lookup.as, QStringLiteral("NULL"), {}};
        value.read = RowColumns::Read::LookedUp;
        value.lookedUp = row;
        value.lookedUpValue = int(lookedUpColumns[row].size());
        value.joinedSql = QStringLiteral("coalesce(CAST(l%1.%2 AS TEXT), '')").arg(row).arg(quoted(lookup.column));
        lookedUpColumns[row] << QStringLiteral("coalesce(CAST(k.%1 AS TEXT), '')").arg(quoted(lookup.column));
        put(value);
    }
    for (qsizetype row = 0; row < columns.lookedUp.size(); ++row) {
        columns.lookedUp[row].sql = QStringLiteral("SELECT %1 ").arg(lookedUpColumns.at(row).join(QStringLiteral(", ")))
            + columns.lookedUp.at(row).sql;
        columns.lookedUp[row].values = int(lookedUpColumns.at(row).size());
    }
    // A matched text is looked up by the writer: the statement gives nothing in its place.
    for (qsizetype i = 0; i < form.matched.size(); ++i) {
        const RowForm::Matched &matched = form.matched.at(i);
        put({matched.as, QStringLiteral("NULL"), QJsonValue(matched.none), false, RowColumns::Read::Matched, int(i)});
    }
    std::stable_sort(values.begin(), values.end(), [](const Value &a, const Value &b) { return a.key < b.key; });
    QStringList sql;
    for (const Value &value : std::as_const(values)) {
        sql << value.sql;
        columns.written.append(
            {(columns.written.isEmpty() ? QByteArray() : QByteArray(",")) + jsonText(value.key) + ':',
             value.fallback.isNull() || value.fallback.isUndefined() ? QByteArray() : jsonText(value.fallback),
             value.digits, value.read,
             !value.digits && value.read != RowColumns::Read::PlainInteger && value.read != RowColumns::Read::Matched
                 && value.read != RowColumns::Read::LookedUp,
             value.matched, value.lookedUp, value.lookedUpValue});
    }
    // The row's id tells the writer where the next run starts: read from the answer's own id where it has one.
    columns.idAt = int(sql.indexOf(rowId));
    if (columns.idAt < 0) {
        columns.idAt = int(sql.size());
        sql << rowId;
    }
    // A key is read from the column of its own expression, or of the value as stored, where the row has one.
    const auto keyColumn = [&sql](const QString &name, const QString &nullText) {
        const QString own = QStringLiteral("coalesce(%1, %2)").arg(rowValue(name), sqlText(nullText));
        if (const qsizetype at = sql.indexOf(own); at >= 0)
            return RowColumns::KeyColumn{int(at), false, {}};
        if (const qsizetype at = sql.indexOf(rowValue(name)); at >= 0)
            return RowColumns::KeyColumn{int(at), true, nullText.toUtf8()};
        sql << own;
        return RowColumns::KeyColumn{int(sql.size() - 1), false, {}};
    };
    for (const RowForm::Matched &matched : form.matched) {
        QList<RowColumns::KeyColumn> keys;
        for (const QString &name : matched.on) {
            const Column *key = column(name);
            if (key->type != ColumnType::Text && key->type != ColumnType::DateTime)
                throw StorageError("a matched text's key " + name.toStdString() + " of " + table.name.toStdString()
                                   + " is no text column");
            keys << keyColumn(name, key->fallback.isString() ? key->fallback.toString() : QString());
        }
        columns.matchedKeys << keys;
    }
    // The keys of each looked-up row, as the run's row holds them (NULL as "").
    for (qsizetype row = 0; row < firstOfRow.size(); ++row) {
        const RowForm::Lookup &lookup = form.lookups.at(firstOfRow.at(row));
        for (const QString &key : QStringList{lookup.key} + lookup.alsoOn)
            columns.lookedUp[row].keys << keyColumn(key, QString());
    }
    columns.values = sql.join(QStringLiteral(", "));
    if (!columns.lookedUp.isEmpty()) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values.at(i).read == RowColumns::Read::LookedUp)
                sql[i] = values.at(i).joinedSql;
        }
        columns.joinedValues = sql.join(QStringLiteral(", "));
    }
    return columns;
}

} // namespace StorageForms

using namespace StorageForms;
using namespace StorageSql;

QJsonObject Storage::formed(const RowForm &form, const QJsonObject &row)
{
    if (form.isPlain())
        return row;
    QJsonObject out;
    if (form.keep.isEmpty()) {
        out = row;
    } else {
        for (const QString &key : form.keep) {
            if (row.contains(key))
                out.insert(key, row.value(key));
        }
    }
    for (const QString &column : form.emptyUnlessText) {
        if (out.contains(column) && !out.value(column).isString())
            out.insert(column, QString(""));
    }
    for (const QString &column : form.digitsAsNumbers) {
        const QString text = out.value(column).toString();
        if (out.contains(column) && isShortDigitText(text))
            out.insert(column, QJsonValue(double(text.toLongLong())));
    }
    for (const QString &column : form.emptyAsNull) {
        if (out.contains(column) && !out.value(column).isDouble() && out.value(column).toString().isEmpty())
            out.insert(column, QJsonValue(QJsonValue::Null));
    }
    for (const auto &[column, key] : form.renamed) {
        if (out.contains(column))
            out.insert(key, out.take(column));
    }
    for (const auto &[column, key] : form.copied)
        out.insert(key, row.value(column));
    for (const auto &[column, key] : form.dayStarts)
        out.insert(key, dayStartOf(row.value(column).toString()));
    for (const RowForm::Lookup &lookup : form.lookups) {
        // The row's keys as texts, none as "" (a null QString would be bound as NULL, which matches nothing).
        QStringList where;
        QVariantList keys;
        for (const QString &name : QStringList{lookup.key} + lookup.alsoOn) {
            const QString key = row.value(name).toString();
            keys << (key.isNull() ? QStringLiteral("") : key);
            where << quoted(name) + QStringLiteral(" = ?");
        }
        QString value;
        exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY id%4 LIMIT 1")
                 .arg(quoted(lookup.column), quoted(lookup.table), where.join(QStringLiteral(" AND ")),
                      lookup.firstRow ? QString() : QStringLiteral(" DESC")),
             keys, [&](QSqlQuery &q) { value = q.value(0).toString(); });
        out.insert(lookup.as, value);
    }
    return out;
}
