#pragma once

#include "core/http_message.h"

class RouteRegistry;
class Storage;

// Answers one parsed request: finds its route, runs it inside one transaction, and keeps the answer of a write
// under its Idempotency-Key so that a request sent twice (QNetworkAccessManager re-sends a POST when a kept-alive
// connection drops) is written once. Never throws.
class Dispatcher
{
public:
    static constexpr auto idempotencyHeader = "Idempotency-Key";

    Dispatcher(Storage &storage, const RouteRegistry &registry);
    HttpResponse dispatch(const HttpRequest &request);

private:
    HttpResponse run(const HttpRequest &request);

    Storage &m_storage;
    const RouteRegistry &m_registry;
};
