#pragma once

#include "core/http_limits.h"

#include <QTcpServer>

// The listening socket of the HTTP front: caps live connections, caps each socket's read buffer and puts a
// ConnectionGuard on it before Qt HttpServer sees it.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    GuardedTcpServer(const HttpLimits &limits, QObject *httpServer, QObject *parent = nullptr);
    int liveConnections() const { return m_live; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    HttpLimits m_limits;
    QObject *m_httpServer;
    int m_live = 0;
};
