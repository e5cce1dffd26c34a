#pragma once

#include "core/http_message.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class Storage;

// The answers of writes, kept under the Idempotency-Key the client sent with them, inside the write's own
// transaction. Each key keeps a digest of the request it came with (verb, target and body), so a key sent again
// with another request is told apart from a resend of the same one.
class IdempotencyStore
{
public:
    struct Entry
    {
        HttpResponse response;
        bool sameRequest = false;
    };

    explicit IdempotencyStore(Storage &storage);

    // Brings the table of keys up to date (the digest came after the first keys were stored). Runs inside the
    // schema's transaction.
    void prepare();
    // The stored answer for `key`, and whether it was given to this same request.
    std::optional<Entry> find(const QString &key, const HttpRequest &request);
    void remember(const QString &key, const HttpRequest &request, const HttpResponse &response);
    // Forgets every key stored more than `keepDays` days before `now`, in one statement (the keys are indexed by
    // when they were stored). A client resends a write within seconds; a week is far beyond any resend.
    void forgetOld(const QDateTime &now, int keepDays = keptDays);

    // A write of a save of many rows (one carrying a Save-Token) that was stored: kept for good, apart from the
    // answers, so that a save resumed after its keys were forgotten reads back which of its writes are stored.
    void rememberSaveWrite(const QByteArray &token, const QString &key);
    // The keys of the stored writes of the save, in the order they were stored.
    QStringList savedWrites(const QString &token);

    static constexpr int keptDays = 7;
    // SHA-256 over verb, target and body, in hex.
    static QByteArray digestOf(const HttpRequest &request);

private:
    Storage &m_storage;
};
