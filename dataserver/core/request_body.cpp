/*
 * Turns request bodies into JSON objects and column values, and throws RequestError 400 for what
 * it refuses. jsonTextFault() scans the raw text for content that the JSON reader would take but
 * alter; requestObject() does the parsing and does not run that scan itself, so the two are
 * separate steps. wrappedRecord() and lookUpBody() start from requestObject() and add rules about
 * which keys may appear. The remaining functions work on an object already parsed, and nothing is
 * remembered between calls.
 */
#include "core/request_body.h"

#include "core/route_registry.h"
#include "core/table.h"
#include "core/value_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// A decimal number as sign, significant digits without leading or trailing zeros, and the power of ten of the
// last digit: "-12.50e3" is (-, "125", 1). Zero has no digits and no sign.
struct Decimal
{
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
    // Comparing member by member is enough only because decimalOf() brings equal values to one
    // form.
    bool operator==(const Decimal &) const = default;
};

// Collects the digits as if there were no point, then corrects the power of ten. "0.0120" gives
// digits "00120" with four after the point, so power -4; trimming leaves "12" and power -3. A
// second point or a stray character gives nullopt.
std::optional<Decimal> decimalOf(QByteArrayView text)
{
    Decimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        d.negative = text[i++] == '-';
    bool seenPoint = false;
    int fractionDigits = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            d.digits.append(c);
            if (seenPoint)
                ++fractionDigits;
        } else {
            return std::nullopt;
        }
    }
    qint64 exponent = 0;
    if (i < text.size()) {
        bool ok = false;
        const QByteArrayView power = text.sliced(i + 1);
        exponent = power.toByteArray().toLongLong(&ok);
        // The limit of six characters, sign included, keeps the power small before it is narrowed
        // to int; "1e" fails because its power is empty.
        if (!ok || power.size() > 6)
            return std::nullopt;
    }
    exponent -= fractionDigits;
    qsizetype lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.remove(0, lead);
    // A trailing zero moves into the power, so "100" and "1e2" both end as "1" with power 2.
    while (!d.digits.isEmpty() && d.digits.endsWith('0')) {
        d.digits.chop(1);
        ++exponent;
    }
    // "-0", "0.00" and "0e5" all become the same plain zero, whatever sign or power they were sent
    // with.
    if (d.digits.isEmpty())
        return Decimal{};
    d.exponent = int(exponent);
    return d;
}

bool exactlyRepresentable(QByteArrayView number)
{
    bool ok = false;
    const double value = number.toByteArray().toDouble(&ok);
    // A number beyond a double's range, such as 1e400, ends here and is not compared.
    if (!ok || !std::isfinite(value))
        return false;
    const auto sent = decimalOf(number);
    const auto held = decimalOf(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    return sent && held && *sent == *held;
}

// The UTF-16 unit of the "\\uXXXX" escape at `at`; -1 when there is none there or its digits are not hex.
int escapedUnit(QByteArrayView text, qsizetype at)
{
    // The length test also lets callers ask about a position past the end of the text, as the look
    // for a second escape may do.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    bool ok = false;
    const int unit = text.sliced(at + 2, 4).toByteArray().toInt(&ok, 16);
    return ok ? unit : -1;
}

QString unpairedSurrogate()
{
    return QStringLiteral("A \\u escape of half a character (an unpaired surrogate) inside a JSON string");
}

// Accepts these characters in any order, so a run like "1-2" is taken whole; whether it is a
// number is decided in exactlyRepresentable().
bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

// Walks the text once and returns the first fault it meets. Strings are stepped over as units, so
// digits inside them are not judged as numbers, and the structure of the JSON is not checked.
QString jsonTextFault(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Without the cast, the bytes of non-ASCII letters would count as control
                // characters wherever char is signed.
                if (uchar(text[i]) < 0x20)
                    return QStringLiteral("Control character inside a JSON string");
                if (text[i] != '\\')
                    continue;
                if (i + 1 < text.size() && text[i + 1] == 'u') {
                    // Qt's reader joins a lone high surrogate with whatever follows, so "a\ud800b" would be
                    // stored as "a" and a character that was never sent, the "b" gone.
                    const int unit = escapedUnit(text, i);
                    // A pair starts with its high half, so a low half met here has no partner
                    // before it.
                    if (unit >= 0xdc00 && unit <= 0xdfff)
                        return unpairedSurrogate();
                    if (unit >= 0xd800 && unit <= 0xdbff) {
                        // The low half must follow at once as an escape of its own. A missing one
                        // gives -1, which is below 0xdc00 and so is refused too.
                        const int low = escapedUnit(text, i + 6);
                        if (low < 0xdc00 || low > 0xdfff)
                            return unpairedSurrogate();
                        i += 6;
                    }
                    // Leaves `i` on the last hex digit, and the loop's own step moves past it. For
                    // a pair, the 6 added before makes it twelve characters in all.
                    i += 5;
                    continue;
                }
                // Steps over the escaped character, so that \" does not end the string.
                ++i;
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const qsizetype start = i;
            while (i < text.size() && isNumberChar(text[i]))
                ++i;
            const QByteArrayView number = text.sliced(start, i - start);
            if (!exactlyRepresentable(number))
                return QStringLiteral("The number %1 cannot be stored exactly").arg(QString::fromLatin1(number));
        } else {
            ++i;
        }
    }
    return {};
}

void screenJsonText(QByteArrayView text)
{
    const QString fault = jsonTextFault(text);
    if (!fault.isEmpty())
        throw RequestError{400, fault};
}

// An empty body is a parse error, and valid JSON that is an array gets its own message; both are
// 400.
QJsonObject requestObject(const HttpRequest &request)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw RequestError{400, QStringLiteral("Malformed JSON: %1").arg(error.errorString())};
    if (!document.isObject())
        throw RequestError{400, QStringLiteral("Expected a JSON object")};
    return document.object();
}

QJsonObject wrappedRecord(const HttpRequest &request, const QString &wrapper)
{
    const QJsonObject body = requestObject(request);
    if (wrapper.isEmpty())
        return body;
    const auto found = body.constFind(wrapper);
    if (found == body.constEnd())
        throw RequestError{400, QStringLiteral("Missing \"%1\"").arg(wrapper)};
    if (!found->isObject())
        throw RequestError{400, QStringLiteral("\"%1\" must be a JSON object").arg(wrapper)};
    // Other keys are looked for only after the wrapper has been found to hold an object, so a
    // missing wrapper is reported before an unknown key.
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        if (it.key() != wrapper)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
    return found->toObject();
}

void requireKeys(const QJsonObject &record, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QJsonValue value = record.value(key);
        // A text of blanks counts as empty, while 0 and false count as sent.
        if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
            throw RequestError{400, QStringLiteral("\"%1\" is required").arg(key)};
    }
}

QJsonObject lookUpBody(const HttpRequest &request, const QList<BodyKey> &keys)
{
    const QJsonObject body = requestObject(request);
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        const auto known = std::find_if(keys.cbegin(), keys.cend(), [&](const BodyKey &k) { return k.name == it.key(); });
        if (known == keys.cend())
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
        // A null under a known key fails here, even for an optional key: leaving a key out is the
        // way to send nothing.
        if (it.value().type() != known->type)
            throw RequestError{400, QStringLiteral("\"%1\" must be %2")
                                        .arg(it.key(), known->type == QJsonValue::Double ? QStringLiteral("a number")
                                                                                         : QStringLiteral("a text"))};
    }
    // Only presence is left to test, since the types were checked above; an empty text satisfies a
    // required key.
    for (const BodyKey &key : keys) {
        if (key.required && !body.contains(key.name))
            throw RequestError{400, QStringLiteral("\"%1\" is required").arg(key.name)};
    }
    return body;
}

QVariantMap columnValues(const Table &table, const QJsonObject &record,
                         const std::function<QString(const QString &)> &rename)
{
    QVariantMap values;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        // Tested on the key as sent, before `rename` is applied.
        if (it.key() == QLatin1String(Table::idColumn))
            continue;
        const Column *column = table.column(rename ? rename(it.key()) : it.key());
        // The message names the key as the client sent it, not the renamed one, so the sender can
        // recognise it.
        if (!column)
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
        // Stored under the column's name; if two sent keys are renamed to one column, the later
        // one replaces the earlier.
        values.insert(column->name, ValueCodec::fromJson(*column, it.value()));
    }
    return values;
}

QString bodyText(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (!value.isString())
        throw RequestError{400, QStringLiteral("\"%1\" must be a text").arg(key)};
    return value.toString();
}

QString sentBodyText(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    // Only a missing key and null are let through as ""; a number still reaches bodyText() and is
    // refused.
    return value.isUndefined() || value.isNull() ? QString() : bodyText(body, key);
}
