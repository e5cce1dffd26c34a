#pragma once

#include "shell/list_helpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules every report applies to the records it lists, apart from any screen. A report prepares its records
// once per load (dates read, search keys lowered), so a keystroke in its search only compares texts.

// One record of a report as loaded.
struct ReportRecord
{
    Row row;
    std::optional<QDateTime> date; // the record's date, when it can be read
    QStringList searchTexts;       // the texts the search looks into, lower-cased, in the report's key order
    QStringList suggestionTexts;   // the texts offered as suggestions, as shown, in the report's key order
};

// What a report reads of its records; see ReportDescription for the screen around it.
struct ReportKeys
{
    QString dateKey = QStringLiteral("date"); // the newest-first order; empty keeps the server's order
    QStringList searchKeys;                   // the search text is contained in one of them, ignoring case
    QStringList suggestionKeys;               // suggestions start with the typed text, ignoring case
    QString documentKey;                      // one line per value of this key (the first record of each)
    // Which record of a number gives its line: the newest (false), or the first the server sent (true).
    bool firstReceivedPerDocument = false;
};

namespace ReportRecords {

// The whole number a JSON value holds, when it is a number that is one (and small enough for a double to hold
// every whole number up to it exactly): a record's key, a mobile number.
std::optional<qint64> wholeNumber(const QJsonValue &value);

// Reads a list answer: every object of the array, prepared; false when the body is not an array of objects.
bool prepare(const QByteArray &body, const ReportKeys &keys, QList<ReportRecord> &records);
QList<ReportRecord> prepare(const QList<Row> &rows, const ReportKeys &keys);

// Newest first by date. Records of the same moment keep their order; records without a readable date follow the
// dated ones, in their own order.
void orderNewestFirst(QList<ReportRecord> &records);

// The first record of each document number, in the records' order (records without the key are kept).
QList<ReportRecord> onePerDocument(const QList<ReportRecord> &records, const QString &documentKey);

// The search of a report: the text is contained in one of the record's search texts, ignoring case. An empty
// search passes every record.
bool passesSearch(const ReportRecord &record, const QString &loweredSearch);
QList<int> matching(const QList<ReportRecord> &records, const QString &search);

// The suggestions for the typed text: the texts of the first suggestion key that start with it (ignoring case),
// then those of the next key, each text once. Nothing for an empty text.
QStringList suggestions(const QList<ReportRecord> &records, const QString &typed);

// The texts a report can offer, gathered once per load so that a keystroke only compares: per suggestion key, its
// texts in the records' order, each once and only under the first key that has it, with the case-folded form the
// comparison reads.
struct SuggestionTexts
{
    struct Text
    {
        QString shown;
        QString folded;
    };
    QList<QList<Text>> byKey;
};
SuggestionTexts gatherSuggestions(const QList<ReportRecord> &records);
QStringList suggestions(const SuggestionTexts &texts, const QString &typed);

// The same rules over plain rows, for a report's own rule functions and their tests.
QList<Row> rowsOf(const QList<ReportRecord> &records);
QList<Row> newestFirst(const QList<Row> &rows, const ReportKeys &keys);
// One line per document number (the record `keys.documentKey` names first), newest first.
QList<Row> documentLines(const QList<Row> &rows, const ReportKeys &keys);
// A stored date-time as the day a report shows ("dd-MM-yyyy", local time); "" when it is no text or unreadable.
QString dayCell(const Row &row, const QString &dateKey = QStringLiteral("date"));
// The sum of the rows' amounts under `key`, a malformed or absent amount counting as 0: the figure of a report's total
// line.
double sumOf(const QList<Row> &rows, const QString &key);
// The rows that pass the search, in their order.
QList<Row> searched(const QList<Row> &rows, const ReportKeys &keys, const QString &search);
QStringList suggestions(const QList<Row> &rows, const ReportKeys &keys, const QString &typed);

} // namespace ReportRecords
