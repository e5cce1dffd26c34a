#pragma once

#include "core/operation.h"
#include "core/table.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What the declared operations' files share: operation.cpp runs an operation and stores inserts,
// operation_lists.cpp answers the lists, operation_stock_moves.cpp adds to and takes from stock.
namespace OperationParts {

inline const Column idColumn{QString::fromLatin1(Table::idColumn), ColumnType::Integer, QJsonValue()};

// The column a key names and the parameter its value comes from: "column", or "column=param".
QPair<QString, QString> columnAndParam(const QString &key);
// The keys' values as conditions on their columns; a key the request does not send is refused.
QList<Condition> conditionsOf(const Operation &operation, const Table &table, const RequestContext &context);

// The amount an add or take sends, as a parameter or in its record.
double amountOf(const Operation &operation, const RequestContext &context);
// A stock move keyed by the body (keyedByBody()).
HttpResponse movedStock(const Operation &operation, const Table &table, RequestContext &context);

// A row as the operation answers it: its form, then its shape.
QJsonObject answered(const Operation &operation, const QJsonObject &row, Storage &storage);
// The operation's form, once every table and column it reads from another table is known.
const RowForm &checkedForm(const Operation &operation, const RequestContext &context);
// A list or first-per-key operation's answer.
HttpResponse listAnswer(const Operation &operation, const Table &table, RequestContext &context);

} // namespace OperationParts
