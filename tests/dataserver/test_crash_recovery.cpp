#include "free_port.h"
#include "support/test_main.h"

#include "support/server_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The real executable killed with SIGKILL while inserts are in flight: after a restart every insert that was
// answered 200 is there and the database is intact.
class TestCrashRecovery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answeredInsertsSurviveKill9()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("crash.sqlite"));
        const quint16 port = freeLoopbackPort();

        QProcess server;
        QVERIFY(startServer(server, db, port));

        QNetworkAccessManager network;
        constexpr int sent = 300;
        constexpr int killAfter = 120;
        QSet<int> answered;
        int finished = 0;
        for (int i = 0; i < sent; ++i) {
            QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/selftestEntry").arg(port)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            request.setTransferTimeout(10000);
            const QByteArray body = QJsonDocument(QJsonObject{{"dataToInsert", QJsonObject{{"sequence", i}}}})
                                        .toJson(QJsonDocument::Compact);
            QNetworkReply *reply = network.post(request, body);
            connect(reply, &QNetworkReply::finished, this, [&, reply, i] {
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
                    answered.insert(i);
                reply->deleteLater();
                if (++finished == killAfter)
                    server.kill(); // SIGKILL: no chance to finish anything
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished, sent, 60000);
        QVERIFY(server.state() == QProcess::NotRunning || server.waitForFinished(10000));
        QCOMPARE(server.exitStatus(), QProcess::CrashExit);
        QVERIFY(answered.size() >= killAfter - 1);
        QVERIFY2(answered.size() < sent, "the kill came too late to interrupt anything");

        QProcess restarted;
        QVERIFY(startServer(restarted, db, port));
        const RawReply list = RawHttp::send(port, "GET", "/selftestEntry");
        QCOMPARE(list.status, 200);
        QSet<int> stored;
        for (const QJsonValue &row : list.json().array())
            stored.insert(row.toObject().value(QStringLiteral("sequence")).toInt());
        for (int sequence : std::as_const(answered))
            QVERIFY2(stored.contains(sequence), qPrintable(QStringLiteral("answered insert %1 lost").arg(sequence)));
        restarted.terminate();
        QVERIFY(restarted.waitForFinished(10000));

        {
            QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            check.setDatabaseName(db);
            QVERIFY(check.open());
            QSqlQuery query(check);
            QVERIFY(query.exec(QStringLiteral("PRAGMA integrity_check")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

private:
    bool startServer(QProcess &server, const QString &db, quint16 port)
    {
        server.setProgram(serverExecutable());
        server.setArguments({QStringLiteral("--port"), QString::number(port), QStringLiteral("--db"), db,
                             QStringLiteral("--selftest")});
        server.start();
        if (!server.waitForStarted(10000))
            return false;
        QByteArray out;
        QDeadlineTimer deadline(20000);
        while (!out.contains("listening") && server.state() == QProcess::Running && !deadline.hasExpired()) {
            QSignalSpy ready(&server, &QProcess::readyReadStandardOutput);
            ready.wait(int(deadline.remainingTime()));
            out += server.readAllStandardOutput();
        }
        return out.contains("listening");
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestCrashRecovery)
#include "test_crash_recovery.moc"
