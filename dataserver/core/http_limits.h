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
    // between requests); only when every connection is in its body or being answered is it answered 503.
    int maxConnections = 128;
    int firstByteTimeoutMs = 5000;           // a new connection that sends nothing is closed after this
    int headTimeoutMs = 10000;               // a whole head must arrive within this of its first byte
    int stallTimeoutMs = 10000;              // a body that stops arriving half-way is cut off after this
    int idleTimeoutMs = 60000;               // a kept-alive connection with no request in flight
    int lingerMs = 1000;                     // after refusing a request, what the client still sends is read away

    // What a socket may buffer: one whole request, since Qt HttpServer holds it in a read transaction until done.
    qint64 readBufferBytes() const { return maxRequestLine + maxHeaderBytes + maxBodyBytes + 4096; }
};
