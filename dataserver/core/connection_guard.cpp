#include "core/connection_guard.h"

#include "core/http_message.h"
#include "core/http_wire.h"

#include <QTcpSocket>

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, QObject *httpServer, const HttpLimits &limits)
    : QObject(socket)
    , m_socket(socket)
    , m_httpServer(httpServer)
    , m_limits(limits)
    , m_screen(limits)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionGuard::onTimeout);
    // Connected before Qt HttpServer connects its own handler, so this one sees each arrival first.
    connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::onReadyRead);
    connect(socket, &QIODevice::bytesWritten, this, &ConnectionGuard::restartTimer);
    restartTimer();
}

void ConnectionGuard::onReadyRead()
{
    if (m_refused) {
        m_socket->readAll();
        restartTimer();
        return;
    }
    // Qt HttpServer reads everything available in its handler, which runs right after this one, so what is
    // available now is exactly what it has not seen yet.
    const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
    const RequestScreen::Verdict verdict = m_screen.feed(fresh);
    if (!verdict.ok()) {
        refuse(verdict);
        return;
    }
    restartTimer();
}

void ConnectionGuard::refuse(const RequestScreen::Verdict &verdict)
{
    m_refused = true;
    if (m_httpServer)
        disconnect(m_socket, &QIODevice::readyRead, m_httpServer, nullptr);
    // Qt HttpServer keeps what it has read of a request in a read transaction; end it, or the capped buffer
    // fills and the rest of the refused request can no longer be read away.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->readAll();
    HttpWire::write(m_socket, verdict.status, HttpResponse::error(verdict.status, verdict.message).body, true);
    restartTimer();
}

void ConnectionGuard::restartTimer()
{
    int interval = m_limits.stallTimeoutMs;
    if (m_refused)
        interval = m_limits.lingerMs;
    else if (m_screen.idle())
        interval = m_limits.idleTimeoutMs;
    m_timer.start(interval);
}

void ConnectionGuard::onTimeout()
{
    if (m_refused && m_socket->bytesToWrite() == 0) {
        m_socket->disconnectFromHost();
    } else {
        m_socket->abort();
    }
    // Qt HttpServer 6.4 drops every connection of a socket whose request it could not parse, its own deleter
    // included, so the socket would otherwise stay for ever.
    m_socket->deleteLater();
}
