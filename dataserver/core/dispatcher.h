#pragma once

#include "core/http_message.h"
#include "core/idempotency_store.h"

class RouteRegistry;
class Storage;

// Answers one parsed request: finds its route, runs it inside one transaction, and keeps the answer of a write
// under its Idempotency-Key so that a request sent twice (QNetworkAccessManager re-sends a POST when a kept-alive
// connection drops) is written once; a refusal's answer is kept too, and a key sent with another request is 422.
// A database busy with another writer is 503 with "Retry-After: 1"; a full disk or a read-only file 507 with a
// text the client shows as it is. Every 5xx is logged with what the database said. Never throws.
class Dispatcher
{
public:
    static constexpr auto idempotencyHeader = "Idempotency-Key";

    Dispatcher(Storage &storage, const RouteRegistry &registry);
    HttpResponse dispatch(const HttpRequest &request);
    // The error text of a 507 for a StorageUnwritable::Reason.
    static QString unwritableText(int reason);

private:
    HttpResponse answer(const HttpRequest &request);
    HttpResponse run(const HttpRequest &request);

    Storage &m_storage;
    const RouteRegistry &m_registry;
    IdempotencyStore m_keys;
    QString m_lastFailure; // what the database said about the failure being answered
};
