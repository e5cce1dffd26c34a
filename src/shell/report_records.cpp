/*
 * Turns the rows of a JSON list answer into records carrying the texts and moments that later
 * steps compare, then orders them, drops repeated documents, searches, filters by date and sums.
 * The ReportRecords functions work on the lists they are given and share no state. ReportStore
 * prepares an answer once, in read or of, and keeps row values as bytes, key lists shared between
 * rows, and side lists indexed by record number. Its filters take record numbers and return those
 * that pass in the same order, so they can be chained. Rows are parsed back into objects on
 * request.
 */
#include "shell/report_records.h"

#include "platform/formatting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

ReportOrder ReportOrder::newestBy(const QString &dateKey)
{
    return {Kind::NewestByKey, {dateKey}};
}

ReportOrder ReportOrder::ascendingBy(const QStringList &keys)
{
    return {Kind::AscendingByKeys, keys};
}

ReportOrder ReportOrder::asSent()
{
    return {Kind::AsSent, {}};
}

namespace ReportRecords {

// Accepts a JSON number that has no fraction and lies within plus or minus 9007199254740992, the
// range in which a double holds every whole number exactly. So 12.0 gives 12, while 12.5, the text
// "12" and null give nothing.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // NaN fails the first test because it is unequal even to itself. Infinity equals its own floor
    // and is stopped by the range test, so the cast below gets a value that fits qint64.
    if (number != std::floor(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}

namespace {
// Reads from the row what ordering, searching, date filtering and suggesting compare, so that
// those steps need not parse a date or lower a text again for every comparison. The place is left
// to the caller, which knows how many records came before this one.
ReportRecord prepared(const Row &row, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    ReportRecord record;
    record.row = row;
    const ReportOrder &order = keys.order;
    std::optional<QDateTime> orderDate;
    // The newest-first order goes by its first key alone; a longer key list matters to the
    // ascending order below.
    if (order.kind == ReportOrder::Kind::NewestByKey && !order.keys.isEmpty()) {
        orderDate = Formatting::parseIsoDateTime(rowText(row, order.keys.first()));
        record.orderDate = ReportDateRule::momentOf(orderDate);
    }
    if (order.kind == ReportOrder::Kind::AscendingByKeys) {
        record.orderTexts.reserve(order.keys.size());
        for (const QString &key : order.keys)
            record.orderTexts << rowText(row, key);
    }
    if (dates) {
        // A rule on the order's date reads the date once.
        const bool onOrderDate = order.kind == ReportOrder::Kind::NewestByKey && !order.keys.isEmpty()
            && order.keys.first() == dates->fromKey;
        const std::optional<QDateTime> start =
            onOrderDate ? orderDate : Formatting::parseIsoDateTime(rowText(row, dates->fromKey));
        record.start = ReportDateRule::momentOf(start);
        // The start day is the calendar day on the local clock, not the day written in the text. A
        // start that cannot be parsed leaves it as the record was created.
        if (start)
            record.startDay = start->toLocalTime().date();
        if (!dates->toKey.isEmpty())
            record.end = ReportDateRule::momentOf(Formatting::parseIsoDateTime(rowText(row, dates->toKey)));
    }
    // Lowered here once per record, so that a later search has to lower only what was typed.
    record.searchTexts.reserve(keys.searchKeys.size());
    for (const QString &key : keys.searchKeys)
        record.searchTexts << rowText(row, key).toLower();
    for (const QString &key : keys.generateKeys)
        record.generateTexts << rowText(row, key).toLower();
    record.suggestionTexts.reserve(keys.suggestionKeys.size());
    // A missing or null value reads as "", which is never offered.
    for (const QString &key : keys.suggestionKeys)
        record.suggestionTexts << rowText(row, key);
    return record;
}
} // namespace

namespace {
// With an own key set, a row belongs to the report when it has a value other than null under that
// key; zero, false and an empty text still count as values. Without an own key every row belongs.
bool ownsRecord(const Row &row, const ReportKeys &keys)
{
    if (keys.ownKey.isEmpty())
        return true;
    const QJsonValue value = row.value(keys.ownKey);
    return !value.isUndefined() && !value.isNull();
}
} // namespace

// Places count the records kept, not the rows received: if the second of three rows is dropped,
// the third gets place 1. A record's place is therefore its index in the returned list, which
// listedPlaces and its callers rely on.
QList<ReportRecord> prepare(const QList<Row> &rows, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    QList<ReportRecord> records;
    records.reserve(rows.size());
    for (const Row &row : rows) {
        if (!ownsRecord(row, keys))
            continue;
        records << prepared(row, keys, dates);
        records.last().place = int(records.size() - 1);
    }
    return records;
}

// Reads the answer whole or not at all. One element that is no object fails the entire answer,
// whereas an object that does not belong to the report is just skipped. An empty array succeeds
// with no records.
bool prepare(const QByteArray &body, const ReportKeys &keys, const std::optional<ReportDateRule> &dates,
             QList<ReportRecord> &records)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Text that cannot be parsed gives a null document, which is no array either, so broken JSON
    // and a lone object both end here.
    if (!document.isArray())
        return false;
    const QJsonArray array = document.array();
    QList<ReportRecord> read;
    read.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return false;
        if (!ownsRecord(value.toObject(), keys))
            continue;
        read << prepared(value.toObject(), keys, dates);
        read.last().place = int(read.size() - 1);
    }
    // The caller's list is replaced only after the last element was read, so a false return leaves
    // it untouched.
    records = std::move(read);
    return true;
}

// Sorts in place and stably: records that compare equal stay in the order they had, and the
// as-sent order changes nothing.
void order(QList<ReportRecord> &records, const ReportOrder &order)
{
    switch (order.kind) {
    case ReportOrder::Kind::NewestByKey: {
        // Undated records go behind the dated ones first, so the sort below compares real moments
        // only and noDate never has to rank against them. The undated ones keep their order among
        // themselves.
        const auto undated = std::stable_partition(records.begin(), records.end(), [](const ReportRecord &record) {
            return record.orderDate != ReportDateRule::noDate;
        });
        std::stable_sort(records.begin(), undated, [](const ReportRecord &a, const ReportRecord &b) {
            return a.orderDate > b.orderDate;
        });
        break;
    }
    case ReportOrder::Kind::AscendingByKeys:
        // The first key decides, and a later key counts only where the earlier texts are equal.
        // The values are compared as text, character by character, so "10" comes before "9".
        std::stable_sort(records.begin(), records.end(), [](const ReportRecord &a, const ReportRecord &b) {
            return std::lexicographical_compare(a.orderTexts.cbegin(), a.orderTexts.cend(), b.orderTexts.cbegin(),
                                                b.orderTexts.cend());
        });
        break;
    case ReportOrder::Kind::AsSent:
        break;
    }
}

// An empty document key turns the dropping off altogether, even when further keys are given.
QList<ReportRecord> onePerDocument(const QList<ReportRecord> &records, const QString &documentKey,
                                  const QStringList &alsoKeys)
{
    if (documentKey.isEmpty())
        return records;
    return onePerDocument(records, QStringList{documentKey} + alsoKeys);
}

// Keeps the first record of each combination of document texts, in the order given, so the caller
// chooses the survivor by how it orders the list beforehand.
QList<ReportRecord> onePerDocument(const QList<ReportRecord> &records, const QStringList &documentKeys)
{
    if (documentKeys.isEmpty())
        return records;
    QList<ReportRecord> kept;
    QSet<QString> seen;
    for (const ReportRecord &record : records) {
        QStringList parts;
        for (const QString &key : documentKeys)
            parts << rowText(record.row, key);
        // A separator no text holds keeps "A" + "BC" apart from "AB" + "C".
        const QString number = parts.join(QChar(0x1f));
        if (seen.contains(number))
            continue;
        seen.insert(number);
        kept << record;
    }
    return kept;
}

namespace {
// Puts the single document key in front of the further ones. With neither set the list is empty,
// and onePerDocument then returns every record.
QStringList documentKeysOf(const ReportKeys &keys)
{
    return keys.documentKey.isEmpty() ? keys.documentKeys : QStringList{keys.documentKey} + keys.documentKeys;
}
} // namespace

// The flag decides whether repeats are dropped before or after ordering. Take a document received
// first with 1 May and then with 3 May, listed newest first: dropping first keeps the 1 May
// record, ordering first keeps the 3 May one. The records come by value because they are reordered
// here.
QList<ReportRecord> listed(QList<ReportRecord> records, const ReportKeys &keys)
{
    if (keys.firstReceivedPerDocument)
        records = onePerDocument(records, documentKeysOf(keys));
    order(records, keys.order);
    if (!keys.firstReceivedPerDocument)
        records = onePerDocument(records, documentKeysOf(keys));
    return records;
}

// Returns where the listed records stand in `records`, in listed order. Records dated 1, 3 and 2
// May, listed newest first with no repeats, give 1, 2, 0. This holds while `records` is still in
// the order prepare returned it.
QList<int> listedPlaces(const QList<ReportRecord> &records, const ReportKeys &keys)
{
    const QList<ReportRecord> kept = listed(records, keys);
    QList<int> places;
    places.reserve(kept.size());
    for (const ReportRecord &record : kept)
        places << record.place;
    return places;
}

namespace {
// The places among `rows` of the records (anything with the dates a rule reads) whose dates pass the rule.
template<typename Records>
QList<int> passingDates(const Records &records, const QList<int> &rows, const ReportDateRule &rule,
                        const QDateTime &from, const QDateTime &to)
{
    // The window depends on the rule and the two ends alone, so it is worked out once before the
    // loop.
    const ReportDateRule::Window window = rule.window(from, to);
    QList<int> passing;
    passing.reserve(rows.size());
    for (int row : rows) {
        const auto &record = records.at(row);
        if (rule.passes(record.start, record.end, window))
            passing << row;
    }
    return passing;
}
} // namespace

QList<int> withinDates(const QList<ReportRecord> &records, const QList<int> &rows, const ReportDateRule &rule,
                       const QDateTime &from, const QDateTime &to)
{
    return passingDates(records, rows, rule, from, to);
}

namespace {
// Keeps a record's search texts apart in their joined text; a text's own U+0000, and a search's, read as U+FFFD.
constexpr QChar textSeparator(u'\0');
QString withoutSeparator(QString text)
{
    return text.replace(textSeparator, QChar::ReplacementCharacter);
}
} // namespace

// The separator stops a search from matching across two texts: "ab" and "c" are joined with U+0000
// between them, so "bc" is not found. Empty texts at the front add no separator, as nothing is
// joined yet.
QString joinedSearchText(const QStringList &texts)
{
    QString joined;
    for (const QString &text : texts) {
        if (!joined.isEmpty())
            joined += textSeparator;
        joined += withoutSeparator(text);
    }
    return joined;
}

// A search needs the same replacement as the joined texts; a typed U+0000 would otherwise match
// the separator between two texts.
QString loweredSearch(const QString &search)
{
    return withoutSeparator(search.toLower());
}

// Compares exactly, so both sides must already be lowered and have their own U+0000 replaced. An
// empty search passes every record, even one with no texts.
bool containsSearch(QStringView joinedTexts, QStringView lowered)
{
    return lowered.isEmpty() || joinedTexts.contains(lowered);
}

bool passesSearch(const ReportRecord &record, const QString &loweredSearch)
{
    return containsSearch(joinedSearchText(record.searchTexts), loweredSearch);
}

// Lowers the search once for all records and returns their indexes in ascending order.
QList<int> matching(const QList<ReportRecord> &records, const QString &search)
{
    const QString lowered = loweredSearch(search);
    QList<int> rows;
    rows.reserve(records.size());
    for (int i = 0; i < int(records.size()); ++i) {
        if (passesSearch(records[i], lowered))
            rows << i;
    }
    return rows;
}

QStringList suggestions(const QList<ReportRecord> &records, const QString &typed)
{
    if (typed.isEmpty() || records.isEmpty())
        return {};
    return suggestions(gatherSuggestions(records), typed);
}

// Gathers the distinct suggestion texts key by key, and within a key in record order, each beside
// its case-folded form. The records must all be prepared with the same keys, because the first
// one's count of texts is used to index the others.
SuggestionTexts gatherSuggestions(const QList<ReportRecord> &records)
{
    SuggestionTexts texts;
    if (records.isEmpty())
        return texts;
    // One set serves all keys, so a text found under two keys is kept under the earlier one. It
    // compares texts as written: "Abc" and "ABC" are both kept.
    QSet<QString> seen;
    const qsizetype keyCount = records.first().suggestionTexts.size();
    texts.byKey.resize(keyCount);
    for (qsizetype key = 0; key < keyCount; ++key) {
        QList<SuggestionTexts::Text> &ofKey = texts.byKey[key];
        for (const ReportRecord &record : records) {
            const QString &text = record.suggestionTexts.at(key);
            if (text.isEmpty() || seen.contains(text))
                continue;
            seen.insert(text);
            ofKey.append({text, text.toCaseFolded()});
        }
        // Held for as long as the report is open: no room beyond the texts.
        ofKey.squeeze();
    }
    // Groups the same texts by the first character of their folded form. This waits until the
    // lists are complete, since a place is an index into its key's list, and it follows the same
    // order, so a group offers its texts in the order of the whole.
    for (qsizetype key = 0; key < keyCount; ++key) {
        const QList<SuggestionTexts::Text> &ofKey = texts.byKey.at(key);
        for (qsizetype place = 0; place < ofKey.size(); ++place) {
            const SuggestionTexts::Text &text = ofKey.at(place);
            if (text.folded.isEmpty())
                continue;
            SuggestionTexts::Start &start = texts.byFirst[text.folded.front()];
            start.places.append({key, place});
            start.offered.append(text.shown);
        }
    }
    // Held for as long as the report is open: no room beyond the texts.
    for (SuggestionTexts::Start &start : texts.byFirst) {
        start.places.squeeze();
        start.offered.squeeze();
    }
    return texts;
}

// Offers the texts that start with what was typed, ignoring case: "ab" finds "Abacus" but not
// "Cab". The length is tested before the start is cut out, because a shorter text has no start of
// that length. An empty text offers nothing rather than everything.
QStringList suggestions(const SuggestionTexts &texts, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    // Case folding is what a comparison that ignores case reads, one character at a time.
    const QString folded = typed.toCaseFolded();
    const QStringView wanted(folded);
    const qsizetype length = wanted.size();
    QStringList offered;
    for (const QList<SuggestionTexts::Text> &ofKey : texts.byKey) {
        for (const SuggestionTexts::Text &text : ofKey) {
            // Both sides are folded already: the start of the text is the same characters or it is not.
            if (text.folded.size() >= length && QStringView(text.folded).first(length) == wanted)
                offered << text.shown;
        }
    }
    return offered;
}

QList<Row> rowsOf(const QList<ReportRecord> &records)
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (const ReportRecord &record : records)
        rows << record.row;
    return rows;
}

// Without `undated`, rows lacking a date stay in the result, behind the dated ones. With it, a
// newest-first order moves them out of the result and appends them, in their received order, to
// whatever that list already holds.
QList<Row> ordered(const QList<Row> &rows, const ReportOrder &order, QList<Row> *undated)
{
    ReportKeys keys;
    keys.order = order;
    QList<ReportRecord> records = prepare(rows, keys);
    if (undated && order.kind == ReportOrder::Kind::NewestByKey) {
        const auto firstUndated = std::stable_partition(records.begin(), records.end(), [](const ReportRecord &record) {
            return record.orderDate != ReportDateRule::noDate;
        });
        for (auto record = firstUndated; record != records.end(); ++record)
            undated->append(record->row);
        // Erased only after the loop above has copied the rows out of these records.
        records.erase(firstUndated, records.end());
    }
    // The parameter `order` hides the function of the same name, hence the qualified call.
    ReportRecords::order(records, order);
    return rowsOf(records);
}

QList<Row> listed(const QList<Row> &rows, const ReportKeys &keys)
{
    return rowsOf(listed(prepare(rows, keys), keys));
}

double sumOf(const QList<Row> &rows, const QString &key)
{
    double sum = 0;
    for (const Row &row : rows)
        sum += summedAmount(row, key);
    return sum;
}

// A key the row lacks stays missing in the result and is not turned into null, while a null the
// row does hold is copied.
Row onlyKeys(const Row &row, const QStringList &keys)
{
    Row kept;
    for (const QString &key : keys) {
        const auto value = row.constFind(key);
        if (value != row.constEnd())
            kept.insert(key, *value);
    }
    return kept;
}

double summedAmount(const Row &row, const QString &key)
{
    return Formatting::decimalOrZero(row.value(key));
}

// Returns one sum per key, in the order of `keys`. Each row's amount becomes paise before it is
// added, not the finished total, so the result can differ from converting what sumOf returns.
QList<LineArithmetic::Paise> paiseSumsOf(const QList<Row> &rows, const QStringList &keys)
{
    QList<LineArithmetic::Paise> sums;
    for (const QString &key : keys) {
        LineArithmetic::Paise sum = 0;
        for (const Row &row : rows)
            sum += LineArithmetic::paiseOf(summedAmount(row, key));
        sums << sum;
    }
    return sums;
}

// The amount less the value under the second key, where one is set: 500 less 120 counts as 380.
// Callers check first that there is an amount key.
LineArithmetic::Paise amountOf(const Row &row, const ReportKeys &keys)
{
    LineArithmetic::Paise amount = LineArithmetic::paiseOf(row.value(keys.amountKey));
    if (!keys.lessKey.isEmpty())
        amount -= LineArithmetic::paiseOf(row.value(keys.lessKey));
    return amount;
}

// The count is filled in even for a report without an amount key; the amount then stays as
// ShownTotal starts it.
ShownTotal totalOf(const QList<Row> &rows, const ReportKeys &keys)
{
    ShownTotal total;
    total.count = rows.size();
    if (keys.amountKey.isEmpty())
        return total;
    for (const Row &row : rows)
        total.amount += amountOf(row, keys);
    return total;
}

// The day is taken on the local clock, so a moment of 20:00 UTC on 5 March shows as the 6th where
// clocks run five and a half hours ahead. A value that is no text, or a text that does not parse,
// gives an empty cell.
QString dayCell(const Row &row, const QString &dateKey)
{
    const QJsonValue value = row.value(dateKey);
    if (!value.isString())
        return QString();
    const std::optional<QDateTime> date = Formatting::parseIsoDateTime(value.toString());
    return date ? date->toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// The indexes that matching returns fit `records` because both come from the same prepared list.
QList<Row> searched(const QList<Row> &rows, const ReportKeys &keys, const QString &search)
{
    const QList<ReportRecord> records = prepare(rows, keys);
    QList<Row> passing;
    for (int row : matching(records, search))
        passing << records.at(row).row;
    return passing;
}

// Searches the texts of the generate keys in place of the search keys; a report without generate
// keys falls back to the ordinary search.
QList<Row> generated(const QList<Row> &rows, const ReportKeys &keys, const QString &search)
{
    if (keys.generateKeys.isEmpty())
        return searched(rows, keys, search);
    const QString lowered = loweredSearch(search);
    QList<Row> passing;
    for (const ReportRecord &record : prepare(rows, keys)) {
        if (containsSearch(joinedSearchText(record.generateTexts), lowered))
            passing << record.row;
    }
    return passing;
}

namespace {
// The records a report draws its suggestions from, in the order it offers their texts.
QList<ReportRecord> suggestionSource(const QList<ReportRecord> &records, const QList<int> &listed,
                                     const ReportKeys &keys)
{
    // In received order every record counts, including repeats the listing drops. In listed order
    // only the listed records are drawn from.
    if (!keys.suggestionsInListedOrder)
        return records;
    QList<ReportRecord> inOrder;
    inOrder.reserve(listed.size());
    for (int place : listed)
        inOrder << records.at(place);
    return inOrder;
}
} // namespace

QStringList suggestions(const QList<Row> &rows, const ReportKeys &keys, const QString &typed)
{
    const QList<ReportRecord> records = prepare(rows, keys);
    // The places index `records` as prepared, so the list must not be reordered between the two
    // calls.
    return suggestions(suggestionSource(records, listedPlaces(records, keys), keys), typed);
}

} // namespace ReportRecords

namespace {

// Where each object of a list answer lies in its text: its first byte and its length.
using Spans = QList<std::pair<qsizetype, qsizetype>>;

// The objects of a JSON array text that QJsonDocument read whole, found by their braces outside strings.
bool objectSpans(const QByteArray &body, Spans &spans)
{
    const char *text = body.constData();
    const qsizetype size = body.size();
    // Depth 1 is the inside of the outer array, so an object that opens there is a list element
    // and deeper ones are part of it. In [{"a":1},{"b":2}] the spans are 1 with length 7 and 9
    // with length 7.
    int depth = 0;
    bool inString = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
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
            // Tested after the depth went down, so it holds for the brace that closes a list
            // element and not for one nested inside it.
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
    // Offsets are measured from the start of these bytes, so `spans` must come in empty for span i
    // to belong to record i.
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
    // An escaped quote is stepped over. A string with no closing quote ends at `end`, so the
    // caller never reads past its range.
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
            // Steps to the closing quote, as the loop's own increment then moves past it. Commas
            // and brackets inside the string are never looked at.
            i = afterString(text, i, end) - 1;
            last = i + 1;
            continue;
        }
        // At depth 0 a closing bracket belongs to the enclosing object or array, not to this
        // value. For "12 ,", the scan stops at the comma and returns 2, leaving the blank out.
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
    // The caller passes the same two lists for each row, so what the previous row left must go
    // first. After a true return, key k belongs to value k.
    keys.clear();
    values.clear();
    // The closing brace is left out of the range, so an object without members ends the loop at
    // once and returns true with both lists empty.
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
        // Nothing stands between the colon and the next comma or the end.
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

// Discards what the store held before it parses, so after a false return the store is empty and
// not still on the previous answer.
bool ReportStore::read(const QByteArray &body, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    *this = ReportStore();
    QList<ReportRecord> records;
    if (!ReportRecords::prepare(body, keys, dates, records))
        return false;
    Spans spans;
    spans.reserve(records.size());
    // Spans are found for every object in the answer, while records leave out rows that do not
    // belong to the report. Only equal counts guarantee that span i is the text of record i;
    // otherwise the kept rows are written anew.
    if (objectSpans(body, spans) && spans.size() == records.size()) {
        keep(records, body, spans, keys, dates.has_value());
    } else {
        // The scan may already have added spans into the body, and these would shift the ones
        // writtenRows adds.
        spans.clear();
        keep(records, writtenRows(records, spans), spans, keys, dates.has_value());
    }
    return true;
}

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

// Stores the row's values without its keys where it can. A row {"a": 1, "b": "x"} becomes the
// bytes 1,"x" plus the number of a shape that lists "a" and "b"; rows with the same keys share
// that shape. Works on the last record, so the caller must have appended it already. `keys` and
// `values` are scratch lists.
void ReportStore::keepRow(const QByteArray &text, std::pair<qsizetype, qsizetype> span, Spans &keys, Spans &values)
{
    // The shapes a list may have: a few (the rows of two registers in one answer); past them rows are kept whole.
    constexpr qsizetype mostShapes = 64;
    Record &record = m_records.last();
    const char *bytes = text.constData();
    // Keys are compared as written and in order, so the same keys in another order make a
    // different shape. Values are matched to keys by position alone, which depends on this.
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
        // The previous row's shape is tried first, which spares the search through all shapes. It
        // is negative when that row was kept whole.
        qint32 shape = previous >= 0 && sameKeys(m_shapes.at(previous)) ? previous : -1;
        for (qsizetype s = 0; shape < 0 && s < m_shapes.size(); ++s) {
            if (sameKeys(m_shapes.at(s)))
                shape = qint32(s);
        }
        // Once the limit is reached no shape is added, but rows matching an existing one still use
        // it.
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
            // The commas are what row uses to tell the values apart again. No blanks are stored
            // around a value, as its span leaves them out.
            for (qsizetype v = 0; v < values.size(); ++v) {
                if (v > 0)
                    m_bytes += ',';
                m_bytes.append(bytes + values.at(v).first, values.at(v).second);
            }
            record.row.length = quint32(m_bytes.size() - record.row.offset);
            return;
        }
    }
    // Reached when the object could not be taken apart or no shape was free: the whole text is
    // kept, keys and braces included.
    record.row.offset = quint32(m_bytes.size());
    record.row.length = quint32(span.second);
    m_bytes.append(bytes + span.first, span.second);
}

// Fills an empty store in one pass. `records` and `spans` must run in step, with spans.at(i)
// giving the text of records.at(i). Every side list that is used gets one entry per record, in the
// same order, because the queries index them by record number.
void ReportStore::keep(const QList<ReportRecord> &records, const QByteArray &text, const Spans &spans,
                       const ReportKeys &keys, bool withDates)
{
    m_records.reserve(records.size());
    m_ownGenerateKeys = !keys.generateKeys.isEmpty();
    if (m_ownGenerateKeys)
        m_generate.reserve(records.size());
    if (withDates)
        m_dates.reserve(records.size());
    const bool amounts = !keys.amountKey.isEmpty();
    if (amounts)
        m_amounts.reserve(records.size());
    // The sums lie in flat lists with m_sumKeys entries per record: with 3 keys, record 2 has
    // entries 6 to 8. The count has to be set before anything is reserved or read by it.
    m_sumKeys = keys.sumKeys.size();
    m_sums.reserve(records.size() * m_sumKeys);
    m_paiseSums.reserve(records.size() * m_sumKeys);
    const bool picked = !keys.pickedKey.isEmpty();
    // Maps a picked text to its place in m_pickedTexts, so a text shared by many records is stored
    // once and each record holds just a number.
    QHash<QString, qint32> pickedPlaces;
    if (picked)
        m_picked.reserve(records.size());
    QSet<QStringList> suggestionCombinations;
    // Made once per fill. It reads the rows in received order and is finished after the last of
    // them.
    const std::shared_ptr<ReportFigures> figures = keys.figures ? keys.figures() : nullptr;
    // The values alone are shorter than the text they came in.
    m_bytes.reserve(text.size());
    Spans memberKeys;
    Spans memberValues;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const ReportRecord &record = records.at(i);
        // Appended before keepRow, which writes to the last record and looks at the one before it
        // for a shape.
        m_records.append(Record());
        keepRow(text, spans.at(i), memberKeys, memberValues);
        Record &kept = m_records.last();
        const QString search = ReportRecords::joinedSearchText(record.searchTexts);
        // The offset is the length before the text is appended, so the span covers exactly what
        // the next line adds.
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
            const double amount = ReportRecords::summedAmount(record.row, key);
            m_sums.append(amount);
            m_paiseSums.append(LineArithmetic::paiseOf(amount));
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
            // Rows that agree on every own suggestion key are stored once, cut down to those keys.
            // The value's type is part of the comparison, in front of its text.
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
    // Handed to the store only after finish, so m_figures never points to figures still being
    // read.
    if (figures) {
        figures->finish();
        m_figures = figures;
    }
    // The listing comes first because the suggestions may be drawn in its order. Both need
    // `records` in received order, where each place equals the record number used throughout the
    // store.
    m_listed = ReportRecords::listedPlaces(records, keys);
    m_suggestions = ReportRecords::gatherSuggestions(ReportRecords::suggestionSource(records, m_listed, keys));
}

// Rebuilds the row's object from the stored bytes. It parses JSON on each call, so filtering and
// summing read the side lists instead. The number must be that of a record in the store.
Row ReportStore::row(int record) const
{
    const Record &kept = m_records.at(record);
    const char *bytes = m_bytes.constData() + kept.row.offset;
    const qsizetype length = kept.row.length;
    // A negative shape marks a row kept whole, whose bytes already are a complete object. They are
    // parsed where they lie, without a copy.
    if (kept.shape < 0)
        return QJsonDocument::fromJson(QByteArray::fromRawData(bytes, length)).object();
    // The object written again with its keys before its values, as the server sent it but for blanks.
    const QByteArrayList &keys = m_shapes.at(kept.shape);
    QByteArray object;
    object.reserve(length + 2 + keys.size() * 24);
    object += '{';
    qsizetype at = 0;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // Finds the value's end with the scan that split the row, so a comma inside a string or a
        // nested array does not cut it short. The values come in the order of the shape's keys.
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

// Searches only the given records and keeps their order. An empty search returns them as they are.
QList<int> ReportStore::matching(const QList<int> &records, const QString &search) const
{
    const QString lowered = ReportRecords::loweredSearch(search);
    if (lowered.isEmpty())
        return records;
    const QStringView texts(m_searchTexts);
    QList<int> kept;
    kept.reserve(records.size());
    for (int record : records) {
        // All search texts lie in one string; cutting out this record's part keeps a match from
        // running into its neighbour.
        const Span &span = m_records.at(record).search;
        if (ReportRecords::containsSearch(texts.sliced(span.offset, span.length), lowered))
            kept << record;
    }
    return kept;
}

// Reports without generate keys of their own have no generate texts stored, so the ordinary search
// texts are used.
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
    // The text is looked up once, and the records are then compared by number. A text that no
    // record holds gives an empty list.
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

// One sum per sum key, in the order the keys had when the store was filled; with no records each
// is zero.
QList<double> ReportStore::sumsOf(const QList<int> &records) const
{
    QList<double> sums(m_sumKeys, 0.0);
    for (int record : records) {
        // Points at this record's run of m_sumKeys figures in the flat list.
        const double *amounts = m_sums.constData() + record * m_sumKeys;
        double *sum = sums.data();
        for (qsizetype key = 0; key < m_sumKeys; ++key)
            sum[key] += amounts[key];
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

// The set drops repeats by itself; skipping a run of equal days just saves lookups, so records in
// any order give the same days.
QSet<QDate> ReportStore::daysOf(const QList<int> &records) const
{
    QSet<QDate> days;
    if (m_dates.isEmpty())
        return days;
    // Records listed by their dates come a day at a time: a day is looked up once for its run of records.
    QDate last;
    // `last` starts as a null date, so without this flag a first record with a null day would be
    // taken for one already added.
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

// The count is right even where no amounts were stored, as for a report without an amount key.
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
