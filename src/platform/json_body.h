#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// A JSON object written with its keys in the order they were added. QJsonObject sorts its keys, so a record sent
// through it reaches the data server (and any other reader of the request) in alphabetical order; the other
// clients of the data server send their keys in the form's order, and so do we.
class JsonBody
{
public:
    JsonBody() = default;

    // Adds or replaces a key; a replaced key keeps its first place.
    JsonBody &add(const QString &key, const QJsonValue &value);
    JsonBody &add(const QString &key, const JsonBody &nested);
    JsonBody &add(const QString &key, const QList<JsonBody> &nestedList);

    bool contains(const QString &key) const;
    QJsonValue value(const QString &key) const;
    QStringList keys() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The object in one line, keys in order.
    QByteArray toJson() const;
    // The same values, as Qt's object (keys sorted): for reading back, never for sending.
    QJsonObject toObject() const;

    // {wrapper: this}, as the insert and update paths take a record.
    JsonBody wrappedIn(const QString &wrapper) const;

private:
    void put(const QString &key, QByteArray json, const QJsonValue &value);

    struct Entry
    {
        QString key;
        QByteArray json; // the value, already written
        QJsonValue value;
    };
    QList<Entry> m_entries;
};

// A JSON value written on its own ("abc" -> "\"abc\"", 1.5 -> "1.5").
QByteArray jsonValueText(const QJsonValue &value);
