#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class QTcpSocket;

namespace HttpWire {

// The bytes of a complete response with a JSON body.
using Headers = QList<QPair<QByteArray, QByteArray>>;

QByteArray response(int status, const QByteArray &body, bool close, const Headers &headers = {});
void write(QTcpSocket *socket, int status, const QByteArray &body, bool close, const Headers &headers = {});

} // namespace HttpWire
