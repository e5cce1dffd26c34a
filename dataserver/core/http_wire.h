#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class QTcpSocket;

namespace HttpWire {

// The bytes of a complete response with a JSON body.
using Headers = QList<QPair<QByteArray, QByteArray>>;

// The status line and headers of a response whose JSON body has `bodySize` bytes.
QByteArray head(int status, qsizetype bodySize, bool close, const Headers &headers = {});
QByteArray response(int status, const QByteArray &body, bool close, const Headers &headers = {});
void write(QTcpSocket *socket, int status, const QByteArray &body, bool close, const Headers &headers = {});

} // namespace HttpWire
