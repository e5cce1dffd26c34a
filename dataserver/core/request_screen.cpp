#include "core/request_screen.h"

#include <QList>

namespace {

const QList<QByteArray> knownVerbs = {"GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"};

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool isDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

RequestScreen::RequestScreen(const HttpLimits &limits)
    : m_limits(limits)
{
}

bool RequestScreen::idle() const
{
    return !m_inBody && m_head.isEmpty();
}

RequestScreen::Verdict RequestScreen::fail(int status, QString message)
{
    m_failed = true;
    m_failure = {status, std::move(message)};
    return m_failure;
}

RequestScreen::Verdict RequestScreen::feed(QByteArrayView bytes)
{
    if (m_failed)
        return m_failure;
    bool completedOne = false;
    while (!bytes.isEmpty()) {
        if (m_inBody) {
            const qint64 taken = qMin<qint64>(m_bodyLeft, bytes.size());
            m_bodyLeft -= taken;
            bytes = bytes.sliced(taken);
            if (m_bodyLeft == 0) {
                m_inBody = false;
                completedOne = true;
            }
            continue;
        }
        // Qt HttpServer answers one request per read, so a second one in the same arrival would be lost or
        // mixed with the first; our client waits for each answer before it sends again.
        if (completedOne)
            return fail(400, QStringLiteral("Pipelined requests are not supported"));

        const qsizetype before = m_head.size();
        m_head.append(bytes.data(), bytes.size());
        const qsizetype end = m_head.indexOf("\r\n\r\n", qMax<qsizetype>(0, before - 3));
        const qsizetype headSize = end < 0 ? m_head.size() : end;
        const qsizetype lineEnd = m_head.indexOf("\r\n");
        const qsizetype lineSize = lineEnd < 0 ? headSize : lineEnd;
        if (lineSize > m_limits.maxRequestLine)
            return fail(414, QStringLiteral("Request line too long"));
        if (headSize - lineSize > m_limits.maxHeaderBytes)
            return fail(431, QStringLiteral("Request headers too large"));
        if (end < 0)
            return {};

        qint64 bodyLength = 0;
        const Verdict verdict = checkHead(QByteArrayView(m_head).first(end), m_limits, &bodyLength);
        if (!verdict.ok())
            return fail(verdict.status, verdict.message);
        const qsizetype rest = m_head.size() - (end + 4);
        bytes = bytes.last(rest);
        m_head.clear();
        if (bodyLength > 0) {
            m_inBody = true;
            m_bodyLeft = bodyLength;
        } else {
            completedOne = true;
        }
    }
    return {};
}

RequestScreen::Verdict RequestScreen::checkHead(QByteArrayView head, const HttpLimits &limits, qint64 *bodyLength)
{
    *bodyLength = 0;
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    QList<QByteArray> trimmed;
    for (const QByteArray &line : lines) {
        if (!line.endsWith('\r') && &line != &lines.last())
            return {400, QStringLiteral("Bare line feed in request head")};
        trimmed << (line.endsWith('\r') ? line.chopped(1) : line);
    }
    // The last line lost its "\r\n" to the terminator, so only the earlier ones must carry "\r".
    const QList<QByteArray> requestLine = trimmed.first().split(' ');
    if (requestLine.size() != 3)
        return {400, QStringLiteral("Malformed request line")};
    const QByteArray &verb = requestLine.at(0);
    const QByteArray &target = requestLine.at(1);
    const QByteArray &version = requestLine.at(2);
    if (!knownVerbs.contains(verb))
        return {isToken(verb) ? 501 : 400, QStringLiteral("Unsupported method")};
    if (!target.startsWith('/'))
        return {400, QStringLiteral("Malformed request target")};
    for (char c : target) {
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7f)
            return {400, QStringLiteral("Malformed request target")};
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return {400, QStringLiteral("Unsupported HTTP version")};

    int lengths = 0;
    QByteArray lengthText;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QByteArray &line = trimmed.at(i);
        if (line.startsWith(' ') || line.startsWith('\t'))
            return {400, QStringLiteral("Folded header lines are not supported")};
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return {400, QStringLiteral("Malformed header line")};
        const QByteArray name = line.first(colon).toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            ++lengths;
            lengthText = value;
        } else if (name == "transfer-encoding") {
            return {501, QStringLiteral("Transfer-Encoding is not supported")};
        } else if (name == "expect") {
            return {417, QStringLiteral("Expect is not supported")};
        }
    }
    if (lengths > 1)
        return {400, QStringLiteral("Duplicated Content-Length")};
    if (lengths == 1) {
        if (!isDigits(lengthText))
            return {400, QStringLiteral("Content-Length is not a number")};
        if (lengthText.size() > 15)
            return {413, QStringLiteral("Request body too large")};
        *bodyLength = lengthText.toLongLong();
        if (*bodyLength > limits.maxBodyBytes)
            return {413, QStringLiteral("Request body too large")};
    } else if (verb == "POST" || verb == "PUT" || verb == "PATCH") {
        return {400, QStringLiteral("Missing Content-Length")};
    }
    return {};
}
