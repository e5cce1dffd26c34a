#include "shell/report_records.h"

#include "platform/formatting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>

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

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}

namespace {
ReportRecord prepared(const Row &row, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    ReportRecord record;
    record.row = row;
    const ReportOrder &order = keys.order;
    if (order.kind == ReportOrder::Kind::NewestByKey && !order.keys.isEmpty())
        record.orderDate = Formatting::parseIsoDateTime(rowText(row, order.keys.first()));
    if (order.kind == ReportOrder::Kind::AscendingByKeys) {
        record.orderTexts.reserve(order.keys.size());
        for (const QString &key : order.keys)
            record.orderTexts << rowText(row, key);
    }
    if (dates) {
        // A rule on the order's date reads the date once.
        const bool orderDate = order.kind == ReportOrder::Kind::NewestByKey && !order.keys.isEmpty()
            && order.keys.first() == dates->fromKey;
        record.start = orderDate ? record.orderDate : Formatting::parseIsoDateTime(rowText(row, dates->fromKey));
        if (!dates->toKey.isEmpty())
            record.end = Formatting::parseIsoDateTime(rowText(row, dates->toKey));
    }
    record.searchTexts.reserve(keys.searchKeys.size());
    for (const QString &key : keys.searchKeys)
        record.searchTexts << rowText(row, key).toLower();
    record.suggestionTexts.reserve(keys.suggestionKeys.size());
    // A missing or null value reads as "", which is never offered.
    for (const QString &key : keys.suggestionKeys)
        record.suggestionTexts << rowText(row, key);
    return record;
}
} // namespace

namespace {
bool ownsRecord(const Row &row, const ReportKeys &keys)
{
    if (keys.ownKey.isEmpty())
        return true;
    const QJsonValue value = row.value(keys.ownKey);
    return !value.isUndefined() && !value.isNull();
}
} // namespace

QList<ReportRecord> prepare(const QList<Row> &rows, const ReportKeys &keys, const std::optional<ReportDateRule> &dates)
{
    QList<ReportRecord> records;
    records.reserve(rows.size());
    for (const Row &row : rows) {
        if (ownsRecord(row, keys))
            records << prepared(row, keys, dates);
    }
    return records;
}

bool prepare(const QByteArray &body, const ReportKeys &keys, const std::optional<ReportDateRule> &dates,
             QList<ReportRecord> &records)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return false;
    const QJsonArray array = document.array();
    QList<ReportRecord> read;
    read.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return false;
        if (ownsRecord(value.toObject(), keys))
            read << prepared(value.toObject(), keys, dates);
    }
    records = std::move(read);
    return true;
}

void order(QList<ReportRecord> &records, const ReportOrder &order)
{
    switch (order.kind) {
    case ReportOrder::Kind::NewestByKey: {
        const auto undated = std::stable_partition(records.begin(), records.end(), [](const ReportRecord &record) {
            return record.orderDate.has_value();
        });
        std::stable_sort(records.begin(), undated, [](const ReportRecord &a, const ReportRecord &b) {
            return *a.orderDate > *b.orderDate;
        });
        break;
    }
    case ReportOrder::Kind::AscendingByKeys:
        std::stable_sort(records.begin(), records.end(), [](const ReportRecord &a, const ReportRecord &b) {
            return std::lexicographical_compare(a.orderTexts.cbegin(), a.orderTexts.cend(), b.orderTexts.cbegin(),
                                                b.orderTexts.cend());
        });
        break;
    case ReportOrder::Kind::AsSent:
        break;
    }
}

QList<ReportRecord> onePerDocument(const QList<ReportRecord> &records, const QString &documentKey)
{
    if (documentKey.isEmpty())
        return records;
    QList<ReportRecord> kept;
    QSet<QString> seen;
    for (const ReportRecord &record : records) {
        const QString number = rowText(record.row, documentKey);
        if (seen.contains(number))
            continue;
        seen.insert(number);
        kept << record;
    }
    return kept;
}

QList<ReportRecord> listed(QList<ReportRecord> records, const ReportKeys &keys)
{
    if (keys.firstReceivedPerDocument)
        records = onePerDocument(records, keys.documentKey);
    order(records, keys.order);
    if (!keys.firstReceivedPerDocument)
        records = onePerDocument(records, keys.documentKey);
    return records;
}

QList<int> withinDates(const QList<ReportRecord> &records, const QList<int> &rows, const ReportDateRule &rule,
                       const QDateTime &from, const QDateTime &to)
{
    QList<int> passing;
    for (int row : rows) {
        const ReportRecord &record = records.at(row);
        if (rule.passes(record.start, record.end, from, to))
            passing << row;
    }
    return passing;
}

bool passesSearch(const ReportRecord &record, const QString &loweredSearch)
{
    if (loweredSearch.isEmpty())
        return true;
    return std::any_of(record.searchTexts.cbegin(), record.searchTexts.cend(),
                       [&loweredSearch](const QString &text) { return text.contains(loweredSearch); });
}

QList<int> matching(const QList<ReportRecord> &records, const QString &search)
{
    const QString lowered = search.toLower();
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

SuggestionTexts gatherSuggestions(const QList<ReportRecord> &records)
{
    SuggestionTexts texts;
    if (records.isEmpty())
        return texts;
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
    }
    return texts;
}

QStringList suggestions(const SuggestionTexts &texts, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    // Case folding is what a comparison that ignores case reads, one character at a time.
    const QString folded = typed.toCaseFolded();
    QStringList offered;
    for (const QList<SuggestionTexts::Text> &ofKey : texts.byKey) {
        for (const SuggestionTexts::Text &text : ofKey) {
            if (text.folded.startsWith(folded))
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

QList<Row> ordered(const QList<Row> &rows, const ReportOrder &order, QList<Row> *undated)
{
    ReportKeys keys;
    keys.order = order;
    QList<ReportRecord> records = prepare(rows, keys);
    if (undated && order.kind == ReportOrder::Kind::NewestByKey) {
        const auto firstUndated = std::stable_partition(records.begin(), records.end(), [](const ReportRecord &record) {
            return record.orderDate.has_value();
        });
        for (auto record = firstUndated; record != records.end(); ++record)
            undated->append(record->row);
        records.erase(firstUndated, records.end());
    }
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
        sum += Formatting::decimalOrZero(row.value(key));
    return sum;
}

QString dayCell(const Row &row, const QString &dateKey)
{
    const QJsonValue value = row.value(dateKey);
    if (!value.isString())
        return QString();
    const std::optional<QDateTime> date = Formatting::parseIsoDateTime(value.toString());
    return date ? date->toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QList<Row> searched(const QList<Row> &rows, const ReportKeys &keys, const QString &search)
{
    const QList<ReportRecord> records = prepare(rows, keys);
    QList<Row> passing;
    for (int row : matching(records, search))
        passing << records.at(row).row;
    return passing;
}

QStringList suggestions(const QList<Row> &rows, const ReportKeys &keys, const QString &typed)
{
    return suggestions(prepare(rows, keys), typed);
}

} // namespace ReportRecords
