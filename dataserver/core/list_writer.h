#pragma once

#include "core/storage.h"

#include <QByteArray>
#include <QVariantList>

#include <memory>

struct sqlite3_stmt;
class ListRun;

// Binds as the Qt driver binds: a null (or a null text) as NULL, whole numbers as integers, a byte array as a blob.
void bindValues(sqlite3_stmt *statement, const QVariantList &binds);

// Writes one list's answer a run of rows at a time (see Storage::listJson), each run in id order and each on its
// own, so runs share nothing but the request's read transaction. A whole table is read a range of ids at a time,
// straight from the table (a run read through a LIMIT costs half as much again); a filtered list by the ids after
// the last one written, through the filter's index where there is one. A list of the first row of each value is
// one run: its rows are one per value, and grouping again for every run would read the whole index each time; so
// is an ordered list. One run is one statement
// stepped a piece of rows at a time, so no more than a piece of its text is held at once.
class ListWriter
{
public:
    ListWriter(Storage &storage, const Table &table, const ListQuery &query);
    ~ListWriter();
    ListWriter(const ListWriter &) = delete;
    ListWriter &operator=(const ListWriter &) = delete;

    // The answer's next piece: "[" and the first rows, then the next rows, ..., the last ending in "]"; empty once
    // the answer is whole. Throws StorageError for a query the table cannot answer (a column it does not declare).
    QByteArray next();

private:
    std::unique_ptr<ListRun> m_run;
};
