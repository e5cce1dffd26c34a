#include "core/http_wire.h"

#include "core/http_message.h"

#include <QTcpSocket>

namespace HttpWire {

QByteArray response(int status, const QByteArray &body, bool close, const Headers &headers)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReasonPhrase(status) + "\r\n";
    bytes += "Content-Type: application/json\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    if (close)
        bytes += "Connection: close\r\n";
    bytes += "\r\n";
    bytes += body;
    return bytes;
}

void write(QTcpSocket *socket, int status, const QByteArray &body, bool close, const Headers &headers)
{
    socket->write(response(status, body, close, headers));
}

} // namespace HttpWire
