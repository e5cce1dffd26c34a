#include "kit/compact_rows.h"

#include <QJsonDocument>

#include <QHashFunctions>

namespace CompactRowsText {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the string that opens at `at` (its closing quote included).
qsizetype afterString(const char *text, qsizetype at, qsizetype end)
{
    for (qsizetype i = at + 1; i < end; ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return end;
}

// The end of the value that starts at `at`: the first comma, closing brace or bracket outside strings and
// outside the value's own brackets, blanks before it left out.
qsizetype afterValue(const char *text, qsizetype at, qsizetype end)
{
    int depth = 0;
    qsizetype last = at; // after the value's last byte that is no blank
    for (qsizetype i = at; i < end; ++i) {
        const char c = text[i];
        if (c == '"') {
            i = afterString(text, i, end) - 1;
            last = i + 1;
            continue;
        }
        if (depth == 0 && (c == ',' || c == '}' || c == ']'))
            return last;
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        if (!isBlank(c))
            last = i + 1;
    }
    return last;
}

qsizetype afterBlanks(const char *text, qsizetype at, qsizetype end)
{
    while (at < end && isBlank(text[at]))
        ++at;
    return at;
}

// The keys (as written, quotes included) and the values of the object `text` of `size` bytes, braces included;
// false for an object it cannot take apart.
bool membersOf(const char *text, qsizetype size, CompactRows::Spans &keys, CompactRows::Spans &values)
{
    keys.clear();
    values.clear();
    if (size < 2 || text[0] != '{' || text[size - 1] != '}')
        return false;
    const qsizetype end = size - 1; // the closing brace
    qsizetype at = afterBlanks(text, 1, end);
    while (at < end) {
        if (text[at] != '"')
            return false;
        const qsizetype keyEnd = afterString(text, at, end);
        keys.append({at, keyEnd - at});
        at = afterBlanks(text, keyEnd, end);
        if (at >= end || text[at] != ':')
            return false;
        at = afterBlanks(text, at + 1, end);
        const qsizetype valueEnd = afterValue(text, at, end);
        if (valueEnd <= at)
            return false;
        values.append({at, valueEnd - at});
        at = afterBlanks(text, valueEnd, end);
        if (at < end) {
            if (text[at] != ',')
                return false;
            at = afterBlanks(text, at + 1, end);
        }
    }
    return true;
}

void appendVarint(QByteArray &bytes, quint64 value)
{
    while (value >= 0x80) {
        bytes += char(quint8(value) | 0x80);
        value >>= 7;
    }
    bytes += char(value);
}

quint64 readVarint(const char *&at)
{
    quint64 value = 0;
    int shift = 0;
    for (;;) {
        const quint8 byte = quint8(*at++);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
        shift += 7;
    }
}

} // namespace CompactRowsText

// What only adding rows needs: per shape and column, a look-up of the values kept once (open addressing over
// their places, each slot the place plus one, 0 for none, with each place's hash beside the pool), and whether the
// column still takes values it has not kept.
struct CompactRows::Building
{
    struct Column
    {
        QList<quint32> slots;
        QList<quint32> hashes; // by place
        qsizetype seen = 0;
        bool closed = false;
    };
    QList<QList<Column>> columns; // by shape, then column
    Spans keys;
    Spans values;
};

CompactRows::CompactRows() = default;
CompactRows::~CompactRows() = default;
CompactRows::CompactRows(CompactRows &&other) noexcept = default;
CompactRows &CompactRows::operator=(CompactRows &&other) noexcept = default;

CompactRows::CompactRows(const CompactRows &other)
    : m_shapes(other.m_shapes), m_bytes(other.m_bytes), m_starts(other.m_starts), m_shapeOf(other.m_shapeOf),
      m_building(other.m_building ? std::make_unique<Building>(*other.m_building) : nullptr)
{
}

CompactRows &CompactRows::operator=(const CompactRows &other)
{
    if (this != &other)
        *this = CompactRows(other);
    return *this;
}

QByteArrayView CompactRows::Pool::at(qsizetype place) const
{
    const quint32 start = place > 0 ? ends.at(place - 1) : 0;
    return QByteArrayView(texts.constData() + start, ends.at(place) - start);
}

bool CompactRows::objectSpans(const QByteArray &body, Spans &spans)
{
    const char *text = body.constData();
    const qsizetype size = body.size();
    int depth = 0;
    bool inString = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            if (depth == 1 && c == '{')
                start = i;
            ++depth;
            break;
        case '}':
        case ']':
            --depth;
            if (depth == 1 && c == '}')
                spans.append({start, i + 1 - start});
            break;
        default:
            break;
        }
    }
    return depth == 0 && !inString;
}

qint32 CompactRows::shapeOf(const char *bytes, const Spans &keys)
{
    // The shapes a list may have: a few (the rows of two registers in one answer); past them rows are kept whole.
    constexpr qsizetype mostShapes = 64;
    const auto sameKeys = [&](const QByteArrayList &shape) {
        if (shape.size() != keys.size())
            return false;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (QByteArrayView(bytes + keys.at(k).first, keys.at(k).second) != QByteArrayView(shape.at(k)))
                return false;
        }
        return true;
    };
    // Most rows have the keys of the row before them.
    const qint32 previous = m_shapeOf.isEmpty() ? -1 : m_shapeOf.constLast();
    if (previous >= 0 && sameKeys(m_shapes.at(previous).keys))
        return previous;
    for (qsizetype s = 0; s < m_shapes.size(); ++s) {
        if (sameKeys(m_shapes.at(s).keys))
            return qint32(s);
    }
    if (m_shapes.size() >= mostShapes)
        return -1;
    Shape shape;
    shape.keys.reserve(keys.size());
    for (const auto &[at, length] : keys)
        shape.keys << QByteArray(bytes + at, length);
    shape.pools.resize(keys.size());
    m_shapes << shape;
    m_building->columns.append(QList<Building::Column>(keys.size()));
    return qint32(m_shapes.size() - 1);
}

void CompactRows::appendValue(qint32 shape, qsizetype column, QByteArrayView value)
{
    // A column keeps its values once until it has taken many and most of them came once: such a column (a number,
    // a moment) keeps its later values in the row, where a place among them would cost more than the value, and
    // what it kept stays where it is.
    constexpr qsizetype keptBeforeJudging = 4096;
    Building::Column &building = m_building->columns[shape][column];
    Pool &pool = m_shapes[shape].pools[column];
    ++building.seen;
    if (building.closed) {
        CompactRowsText::appendVarint(m_bytes, (quint64(value.size()) << 1) | 1);
        m_bytes.append(value.data(), value.size());
        return;
    }
    const quint32 hash = quint32(qHash(value));
    if (building.slots.isEmpty())
        building.slots.resize(64);
    quint32 mask = quint32(building.slots.size() - 1);
    quint32 slot = hash & mask;
    for (quint32 held; (held = building.slots.at(slot)) != 0; slot = (slot + 1) & mask) {
        const quint32 place = held - 1;
        if (building.hashes.at(place) == hash && pool.at(place) == value) {
            CompactRowsText::appendVarint(m_bytes, quint64(place) << 1);
            return;
        }
    }
    if (pool.ends.size() >= keptBeforeJudging && pool.ends.size() * 2 > building.seen) {
        // Closed: its values are no longer looked up either, and its look-up goes.
        building.closed = true;
        building.slots = {};
        building.hashes = {};
        CompactRowsText::appendVarint(m_bytes, (quint64(value.size()) << 1) | 1);
        m_bytes.append(value.data(), value.size());
        return;
    }
    const quint32 place = quint32(pool.ends.size());
    pool.texts.append(value.data(), value.size());
    pool.ends.append(quint32(pool.texts.size()));
    building.hashes.append(hash);
    building.slots[slot] = place + 1;
    if (building.hashes.size() * 2 > building.slots.size()) {
        // Half full: twice the slots, every place put again by its hash.
        QList<quint32> slots(building.slots.size() * 2, 0);
        mask = quint32(slots.size() - 1);
        for (quint32 kept = 0; kept < quint32(building.hashes.size()); ++kept) {
            quint32 at = building.hashes.at(kept) & mask;
            while (slots.at(at) != 0)
                at = (at + 1) & mask;
            slots[at] = kept + 1;
        }
        building.slots = std::move(slots);
    }
    CompactRowsText::appendVarint(m_bytes, quint64(place) << 1);
}

void CompactRows::append(QByteArrayView object)
{
    if (!m_building)
        m_building = std::make_unique<Building>();
    if (m_starts.isEmpty())
        m_starts.append(0);
    const char *bytes = object.data();
    Spans &keys = m_building->keys;
    Spans &values = m_building->values;
    const qint32 shape = CompactRowsText::membersOf(bytes, object.size(), keys, values) ? shapeOf(bytes, keys) : -1;
    if (shape >= 0) {
        for (qsizetype v = 0; v < values.size(); ++v)
            appendValue(shape, v, QByteArrayView(bytes + values.at(v).first, values.at(v).second));
    } else {
        m_bytes.append(bytes, object.size());
    }
    m_shapeOf.append(qint8(shape));
    m_starts.append(quint32(m_bytes.size()));
}

void CompactRows::finish()
{
    m_building.reset();
    // Held for as long as the list is: no room beyond what they hold.
    m_bytes.squeeze();
    m_starts.squeeze();
    m_shapeOf.squeeze();
    for (Shape &shape : m_shapes) {
        for (Pool &pool : shape.pools) {
            pool.texts.squeeze();
            pool.ends.squeeze();
        }
    }
}

QByteArray CompactRows::text(qsizetype index) const
{
    const char *at = m_bytes.constData() + m_starts.at(index);
    const qsizetype length = m_starts.at(index + 1) - m_starts.at(index);
    const qint8 shapeIndex = m_shapeOf.at(index);
    if (shapeIndex < 0)
        return QByteArray(at, length);
    // The object written again with its keys before its values, as the server sent it but for blanks.
    const Shape &shape = m_shapes.at(shapeIndex);
    QByteArray object;
    object.reserve(length + 2 + shape.keys.size() * 32);
    object += '{';
    for (qsizetype k = 0; k < shape.keys.size(); ++k) {
        if (k > 0)
            object += ',';
        object += shape.keys.at(k);
        object += ':';
        const quint64 code = CompactRowsText::readVarint(at);
        if (code & 1) {
            const qsizetype size = qsizetype(code >> 1);
            object.append(at, size);
            at += size;
        } else {
            const QByteArrayView value = shape.pools.at(k).at(qsizetype(code >> 1));
            object.append(value.data(), value.size());
        }
    }
    object += '}';
    return object;
}

QJsonObject CompactRows::row(qsizetype index) const
{
    return QJsonDocument::fromJson(text(index)).object();
}
