/*
 * Judges HTTP requests as their bytes arrive and answers with a Verdict that either passes or
 * carries the status and text of a refusal. feed() counts body bytes off and gives head bytes one
 * at a time to screenByte(), which checks them at once and calls endOfLine() when a line is
 * complete. At the blank line the whole head goes to checkHead() for its form and then to
 * checkCaller() for its address and sender. The phase moves from idle to head, then to body or
 * back to idle, and a failure is final. One object must see the bytes of one stream, in order.
 */
#include "core/request_screen.h"

#include <QList>

#include <algorithm>

namespace {

// The comparison is exact, so "get" is a well-formed verb but is answered with 501.
const QList<QByteArray> knownVerbs = {"GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"};
constexpr QByteArrayView versionPrefix = "HTTP/1.";

// The characters HTTP allows in a token, used for verbs and header names alike. A blank is not
// among them, so a blank before a header's colon is refused.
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

// Stricter than toInt() and toLongLong(), which also take signs and surrounding blanks. It sets no
// limit on length, so callers test the size themselves before converting.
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

// A byte a header line may carry: visible ASCII, blanks and tabs, and bytes above ASCII (a header value's
// obsolete text). Control bytes, NUL and DEL are what a parser reads in more than one way.
bool isHeaderByte(char c)
{
    // Read as unsigned, or bytes above ASCII would be negative and fail the test where char is
    // signed.
    const uchar u = uchar(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
}

// Visible ASCII only: a blank, a control byte or a byte above ASCII has to be percent-encoded in a
// target.
bool isTargetByte(char c)
{
    return uchar(c) > 0x20 && uchar(c) < 0x7f;
}

RequestScreen::Verdict malformedLine()
{
    return {400, QStringLiteral("Malformed request line")};
}

// Checks a complete request line: "VERB /target HTTP/1.x", one blank between the parts.
RequestScreen::Verdict checkRequestLine(QByteArrayView line)
{
    // Splitting at each blank makes a doubled blank show up as an empty fourth part, so the count
    // alone refuses it.
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    if (parts.size() != 3 || !isToken(parts.at(0)))
        return malformedLine();
    const QByteArray &verb = parts.at(0);
    const QByteArray &target = parts.at(1);
    const QByteArray &version = parts.at(2);
    if (!target.startsWith('/'))
        return {400, QStringLiteral("Malformed request target")};
    for (char c : target) {
        if (!isTargetByte(c))
            return {400, QStringLiteral("Malformed request target")};
    }
    // Needed although each byte was checked on arrival: a version cut short, such as "HTTP/1.",
    // passes those checks and fails here.
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return {400, QStringLiteral("Unsupported HTTP version")};
    // Tested last, so 501 is given only for a line that is otherwise well formed.
    if (!knownVerbs.contains(verb))
        return {501, QStringLiteral("Unsupported method")};
    return {};
}

} // namespace

RequestScreen::RequestScreen(const HttpLimits &limits, const Reached &reached)
    : m_limits(limits)
    , m_reached(reached)
{
}

// Reading the wish also clears it, so one request's wish to continue is reported once.
bool RequestScreen::takeContinueWanted()
{
    return std::exchange(m_continueWanted, false);
}

// Records the refusal so that feed() can repeat it, and drops a pending wish to continue, since
// the body is no longer wanted.
RequestScreen::Verdict RequestScreen::fail(int status, QString message)
{
    m_failed = true;
    m_continueWanted = false;
    m_failure = {status, std::move(message)};
    return m_failure;
}

RequestScreen::Verdict RequestScreen::feed(QByteArrayView bytes)
{
    // After a refusal, where the next request would start is no longer known, so later bytes get
    // the same verdict without being looked at.
    if (m_failed)
        return m_failure;
    // Local to one call: a further request is accepted in a later arrival, but not in the one that
    // completed the request before it.
    bool completedOne = false;
    while (!bytes.isEmpty()) {
        if (m_phase == Phase::Body) {
            m_continueWanted = false; // the client sends its body without waiting
            // Body bytes are counted, not examined. With 10 left and 12 arriving, 10 are taken and
            // the other 2 meet the test for a second request below.
            const qint64 taken = qMin<qint64>(m_bodyLeft, bytes.size());
            m_bodyLeft -= taken;
            bytes = bytes.sliced(taken);
            if (m_bodyLeft == 0) {
                m_phase = Phase::Idle;
                completedOne = true;
            }
            continue;
        }
        // Qt HttpServer answers one request per read, so a second one in the same arrival would be lost or
        // mixed with the first; our client waits for each answer before it sends again.
        if (completedOne)
            return fail(400, QStringLiteral("Pipelined requests are not supported"));

        // Set before the byte is screened, because endOfLine() may move the phase on to the body
        // or back to idle during that call.
        m_phase = Phase::Head;
        const char c = bytes.front();
        bytes = bytes.sliced(1);
        const Verdict verdict = screenByte(c);
        if (!verdict.ok())
            return fail(verdict.status, verdict.message);
        // Idle at this point means the byte just screened ended a head with no body to follow.
        if (m_phase == Phase::Idle)
            completedOne = true;
    }
    return {};
}

RequestScreen::Verdict RequestScreen::screenByte(char c)
{
    // The byte after a carriage return must be a line feed, even when the two come in different
    // arrivals; the flag carries this from one call to the next.
    if (m_carriageReturn) {
        m_carriageReturn = false;
        if (c != '\n')
            return {400, QStringLiteral("Carriage return without line feed in request head")};
        m_head.append(c);
        return endOfLine();
    }
    if (c == '\n')
        return {400, QStringLiteral("Line feed without carriage return in request head")};
    if (c == '\r') {
        m_carriageReturn = true;
        m_head.append(c);
        return {};
    }

    m_head.append(c);
    // No line has ended yet, so this byte belongs to the request line. Testing the size at each
    // byte stops an endless line at the limit instead of letting it fill memory.
    if (m_lines == 0) {
        if (m_head.size() > m_limits.maxRequestLine)
            return {414, QStringLiteral("Request line too long")};
        return screenRequestLineByte(c);
    }
    if (!isHeaderByte(c))
        return {400, QStringLiteral("Control character in a request header")};
    // The request line has its own limit and is left out of this count; the line ends of the
    // headers are included.
    if (m_head.size() - m_requestLineSize > m_limits.maxHeaderBytes)
        return {431, QStringLiteral("Request headers too large")};
    return {};
}

// Follows the request line part by part: `m_linePart` is 0 for the verb, 1 for the target and 2
// for the version, and `m_partLength` counts the bytes of the current part.
RequestScreen::Verdict RequestScreen::screenRequestLineByte(char c)
{
    if (c == ' ') {
        // Refuses a third blank, and a blank that would leave a part empty, as at the start of the
        // line or after another blank.
        if (m_linePart == 2 || m_partLength == 0)
            return malformedLine();
        ++m_linePart;
        m_partLength = 0;
        return {};
    }
    const qsizetype at = m_partLength++;
    switch (m_linePart) {
    case 0:
        if (!isTokenChar(c))
            return malformedLine();
        break;
    case 1:
        if (!isTargetByte(c) || (at == 0 && c != '/'))
            return {400, QStringLiteral("Malformed request target")};
        break;
    default:
        // Positions 0 to 6 must spell the prefix, position 7 must be 0 or 1, and anything from
        // position 8 on is refused.
        if (at < versionPrefix.size() ? c != versionPrefix.at(at)
                                      : at > versionPrefix.size() || (c != '0' && c != '1'))
            return {400, QStringLiteral("Unsupported HTTP version")};
        break;
    }
    return {};
}

RequestScreen::Verdict RequestScreen::endOfLine()
{
    // A view into `m_head` without its two line-end bytes; it holds only as long as `m_head` is
    // not changed.
    const QByteArrayView line = QByteArrayView(m_head).sliced(m_lineStart).chopped(2);
    m_lineStart = m_head.size();
    ++m_lines;
    // An empty first line also comes this way and is refused as malformed, so blank lines before a
    // request are not skipped.
    if (m_lines == 1) {
        m_requestLineSize = m_head.size();
        m_linePart = 0;
        m_partLength = 0;
        return checkRequestLine(line);
    }
    if (!line.isEmpty()) {
        // `m_lines` already counts this line and the request line, so one less is the number of
        // fields. With a limit of 2, the third field makes it 4 - 1 = 3 and is refused.
        if (m_lines - 1 > m_limits.maxHeaderFields)
            return {431, QStringLiteral("Too many request header fields")};
        return {};
    }

    // The blank line: the head is complete.
    Head head;
    // The four bytes cut off are the end of the last line and the blank line. `head` receives
    // copies, so `m_head` can be cleared afterwards.
    const Verdict verdict = checkHead(QByteArrayView(m_head).chopped(4), m_limits, &head);
    if (!verdict.ok())
        return verdict;
    if (const Verdict caller = checkCaller(head, m_reached); !caller.ok())
        return caller;
    // Makes the state ready for the next request's head; the counters of the request line were
    // already reset when that line ended.
    m_head.clear();
    m_lineStart = 0;
    m_requestLineSize = 0;
    m_lines = 0;
    m_readsChunks = head.readsChunks;
    // A wish to continue matters only when a body follows; with a length of 0 it is dropped.
    if (head.bodyLength > 0) {
        m_phase = Phase::Body;
        m_bodyLength = head.bodyLength;
        m_bodyLeft = head.bodyLength;
        m_continueWanted = head.expectsContinue;
    } else {
        m_phase = Phase::Idle;
    }
    return {};
}

// Works from its arguments alone and repeats on the whole text the tests already made byte by
// byte, so its result does not depend on how the bytes arrived. The head must come without its
// closing blank line.
RequestScreen::Verdict RequestScreen::checkHead(QByteArrayView head, const HttpLimits &limits, Head *result)
{
    *result = {};
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    QList<QByteArray> trimmed;
    for (const QByteArray &line : lines) {
        // The last line lost its "\r\n" to the terminator, so only the earlier ones must carry "\r".
        if (!line.endsWith('\r') && &line != &lines.last())
            return {400, QStringLiteral("Line feed without carriage return in request head")};
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.contains('\r'))
            return {400, QStringLiteral("Carriage return without line feed in request head")};
        trimmed << text;
    }
    const QByteArray &firstLine = trimmed.first();
    if (firstLine.size() > limits.maxRequestLine)
        return {414, QStringLiteral("Request line too long")};
    const Verdict lineVerdict = checkRequestLine(firstLine);
    if (!lineVerdict.ok())
        return lineVerdict;
    // The blank is certain to be there, because checkRequestLine() found three parts.
    const QByteArray verb = firstLine.first(firstLine.indexOf(' '));
    result->readsChunks = firstLine.endsWith("HTTP/1.1");

    if (head.size() - firstLine.size() > limits.maxHeaderBytes)
        return {431, QStringLiteral("Request headers too large")};
    if (trimmed.size() - 1 > limits.maxHeaderFields)
        return {431, QStringLiteral("Too many request header fields")};

    // Lengths are counted because a second one is refused even when it repeats the same value: a
    // body must have one stated end.
    int lengths = 0;
    QByteArray lengthText;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QByteArray &line = trimmed.at(i);
        // Tested before the header's name, so a folded line gets its own message and not the one
        // for a malformed line.
        if (line.startsWith(' ') || line.startsWith('\t'))
            return {400, QStringLiteral("Folded header lines are not supported")};
        for (char c : line) {
            if (!isHeaderByte(c))
                return {400, QStringLiteral("Control character in a request header")};
        }
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon as well as one that starts with it, which would have an
        // empty name.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return {400, QStringLiteral("Malformed header line")};
        // Header names ignore case, so they are lowered once for all the comparisons below.
        const QByteArray name = line.first(colon).toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            ++lengths;
            lengthText = value;
        } else if (name == "transfer-encoding") {
            // The end of a body is found by Content-Length alone, so a body sent in chunks could
            // not be counted off.
            return {501, QStringLiteral("Transfer-Encoding is not supported")};
        } else if (name == "upgrade") {
            // Qt HttpServer would answer an upgrade twice; nothing here speaks another protocol.
            return {501, QStringLiteral("Protocol upgrades are not supported")};
        } else if (name == "expect") {
            if (value.compare("100-continue", Qt::CaseInsensitive) != 0)
                return {417, QStringLiteral("Only \"Expect: 100-continue\" is understood")};
            result->expectsContinue = true;
        } else if (name == "host") {
            // These values are only collected here; checkCaller() judges them, and it needs to see
            // repeated ones.
            result->hosts << value;
        } else if (name == "origin") {
            result->origins << value;
        } else if (name == "sec-fetch-site") {
            result->fetchSites << value;
        } else if (name == "content-type") {
            result->contentTypes << value;
        }
    }
    if (lengths > 1)
        return {400, QStringLiteral("Duplicated Content-Length")};
    if (lengths == 1) {
        if (!isDigits(lengthText))
            return {400, QStringLiteral("Content-Length is not a number")};
        // Fifteen digits fit easily in 64 bits, so the conversion below cannot overflow. The
        // digits are counted as written, leading zeros included.
        if (lengthText.size() > 15)
            return {413, QStringLiteral("Request body too large")};
        result->bodyLength = lengthText.toLongLong();
        if (result->bodyLength > limits.maxBodyBytes)
            return {413, QStringLiteral("Request body too large")};
    } else if (verb == "POST" || verb == "PUT" || verb == "PATCH") {
        // A verb that usually carries a body must state its length, if only 0; the others count as
        // having no body when they state none.
        return {400, QStringLiteral("Missing Content-Length")};
    }
    return {};
}

RequestScreen::Verdict RequestScreen::checkCaller(const Head &head, const Reached &reached)
{
    // With two Host headers, different readers could pick different ones, so exactly one is
    // accepted.
    if (head.hosts.size() != 1)
        return {400, head.hosts.isEmpty() ? QStringLiteral("Missing Host header")
                                          : QStringLiteral("Duplicated Host header")};
    if (!namesServer(head.hosts.constFirst(), reached))
        return {421, QStringLiteral("This data server answers only requests addressed to it by its own address")};
    // Browsers add these headers themselves. An Origin counts whatever its value; a Sec-Fetch-Site
    // of "none", sent when a user opens an address directly, is let through.
    const bool fromAPage = !head.origins.isEmpty()
        || std::any_of(head.fetchSites.cbegin(), head.fetchSites.cend(),
                       [](const QByteArray &site) { return site.compare("none", Qt::CaseInsensitive) != 0; });
    if (fromAPage)
        return {403, QStringLiteral("This data server does not answer web pages")};
    // The test for an empty list is needed because all_of() is true for one. When the type is sent
    // more than once, each value must be JSON.
    if (head.bodyLength > 0
        && (head.contentTypes.isEmpty()
            || !std::all_of(head.contentTypes.cbegin(), head.contentTypes.cend(), &RequestScreen::isJson)))
        return {415, QStringLiteral("A request body must be sent as application/json")};
    return {};
}

bool RequestScreen::namesServer(QByteArrayView host, const Reached &reached)
{
    // "name", "name:port", "[v6]" or "[v6]:port".
    const bool bracketed = host.startsWith('[');
    // For "localhost:8080" the colon is at 9, so the name is the nine characters before it and the
    // rest is ":8080". Within brackets the colons belong to the address, so the closing bracket
    // ends the name.
    const qsizetype nameEnd = bracketed ? host.indexOf(']') : host.indexOf(':');
    if (bracketed && nameEnd < 0)
        return false;
    const QByteArrayView name = bracketed ? host.sliced(1, nameEnd - 1) : host.first(nameEnd < 0 ? host.size() : nameEnd);
    const QByteArrayView rest = bracketed ? host.sliced(nameEnd + 1) : host.sliced(name.size());
    if (!rest.isEmpty()) {
        const QByteArrayView port = rest.sliced(1);
        // A port that is sent must be the one reached; a host without a port passes whatever the
        // port is. At most five digits reach toInt().
        if (!rest.startsWith(':') || !isDigits(port) || port.size() > 5 || port.toInt() != reached.port)
            return false;
    }
    if (name.isEmpty())
        return false;
    if (!bracketed && name.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    // Otherwise only an address written out: a name other than localhost is what a re-pointed page sends.
    QHostAddress address;
    // A "%" would introduce a scope id, which setAddress() can accept, so it is refused before
    // parsing.
    if (name.contains('%') || !address.setAddress(QString::fromLatin1(name)))
        return false;
    // Brackets and IPv6 must go together: an IPv4 address in brackets is refused.
    if (bracketed != (address.protocol() == QAbstractSocket::IPv6Protocol))
        return false;
    QHostAddress own = reached.address;
    bool mapped = false;
    // A socket serving both protocols can report an IPv4 address in its IPv6-mapped form. It is
    // brought back to plain IPv4, or the strict comparison below would not match the address the
    // client wrote.
    if (const quint32 v4 = own.toIPv4Address(&mapped); mapped)
        own = QHostAddress(v4);
    // The loopback addresses are accepted whichever address the request reached.
    return address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::LocalHostIPv6)
        || address.isEqual(own, QHostAddress::StrictConversion);
}

bool RequestScreen::isJson(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    // Parameters are cut off before comparing, so "application/json; charset=utf-8" passes; the
    // type itself must match in full, in any case.
    const QByteArrayView type = (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed();
    return type.compare("application/json", Qt::CaseInsensitive) == 0;
}
