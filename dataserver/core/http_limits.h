#pragma once

#include <QtGlobal>

// Limits the HTTP front enforces itself, because Qt HttpServer 6.4 has none: without them one upload of 200 MiB
// took 432 MB of memory, about a thousand half-sent connections blocked all service, and 128 sockets sending one
// byte every few seconds held every connection slot.
struct HttpLimits
{
    qsizetype maxRequestLine = 8 * 1024;     // longer: 414
    qsizetype maxHeaderBytes = 32 * 1024;    // all header lines together; more: 431
    int maxHeaderFields = 100;               // more header lines: 431
    qint64 maxBodyBytes = 1024 * 1024;       // declared Content-Length above it: 413
    // Live sockets. A newcomer beyond them closes the connection that has waited longest in its head (or
    // between requests), else the body furthest behind the pace its deadline sets; only when every connection is
    // being answered or has its body on time is it answered 503.
    int maxConnections = 128;
    int firstByteTimeoutMs = 5000;           // a new connection that sends nothing is closed after this
    int headTimeoutMs = 10000;               // a whole head must arrive within this of its first byte
    // A body has one deadline from the end of its head, which later bytes do not extend (else a byte now and then
    // holds a slot for ever): this, plus `bodyTimeoutPer64KiBMs` for every 64 KiB it declared, at most
    // `longestBodyTimeoutMs`. Then it is answered 408 and the connection closed.
    int bodyTimeoutMs = 10000;
    int bodyTimeoutPer64KiBMs = 1000;
    int longestBodyTimeoutMs = 60000;
    int idleTimeoutMs = 60000;               // a kept-alive connection with no request in flight
    int lingerMs = 1000;                     // after refusing a request, what the client still sends is read away

    // The deadline of a body of `declaredBytes`, from the end of its head.
    int bodyDeadlineMs(qint64 declaredBytes) const
    {
        const qint64 ms = bodyTimeoutMs + declaredBytes * bodyTimeoutPer64KiBMs / (64 * 1024);
        return int(qMin<qint64>(ms, qMax(longestBodyTimeoutMs, bodyTimeoutMs)));
    }

    // What a socket may buffer: one whole request, since Qt HttpServer holds it in a read transaction until done.
    qint64 readBufferBytes() const { return maxRequestLine + maxHeaderBytes + maxBodyBytes + 4096; }
};
