#include "core/route_registry.h"

#include <algorithm>

void RouteRegistry::table(QString name, QList<Column> columns, QList<QStringList> indexes)
{
    if (!isPlainIdentifier(name) || name.startsWith(QLatin1Char('_'))) {
        m_problems << QStringLiteral("table name %1 is not a plain identifier").arg(name);
        return;
    }
    if (findTable(name)) {
        m_problems << QStringLiteral("table %1 is declared twice").arg(name);
        return;
    }
    QStringList seen;
    for (const Column &c : columns) {
        if (!isPlainIdentifier(c.name) || c.name.compare(QLatin1String(Table::idColumn), Qt::CaseInsensitive) == 0
            || seen.contains(c.name, Qt::CaseInsensitive)) {
            m_problems << QStringLiteral("column %1.%2 is not allowed").arg(name, c.name);
            return;
        }
        seen << c.name;
    }
    for (const QStringList &index : std::as_const(indexes)) {
        for (const QString &column : index) {
            if (!seen.contains(column)) {
                m_problems << QStringLiteral("index of %1 names unknown column %2").arg(name, column);
                return;
            }
        }
        if (index.isEmpty()) {
            m_problems << QStringLiteral("index of %1 names no column").arg(name);
            return;
        }
    }
    m_tables << Table{name, std::move(columns)};
    for (const QStringList &index : std::as_const(indexes))
        addIndex(name, index);
}

void RouteRegistry::addIndex(const QString &table, const QStringList &columns, bool ignoringCase)
{
    const bool known = std::any_of(m_indexes.cbegin(), m_indexes.cend(), [&](const Index &i) {
        return i.table == table && i.columns == columns && i.ignoringCase == ignoringCase;
    });
    if (!known)
        m_indexes << Index{table, columns, ignoringCase};
}

const Table *RouteRegistry::findTable(QStringView name) const
{
    for (const Table &t : m_tables) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

void RouteRegistry::path(QByteArray verb, QString pattern, Operation operation)
{
    if (operation.kind != Operation::Kind::Custom) {
        const Table *table = findTable(operation.table);
        if (!table) {
            m_problems << QStringLiteral("%1 uses undeclared table %2").arg(pattern, operation.table);
            return;
        }
        for (const QString &column : operation.namedColumns()) {
            if (column != QLatin1String(Table::idColumn) && !table->column(column)) {
                m_problems << QStringLiteral("%1 names unknown column %2.%3").arg(pattern, table->name, column);
                return;
            }
        }
    } else if (!operation.handler) {
        m_problems << QStringLiteral("%1 has no handler").arg(pattern);
        return;
    }
    QString problem;
    if (!m_router.add(verb, pattern, &problem)) {
        m_problems << problem;
        return;
    }
    QStringList lookup;
    for (const QString &key : std::as_const(operation.keys)) {
        const QString column = key.section(QLatin1Char('='), 0, 0);
        if (column != QLatin1String(Table::idColumn))
            lookup << column;
    }
    if (!lookup.isEmpty())
        addIndex(operation.table, lookup);
    // A list of first rows groups by its key, and a guard looks up the document number: both read an index.
    if (operation.kind == Operation::Kind::FirstPerKey) {
        addIndex(operation.table, {operation.column});
        const Index first{operation.table, {operation.column}};
        const bool known = std::any_of(m_firstRows.cbegin(), m_firstRows.cend(), [&](const Index &i) {
            return i.table == first.table && i.columns == first.columns;
        });
        if (!operation.emptyIsAValue && !known)
            m_firstRows << first;
    }
    // A text some path answers as the number it is (a mobile) is taken back as one: a screen may send a row it
    // read.
    for (Table &table : m_tables) {
        if (table.name != operation.table)
            continue;
        for (Column &column : table.columns) {
            if (column.type == ColumnType::Text && operation.form.digitsAsNumbers.contains(column.name))
                column.takesNumbers = true;
        }
    }
    for (const InsertGuard &guard : std::as_const(operation.guards)) {
        // A second document is looked for by its values; the document column only tells it from this one.
        if (guard.kind == InsertGuard::Kind::OtherDocument)
            addIndex(operation.table, guard.columns, guard.ignoringCase);
        else if (!guard.column.isEmpty())
            addIndex(operation.table, {guard.column});
    }
    m_routes << Route{verb.toUpper(), std::move(pattern), std::move(operation)};
}
