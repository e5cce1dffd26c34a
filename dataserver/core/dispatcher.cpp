#include "core/dispatcher.h"

#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QSqlQuery>

#include <exception>

namespace {

constexpr qsizetype longestIdempotencyKey = 200;

} // namespace

Dispatcher::Dispatcher(Storage &storage, const RouteRegistry &registry)
    : m_storage(storage)
    , m_registry(registry)
{
}

HttpResponse Dispatcher::dispatch(const HttpRequest &request)
{
    try {
        return run(request);
    } catch (const RequestError &error) {
        return HttpResponse::error(error.status, error.message);
    } catch (const StorageError &error) {
        return HttpResponse::error(500, QStringLiteral("Storage error: %1").arg(QString::fromStdString(error.what())));
    } catch (const std::exception &error) {
        return HttpResponse::error(500, QStringLiteral("Internal error: %1").arg(QString::fromStdString(error.what())));
    } catch (...) {
        return HttpResponse::error(500, QStringLiteral("Internal error"));
    }
}

HttpResponse Dispatcher::run(const HttpRequest &request)
{
    Router::Miss miss = Router::Miss::None;
    const auto match = m_registry.router().match(request.verb, request.path, &miss);
    if (!match) {
        if (miss == Router::Miss::WrongVerb)
            return HttpResponse::error(405, QStringLiteral("Method not allowed for /%1").arg(request.path));
        return HttpResponse::error(404, QStringLiteral("Unknown path /%1").arg(request.path));
    }
    const RouteRegistry::Route &route = m_registry.routes().at(match->route);
    const bool writes = route.operation.kind == Operation::Kind::Custom ? request.verb != "GET"
                                                                         : route.operation.writes();
    const QString key = QString::fromUtf8(request.header(idempotencyHeader)).trimmed();
    if (key.size() > longestIdempotencyKey)
        throw RequestError{400, QStringLiteral("Idempotency-Key is too long")};
    const bool remembers = writes && !key.isEmpty();

    Transaction transaction(m_storage, writes ? Transaction::Write : Transaction::Read);
    if (remembers) {
        std::optional<HttpResponse> stored;
        QString storedVerb;
        QString storedTarget;
        m_storage.exec(QStringLiteral("SELECT status, body, verb, target FROM _idempotency WHERE key = ?"), {key},
                       [&](QSqlQuery &q) {
                           stored = HttpResponse{q.value(0).toInt(), q.value(1).toByteArray()};
                           storedVerb = q.value(2).toString();
                           storedTarget = q.value(3).toString();
                       });
        if (stored) {
            if (storedVerb != QString::fromLatin1(request.verb) || storedTarget != request.target())
                throw RequestError{422, QStringLiteral("Idempotency-Key was used for another request")};
            return *stored;
        }
    }

    RequestContext context{request, match->params, m_storage, m_registry};
    HttpResponse response = runOperation(route.operation, context);
    if (response.status >= 300)
        return response; // the transaction rolls back: a refused request writes nothing
    if (remembers) {
        m_storage.exec(QStringLiteral("INSERT INTO _idempotency (key, verb, target, status, body, stored) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {key, QString::fromLatin1(request.verb), request.target(), response.status, response.body,
                        ValueCodec::nowText()});
    }
    transaction.commit();
    return response;
}
