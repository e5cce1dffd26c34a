#pragma once

#include "core/http_limits.h"
#include "core/request_screen.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// Watches one connection for the HTTP front: screens every arriving byte before Qt HttpServer parses it, answers
// a faulty request itself (JSON error, then the connection is closed), and cuts off a connection that stalls.
// Lives as a child of its socket.
class ConnectionGuard : public QObject
{
    Q_OBJECT
public:
    // `httpServer` is the object whose readyRead handler is taken off the socket when a request is refused.
    ConnectionGuard(QTcpSocket *socket, QObject *httpServer, const HttpLimits &limits);

private:
    void onReadyRead();
    void refuse(const RequestScreen::Verdict &verdict);
    void restartTimer();
    void onTimeout();

    QTcpSocket *m_socket;
    QPointer<QObject> m_httpServer;
    HttpLimits m_limits;
    RequestScreen m_screen;
    QTimer m_timer;
    bool m_refused = false;
};
