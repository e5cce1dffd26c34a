#pragma once

#include "core/http_limits.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

// Reads the byte stream of one connection ahead of Qt HttpServer's parser, which is lax (a malformed
// Content-Length let a hidden second request run; chunked bodies, "Expect: 100-continue" and upgrades are
// mishandled) and silent about bytes it cannot parse. The screen is stricter than that parser wherever the two
// could read a request differently, so a request is never read two ways:
// - every byte of a head is checked as it arrives: a line feed without its carriage return, a carriage return
//   without its line feed, a control byte in a header or any byte that cannot belong to a request line (a TLS
//   hello, a NUL) is refused at once (400), without waiting for a blank line that may never come;
// - each complete head is checked whole: the request line against its limit (414), the headers against theirs
//   (431, also for more than `maxHeaderFields` fields), the body's declared length (413), a missing, duplicated
//   or non-numeric Content-Length on a write (400); Transfer-Encoding and upgrades, which our client never sends,
//   are refused (501), and an Expect other than 100-continue too (417);
// - and who sent it (checkCaller): the data server has no login of its own, so it answers only its own client on
//   this machine, never a web page the office's browser opened, which can reach 127.0.0.1 as well as the client.
class RequestScreen
{
public:
    struct Verdict
    {
        int status = 0; // 0: nothing wrong so far
        QString message;
        bool ok() const { return status == 0; }
    };

    // Where the connection stands after the bytes fed so far.
    enum class Phase {
        Idle, // between requests: nothing of the next one has arrived
        Head, // part of a request line or header lines has arrived
        Body, // a complete head has arrived, its body has not
    };

    // What a complete head asked for beyond being read.
    struct Head
    {
        qint64 bodyLength = 0;
        bool expectsContinue = false; // "Expect: 100-continue"
        bool readsChunks = true;      // an HTTP/1.1 client: an answer may come in chunks (HTTP/1.0 knows none)
        // The value of each field that tells who sent the request, as many as came.
        QList<QByteArray> hosts;
        QList<QByteArray> origins;
        QList<QByteArray> fetchSites;   // Sec-Fetch-Site
        QList<QByteArray> contentTypes;
    };

    // The address and port a connection reached, which a request's Host must name.
    struct Reached
    {
        QHostAddress address;
        quint16 port = 0;
    };

    RequestScreen(const HttpLimits &limits, const Reached &reached);

    // Feeds bytes as they arrive; returns the first fault found. Once a fault is found, every later call returns
    // it again.
    Verdict feed(QByteArrayView bytes);
    Phase phase() const { return m_phase; }
    // True between requests (nothing of the next one has arrived).
    bool idle() const { return m_phase == Phase::Idle; }
    // True once, after a feed that completed a head asking for "100 Continue" and brought none of its body yet.
    bool takeContinueWanted();
    // Of the body now arriving (phase Body): the length its head declared and how much of it is still to come.
    qint64 bodyLength() const { return m_bodyLength; }
    qint64 bodyLeft() const { return m_bodyLeft; }
    // Whether the client of the last complete head reads an answer in chunks.
    bool readsChunks() const { return m_readsChunks; }

    // Checks one complete head (request line and header lines, without the blank line that ends it). On success
    // fills *head.
    static Verdict checkHead(QByteArrayView head, const HttpLimits &limits, Head *result);
    // Checks who sent a complete head that reached `reached`:
    // - its one Host must name this server (400 when there is none or more than one, else 421): a web page whose
    //   own name was re-pointed at 127.0.0.1 (DNS rebinding) sends that name;
    // - a browser marks what a page sends: an Origin field (any cross-origin write carries one) or a
    //   Sec-Fetch-Site other than "none" (a user typing the address) is 403;
    // - a body must be JSON (415): a page may send plain text, a form or a multipart body anywhere without asking
    //   first, but a JSON one only after a preflight this server never grants.
    static Verdict checkCaller(const Head &head, const Reached &reached);
    // Whether a Host value names the server at `reached`: 127.0.0.1, localhost, [::1] or the address reached
    // itself (the one given with --host), with its port; a Host without a port names the host alone, as only a
    // client that is no browser sends it for a port other than 80.
    static bool namesServer(QByteArrayView host, const Reached &reached);
    // Whether a Content-Type value is application/json, with or without parameters (a charset).
    static bool isJson(QByteArrayView contentType);

private:
    Verdict fail(int status, QString message);
    Verdict screenByte(char c);
    Verdict screenRequestLineByte(char c);
    Verdict endOfLine();

    HttpLimits m_limits;
    Reached m_reached;
    Phase m_phase = Phase::Idle;
    QByteArray m_head;        // the head so far, lines ended by CR LF
    qsizetype m_lineStart = 0; // where the line now arriving starts in m_head
    int m_lines = 0;           // complete lines of the head so far, the request line included
    qsizetype m_requestLineSize = 0; // with its CR LF, once complete
    int m_linePart = 0;        // of the request line arriving: 0 verb, 1 target, 2 version
    qsizetype m_partLength = 0;
    bool m_carriageReturn = false; // the last byte of the head was a CR, its LF not yet seen
    qint64 m_bodyLength = 0;
    qint64 m_bodyLeft = 0;
    bool m_continueWanted = false;
    bool m_readsChunks = true;
    bool m_failed = false;
    Verdict m_failure;
};
