#include "masters/record_insert.h"

#include "shell/record_requests.h"

QCoro::Task<InsertOutcome> insertRecord(QString path, QJsonObject record, InsertTexts texts)
{
    JsonBody body;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it)
        body.add(it.key(), it.value());
    const RequestOutcome outcome =
        co_await Records::insert(path, std::move(body), {texts.inserted, texts.refused}, texts.wrapper);
    co_return InsertOutcome{outcome.status, outcome.failure};
}
