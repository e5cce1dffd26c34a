#include "core/guarded_tcp_server.h"

#include "core/connection_guard.h"
#include "core/http_message.h"
#include "core/http_wire.h"

#include <QPointer>
#include <QTcpSocket>

GuardedTcpServer::GuardedTcpServer(const HttpLimits &limits, QObject *httpServer, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
    , m_httpServer(httpServer)
{
}

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (m_live >= m_limits.maxConnections) {
        HttpWire::write(socket, 503, HttpResponse::error(503, QStringLiteral("Too many connections")).body, true);
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        return;
    }
    ++m_live;
    QPointer<GuardedTcpServer> self(this);
    connect(socket, &QObject::destroyed, this, [self] {
        if (self)
            --self->m_live;
    });
    socket->setReadBufferSize(m_limits.readBufferBytes());
    new ConnectionGuard(socket, m_httpServer, m_limits);
    addPendingConnection(socket);
}
