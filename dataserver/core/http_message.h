#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>

// One request as the routes see it. `path` is the percent-encoded path without its leading "/", exactly as it
// came over the wire ("getitemGroup/", "getOrder/WO%2F2412%2F001"): the router decodes segment by segment.
struct HttpRequest
{
    QByteArray verb;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(QByteArrayView name) const;
    // "/path?query" as a client would write it, for logs.
    QString target() const;
};

struct RequestError;

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // beyond Content-Type and Content-Length ("Retry-After")
    // A body made as it is sent, in place of `body`: each call gives the next piece, an empty one once it is whole.
    // The pieces are read inside the request's transaction; a failure while they are read throws.
    std::function<QByteArray()> pieces;
    // The answer has already gone to the client piece by piece (or was cut off there): nothing more is written.
    bool sent = false;

    static HttpResponse json(const QJsonValue &value, int status = 200);
    static HttpResponse streamed(std::function<QByteArray()> pieces);
    static HttpResponse error(int status, const QString &message);
    static HttpResponse error(const RequestError &error);
};

// Thrown by operations and handlers for an answer other than 200; the dispatcher turns it into
// {"error": message} (with the keys of `details` beside it) and rolls the request's transaction back.
struct RequestError
{
    int status;
    QString message;
    QJsonObject details = {};
};

QByteArray httpReasonPhrase(int status);
