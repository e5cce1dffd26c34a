#include "support/server_http_client.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

QByteArray RawReply::header(QByteArrayView name) const
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && QByteArrayView(line).first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.sliced(colon + 1).trimmed();
    }
    return {};
}

RawConnection::RawConnection(quint16 port)
    : m_socket(std::make_unique<QTcpSocket>())
{
    QObject::connect(m_socket.get(), &QAbstractSocket::disconnected, [this] { m_closed = true; });
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    QDeadlineTimer deadline(5000);
    while (m_socket->state() != QAbstractSocket::ConnectedState && !m_closed && !deadline.hasExpired()
           && m_socket->state() != QAbstractSocket::UnconnectedState)
        waitForActivity(int(deadline.remainingTime()));
}

RawConnection::~RawConnection()
{
    m_socket->abort();
}

bool RawConnection::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void RawConnection::send(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

bool RawConnection::waitForActivity(int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(m_socket.get(), &QIODevice::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(qMax(0, timeoutMs), &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

RawReply RawConnection::readReply(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    RawReply reply;
    for (;;) {
        m_received += m_socket->readAll();
        const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QByteArray head = m_received.first(headEnd);
            RawReply probe;
            probe.head = head;
            const qsizetype length = probe.header("Content-Length").toLongLong();
            const qsizetype whole = headEnd + 4 + length;
            if (m_received.size() >= whole) {
                reply.head = head;
                if (m_received.size() == whole) {
                    // The usual case: the buffer holds this reply alone and becomes its body without a copy.
                    reply.body = std::move(m_received);
                    reply.body.remove(0, headEnd + 4);
                    m_received.clear();
                } else {
                    reply.body = m_received.mid(headEnd + 4, length);
                    m_received.remove(0, whole);
                }
                const QList<QByteArray> statusLine = head.split('\r').first().split(' ');
                reply.status = statusLine.size() > 1 ? statusLine.at(1).toInt() : 0;
                reply.closedByServer = m_closed;
                return reply;
            }
            if (m_received.capacity() < whole && length < (qsizetype(1) << 28))
                m_received.reserve(whole); // one allocation for a long body, not one per doubling
        }
        if (m_closed || m_socket->state() == QAbstractSocket::UnconnectedState || deadline.hasExpired()) {
            reply.closedByServer = m_closed || m_socket->state() == QAbstractSocket::UnconnectedState;
            return reply;
        }
        waitForActivity(int(deadline.remainingTime()));
    }
}

QByteArray RawConnection::unread()
{
    m_received += m_socket->readAll();
    return m_received;
}

bool RawConnection::waitForClose(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_closed && m_socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        m_received += m_socket->readAll();
        waitForActivity(int(deadline.remainingTime()));
    }
    return m_closed || m_socket->state() == QAbstractSocket::UnconnectedState;
}

namespace RawHttp {

QByteArray request(const QByteArray &verb, const QByteArray &target, const QByteArray &body,
                   const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QByteArray bytes = verb + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    if (!body.isEmpty() || verb == "POST" || verb == "PUT") {
        bytes += "Content-Type: application/json; charset=UTF-8\r\n";
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    bytes += "\r\n";
    bytes += body;
    return bytes;
}

RawReply exchange(quint16 port, const QByteArray &bytes, int timeoutMs)
{
    RawConnection connection(port);
    connection.send(bytes);
    return connection.readReply(timeoutMs);
}

RawReply send(quint16 port, const QByteArray &verb, const QByteArray &target, const QByteArray &body,
              const QList<QPair<QByteArray, QByteArray>> &headers)
{
    return exchange(port, request(verb, target, body, headers));
}

} // namespace RawHttp
