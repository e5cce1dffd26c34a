#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

enum class ColumnType { Text, Integer, Real, DateTime };

// A column as a subsystem declares it. `fallback` is what a stored NULL reads back as (JSON null unless the
// declaration says otherwise, for example "" for a text a screen always expects). A text column refuses a JSON
// number (a code or a quantity sent as 2503 is no text the readers compare), unless `takesNumbers`: a key some
// screen sends as a number, stored as the number's text.
struct Column
{
    QString name;
    ColumnType type = ColumnType::Text;
    QJsonValue fallback = QJsonValue(QJsonValue::Null);
    bool takesNumbers = false;
};

inline Column text(QString name, QJsonValue fallback = QJsonValue(QJsonValue::Null))
{
    return {std::move(name), ColumnType::Text, std::move(fallback)};
}
// A text column that takes a JSON number as well, stored as its text.
inline Column textOrNumber(QString name, QJsonValue fallback = QJsonValue(QJsonValue::Null))
{
    return {std::move(name), ColumnType::Text, std::move(fallback), true};
}
inline Column integer(QString name, QJsonValue fallback = QJsonValue(QJsonValue::Null))
{
    return {std::move(name), ColumnType::Integer, std::move(fallback)};
}
inline Column real(QString name, QJsonValue fallback = QJsonValue(QJsonValue::Null))
{
    return {std::move(name), ColumnType::Real, std::move(fallback)};
}
inline Column dateTime(QString name, QJsonValue fallback = QJsonValue(QJsonValue::Null))
{
    return {std::move(name), ColumnType::DateTime, std::move(fallback)};
}

// A table: the server adds the integer key `id`, and stamps `date` on insert when the record has none.
struct Table
{
    static constexpr auto idColumn = "id";
    static constexpr auto dateColumn = "date";

    QString name;
    QList<Column> columns;

    const Column *column(QStringView columnName) const;
    bool hasDate() const { return column(u"date") != nullptr; }
};

QString sqlTypeName(ColumnType type);
QString columnTypeName(ColumnType type);
// Table and column names go into SQL text, so only plain identifiers are accepted in a declaration.
bool isPlainIdentifier(const QString &name);
