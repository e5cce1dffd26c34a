#include "masters/record_insert.h"

#include "platform/console.h"
#include "platform/data_server.h"

QCoro::Task<InsertOutcome> insertRecord(QString path, QJsonObject record, InsertTexts texts)
{
    const QJsonObject body{{texts.wrapper, record}};
    const HttpReply reply = co_await DataServer::shared().post(path, body);
    if (reply.ok()) {
        console(texts.inserted);
        co_return InsertOutcome{reply.status, QString()};
    }
    QString error = reply.error;
    if (reply.status != 0) {
        error = texts.refused;
        console(error);
    }
    const QString message = QStringLiteral("Error: ") + error;
    console(message);
    co_return InsertOutcome{reply.status, message};
}
