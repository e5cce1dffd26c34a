/*
 * Sends a product's changed name and unit in one PUT request and sorts the reply into three
 * outcomes. The coroutine suspends at the request, then tests for success, for the name conflict
 * and for the remaining failures, in that order.
 */
#include "records/product_update.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/json_body.h"
#include "records/record_requests.h"

#include <QJsonObject>

// The parameters are taken by value so that the coroutine keeps its own copies while suspended;
// references could dangle once the caller's strings are gone.
QCoro::Task<ProductUpdate> updateSupplierDetails(QString prodCode, QString prodName, QString unit, QDate modifyDate)
{
    // The keys in the order the product update takes them, not sorted.
    const JsonBody body = JsonBody()
                              .add(QStringLiteral("prodCode"), prodCode)
                              .add(QStringLiteral("prodName"), prodName)
                              .add(QStringLiteral("modifyDate"), modifyDate.toString(QStringLiteral("yyyy-MM-dd")))
                              .add(QStringLiteral("unit"), unit);
    const QString path = QStringLiteral("product_update/") + DataServer::segment(prodCode);
    const HttpReply reply = co_await Records::put(path, body.toJson(), DataServer::jsonPlain);
    if (reply.ok())
        co_return ProductUpdate::Updated;
    if (reply.status == 409)
        co_return ProductUpdate::NameTaken;
    // Status 0 stands for a request without an HTTP answer, so the reason comes from reply.error.
    // With a status such as 500, the status and the answered body are logged instead.
    if (reply.status == 0)
        console(QStringLiteral("Error: ") + reply.error);
    else
        console(QStringLiteral("Error: the product update answered %1 %2")
                    .arg(reply.status)
                    .arg(QString::fromUtf8(reply.body)));
    co_return ProductUpdate::NotSaved;
}
