#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

// True when `actual` has everything `expected` has: objects may carry more keys, arrays must have the same length
// and match element by element, other values must be equal.
inline bool jsonContains(const QJsonValue &actual, const QJsonValue &expected)
{
    if (expected.isObject()) {
        if (!actual.isObject())
            return false;
        const QJsonObject a = actual.toObject();
        const QJsonObject e = expected.toObject();
        for (auto it = e.constBegin(); it != e.constEnd(); ++it) {
            if (!a.contains(it.key()) || !jsonContains(a.value(it.key()), it.value()))
                return false;
        }
        return true;
    }
    if (expected.isArray()) {
        if (!actual.isArray() || actual.toArray().size() != expected.toArray().size())
            return false;
        for (qsizetype i = 0; i < expected.toArray().size(); ++i) {
            if (!jsonContains(actual.toArray().at(i), expected.toArray().at(i)))
                return false;
        }
        return true;
    }
    return actual == expected;
}

inline QJsonValue parseJson(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    return QJsonValue(QJsonValue::Undefined);
}

inline QByteArray compactJson(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return "<not JSON>";
}
