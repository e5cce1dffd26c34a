#include "platform/data_server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUuid>
#include <QCoroNetworkReply>

namespace {

// Set on the replies still in flight when the client goes away, so that their awaiters learn why.
constexpr char closedProperty[] = "conedeskClientClosed";

QString encodeQuery(const QUrlQuery &query)
{
    QStringList pairs;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    pairs.reserve(items.size());
    for (const auto &[key, value] : items)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join(QLatin1Char('&'));
}

// Errors below 200 are those of the connection itself (refused, closed, timed out, cancelled, proxy): whatever
// arrived before it broke is not an answer. The others come with an HTTP status and a complete body.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && int(error) < int(QNetworkReply::ContentAccessDenied);
}

// Counts one request from its start until its answer, on every way out.
struct PendingRequest
{
    explicit PendingRequest(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
    ~PendingRequest() { --*count; }
    std::shared_ptr<int> count;
};

} // namespace

DataServer::DataServer(QUrl baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
}

DataServer::~DataServer()
{
    if (!m_network)
        return;
    // Aborting finishes every reply now, so each awaiting request resumes with status 0 instead of waiting for
    // ever on a reply that the manager would delete with itself.
    m_closing = true;
    const auto replies = m_network->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning()) {
            reply->setProperty(closedProperty, true);
            reply->abort();
        }
    }
    delete m_network.data();
}

DataServer &DataServer::shared()
{
    static DataServer instance;
    return instance;
}

QUrl DataServer::baseUrl() const
{
    return m_baseUrl;
}

void DataServer::setBaseUrl(const QUrl &url)
{
    m_baseUrl = url;
}

int DataServer::transferTimeoutMs() const
{
    return m_timeoutMs;
}

void DataServer::setTransferTimeoutMs(int ms)
{
    m_timeoutMs = ms;
}

QString DataServer::segment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl DataServer::url(const QString &path, const QUrlQuery &query) const
{
    QString address = m_baseUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    address += path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;

    QUrl result(address, QUrl::TolerantMode);
    QString encoded = encodeQuery(query);
    if (result.hasQuery() && !encoded.isEmpty())
        encoded = result.query(QUrl::FullyEncoded) + QLatin1Char('&') + encoded;
    if (!encoded.isEmpty())
        result.setQuery(encoded, QUrl::StrictMode);
    return result;
}

QNetworkAccessManager *DataServer::network()
{
    if (!m_network) {
        QCoreApplication *app = QCoreApplication::instance();
        QObject *parent = app && app->thread() == QThread::currentThread() ? app : nullptr;
        m_network = new QNetworkAccessManager(parent);
    }
    Q_ASSERT_X(m_network->thread() == QThread::currentThread(), "DataServer",
               "a DataServer is used from one thread only");
    return m_network;
}

QCoro::Task<HttpReply> DataServer::get(QString path, QUrlQuery query)
{
    return send(QByteArrayLiteral("GET"), std::move(path), std::move(query), {}, {});
}

QCoro::Task<HttpReply> DataServer::post(QString path, QByteArray body, QByteArray contentType)
{
    return send(QByteArrayLiteral("POST"), std::move(path), {}, std::move(body), std::move(contentType));
}

QCoro::Task<HttpReply> DataServer::put(QString path, QByteArray body, QByteArray contentType)
{
    return send(QByteArrayLiteral("PUT"), std::move(path), {}, std::move(body), std::move(contentType));
}

QCoro::Task<HttpReply> DataServer::del(QString path, QByteArray body, QByteArray contentType)
{
    return send(QByteArrayLiteral("DELETE"), std::move(path), {}, std::move(body), std::move(contentType));
}

QCoro::Task<HttpReply> DataServer::post(QString path, QJsonObject body, QByteArray contentType)
{
    return post(std::move(path), QJsonDocument(body).toJson(QJsonDocument::Compact), std::move(contentType));
}

QCoro::Task<HttpReply> DataServer::put(QString path, QJsonObject body, QByteArray contentType)
{
    return put(std::move(path), QJsonDocument(body).toJson(QJsonDocument::Compact), std::move(contentType));
}

QCoro::Task<HttpReply> DataServer::send(QByteArray verb, QString path, QUrlQuery query, QByteArray body,
                                        QByteArray contentType)
{
    const PendingRequest pending(m_pending);
    if (m_closing) {
        HttpReply closed;
        closed.error = QStringLiteral("The data server client is closing");
        co_return closed;
    }

    QNetworkRequest request(url(path, query));
    request.setTransferTimeout(m_timeoutMs);
    const int timeoutMs = m_timeoutMs;
    const bool isWrite = verb != "GET";
    if (isWrite) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        request.setRawHeader(QByteArrayLiteral("Idempotency-Key"),
                             QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    }

    QNetworkAccessManager *manager = network();
    QNetworkReply *sent = nullptr;
    if (verb == "GET")
        sent = manager->get(request);
    else if (verb == "POST")
        sent = manager->post(request, body);
    else if (verb == "PUT")
        sent = manager->put(request, body);
    else
        sent = manager->sendCustomRequest(request, verb, body);

    // Only locals from here on: the client may be destroyed while the request is in flight.
    QPointer<QNetworkReply> reply = sent;
    co_await sent;

    HttpReply result;
    if (!reply) {
        result.error = QStringLiteral("The request was lost before it finished");
        co_return result;
    }
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid() && status.toInt() > 0 && !isConnectionError(error)) {
        result.status = status.toInt();
        result.body = reply->readAll();
    } else if (reply->property(closedProperty).toBool()) {
        result.error = QStringLiteral("The data server client was closed before the answer came");
    } else if (error == QNetworkReply::OperationCanceledError) {
        // Nothing in this client aborts a reply but the transfer timeout, and Qt reports it as a cancel.
        result.error = QStringLiteral("The data server did not answer within %1 ms").arg(timeoutMs);
    } else {
        result.error = reply->errorString();
        if (result.error.isEmpty())
            result.error = QStringLiteral("The data server did not answer");
    }
    co_return result;
}
