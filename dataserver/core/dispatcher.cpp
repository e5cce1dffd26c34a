#include "core/dispatcher.h"

#include "core/request_body.h"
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
    , m_keys(storage)
{
}

HttpResponse Dispatcher::dispatch(const HttpRequest &request)
{
    HttpResponse response = answer(request);
    if (response.status >= 500) {
        // A failure of the server itself: the log says what the database said, where the answer may not.
        qWarning("conedesk-dataserver: %s %s answered %d: %s", request.verb.constData(), qPrintable(request.target()),
                 response.status, m_lastFailure.isEmpty() ? response.body.constData() : qPrintable(m_lastFailure));
    }
    m_lastFailure.clear();
    return response;
}

QString Dispatcher::unwritableText(int reason)
{
    return reason == StorageUnwritable::DiskFull
        ? QStringLiteral("The data server cannot store data: the disk is full")
        : QStringLiteral("The data server cannot store data: the disk is read-only");
}

HttpResponse Dispatcher::answer(const HttpRequest &request)
{
    try {
        return run(request);
    } catch (const StorageUnwritable &error) {
        m_lastFailure = QString::fromStdString(error.what());
        return HttpResponse::error(507, unwritableText(error.reason));
    } catch (const RequestError &error) {
        return HttpResponse::error(error.status, error.message);
    } catch (const StorageBusy &error) {
        m_lastFailure = QString::fromStdString(error.what());
        HttpResponse busy = HttpResponse::error(503, QStringLiteral("The database is busy; try again"));
        busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
        return busy;
    } catch (const StorageError &error) {
        m_lastFailure = QString::fromStdString(error.what());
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
        if (const auto stored = m_keys.find(key, request)) {
            if (!stored->sameRequest)
                throw RequestError{422, QStringLiteral("Idempotency-Key was used for another request")};
            return stored->response;
        }
        // A refusal is kept under the key too, so the operation runs where it can be undone alone.
        m_storage.exec(QStringLiteral("SAVEPOINT request_operation"));
    }

    HttpResponse response;
    try {
        screenJsonText(request.body);
        RequestContext context{request, match->params, m_storage, m_registry};
        response = runOperation(route.operation, context);
    } catch (const RequestError &error) {
        response = HttpResponse::error(error.status, error.message);
    }
    if (response.status >= 300) {
        // A refused request writes nothing. Its answer is kept like any other, so a resend is answered the
        // same even when what was refused has changed since; only a failure of the server itself (5xx) is left
        // for the client to try again.
        if (!remembers || response.status >= 500)
            return response;
        m_storage.exec(QStringLiteral("ROLLBACK TO request_operation"));
    }
    if (remembers) {
        m_storage.exec(QStringLiteral("RELEASE request_operation"));
        m_keys.remember(key, request, response);
    }
    transaction.commit();
    return response;
}
