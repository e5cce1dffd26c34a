#include "platform/network_picture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

NetworkPicture::NetworkPicture(const QSize &size, QWidget *parent)
    : QLabel(parent)
    , m_size(size)
    , m_network(new QNetworkAccessManager(this))
{
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}

NetworkPicture::~NetworkPicture()
{
    if (m_reply)
        m_reply->abort();
}

std::optional<QUrl> NetworkPicture::resolvedAddress(const QString &address, const QUrl &base)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl given(trimmed);
    if (!given.isValid())
        return std::nullopt;
    const QUrl url = given.isRelative() ? base.resolved(given) : given;
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void NetworkPicture::setAddress(const QString &address, const QUrl &base)
{
    if (m_reply) {
        QNetworkReply *older = m_reply;
        m_reply = nullptr;
        older->disconnect(this);
        older->abort();
        older->deleteLater();
    }
    m_address = address;
    m_image = QImage();
    clear();
    if (address.trimmed().isEmpty()) {
        m_state = State::Empty;
        return;
    }
    const std::optional<QUrl> url = resolvedAddress(address, base);
    if (!url) {
        fail();
        return;
    }
    m_state = State::Loading;
    QNetworkRequest request(*url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // A picture larger than the cap is refused as soon as its size is known, before it is read whole.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply == m_reply && (received > m_maxBytes || total > m_maxBytes))
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        reply->deleteLater();
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            fail();
            return;
        }
        const QByteArray bytes = reply->readAll();
        QImage picture;
        if (bytes.size() > m_maxBytes || !picture.loadFromData(bytes)) {
            fail();
            return;
        }
        show(picture);
    });
}

void NetworkPicture::fail()
{
    m_state = State::Failed;
    m_image = QImage();
    setPixmap(QPixmap());
    setText(m_fallback);
    Q_EMIT finished(false);
}

void NetworkPicture::show(const QImage &picture)
{
    m_state = State::Shown;
    m_image = picture;
    const QImage scaled = picture.scaled(m_size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap round(m_size);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(0, 0), QSizeF(m_size)));
    painter.setClipPath(circle);
    painter.drawImage(QPointF((m_size.width() - scaled.width()) / 2.0, (m_size.height() - scaled.height()) / 2.0),
                      scaled);
    painter.end();
    setText(QString());
    setPixmap(round);
    Q_EMIT finished(true);
}
