#pragma once

#include "core/http_message.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

struct Table;

// How every path reads its request body. Each throws RequestError (400) for what it refuses, so a handler never
// writes from a body it could not read.

// What JSON text reads differently from what was sent, or JSON itself forbids, though Qt's reader takes it: a
// number a double cannot hold exactly as written (9007199254740993 would be stored as ...992), or a raw control
// character inside a string. Empty when there is none; text that is no JSON at all is left to the reader.
QString jsonTextFault(QByteArrayView text);
// Throws RequestError (400) with the fault of jsonTextFault().
void screenJsonText(QByteArrayView text);

// The body as a JSON object.
QJsonObject requestObject(const HttpRequest &request);
// The record sent as the value of the wrapper key, the wrapper being the only key; the whole body when the wrapper
// is empty.
QJsonObject wrappedRecord(const HttpRequest &request, const QString &wrapper);
// Refuses (400) a record that lacks any of `keys`, or holds null or an empty text under one: the keys that name
// the record (an employee's code), without which it is stored as no one's.
void requireKeys(const QJsonObject &record, const QStringList &keys);

// The text the body sends under `key`; anything else (a number, null, no such key) is 400 ("\"key\" must be a
// text").
QString bodyText(const QJsonObject &body, const QString &key);
// As bodyText(), except that a key not sent, or sent null, reads as "".
QString sentBodyText(const QJsonObject &body, const QString &key);

// A key a body that only looks something up may carry, and the JSON type its value must have.
struct BodyKey
{
    QString name;
    QJsonValue::Type type = QJsonValue::String;
    bool required = true;
};
// The body of a look-up: a JSON object with no other keys than `keys`, each of its type (a text or a number),
// the required ones present. Anything else is 400.
QJsonObject lookUpBody(const HttpRequest &request, const QList<BodyKey> &keys);

// The record's values converted to the table's columns; `rename` maps a key as sent to its column. `id` is the
// server's to give, so a record that carries one back (a screen sending a fetched row) has it ignored.
QVariantMap columnValues(const Table &table, const QJsonObject &record,
                         const std::function<QString(const QString &)> &rename = {});
