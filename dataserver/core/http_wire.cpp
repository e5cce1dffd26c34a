#include "core/http_wire.h"

#include "core/http_message.h"

#include <QTcpSocket>

namespace HttpWire {

QByteArray head(int status, qsizetype bodySize, bool close, const Headers &headers)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReasonPhrase(status) + "\r\n";
    bytes += "Content-Type: application/json\r\n";
    if (bodySize == chunkedBody)
        bytes += "Transfer-Encoding: chunked\r\n";
    else
        bytes += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    if (close)
        bytes += "Connection: close\r\n";
    bytes += "\r\n";
    return bytes;
}

QByteArray response(int status, const QByteArray &body, bool close, const Headers &headers)
{
    return head(status, body.size(), close, headers) + body;
}

void write(QTcpSocket *socket, int status, const QByteArray &body, bool close, const Headers &headers)
{
    // The head and the body go to the socket's buffer apart: the buffer keeps the body as it is, where one text
    // of both would copy an answer of many megabytes once more.
    socket->write(head(status, body.size(), close, headers));
    if (!body.isEmpty())
        socket->write(body);
}

void writeChunk(QTcpSocket *socket, const QByteArray &piece)
{
    if (piece.isEmpty())
        return; // an empty chunk would end the body
    // One write of the whole chunk: its few framing bytes on their own would go out as segments of their own (or
    // wait for the client's acknowledgement of the piece before them).
    const QByteArray size = QByteArray::number(piece.size(), 16);
    QByteArray chunk;
    chunk.reserve(size.size() + piece.size() + 4);
    chunk += size;
    chunk += "\r\n";
    chunk += piece;
    chunk += "\r\n";
    socket->write(chunk);
}

void writeLastChunk(QTcpSocket *socket)
{
    socket->write("0\r\n\r\n");
}

} // namespace HttpWire
