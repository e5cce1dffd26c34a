/*
 * Checks NetworkPicture through its public calls, using loopback HTTP servers instead of a real
 * network. Server and client share the test's thread, so neither makes progress until
 * QSignalSpy::wait runs the event loop. A loading test prepares the server's answer, attaches a
 * spy to finished, calls setAddress, waits, and then reads the state and text left behind. Address
 * resolution is tested apart from this, as a static call that needs no server.
 */
#include "platform/network_picture.h"

#include "support/test_main.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Encodes a single-colour image in memory. The format decides the size: a flat PNG compresses to
// very little, while a BMP grows with the pixel count.
QByteArray pictureBytes(const QSize &size, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A loopback server answering every request with one fixed answer (or none at all), keeping the paths asked.
class PictureServer : public QObject
{
public:
    QByteArray answer;
    bool silent = false;
    QStringList paths;

    PictureServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            // Takes connections until nextPendingConnection returns null. The sockets are children
            // of m_server, so they go when it does.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    const QByteArray head = socket->readAll();
                    // The second word of the request line is the path: "GET /photos/7.png
                    // HTTP/1.1" gives "/photos/7.png". value(1) yields an empty entry rather than
                    // failing if there is no second word.
                    paths << QString::fromLatin1(head.split(' ').value(1));
                    if (!silent)
                        socket->write(answer);
                });
            }
        });
        // Port 0 lets the system pick a free port, so two servers can run side by side in one
        // test. base() reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }

    static QByteArray http(int status, const QByteArray &body, const QByteArray &type = "image/png")
    {
        // Content-Length is taken from the body, so the client can tell where the answer ends
        // although the server leaves its socket open.
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QTcpServer m_server;
};

} // namespace

class TestNetworkPicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolvedAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url"); // "" for no address
        QTest::newRow("absolute http") << "http://10.0.0.5/photos/1.jpg" << "http://10.0.0.5/photos/1.jpg";
        QTest::newRow("absolute https") << "https://photos.example/1.jpg" << "https://photos.example/1.jpg";
        QTest::newRow("relative to the data server") << "photos/101.jpg" << "http://127.0.0.1:3309/photos/101.jpg";
        QTest::newRow("rooted path on the data server") << "/photos/101.jpg" << "http://127.0.0.1:3309/photos/101.jpg";
        QTest::newRow("a local file is never read") << "file:///etc/passwd" << "";
        QTest::newRow("no other scheme") << "ftp://10.0.0.5/1.jpg" << "";
        QTest::newRow("data address") << "data:image/png;base64,AAAA" << "";
        // Two spaces, not a zero-length string: a blank address must also count as none.
        QTest::newRow("empty") << "  " << "";
    }
    void resolvedAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        const std::optional<QUrl> resolved =
            NetworkPicture::resolvedAddress(address, QUrl(QStringLiteral("http://127.0.0.1:3309/")));
        // No result becomes a null QString, which compares equal to the "" in the table.
        QCOMPARE(resolved ? resolved->toString() : QString(), url);
    }

    void loads_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a picture") << PictureServer::http(200, pictureBytes({40, 30})) << true;
        QTest::newRow("not found") << PictureServer::http(404, "no such photo", "text/plain") << false;
        QTest::newRow("not a picture") << PictureServer::http(200, "<html>hello</html>", "text/html") << false;
        // Uncompressed, so well over the cap of 2,000 bytes.
        QTest::newRow("larger than the cap") << PictureServer::http(200, pictureBytes({100, 100}, "BMP")) << false;
    }
    void loads()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        PictureServer server;
        server.answer = answer;
        NetworkPicture picture(QSize(200, 200));
        // The 100 by 100 BMP needs at least three bytes a pixel, so 30,000 or more against this
        // cap.
        picture.setMaxBytes(2000);
        QSignalSpy finished(&picture, &NetworkPicture::finished);
        picture.setAddress(QStringLiteral("photos/7.png"), server.base());
        // Still Loading for every row, because the server cannot answer before the event loop
        // runs.
        QCOMPARE(picture.state(), NetworkPicture::State::Loading);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), shown);
        // Comparing the whole list also proves that a failed load is not requested again.
        QCOMPARE(server.paths, (QStringList{"/photos/7.png"}));
        QCOMPARE(picture.state(), shown ? NetworkPicture::State::Shown : NetworkPicture::State::Failed);
        QCOMPARE(picture.text(), shown ? QString() : QStringLiteral("Failed to load image"));
        QCOMPARE(picture.pixmap().isNull(), !shown);
    }

    void aSilentServerTimesOut()
    {
        PictureServer server;
        server.silent = true;
        NetworkPicture picture(QSize(200, 200));
        // Must stay well below the 5000 ms wait, or the spy gives up before the picture does.
        picture.setTimeout(300);
        QSignalSpy finished(&picture, &NetworkPicture::finished);
        picture.setAddress(QStringLiteral("photos/7.png"), server.base());
        QVERIFY(finished.wait(5000));
        QCOMPARE(picture.text(), QStringLiteral("Failed to load image"));
    }

    void anUnsafeAddressFailsWithoutARequest()
    {
        NetworkPicture picture(QSize(200, 200));
        QSignalSpy finished(&picture, &NetworkPicture::finished);
        picture.setAddress(QStringLiteral("file:///etc/hostname"), QUrl(QStringLiteral("http://127.0.0.1:3309/")));
        // Checked without waiting: a refused address emits finished inside setAddress, so the spy
        // has to exist before that call.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(picture.state(), NetworkPicture::State::Failed);
        QCOMPARE(picture.text(), QStringLiteral("Failed to load image"));
    }

    // A newer address wins: the answer for the older one is dropped even when it comes later.
    void aNewerAddressDropsTheOlderAnswer()
    {
        PictureServer slow;
        slow.silent = true;
        PictureServer fast;
        fast.answer = PictureServer::http(404, "gone", "text/plain");
        NetworkPicture picture(QSize(200, 200));
        QSignalSpy finished(&picture, &NetworkPicture::finished);
        picture.setAddress(QStringLiteral("old.png"), slow.base());
        // Both calls come before the event loop runs, so the second replaces a request that is
        // still pending.
        picture.setAddress(QStringLiteral("new.png"), fast.base());
        QVERIFY(finished.wait(5000));
        QCOMPARE(picture.address(), QStringLiteral("new.png"));
        // One signal only: replacing the older request must not report a finish of its own.
        QCOMPARE(finished.size(), 1);
        // An empty address also clears the failure text left by the 404.
        picture.setAddress(QString(), fast.base());
        QCOMPARE(picture.state(), NetworkPicture::State::Empty);
        QCOMPARE(picture.text(), QString());
    }
};

// Q_OBJECT is used in a .cpp here, so the generated .moc has to be included after the class.
CONEDESK_TEST_MAIN(TestNetworkPicture)
#include "test_network_picture.moc"
