#include "core/idempotency_store.h"

#include "core/storage.h"
#include "core/value_codec.h"

#include <QCryptographicHash>
#include <QSqlQuery>

IdempotencyStore::IdempotencyStore(Storage &storage)
    : m_storage(storage)
{
}

void IdempotencyStore::prepare()
{
    bool hasDigest = false;
    m_storage.exec(QStringLiteral("PRAGMA table_info(_idempotency)"), {}, [&](QSqlQuery &q) {
        if (q.value(1).toString() == QLatin1String("digest"))
            hasDigest = true;
    });
    // Keys stored before the digest existed keep an empty one and are told apart by verb and target only.
    if (!hasDigest)
        m_storage.exec(QStringLiteral("ALTER TABLE _idempotency ADD COLUMN digest TEXT NOT NULL DEFAULT ''"));
}

std::optional<IdempotencyStore::Entry> IdempotencyStore::find(const QString &key, const HttpRequest &request)
{
    std::optional<Entry> found;
    m_storage.exec(QStringLiteral("SELECT status, body, verb, target, digest FROM _idempotency WHERE key = ?"), {key},
                   [&](QSqlQuery &q) {
                       Entry entry;
                       entry.response = HttpResponse{q.value(0).toInt(), q.value(1).toByteArray()};
                       const QByteArray digest = q.value(4).toByteArray();
                       entry.sameRequest = q.value(2).toString() == QString::fromLatin1(request.verb)
                           && q.value(3).toString() == request.target()
                           && (digest.isEmpty() || digest == digestOf(request));
                       found = entry;
                   });
    return found;
}

void IdempotencyStore::remember(const QString &key, const HttpRequest &request, const HttpResponse &response)
{
    m_storage.exec(QStringLiteral("INSERT INTO _idempotency (key, verb, target, status, body, stored, digest) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {key, QString::fromLatin1(request.verb), request.target(), response.status, response.body,
                    ValueCodec::nowText(), QString::fromLatin1(digestOf(request))});
}

void IdempotencyStore::rememberSaveWrite(const QByteArray &token, const QString &key)
{
    m_storage.exec(QStringLiteral("INSERT OR IGNORE INTO _save_writes (token, key, stored) VALUES (?, ?, ?)"),
                   {QString::fromUtf8(token), key, ValueCodec::nowText()});
}

QStringList IdempotencyStore::savedWrites(const QString &token)
{
    QStringList keys;
    m_storage.exec(QStringLiteral("SELECT key FROM _save_writes WHERE token = ? ORDER BY rowid"), {token},
                   [&keys](QSqlQuery &q) { keys << q.value(0).toString(); });
    return keys;
}

void IdempotencyStore::forgetOld(const QDateTime &now, int keepDays)
{
    // `stored` is written as ValueCodec::nowText() writes it, whose text sorts as its time does.
    const QString cutoff = now.addDays(-keepDays).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    m_storage.exec(QStringLiteral("DELETE FROM _idempotency WHERE stored < ?"), {cutoff});
}

QByteArray IdempotencyStore::digestOf(const HttpRequest &request)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray target = request.target().toUtf8();
    // Each part with its length first, so that no two requests run together into the same bytes.
    for (const QByteArray *part : {&request.verb, &target, &request.body}) {
        hash.addData(QByteArray::number(part->size()) + ':');
        hash.addData(*part);
    }
    return hash.result().toHex();
}
