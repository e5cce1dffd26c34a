#pragma once

#include "core/http_limits.h"

#include <QByteArray>
#include <QString>

// Reads the byte stream of one connection ahead of Qt HttpServer's parser, which is lax (a malformed
// Content-Length let a hidden second request run; chunked bodies and "Expect: 100-continue" are mishandled).
// Each request head is checked whole before the parser acts on it: the request line against its limit (414), the
// headers against theirs (431), the body's declared length (413), a missing, duplicated or non-numeric
// Content-Length on a write (400), and Transfer-Encoding or Expect, which our client never sends, refused.
class RequestScreen
{
public:
    struct Verdict
    {
        int status = 0; // 0: nothing wrong so far
        QString message;
        bool ok() const { return status == 0; }
    };

    explicit RequestScreen(const HttpLimits &limits);

    // Feeds bytes as they arrive; returns the first fault found.
    Verdict feed(QByteArrayView bytes);
    // True between requests (nothing of the next one has arrived).
    bool idle() const;

    // Checks one complete head (request line and header lines, without the blank line that ends it). On success
    // returns the body length in *bodyLength.
    static Verdict checkHead(QByteArrayView head, const HttpLimits &limits, qint64 *bodyLength);

private:
    Verdict fail(int status, QString message);

    HttpLimits m_limits;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    bool m_inBody = false;
    bool m_failed = false;
    Verdict m_failure;
};
