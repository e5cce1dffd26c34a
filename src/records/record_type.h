#pragma once

#include "platform/json_body.h"
#include "records/row_values.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A record that crosses screens (one screen writes it, others read it) is one plain struct of texts and one list
// of its fields: each field's key on the wire and the member that holds it, in the order the writers send them.
// From that list come the body a writer sends and the struct a reader fills, so no screen spells a key of the
// record itself. docs/records.md shows the shape; src/records/ holds the record types.
template <typename Record>
struct RecordField
{
    QString key;
    QString Record::*member = nullptr;
};

template <typename Record>
using RecordFields = QList<RecordField<Record>>;

namespace RecordType {

// The keys of the fields, in their order.
template <typename Record>
QStringList keys(const RecordFields<Record> &fields)
{
    QStringList names;
    names.reserve(fields.size());
    for (const RecordField<Record> &field : fields)
        names.append(field.key);
    return names;
}

// The fields named by `keys`, in the order of `keys`: the part of a record that one writer sends, in its own
// order. A key the record does not have is left out (a test of the record holds its writers' keys to its own).
template <typename Record>
RecordFields<Record> picked(const RecordFields<Record> &fields, const QStringList &keys)
{
    RecordFields<Record> chosen;
    chosen.reserve(keys.size());
    for (const QString &key : keys) {
        for (const RecordField<Record> &field : fields) {
            if (field.key == key) {
                chosen.append(field);
                break;
            }
        }
    }
    return chosen;
}

// The record as a request body: every field as its text, keys in the order of `fields`.
template <typename Record>
JsonBody toBody(const Record &record, const RecordFields<Record> &fields)
{
    JsonBody body;
    for (const RecordField<Record> &field : fields)
        body.add(field.key, record.*field.member);
    return body;
}

// The record a row of the data server gives: each value in its text form (a JSON number as its digits, 12.5 as
// "12.5"), a missing or null value as "". Keys the record does not have are ignored.
template <typename Record>
Record fromRow(const QJsonObject &row, const RecordFields<Record> &fields)
{
    Record record;
    for (const RecordField<Record> &field : fields)
        record.*field.member = jsonText(row.value(field.key));
    return record;
}

} // namespace RecordType
