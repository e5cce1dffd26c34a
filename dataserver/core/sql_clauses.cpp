#include "core/sql_clauses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

namespace StorageSql {

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString rowValue(const QString &column)
{
    return QStringLiteral("r.") + quoted(column);
}

QString whereClause(const QList<Condition> &where, QVariantList &binds)
{
    if (where.isEmpty())
        return {};
    QStringList parts;
    for (const Condition &c : where) {
        if (c.value.isNull()) {
            parts << quoted(c.column) + QStringLiteral(" IS NULL");
        } else {
            parts << quoted(c.column) + QStringLiteral(" = ?");
            binds << c.value;
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString sqlText(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString filterClause(const Table &table, const QList<Filter> &filters, QVariantList &binds)
{
    QStringList parts;
    for (const Filter &f : filters) {
        if (f.column != QLatin1String(Table::idColumn) && !table.column(f.column))
            throw StorageError("no column " + f.column.toStdString() + " in " + table.name.toStdString());
        const QString c = quoted(f.column);
        const QString text = QStringLiteral("coalesce(%1, '')").arg(c);
        const QString day = QStringLiteral("substr(%1, 1, 10)").arg(c);
        switch (f.test) {
        case Filter::Test::Stored: parts << c + QStringLiteral(" IS NOT NULL"); continue;
        case Filter::Test::Equal:
            if (f.value.isNull()) {
                parts << c + QStringLiteral(" IS NULL");
                continue;
            }
            parts << c + QStringLiteral(" = ?");
            break;
        case Filter::Test::TextIs:
        case Filter::Test::TextIsIgnoringCase: {
            const QString collation
                = f.test == Filter::Test::TextIs ? QString() : QStringLiteral(" COLLATE NOCASE");
            const QString value = f.value.toString();
            if (value.isEmpty()) {
                parts << text + QStringLiteral(" = ?") + collation;
                binds << QVariant(QStringLiteral(""));
                continue;
            }
            // A text of one character or more is the stored value itself (a NULL reads as ""): compared as the
            // column too, which the index over it (of that collation) serves, where the coalesce serves none.
            parts << QStringLiteral("%1 = ?%2 AND %3 = ?%2").arg(c, collation, text);
            binds << QVariant(value) << QVariant(value);
            continue;
        }
        case Filter::Test::TextIsNot: parts << text + QStringLiteral(" <> ?"); break;
        case Filter::Test::DayFrom: parts << day + QStringLiteral(" >= ?"); break;
        case Filter::Test::DayUntil: parts << day + QStringLiteral(" <= ?"); break;
        case Filter::Test::DayAfter: parts << day + QStringLiteral(" > ?"); break;
        case Filter::Test::DayBefore: parts << day + QStringLiteral(" < ?"); break;
        case Filter::Test::KeyIn: {
            const QVariantList value = f.value.toList();
            QStringList texts;
            for (const QString &name : QStringList{f.column} + value.value(0).toStringList()) {
                const Column *column = table.column(name);
                if (!column)
                    throw StorageError("no column " + name.toStdString() + " in " + table.name.toStdString());
                texts << QStringLiteral("coalesce(%1, %2)")
                             .arg(quoted(name), sqlText(column->fallback.isString() ? column->fallback.toString()
                                                                                    : QString()));
            }
            parts << texts.join(QStringLiteral(" || char(31) || ")) + QStringLiteral(" IN (SELECT value FROM json_each(?))");
            binds << value.value(1).toString();
            continue;
        }
        case Filter::Test::TextIn:
        case Filter::Test::TextNotIn:
            parts << text
                    + (f.test == Filter::Test::TextIn ? QStringLiteral(" IN") : QStringLiteral(" NOT IN"))
                    + QStringLiteral(" (SELECT value FROM json_each(?))");
            binds << QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(f.value.toStringList())).toJson(QJsonDocument::Compact));
            continue;
        }
        if (f.test == Filter::Test::Equal) {
            binds << f.value;
            continue;
        }
        // A null QString would be bound as NULL, which no comparison matches.
        const QString value = f.value.toString();
        binds << QVariant(value.isNull() ? QStringLiteral("") : value);
    }
    return parts.join(QStringLiteral(" AND "));
}

QString firstOfEachGrouping(const Table &table, const QString &column, QList<Filter> filters, bool emptyCounts,
                            QVariantList &binds, bool withValue, const QString &firstRows)
{
    const bool kept = !firstRows.isEmpty() && !emptyCounts
        && std::all_of(filters.cbegin(), filters.cend(), [&](const Filter &f) { return f.column == column; });
    if (kept) {
        const QString clause = filterClause(table, filters, binds);
        return QStringLiteral("SELECT %1 FROM %2%3")
            .arg(withValue ? quoted(column) + QStringLiteral(", id") : QStringLiteral("id"), quoted(firstRows),
                 clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause);
    }
    if (!emptyCounts)
        filters << Filter{column, Filter::Test::TextIsNot, QString()};
    const QString clause = filterClause(table, filters, binds);
    return QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4")
        .arg(withValue ? quoted(column) + QStringLiteral(", min(id) AS id") : QStringLiteral("min(id)"),
             quoted(table.name), clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause,
             emptyCounts ? QStringLiteral("coalesce(%1, '')").arg(quoted(column)) : quoted(column));
}

QString firstOfEachClause(const Table &table, const QString &column, const QList<Filter> &filters, bool emptyCounts,
                          QVariantList &binds, const QString &firstRows)
{
    return QStringLiteral("id IN (%1)")
        .arg(firstOfEachGrouping(table, column, filters, emptyCounts, binds, false, firstRows));
}

QString firstRowsName(const QString &table, const QString &column)
{
    return QStringLiteral("_first:%1.%2").arg(table, column);
}

QString listClause(const Table &table, const ListQuery &query, QVariantList &binds, const QString &firstRows)
{
    if (query.lastOnly) {
        // The largest id that passes: of the first rows of each value, the largest of their ids, read from the end
        // of the table of first rows where there is one and nothing but the value is tested.
        ListQuery every = query;
        every.lastOnly = false;
        if (!query.firstOfEach.isEmpty() && query.kept.isEmpty())
            return QStringLiteral("id = (SELECT max(g.id) FROM (%1) AS g)")
                .arg(firstOfEachGrouping(table, query.firstOfEach, query.filters, query.emptyCounts, binds, true,
                                         firstRows));
        // Read from the table's end back to the first row that passes.
        const QString clause = listClause(table, every, binds, firstRows);
        return QStringLiteral("id = (SELECT id FROM %1%2 ORDER BY id DESC LIMIT 1)")
            .arg(quoted(table.name), clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause);
    }
    QStringList parts;
    if (query.firstOfEach.isEmpty())
        parts << filterClause(table, query.filters, binds);
    else
        parts << firstOfEachClause(table, query.firstOfEach, query.filters, query.emptyCounts, binds, firstRows);
    parts << filterClause(table, query.kept, binds);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" AND "));
}

} // namespace StorageSql

QString idEndsSql(const QString &table)
{
    return QStringLiteral("SELECT (SELECT min(id) FROM %1), (SELECT max(id) FROM %1)").arg(StorageSql::quoted(table));
}
