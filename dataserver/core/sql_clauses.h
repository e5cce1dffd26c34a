#pragma once

#include "core/storage.h"

#include <QString>
#include <QVariantList>

// The SQL clauses of the storage and its list writer: names quoted, conditions and filters as WHERE clauses with
// their values bound, the first row of each value and the rows a list answers. Table and column names come only
// from declarations; every value is bound.
namespace StorageSql {

// A table or column name as SQL writes it.
QString quoted(const QString &identifier);
// A column of the row a list's run reads (the run's rows are "r", beside the tables it joins).
QString rowValue(const QString &column);
// " WHERE " and every condition (empty for none), their values added to `binds`.
QString whereClause(const QList<Condition> &where, QVariantList &binds);
// `text` as an SQL literal, for texts of declarations (fallbacks), never of requests.
QString sqlText(const QString &text);
// The filters as one test for a WHERE clause (empty for none), their values added to `binds`. Throws
// StorageError for a column the table does not declare.
QString filterClause(const Table &table, const QList<Filter> &filters, QVariantList &binds);
// The test of the first row of each value of `column` among the rows that pass `filters`: values other than ""
// (and NULL), or every text, NULL as "", with `emptyCounts`.
// The rows of that test: the id of each value's first row, after the value itself `withValue` (the first row's own
// value). Read from the table of first rows `firstRows` where the server keeps one (see Storage::keepFirstRows)
// and the filters test the value alone (a value passes or fails them in every row of it, so the first row that
// passes is the first row); otherwise grouped from the index over `column` (a bare column next to min() takes the
// value of the row min() picks, so it is the first row's own value).
QString firstOfEachGrouping(const Table &table, const QString &column, QList<Filter> filters, bool emptyCounts,
                            QVariantList &binds, bool withValue, const QString &firstRows);
// The test of the rows that are the first of their value, for a WHERE clause.
QString firstOfEachClause(const Table &table, const QString &column, const QList<Filter> &filters, bool emptyCounts,
                          QVariantList &binds, const QString &firstRows);
// The name of the table of the first row of each value of `column` of `table`, and of its triggers; "_" and a
// separator no declared name holds keep it apart from the declared tables.
QString firstRowsName(const QString &table, const QString &column);
// The test of the rows `query` lists, for a WHERE clause (empty when every row is listed).
QString listClause(const Table &table, const ListQuery &query, QVariantList &binds, const QString &firstRows);

} // namespace StorageSql
