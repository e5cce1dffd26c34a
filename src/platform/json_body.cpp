/*
 * Keeps a JSON object as a list of entries, each holding its value twice: as finished text and as
 * a Qt value. The add() overloads make both forms and pass them to put(), toJson() joins the texts
 * in list order, and value() and toObject() read the Qt values. A nested body is written out when
 * it is added, so later changes to it do not reach the outer one.
 */
#include "platform/json_body.h"

#include <QJsonDocument>

#include <utility>

QByteArray jsonValueText(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // Qt writes scalars only inside a container: write a one-element list and take its element.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the brackets: ["abc"] is 7 bytes, and the 5 from position 1 are the string with its
    // quotes.
    return text.mid(1, text.size() - 2);
}

void JsonBody::put(const QString &key, QByteArray json, const QJsonValue &value)
{
    // The search keeps keys unique, without which toJson() could write one twice. Text and value
    // are replaced together so that they stay in step.
    for (Entry &entry : m_entries) {
        if (entry.key == key) {
            entry.json = std::move(json);
            entry.value = value;
            return;
        }
    }
    m_entries.append({key, std::move(json), value});
}

JsonBody &JsonBody::add(const QString &key, const QJsonValue &value)
{
    // An undefined value is sent as null but kept as undefined: contains() finds the key, while
    // toObject() leaves it out.
    put(key, value.isUndefined() ? QByteArrayLiteral("null") : jsonValueText(value), value);
    return *this;
}

JsonBody &JsonBody::add(const QString &key, const JsonBody &nested)
{
    // The text comes from the nested body itself, since going through its QJsonObject would sort
    // the keys.
    put(key, nested.toJson(), nested.toObject());
    return *this;
}

JsonBody &JsonBody::add(const QString &key, const QList<JsonBody> &nestedList)
{
    QJsonArray array;
    QByteArray json = "[";
    // An empty list skips the loop and is written as [].
    for (qsizetype i = 0; i < nestedList.size(); ++i) {
        array.append(nestedList[i].toObject());
        if (i > 0)
            json += ',';
        json += nestedList[i].toJson();
    }
    json += ']';
    put(key, json, array);
    return *this;
}

bool JsonBody::contains(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return true;
    }
    return false;
}

QJsonValue JsonBody::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return entry.value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

QStringList JsonBody::keys() const
{
    QStringList keys;
    for (const Entry &entry : m_entries)
        keys << entry.key;
    return keys;
}

QByteArray JsonBody::toJson() const
{
    QByteArray json = "{";
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            json += ',';
        // Writing the key as a JSON value gives it its quotes and escapes.
        json += jsonValueText(m_entries[i].key);
        json += ':';
        json += m_entries[i].json;
    }
    json += '}';
    return json;
}

QJsonObject JsonBody::toObject() const
{
    QJsonObject object;
    for (const Entry &entry : m_entries)
        object.insert(entry.key, entry.value);
    return object;
}

JsonBody JsonBody::wrappedIn(const QString &wrapper) const
{
    JsonBody outer;
    outer.add(wrapper, *this);
    return outer;
}
