#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpSocket>

#include <memory>

// A plain HTTP/1.1 client over QTcpSocket for tests that need exact bytes on the wire (malformed requests, slow
// senders). It waits by running the event loop, so it works against a server in the same thread.
struct RawReply
{
    int status = 0;          // 0: no answer (the connection closed or the wait ran out)
    QByteArray head;         // status line and headers
    QByteArray body;
    bool closedByServer = false;

    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    QByteArray header(QByteArrayView name) const;
};

class RawConnection
{
public:
    explicit RawConnection(quint16 port);
    ~RawConnection();

    bool isConnected() const;
    void send(const QByteArray &bytes);
    // Waits until one whole response has arrived (by its Content-Length) or the server closed the connection.
    RawReply readReply(int timeoutMs = 5000);
    // Waits until the server closes the connection.
    bool waitForClose(int timeoutMs = 5000);
    // What arrived beyond the replies read so far (a second answer to one request shows up here).
    QByteArray unread();
    QTcpSocket &socket() { return *m_socket; }

private:
    bool waitForActivity(int timeoutMs);
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
    bool m_closed = false;
};

namespace RawHttp {

// One request with a correct Content-Length (for a body) and optional extra header lines.
QByteArray request(const QByteArray &verb, const QByteArray &target, const QByteArray &body = {},
                   const QList<QPair<QByteArray, QByteArray>> &headers = {});
// Sends `bytes` on a fresh connection and reads one reply.
RawReply exchange(quint16 port, const QByteArray &bytes, int timeoutMs = 5000);
RawReply send(quint16 port, const QByteArray &verb, const QByteArray &target, const QByteArray &body = {},
              const QList<QPair<QByteArray, QByteArray>> &headers = {});

} // namespace RawHttp
