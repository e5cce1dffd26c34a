#pragma once

#include "core/http_limits.h"
#include "core/request_screen.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// Watches one connection for the HTTP front: screens every arriving byte before Qt HttpServer parses it, answers
// a faulty request itself (JSON error, then the connection is closed), and cuts off a connection that is too slow:
// a first byte must come within `firstByteTimeoutMs`, a whole head within `headTimeoutMs` of its first byte (later
// bytes do not extend it, so a client sending a byte now and then cannot hold its slot), a body must keep arriving
// (`stallTimeoutMs`), and a kept-alive connection may wait `idleTimeoutMs` for its next request. Lives as a child
// of its socket.
class ConnectionGuard : public QObject
{
    Q_OBJECT
public:
    // `httpServer` is the object whose readyRead handler is taken off the socket when a request is refused.
    ConnectionGuard(QTcpSocket *socket, QObject *httpServer, const HttpLimits &limits);

    // True when closing the connection loses nothing: it waits in its head or between requests with its answers
    // sent, or its request was refused.
    bool mayBeClosedForANewcomer() const;
    bool refused() const { return m_refused; }
    // Orders connections by when they arrived or last finished a request; a smaller number waited longer.
    quint64 waitingSince() const { return m_waitingSince; }
    // Closes the connection now to free its slot.
    void closeForANewcomer();

private:
    void onReadyRead();
    void onBytesWritten();
    void refuse(const RequestScreen::Verdict &verdict);
    void startWaiting(int intervalMs);
    void onTimeout();

    QTcpSocket *m_socket;
    QPointer<QObject> m_httpServer;
    HttpLimits m_limits;
    RequestScreen m_screen;
    QTimer m_timer;
    quint64 m_waitingSince = 0;
    bool m_refused = false;
    bool m_closing = false;
};
