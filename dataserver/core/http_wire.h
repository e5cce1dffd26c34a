#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class QTcpSocket;

namespace HttpWire {

// The bytes of a complete response with a JSON body.
using Headers = QList<QPair<QByteArray, QByteArray>>;

// A body size that is not known when the head is written: the body follows in chunks.
constexpr qsizetype chunkedBody = -1;

// The status line and headers of a response whose JSON body has `bodySize` bytes (or comes in chunks).
QByteArray head(int status, qsizetype bodySize, bool close, const Headers &headers = {});
QByteArray response(int status, const QByteArray &body, bool close, const Headers &headers = {});
void write(QTcpSocket *socket, int status, const QByteArray &body, bool close, const Headers &headers = {});
// One chunk of a chunked body (nothing for an empty piece); the last chunk, which ends the body.
void writeChunk(QTcpSocket *socket, const QByteArray &piece);
void writeLastChunk(QTcpSocket *socket);

} // namespace HttpWire
