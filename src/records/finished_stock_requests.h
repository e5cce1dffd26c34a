#pragma once

#include "records/row_values.h"
#include "records/request_failure.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The finished stock rows as the entries that add a stock row for an item read them: the sales order entry and
// edit, and the daily work's production entry. Each failure throws RequestFailure.
namespace FinishedStockRequests {

// The finished stock rows of "stock_get_report".
QCoro::Task<QList<Row>> fetchStock();
// Whether a finished stock row has exactly this item group and item name.
QCoro::Task<bool> checkForDuplicatestock(QString itemGroup, QString itemName);

} // namespace FinishedStockRequests
