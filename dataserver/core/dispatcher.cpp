#include "core/dispatcher.h"

#include "core/operation.h"

#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/save_journal.h"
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

HttpResponse Dispatcher::dispatch(const HttpRequest &request, AnswerSink *sink)
{
    HttpResponse response = answer(request, sink);
    if (response.status >= 500 && !response.sent) {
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

HttpResponse Dispatcher::answer(const HttpRequest &request, AnswerSink *sink)
{
    try {
        return run(request, sink);
    } catch (const StorageUnwritable &error) {
        m_lastFailure = QString::fromStdString(error.what());
        return HttpResponse::error(507, unwritableText(error.reason));
    } catch (const RequestError &error) {
        return HttpResponse::error(error);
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

HttpResponse Dispatcher::run(const HttpRequest &request, AnswerSink *sink)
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
    if (request.header(saveTokenHeader).trimmed().size() > longestIdempotencyKey)
        throw RequestError{400, QStringLiteral("Save-Token is too long")};
    const bool remembers = writes && !key.isEmpty();
    const QByteArray token = writes ? request.header(saveTokenHeader).trimmed() : QByteArray();

    Transaction transaction(m_storage, writes ? Transaction::Write : Transaction::Read);
    // A save taken back stores nothing more, not even the replay of a write it stored before.
    if (!token.isEmpty()) {
        if (std::optional<HttpResponse> dropped = SaveJournal::refusalOfDropped(m_storage, token))
            return *dropped;
    }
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
    {
        // What a save's write changes is journaled, so that the save can be taken back.
        struct Journaling
        {
            Storage &storage;
            ~Journaling() { storage.journalWritesOf(QString()); }
        } journaling{m_storage};
        m_storage.journalWritesOf(QString::fromUtf8(token), key);
        try {
            screenJsonText(request.body);
            RequestContext context{request, match->params, m_storage, m_registry};
            response = runOperation(route.operation, context);
        } catch (const RequestError &error) {
            response = HttpResponse::error(error);
        }
    }
    if (response.pieces) {
        // A write's answer is kept whole under its key; a read's goes out as it is made.
        const Sent sent = sink && !remembers ? send(request, response, *sink) : Sent::Whole;
        if (sent == Sent::Finished) {
            try {
                transaction.commit();
            } catch (const StorageError &error) {
                // The answer is whole at the client; only the end of a read failed.
                qWarning("conedesk-dataserver: %s %s could not end its read: %s", request.verb.constData(),
                         qPrintable(request.target()), error.what());
            }
        }
        if (sent != Sent::Whole)
            return response; // a cut one's read ends unfinished with it
        if (response.pieces) {
            for (QByteArray piece = response.pieces(); !piece.isEmpty(); piece = response.pieces())
                response.body += piece;
            response.pieces = {};
        }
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
        if (response.status < 300 && !token.isEmpty())
            m_keys.rememberSaveWrite(token, key);
    }
    transaction.commit();
    return response;
}

Dispatcher::Sent Dispatcher::send(const HttpRequest &request, HttpResponse &response, AnswerSink &sink)
{
    // Two pieces are made before anything is sent: a failure here is still an error answer, and an answer of
    // one piece goes whole, with its length.
    const QByteArray first = response.pieces();
    QByteArray next = first.isEmpty() ? QByteArray() : response.pieces();
    if (next.isEmpty()) {
        response.body = first;
        response.pieces = {};
        return Sent::Whole;
    }
    response.sent = true;
    sink.begin(response);
    bool open = sink.piece(first);
    try {
        while (open && !next.isEmpty()) {
            open = sink.piece(next);
            next = open ? response.pieces() : QByteArray();
        }
    } catch (const std::exception &error) {
        // The head went out as 200 and cannot be taken back: the client is told by the cut, the log says why.
        qWarning("conedesk-dataserver: %s %s failed after its answer began, so its connection was cut: %s",
                 request.verb.constData(), qPrintable(request.target()), error.what());
        sink.cut();
        return Sent::Cut;
    } catch (const RequestError &error) {
        qWarning("conedesk-dataserver: %s %s failed after its answer began, so its connection was cut: %s",
                 request.verb.constData(), qPrintable(request.target()), qPrintable(error.message));
        sink.cut();
        return Sent::Cut;
    }
    if (!open) {
        sink.cut();
        return Sent::Cut;
    }
    sink.end();
    return Sent::Finished;
}
