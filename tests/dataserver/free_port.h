#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port nothing listens on right now, for a server started in another process.
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

inline QString serverExecutable()
{
    return QStringLiteral(CONEDESK_BINARY_DIR "/dataserver/conedesk-dataserver");
}
