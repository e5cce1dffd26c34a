#pragma once

#include "core/http_limits.h"
#include "core/request_screen.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// Watches one connection for the HTTP front: screens every arriving byte before Qt HttpServer parses it, answers
// a faulty request itself (JSON error, then the connection is closed), and cuts off a connection that is too slow:
// a first byte must come within `firstByteTimeoutMs`, a whole head within `headTimeoutMs` of its first byte (later
// bytes do not extend it, so a client sending a byte now and then cannot hold its slot), a whole body within
// `HttpLimits::bodyDeadlineMs` of its head's end (likewise fixed; then 408), and a kept-alive connection may wait
// `idleTimeoutMs` for its next request. Lives as a child of its socket.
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
    // Whether the client of the request now being answered reads an answer in chunks (HTTP/1.1).
    bool clientReadsChunks() const { return m_screen.readsChunks(); }
    // Orders connections by when they arrived or last finished a request; a smaller number waited longer.
    quint64 waitingSince() const { return m_waitingSince; }
    // How many ms a body on its way is behind the even pace that would bring it whole by its deadline; negative
    // when it is ahead of it, or when the connection is not receiving a body. At the connection cap the body
    // furthest behind gives its slot to a newcomer.
    qint64 behindPaceMs() const;
    // Closes the connection now to free its slot (a body cut off is answered 408 first).
    void closeForANewcomer();

private:
    void onReadyRead();
    void onBytesWritten();
    void refuse(const RequestScreen::Verdict &verdict);
    // Takes the socket from Qt HttpServer's parser and reads away what it holds.
    void stopQtReading();
    void startWaiting(int intervalMs);
    void onTimeout();

    QTcpSocket *m_socket;
    QPointer<QObject> m_httpServer;
    HttpLimits m_limits;
    RequestScreen m_screen;
    QTimer m_timer;
    QElapsedTimer m_bodyClock; // from the end of the head of the body now arriving
    int m_bodyDeadlineMs = 0;
    quint64 m_waitingSince = 0;
    bool m_refused = false;
    bool m_closing = false;
};
