/*
 * Fetches the finished stock list from the data server and searches it for an item.
 */
#include "records/finished_stock_requests.h"

#include "records/record_requests.h"

#include <QJsonArray>
#include <QJsonObject>

namespace FinishedStockRequests {

QCoro::Task<QList<Row>> fetchStock()
{
    const HttpReply reply = co_await Records::get(QStringLiteral("stock_get_report"));
    if (!reply.ok()) {
        // Status 0 carries no HTTP code, so the reply's own error text is used; a 500 ends in
        // "entries: 500".
        const QString cause = reply.status == 0
                                  ? reply.error
                                  : QStringLiteral("Error loading fetchstock entries: %1").arg(reply.status);
        throw RequestFailure(QStringLiteral("Failed to load fetchstock entries: ") + cause);
    }
    QList<Row> rows;
    for (const QJsonValue &value : reply.array())
        rows.append(value.toObject());
    co_return rows;
}

// The names are taken by value so that they outlive the suspension at co_await. A failed fetch
// throws through here and never reads as "no duplicate".
QCoro::Task<bool> checkForDuplicatestock(QString itemGroup, QString itemName)
{
    const QList<Row> stock = co_await fetchStock();
    for (const Row &row : stock) {
        if (stockRowMatches(row, itemGroup, itemName))
            co_return true;
    }
    co_return false;
}

} // namespace FinishedStockRequests
