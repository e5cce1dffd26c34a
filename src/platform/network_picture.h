#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// A picture loaded from a network address, drawn cropped to a circle, with a fallback text in its place when it
// cannot be loaded. Only http and https are fetched; a relative address is taken from the data server's base
// address. A load that takes longer than the timeout, or whose picture is larger than the size cap, fails; so does
// an answer that is no picture. A newer address drops the answer of an older one.
class NetworkPicture : public QLabel
{
    Q_OBJECT
public:
    enum class State { Empty, Loading, Shown, Failed };

    static inline const QString defaultFallback = QStringLiteral("Failed to load image");
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr qint64 defaultMaxBytes = 5 * 1024 * 1024;

    explicit NetworkPicture(const QSize &size, QWidget *parent = nullptr);
    ~NetworkPicture() override;

    // The address a picture text names: an absolute http(s) address as it is, a relative one resolved against
    // `base`; none for any other scheme (file, data, ftp …) or an empty text.
    static std::optional<QUrl> resolvedAddress(const QString &address, const QUrl &base);

    void setFallbackText(const QString &text) { m_fallback = text; }
    void setTimeout(int ms) { m_timeoutMs = ms; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

    // Starts loading the picture of `address` (relative to `base`); an empty address shows nothing.
    void setAddress(const QString &address, const QUrl &base);
    QString address() const { return m_address; }
    State state() const { return m_state; }
    QImage image() const { return m_image; }

Q_SIGNALS:
    // The load of the current address ended: shown, or the fallback text in its place.
    void finished(bool shown);

private:
    void fail();
    void show(const QImage &image);

    QSize m_size;
    QString m_fallback = defaultFallback;
    int m_timeoutMs = defaultTimeoutMs;
    qint64 m_maxBytes = defaultMaxBytes;
    QString m_address;
    State m_state = State::Empty;
    QImage m_image;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};
