#include "core/table.h"

#include <QRegularExpression>

const Column *Table::column(QStringView columnName) const
{
    for (const Column &c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

QString sqlTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Real: return QStringLiteral("REAL");
    // A date-time is kept as the text it was sent as: SQLite's DATETIME affinity would turn digit-only texts
    // into numbers.
    case ColumnType::DateTime:
    case ColumnType::Text: return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QStringLiteral("integer");
    case ColumnType::Real: return QStringLiteral("real");
    case ColumnType::DateTime: return QStringLiteral("datetime");
    case ColumnType::Text: return QStringLiteral("text");
    }
    return QStringLiteral("text");
}

bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}
