#include "sales_orders/order_update.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/formatting.h"


namespace OrderUpdate {

namespace {
QString dateTimeOf(const QDate &day)
{
    return Formatting::requestDateTime(QDateTime(day, QTime(0, 0)));
}
} // namespace

QString headerCheck(const Header &header)
{
    if (header.orderNo.isEmpty())
        return QStringLiteral("* Enter a Order Number");
    if (header.custName.isEmpty())
        return QStringLiteral("* Enter a Customer/Company Name");
    if (!header.deliveryType)
        return QStringLiteral("* Select a DeliveryType");
    return {};
}

QString dateCheck(const Header &header)
{
    if (header.date.trimmed().isEmpty())
        return QStringLiteral("* Select a Date");
    if (!Formatting::parseDisplayDate(header.date))
        return QStringLiteral("* The Date \"%1\" is not a day (dd-MM-yyyy)").arg(header.date);
    if (header.deliveryDate.trimmed().isEmpty())
        return QStringLiteral("* Select an Expected Delivery Date");
    if (!Formatting::parseDisplayDate(header.deliveryDate))
        return QStringLiteral("* The Expected Delivery Date \"%1\" is not a day (dd-MM-yyyy)").arg(header.deliveryDate);
    return {};
}

JsonBody orderRow(const Header &header, const QDate &date, const QDate &deliveryDate, const RowData &row,
                  const QDateTime &openedAt)
{
    // An order the system numbered keeps an empty delivery type as sent; any other sends none as null.
    const QJsonValue deliveryType = header.deliveryType->isEmpty() && !header.generatedNumber
                                        ? QJsonValue(QJsonValue::Null)
                                        : QJsonValue(*header.deliveryType);
    return JsonBody()
        .add(QStringLiteral("date"), dateTimeOf(date))
        .add(QStringLiteral("orderNo"), header.orderNo)
        .add(QStringLiteral("nonordNo"), header.orderNo)
        .add(QStringLiteral("custCode"), header.custCode)
        .add(QStringLiteral("custName"), header.custName)
        .add(QStringLiteral("deliveryType"), deliveryType)
        .add(QStringLiteral("deliveryDate"), dateTimeOf(deliveryDate))
        .add(QStringLiteral("itemGroup"), row.itemGroup.value_or(QString()))
        .add(QStringLiteral("itemName"), row.itemName.value_or(QString()))
        .add(QStringLiteral("qty"), row.quantity)
        .add(QStringLiteral("modifyDate"), Formatting::requestDateTime(openedAt));
}

QList<qint64> rowIdsOf(const QJsonArray &loaded)
{
    QList<qint64> ids;
    for (const QJsonValue &row : loaded)
        ids << row.toObject().value(QStringLiteral("id")).toInteger();
    return ids;
}

JsonBody replacementBody(const QList<qint64> &loadedIds, const QList<JsonBody> &rows)
{
    QJsonArray ids;
    for (const qint64 id : loadedIds)
        ids.append(id);
    return JsonBody().add(QStringLiteral("loadedRowIds"), ids).add(QStringLiteral("rowsToStore"), rows);
}

MultiRowSave replacementSave(const QString &orderNo, const QList<qint64> &loadedIds, const QList<JsonBody> &rows)
{
    const QByteArray body = replacementBody(loadedIds, rows).toJson();
    const QString path = QStringLiteral("purchase_orderreplace/") + DataServer::segment(orderNo);
    return MultiRowSave(
        QStringLiteral("order"), MultiRowSave::namedBy(orderNo),
        [path, body](const QStringList &) {
            MultiRowSave::Write write = MultiRowSave::rowPart(
                path, body, DataServer::jsonUtf8, MultiRowSave::wholeDocument, QStringLiteral("the order's rows"),
                WriteTexts{QStringLiteral("All data inserted successfully"), QStringLiteral("Failed to insert data")});
            // The order keeps its number: a 409 is the server's own refusal (the order changed meanwhile).
            write.conflictMeansNumberTaken = false;
            return QList<MultiRowSave::Write>{write};
        },
        QStringLiteral("UPDATE"));
}

QString notReplacedText(const MultiRowSave &save, const MultiRowSave::Outcome &outcome)
{
    if (save.holdsRows())
        return QStringLiteral("* ") + outcome.message;
    if (outcome.status == 409)
        return QStringLiteral("* Not updated: another desk changed this order since it was loaded. Choose the order "
                              "again to see it as it is now.");
    return QStringLiteral("* Update failed, the order is as it was: ") + outcome.failure;
}

} // namespace OrderUpdate
