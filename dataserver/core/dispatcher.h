#pragma once

#include "core/http_message.h"
#include "core/idempotency_store.h"

class RouteRegistry;
class Storage;

// Where an answer made piece by piece (a list) goes while its request's transaction is open.
class AnswerSink
{
public:
    virtual ~AnswerSink() = default;
    // The status and headers of an answer whose body follows in pieces.
    virtual void begin(const HttpResponse &head) = 0;
    // One piece of the body; false when the client is gone, so nothing more is made.
    virtual bool piece(const QByteArray &piece) = 0;
    virtual void end() = 0;
    // The answer cannot be finished once its first bytes went out (the database failed while the later rows were
    // read): the connection is cut before the body's end, so the client sees a broken answer, never a shorter
    // list that looks whole.
    virtual void cut() = 0;
};

// Answers one parsed request: finds its route, runs it inside one transaction, and keeps the answer of a write
// under its Idempotency-Key so that a request sent twice (QNetworkAccessManager re-sends a POST when a kept-alive
// connection drops) is written once; a refusal's answer is kept too, and a key sent with another request is 422.
// A database busy with another writer is 503 with "Retry-After: 1"; a full disk or a read-only file 507 with a
// text the client shows as it is. Every 5xx is logged with what the database said. Never throws.
// A list is answered as it is made when there is a sink: the first rows are in the sink while the next are read,
// still in the request's one transaction, and a failure before the first byte is an error answer as any other.
// An answer of a single piece (and every answer without a sink) is answered whole.
class Dispatcher
{
public:
    static constexpr auto idempotencyHeader = "Idempotency-Key";

    Dispatcher(Storage &storage, const RouteRegistry &registry);
    // The answer to `request`; `sent` when it went to `sink` piece by piece instead.
    HttpResponse dispatch(const HttpRequest &request, AnswerSink *sink = nullptr);
    // The error text of a 507 for a StorageUnwritable::Reason.
    static QString unwritableText(int reason);

private:
    HttpResponse answer(const HttpRequest &request, AnswerSink *sink);
    HttpResponse run(const HttpRequest &request, AnswerSink *sink);
    // Sends the pieces of `response` to `sink` unless they turn out to be one (then they are its body).
    enum class Sent { Whole, Finished, Cut };
    Sent send(const HttpRequest &request, HttpResponse &response, AnswerSink &sink);

    Storage &m_storage;
    const RouteRegistry &m_registry;
    IdempotencyStore m_keys;
    QString m_lastFailure; // what the database said about the failure being answered
};
