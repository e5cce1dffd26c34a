#include "core/connection_guard.h"

#include "core/http_message.h"
#include "core/http_wire.h"

#include <QTcpSocket>

namespace {

QString bodyTooSlow()
{
    return QStringLiteral("The request body did not arrive in time");
}

quint64 nextWaitNumber()
{
    static quint64 counter = 0;
    return ++counter;
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, QObject *httpServer, const HttpLimits &limits)
    : QObject(socket)
    , m_socket(socket)
    , m_httpServer(httpServer)
    , m_limits(limits)
    , m_screen(limits, {socket->localAddress(), socket->localPort()})
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionGuard::onTimeout);
    // Connected before Qt HttpServer connects its own handler, so this one sees each arrival first.
    connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::onReadyRead);
    connect(socket, &QIODevice::bytesWritten, this, &ConnectionGuard::onBytesWritten);
    startWaiting(m_limits.firstByteTimeoutMs);
}

bool ConnectionGuard::mayBeClosedForANewcomer() const
{
    if (m_closing)
        return false;
    if (m_refused)
        return true;
    switch (m_screen.phase()) {
    case RequestScreen::Phase::Head: return true;
    case RequestScreen::Phase::Idle: return m_socket->bytesToWrite() == 0;
    case RequestScreen::Phase::Body: return false;
    }
    return false;
}

qint64 ConnectionGuard::behindPaceMs() const
{
    if (m_closing || m_refused || m_screen.phase() != RequestScreen::Phase::Body || !m_bodyClock.isValid())
        return -1;
    const qint64 length = qMax<qint64>(1, m_screen.bodyLength());
    const qint64 received = length - m_screen.bodyLeft();
    return m_bodyClock.elapsed() - received * m_bodyDeadlineMs / length;
}

void ConnectionGuard::closeForANewcomer()
{
    const RequestScreen::Phase phase = m_screen.phase();
    const bool cutBody = phase == RequestScreen::Phase::Body && !m_refused;
    if (cutBody) {
        // Qt HttpServer is told nothing more of it; its client is told why, as far as the socket takes it now.
        stopQtReading();
        HttpWire::write(m_socket, 408, HttpResponse::error(408, bodyTooSlow()).body, true);
        m_socket->flush();
    }
    m_closing = true;
    m_timer.stop();
    if ((phase == RequestScreen::Phase::Idle && !m_refused) || cutBody)
        m_socket->disconnectFromHost(); // a kept-alive connection: its client opens a new one when it needs one
    else
        m_socket->abort();
    m_socket->deleteLater();
}

void ConnectionGuard::onReadyRead()
{
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    if (m_refused) {
        // Read away while the client still sends; a refused connection is the first to go for a newcomer.
        m_socket->readAll();
        m_timer.start(m_limits.lingerMs);
        return;
    }
    const RequestScreen::Phase before = m_screen.phase();
    // Qt HttpServer reads everything available in its handler, which runs right after this one, so what is
    // available now is exactly what it has not seen yet.
    const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
    const RequestScreen::Verdict verdict = m_screen.feed(fresh);
    if (!verdict.ok()) {
        refuse(verdict);
        return;
    }
    switch (m_screen.phase()) {
    case RequestScreen::Phase::Head:
        // The head's one deadline: later bytes do not move it. Its wait goes on from the connection's arrival
        // or its last answer, which is what orders connections for a newcomer.
        if (before != RequestScreen::Phase::Head)
            m_timer.start(m_limits.headTimeoutMs);
        break;
    case RequestScreen::Phase::Body:
        // The body's one deadline, from the end of its head; later bytes do not move it either.
        if (before != RequestScreen::Phase::Body) {
            m_bodyDeadlineMs = m_limits.bodyDeadlineMs(m_screen.bodyLength());
            m_bodyClock.start();
            m_timer.start(m_bodyDeadlineMs);
        }
        break;
    case RequestScreen::Phase::Idle:
        m_bodyClock.invalidate();
        startWaiting(m_limits.idleTimeoutMs);
        break;
    }
    // Standard clients (curl for large bodies) wait for this before they send a body that passed the screen.
    if (m_screen.takeContinueWanted())
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
}

void ConnectionGuard::onBytesWritten()
{
    if (m_closing)
        return;
    if (m_refused) {
        m_timer.start(m_limits.lingerMs);
        return;
    }
    switch (m_screen.phase()) {
    case RequestScreen::Phase::Head: break; // a 100 Continue went out; the deadline stands
    case RequestScreen::Phase::Body: break; // likewise
    case RequestScreen::Phase::Idle: startWaiting(m_limits.idleTimeoutMs); break;
    }
}

void ConnectionGuard::refuse(const RequestScreen::Verdict &verdict)
{
    m_refused = true;
    stopQtReading();
    HttpWire::write(m_socket, verdict.status, HttpResponse::error(verdict.status, verdict.message).body, true);
    // What the client still sends is read away for a moment, so that it sees the answer rather than a reset.
    startWaiting(m_limits.lingerMs);
}

void ConnectionGuard::stopQtReading()
{
    if (m_httpServer)
        disconnect(m_socket, &QIODevice::readyRead, m_httpServer, nullptr);
    // Qt HttpServer keeps what it has read of a request in a read transaction; end it, or the capped buffer
    // fills and the rest of the refused request can no longer be read away.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->readAll();
}

void ConnectionGuard::startWaiting(int intervalMs)
{
    m_waitingSince = nextWaitNumber();
    m_timer.start(intervalMs);
}

void ConnectionGuard::onTimeout()
{
    if (!m_refused && m_screen.phase() == RequestScreen::Phase::Body) {
        // Answered, and closed once what the client still sends has been read away for a moment.
        refuse({408, bodyTooSlow()});
        return;
    }
    m_closing = true;
    if (m_refused && m_socket->bytesToWrite() == 0) {
        m_socket->disconnectFromHost();
    } else {
        m_socket->abort();
    }
    // Qt HttpServer 6.4 drops every connection of a socket whose request it could not parse, its own deleter
    // included, so the socket would otherwise stay for ever.
    m_socket->deleteLater();
}
