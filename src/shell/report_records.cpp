#include "shell/report_records.h"

#include "platform/formatting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>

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
ReportRecord prepared(const Row &row, const ReportKeys &keys)
{
    ReportRecord record;
    record.row = row;
    if (!keys.dateKey.isEmpty())
        record.date = Formatting::parseIsoDateTime(rowText(row, keys.dateKey));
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

QList<ReportRecord> prepare(const QList<Row> &rows, const ReportKeys &keys)
{
    QList<ReportRecord> records;
    records.reserve(rows.size());
    for (const Row &row : rows)
        records << prepared(row, keys);
    return records;
}

bool prepare(const QByteArray &body, const ReportKeys &keys, QList<ReportRecord> &records)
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
        read << prepared(value.toObject(), keys);
    }
    records = std::move(read);
    return true;
}

void orderNewestFirst(QList<ReportRecord> &records)
{
    std::stable_partition(records.begin(), records.end(),
                          [](const ReportRecord &record) { return record.date.has_value(); });
    const auto undated = std::find_if(records.begin(), records.end(),
                                      [](const ReportRecord &record) { return !record.date.has_value(); });
    std::stable_sort(records.begin(), undated,
                     [](const ReportRecord &a, const ReportRecord &b) { return *a.date > *b.date; });
}

QList<ReportRecord> onePerDocument(const QList<ReportRecord> &records, const QString &documentKey)
{
    if (documentKey.isEmpty())
        return records;
    QList<ReportRecord> kept;
    QSet<QString> seen;
    for (const ReportRecord &record : records) {
        if (!record.row.contains(documentKey)) {
            kept << record;
            continue;
        }
        const QString number = rowText(record.row, documentKey);
        if (seen.contains(number))
            continue;
        seen.insert(number);
        kept << record;
    }
    return kept;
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

QList<Row> newestFirst(const QList<Row> &rows, const ReportKeys &keys)
{
    QList<ReportRecord> records = prepare(rows, keys);
    orderNewestFirst(records);
    return rowsOf(records);
}

QList<Row> documentLines(const QList<Row> &rows, const ReportKeys &keys)
{
    QList<ReportRecord> records = onePerDocument(prepare(rows, keys), keys.documentKey);
    orderNewestFirst(records);
    return rowsOf(records);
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
