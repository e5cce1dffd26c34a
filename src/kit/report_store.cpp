#include "kit/report_records.h"

#include "kit/report_record_parts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <mutex>
#include <utility>

namespace {

// Where each object of a list answer lies in its text: its first byte and its length.
using Spans = QList<std::pair<qsizetype, qsizetype>>;

// The objects of a JSON array text that QJsonDocument read whole, found by their braces outside strings.
bool objectSpans(const QByteArray &body, Spans &spans)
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

// The rows written anew, one after another, for records that come as rows.
QByteArray writtenRows(const QList<ReportRecord> &records, Spans &spans)
{
    QByteArray bytes;
    for (const ReportRecord &record : records) {
        const QByteArray text = QJsonDocument(record.row).toJson(QJsonDocument::Compact);
        spans.append({bytes.size(), text.size()});
        bytes += text;
    }
    return bytes;
}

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

// The keys (as written, quotes included) and the values of the object at `span` of a text QJsonDocument read
// whole; false for an object it cannot take apart.
bool membersOf(const char *text, std::pair<qsizetype, qsizetype> span, Spans &keys, Spans &values)
{
    keys.clear();
    values.clear();
    const qsizetype end = span.first + span.second - 1; // the closing brace
    qsizetype at = afterBlanks(text, span.first + 1, end);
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

} // namespace

bool ReportStore::read(const QByteArray &body, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    *this = ReportStore();
    QList<ReportRecord> records;
    if (!ReportRecords::prepare(body, keys, dates, records))
        return false;
    Spans spans;
    spans.reserve(records.size());
    if (objectSpans(body, spans) && spans.size() == records.size()) {
        keep(records, body, spans, keys, dates.has_value());
    } else {
        spans.clear();
        keep(records, writtenRows(records, spans), spans, keys, dates.has_value());
    }
    return true;
}

struct ReportStore::LastSearch
{
    std::mutex lock;
    QList<int> among; // held, so that no other list takes its place while it is compared with
    QString lowered;
    QList<int> found;
};

ReportStore ReportStore::of(const QList<Row> &rows, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    ReportStore store;
    const QList<ReportRecord> records = ReportRecords::prepare(rows, keys, dates);
    Spans spans;
    spans.reserve(records.size());
    const QByteArray text = writtenRows(records, spans);
    store.keep(records, text, spans, keys, dates.has_value());
    return store;
}

void ReportStore::keepRow(const QByteArray &text, std::pair<qsizetype, qsizetype> span, Spans &keys, Spans &values)
{
    // The shapes a list may have: a few (the rows of two registers in one answer); past them rows are kept whole.
    constexpr qsizetype mostShapes = 64;
    Record &record = m_records.last();
    const char *bytes = text.constData();
    const auto sameKeys = [&](const QByteArrayList &shape) {
        if (shape.size() != keys.size())
            return false;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (QByteArrayView(bytes + keys.at(k).first, keys.at(k).second) != QByteArrayView(shape.at(k)))
                return false;
        }
        return true;
    };
    if (membersOf(bytes, span, keys, values)) {
        // Most rows have the keys of the row before them.
        const qint32 previous = m_records.size() > 1 ? m_records.at(m_records.size() - 2).shape : -1;
        qint32 shape = previous >= 0 && sameKeys(m_shapes.at(previous)) ? previous : -1;
        for (qsizetype s = 0; shape < 0 && s < m_shapes.size(); ++s) {
            if (sameKeys(m_shapes.at(s)))
                shape = qint32(s);
        }
        if (shape < 0 && m_shapes.size() < mostShapes) {
            QByteArrayList written;
            written.reserve(keys.size());
            for (const auto &[at, length] : std::as_const(keys))
                written << QByteArray(bytes + at, length);
            m_shapes << written;
            shape = qint32(m_shapes.size() - 1);
        }
        if (shape >= 0) {
            record.shape = shape;
            record.row.offset = quint32(m_bytes.size());
            for (qsizetype v = 0; v < values.size(); ++v) {
                if (v > 0)
                    m_bytes += ',';
                m_bytes.append(bytes + values.at(v).first, values.at(v).second);
            }
            record.row.length = quint32(m_bytes.size() - record.row.offset);
            return;
        }
    }
    record.row.offset = quint32(m_bytes.size());
    record.row.length = quint32(span.second);
    m_bytes.append(bytes + span.first, span.second);
}

void ReportStore::keep(const QList<ReportRecord> &records, const QByteArray &text, const Spans &spans,
                       const ReportKeys &keys, bool withDates)
{
    m_lastSearch = std::make_shared<LastSearch>();
    m_records.reserve(records.size());
    m_ownGenerateKeys = !keys.generateKeys.isEmpty();
    if (m_ownGenerateKeys)
        m_generate.reserve(records.size());
    if (withDates)
        m_dates.reserve(records.size());
    const bool amounts = !keys.amountKey.isEmpty();
    if (amounts)
        m_amounts.reserve(records.size());
    m_sumKeys = keys.sumKeys.size();
    m_sums.reserve(records.size() * m_sumKeys);
    m_paiseSums.reserve(records.size() * m_sumKeys);
    const bool picked = !keys.pickedKey.isEmpty();
    QHash<QString, qint32> pickedPlaces;
    if (picked)
        m_picked.reserve(records.size());
    QSet<QStringList> suggestionCombinations;
    const std::shared_ptr<ReportFigures> figures = keys.figures ? keys.figures() : nullptr;
    // The values alone are shorter than the text they came in.
    m_bytes.reserve(text.size());
    Spans memberKeys;
    Spans memberValues;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const ReportRecord &record = records.at(i);
        m_records.append(Record());
        keepRow(text, spans.at(i), memberKeys, memberValues);
        Record &kept = m_records.last();
        const QString search = ReportRecords::joinedSearchText(record.searchTexts);
        kept.search = {quint32(m_searchTexts.size()), quint32(search.size())};
        m_searchTexts += search;
        if (m_ownGenerateKeys) {
            const QString generate = ReportRecords::joinedSearchText(record.generateTexts);
            m_generate.append({quint32(m_generateTexts.size()), quint32(generate.size())});
            m_generateTexts += generate;
        }
        if (withDates)
            m_dates.append({record.start, record.end, record.startDay});
        if (amounts)
            m_amounts.append(ReportRecords::amountOf(record.row, keys));
        for (const QString &key : keys.sumKeys) {
            // The same figures ReportRecords::sumOf and paiseSumsOf read of the row.
            m_sums.append(ReportRecords::summedAmount(record.row, key));
            m_paiseSums.append(LineArithmetic::paiseOf(record.row.value(key)));
        }
        if (picked) {
            const QString pickedText = jsonText(record.row.value(keys.pickedKey));
            const auto place = pickedPlaces.constFind(pickedText);
            if (place != pickedPlaces.cend()) {
                m_picked.append(*place);
            } else {
                m_picked.append(qint32(m_pickedTexts.size()));
                pickedPlaces.insert(pickedText, qint32(m_pickedTexts.size()));
                m_pickedTexts.append(pickedText);
            }
        }
        if (figures)
            figures->read(record.row);
        if (!keys.ownSuggestionKeys.isEmpty()) {
            QStringList combination;
            combination.reserve(keys.ownSuggestionKeys.size());
            for (const QString &key : keys.ownSuggestionKeys) {
                const QJsonValue value = record.row.value(key);
                // A text and a number of the same digits are two values; a missing and a null one stay apart too.
                combination << QString::number(int(value.type())) + jsonText(value);
            }
            if (!suggestionCombinations.contains(combination)) {
                suggestionCombinations.insert(combination);
                m_suggestionRows.append(ReportRecords::onlyKeys(record.row, keys.ownSuggestionKeys));
            }
        }
    }
    // Held for as long as the report is open: no room beyond what they hold.
    m_bytes.squeeze();
    m_searchTexts.squeeze();
    m_generateTexts.squeeze();
    m_suggestionRows.squeeze();
    m_ownSuggestionTexts = ReportRecords::OwnSuggestionTexts::of(m_suggestionRows, keys.ownSuggestionKeys,
                                                                keys.ownSuggestionText);
    if (figures) {
        figures->finish();
        m_figures = figures;
    }
    m_listed = ReportRecords::listedPlaces(records, keys);
    m_suggestions = ReportRecords::gatherSuggestions(ReportRecords::suggestionSource(records, m_listed, keys));
}

Row ReportStore::row(int record) const
{
    const Record &kept = m_records.at(record);
    const char *bytes = m_bytes.constData() + kept.row.offset;
    const qsizetype length = kept.row.length;
    if (kept.shape < 0)
        return QJsonDocument::fromJson(QByteArray::fromRawData(bytes, length)).object();
    // The object written again with its keys before its values, as the server sent it but for blanks.
    const QByteArrayList &keys = m_shapes.at(kept.shape);
    QByteArray object;
    object.reserve(length + 2 + keys.size() * 24);
    object += '{';
    qsizetype at = 0;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const qsizetype end = afterValue(bytes, at, length);
        if (k > 0)
            object += ',';
        object += keys.at(k);
        object += ':';
        object.append(bytes + at, end - at);
        at = end + 1; // past the comma
    }
    object += '}';
    return QJsonDocument::fromJson(object).object();
}

QList<Row> ReportStore::rows(const QList<int> &records) const
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (int record : records)
        rows << row(record);
    return rows;
}

QJsonArray ReportStore::array(const QList<int> &records) const
{
    QJsonArray array;
    for (int record : records)
        array.append(row(record));
    return array;
}


QList<int> ReportStore::matching(const QList<int> &records, const QString &search) const
{
    const QString lowered = ReportRecords::loweredSearch(search);
    if (lowered.isEmpty())
        return records;
    // A text that holds the last search's, over the same records, is found only where that one was: each record
    // whose texts hold the new text holds the old one.
    QList<int> among = records;
    if (m_lastSearch) {
        const std::lock_guard<std::mutex> hold(m_lastSearch->lock);
        const LastSearch &last = *m_lastSearch;
        if (!last.lowered.isEmpty() && last.among.size() == records.size()
            && last.among.constData() == records.constData() && lowered.contains(last.lowered))
            among = last.found;
    }
    const QStringView texts(m_searchTexts);
    QList<int> kept;
    kept.reserve(among.size());
    for (int record : std::as_const(among)) {
        const Span &span = m_records.at(record).search;
        if (ReportRecords::containsSearch(texts.sliced(span.offset, span.length), lowered))
            kept << record;
    }
    if (m_lastSearch) {
        const std::lock_guard<std::mutex> hold(m_lastSearch->lock);
        m_lastSearch->among = records;
        m_lastSearch->lowered = lowered;
        m_lastSearch->found = kept;
    }
    return kept;
}

QList<int> ReportStore::matchingOnGenerate(const QList<int> &records, const QString &search) const
{
    if (!m_ownGenerateKeys)
        return matching(records, search);
    const QString lowered = ReportRecords::loweredSearch(search);
    if (lowered.isEmpty())
        return records;
    const QStringView texts(m_generateTexts);
    QList<int> kept;
    for (int record : records) {
        const Span &span = m_generate.at(record);
        if (ReportRecords::containsSearch(texts.sliced(span.offset, span.length), lowered))
            kept << record;
    }
    return kept;
}

QList<int> ReportStore::withinDates(const QList<int> &records, const ReportDateRule &rule, const QDateTime &from,
                                    const QDateTime &to) const
{
    // Read without a date rule, no record has a date the rule can read.
    if (m_dates.isEmpty())
        return {};
    return ReportRecords::passingDates(m_dates, records, rule, from, to);
}

QList<int> ReportStore::picked(const QList<int> &records, const QString &text) const
{
    // Read without a picked key, no record has a text to match.
    if (m_picked.isEmpty())
        return {};
    const qint32 wanted = qint32(m_pickedTexts.indexOf(text));
    QList<int> kept;
    if (wanted < 0)
        return kept;
    for (int record : records) {
        if (m_picked.at(record) == wanted)
            kept << record;
    }
    return kept;
}

QList<ExactAmount> ReportStore::sumsOf(const QList<int> &records) const
{
    QList<ExactAmount> sums(m_sumKeys);
    for (int record : records) {
        const ExactAmount *amounts = m_sums.constData() + record * m_sumKeys;
        ExactAmount *sum = sums.data();
        for (qsizetype key = 0; key < m_sumKeys; ++key)
            sum[key].add(amounts[key]);
    }
    return sums;
}

QList<LineArithmetic::Paise> ReportStore::paiseSumsOf(const QList<int> &records) const
{
    QList<LineArithmetic::Paise> sums(m_sumKeys, 0);
    for (int record : records) {
        const LineArithmetic::Paise *amounts = m_paiseSums.constData() + record * m_sumKeys;
        LineArithmetic::Paise *sum = sums.data();
        for (qsizetype key = 0; key < m_sumKeys; ++key)
            sum[key] += amounts[key];
    }
    return sums;
}

QSet<QDate> ReportStore::daysOf(const QList<int> &records) const
{
    QSet<QDate> days;
    if (m_dates.isEmpty())
        return days;
    // Records listed by their dates come a day at a time: a day is looked up once for its run of records.
    QDate last;
    bool any = false;
    for (int record : records) {
        const QDate day = m_dates.at(record).startDay;
        if (any && day == last)
            continue;
        days.insert(day);
        last = day;
        any = true;
    }
    return days;
}

ShownTotal ReportStore::totalOf(const QList<int> &records) const
{
    ShownTotal total;
    total.count = records.size();
    if (m_amounts.isEmpty())
        return total;
    for (int record : records)
        total.amount += m_amounts.at(record);
    return total;
}
