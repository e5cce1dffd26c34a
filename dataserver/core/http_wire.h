#pragma once

#include <QByteArray>

class QTcpSocket;

namespace HttpWire {

// The bytes of a complete response with a JSON body.
QByteArray response(int status, const QByteArray &body, bool close);
void write(QTcpSocket *socket, int status, const QByteArray &body, bool close);

} // namespace HttpWire
