#pragma once

#include "platform/json_body.h"
#include "kit/list_helpers.h"
#include "records/record_type.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// What a writer should have put under each key of its record. A writer's test fills every field of its form with
// a value of its own, so that a key written from the wrong field shows here as a value that belongs elsewhere.
using ExpectedKeys = QList<std::pair<QString, QString>>;

namespace KeyByKey {

// The mismatches of `written` (key -> value, in the record's order) against `expected`, one line each; "" when
// every key holds what it should. A key `expected` leaves out must be empty, so a field written into a key nobody
// expected shows too. The expected values must differ from one another (empty ones aside), or a swap of two keys
// would pass unseen: a test that repeats a value is told so, unless the repeating key is one of `repeats` (a key
// the writer fills from the same field as another on purpose).
inline QString mismatches(const QList<std::pair<QString, QString>> &written, const ExpectedKeys &expected,
                          const QStringList &repeats = {})
{
    QStringList lines;
    QStringList writtenKeys;
    for (const auto &[key, value] : written)
        writtenKeys << key;
    QSet<QString> seenKeys;
    QHash<QString, QString> keyOfValue;
    for (const auto &[key, value] : expected) {
        if (!writtenKeys.contains(key))
            lines << QStringLiteral("the record has no key \"%1\"").arg(key);
        if (seenKeys.contains(key))
            lines << QStringLiteral("the key \"%1\" is expected twice").arg(key);
        seenKeys.insert(key);
        if (value.isEmpty() || repeats.contains(key))
            continue;
        if (keyOfValue.contains(value))
            lines << QStringLiteral("\"%1\" and \"%2\" both expect \"%3\": give the form distinct values")
                         .arg(keyOfValue.value(value), key, value);
        else
            keyOfValue.insert(value, key);
    }
    for (const auto &[key, value] : written) {
        QString wanted;
        for (const auto &[expectedKey, expectedValue] : expected) {
            if (expectedKey == key)
                wanted = expectedValue;
        }
        if (value == wanted)
            continue;
        const QString from = keyOfValue.value(value);
        lines << QStringLiteral("\"%1\" holds \"%2\"%3, expected \"%4\"")
                     .arg(key, value, from.isEmpty() ? QString() : QStringLiteral(" (the value of \"%1\")").arg(from),
                          wanted);
    }
    return lines.join(QLatin1Char('\n'));
}

// Each field of a record, under its key.
template <typename Record>
QList<std::pair<QString, QString>> valuesOf(const Record &record, const RecordFields<Record> &fields)
{
    QList<std::pair<QString, QString>> values;
    for (const RecordField<Record> &field : fields)
        values.append({field.key, record.*field.member});
    return values;
}

// Each value of a body as text (a number as its digits, null as ""), under its key.
inline QList<std::pair<QString, QString>> valuesOf(const JsonBody &body)
{
    QList<std::pair<QString, QString>> values;
    for (const QString &key : body.keys())
        values.append({key, jsonText(body.value(key))});
    return values;
}

template <typename Record>
QString mismatches(const Record &record, const RecordFields<Record> &fields, const ExpectedKeys &expected,
                   const QStringList &repeats = {})
{
    return mismatches(valuesOf(record, fields), expected, repeats);
}

template <typename Record>
QString mismatches(const Record &record, const ExpectedKeys &expected, const QStringList &repeats = {})
{
    return mismatches(valuesOf(record, Record::fields()), expected, repeats);
}

inline QString mismatches(const JsonBody &body, const ExpectedKeys &expected, const QStringList &repeats = {})
{
    return mismatches(valuesOf(body), expected, repeats);
}

} // namespace KeyByKey

// Fails the test with every mismatch when a written record (or body) does not hold, key by key, what `expected`
// says (see KeyByKey::mismatches).
#define COMPARE_KEY_BY_KEY(...)                                                                                        \
    do {                                                                                                               \
        const QString keyByKeyProblems = KeyByKey::mismatches(__VA_ARGS__);                                            \
        QVERIFY2(keyByKeyProblems.isEmpty(), qPrintable(QLatin1Char('\n') + keyByKeyProblems));                      \
    } while (false)
