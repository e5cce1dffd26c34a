/*
 * Drives the CSV selection screen as a user would: press the button, mark a file in the open
 * dialog, accept or cancel. Results are read from three places, namely the console lines caught by
 * a sink, the line and error text on the screen, and the request list of a test data server that
 * must stay empty. Each test gets a new server, folder and navigator from init(). The screen's
 * fileHandled signal tells the helpers when a chosen file has been dealt with, whether or not it
 * could be read.
 */
#include "masters/csv_file_selecter.h"
#include "support/test_main.h"
#include "platform/console.h"
#include "platform/navigator.h"
#include "shell/route_table.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The CSV file selection driven through the real file-open dialog: what is read goes to the console only.
class TestCsvFileSelecter : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestDataServer> server;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<QTemporaryDir> dir;
    // Filled by the console sink set in init(). Tests clear it between two choices so that they
    // see only the later one.
    QStringList consoleLines;

    CSVfileSelecter *open()
    {
        auto *screen = new CSVfileSelecter;
        navigator->push(screen);
        return screen;
    }
    // Failure ends the program through qFatal(), since QVERIFY contains a bare return and cannot
    // be used in a function that returns a value. The file is closed when the function returns, so
    // its bytes are written before the screen reads it.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Only visible dialogs count, so one that has been closed but not yet deleted is left out.
    static QList<QFileDialog *> fileDialogs()
    {
        QList<QFileDialog *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
                found << dialog;
        }
        return found;
    }
    // Clicks the download button and waits for the file-open dialog it opens.
    QFileDialog *openDialog(CSVfileSelecter *screen)
    {
        ui::clickButton(screen, QStringLiteral("Select CSV File"));
        // The macro returns without a value when it fails, so it needs a void lambda around it.
        // The failure is recorded, and this function goes on to return null for the empty list.
        [&] { QTRY_COMPARE(fileDialogs().size(), 1); }();
        return fileDialogs().value(0);
    }
    // Chooses the file in the dialog as a user would, and waits until the screen has handled it.
    bool choose(CSVfileSelecter *screen, const QString &path)
    {
        // The spy must exist before the dialog is accepted, or a signal sent during accept() would
        // be missed.
        QSignalSpy handled(screen, &CSVfileSelecter::fileHandled);
        QFileDialog *dialog = openDialog(screen);
        if (!dialog)
            return false;
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // through QDialog: the file dialog keeps accept() protected
        // The size is checked first because wait() looks for a further signal and would time out
        // if the only one had already arrived.
        return handled.size() == 1 || handled.wait();
    }
    // The rows are recognised by their opening bracket. This gives the first such line, or an
    // empty string if no rows were printed.
    QString rowsLine() const
    {
        for (const QString &line : consoleLines) {
            if (line.startsWith(QLatin1Char('[')))
                return line;
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        consoleLines.clear();
        setConsoleSink([this](const QString &line) { consoleLines << line; });
        server = std::make_unique<TestDataServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        navigator = std::make_unique<Navigator>();
        navigator->setRouteTable(getPageWidget);
        navigator->resize(1280, 900);
        navigator->show();
    }
    // The screens go first, while the server and folder they may use still exist. Dialogs a test
    // left open are deleted so that the next test does not count them. The sink is removed last,
    // since it points at this object and its line list.
    void cleanup()
    {
        navigator.reset();
        for (QFileDialog *dialog : fileDialogs())
            delete dialog;
        dir.reset();
        server.reset();
        setConsoleSink({});
    }

    // The route string has to match the route table letter for letter, including the spelling
    // fiel.
    void routeNameOpensTheScreen()
    {
        QVERIFY(navigator->pushNamed(QStringLiteral("csv_fiel_select")));
        auto *screen = ui::topPage<CSVfileSelecter>(navigator.get());
        QCOMPARE(screen->shownLine(), QStringLiteral("Selected File: none"));
        QCOMPARE(screen->errorText(), QString());
    }

    void chosenFileIsParsedIntoRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("rows"); // as JSON: numbers for the fields that read as numbers

        QTest::newRow("two lines ended by CR LF") << QByteArray("a,1\r\nb,2\r\n") << QByteArray("[[\"a\",1],[\"b\",2]]");
        // A doubled quote inside quotes stands for one quote, and a comma there does not split the
        // field. Quoting does not keep a number as text: "3" still comes out as the number 3.
        QTest::newRow("quotes, commas and CR LF")
            << QByteArray("name,rate\r\n\"Cone, 7-70\",12.5\r\n\"He said \"\"hi\"\"\",\"3\"\r\n")
            << QByteArray("[[\"name\",\"rate\"],[\"Cone, 7-70\",12.5],[\"He said \\\"hi\\\"\",3]]");
        // The CR LF inside the quotes stays part of the field, so three lines of text give two
        // rows.
        QTest::newRow("line end inside quotes")
            << QByteArray("\"line one\r\nline two\",x\r\nlast,0\r\n")
            << QByteArray("[[\"line one\\r\\nline two\",\"x\"],[\"last\",0]]");
        // An empty field stays an empty string and is not read as 0, and the last row counts
        // without a line end.
        QTest::newRow("empty fields and no line end at the end")
            << QByteArray("a,,c\r\n,7") << QByteArray("[[\"a\",\"\",\"c\"],[\"\",7]]");
        // The quote comes after the 5, not at the start of the field, so it is kept as an ordinary
        // character.
        QTest::newRow("malformed quoting taken as it comes")
            << QByteArray("5\" cone,2\r\n") << QByteArray("[[\"5\\\" cone\",2]]");
        // No bytes give no rows at all, not one row with an empty field.
        QTest::newRow("empty file") << QByteArray() << QByteArray("[]");
    }
    void chosenFileIsParsedIntoRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, rows);
        const QString path = writeFile(QStringLiteral("items.csv"), bytes);
        CSVfileSelecter *screen = open();
        QVERIFY(choose(screen, path));

        const QString printed = rowsLine();
        // Both sides are parsed before comparing, so spacing in the printed JSON does not matter.
        QCOMPARE(QJsonDocument::fromJson(printed.toUtf8()), QJsonDocument::fromJson(rows));
        // The name, the rows, the name again and the path, in this order.
        const qsizetype at = consoleLines.indexOf(printed);
        // The rows need a line in front of them, because the slice below starts one line earlier,
        // at the file name.
        QVERIFY(at >= 1);
        QCOMPARE(consoleLines.mid(at - 1, 4),
                 (QStringList{"items.csv", printed, "items.csv", "Selected File Path: " + path}));
        QCOMPARE(screen->shownLine(), "Selected File: " + path);
        QCOMPARE(screen->selectedPath(), path);
        QCOMPARE(screen->errorText(), QString());
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests().isEmpty()); // nothing is imported
    }

    void cancellingReadsNothing()
    {
        const QString first = writeFile(QStringLiteral("first.csv"), "a,1\r\n");
        CSVfileSelecter *screen = open();

        QFileDialog *dialog = openDialog(screen);
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(fileDialogs().isEmpty());
        QCOMPARE(screen->shownLine(), QStringLiteral("Selected File: none"));
        QVERIFY(consoleLines.isEmpty());

        QVERIFY(choose(screen, first));
        // The lines of the first file are removed so that the final check sees only what the
        // cancelled choice printed.
        consoleLines.clear();
        dialog = openDialog(screen);
        QVERIFY(dialog);
        dialog->selectFile(writeFile(QStringLiteral("second.csv"), "b,2\r\n"));
        dialog->reject(); // a file marked, then Cancel
        QTRY_VERIFY(fileDialogs().isEmpty());
        QCOMPARE(screen->shownLine(), "Selected File: " + first);
        QCOMPARE(screen->selectedPath(), first);
        QVERIFY(consoleLines.isEmpty());
        // The button works again after a cancel.
        QVERIFY(openDialog(screen));
    }

    void aSecondFileReplacesThePath()
    {
        const QString first = writeFile(QStringLiteral("first.csv"), "a,1\r\n");
        const QString second = writeFile(QStringLiteral("second.csv"), "b,2\r\nc,3\r\n");
        CSVfileSelecter *screen = open();
        QVERIFY(choose(screen, first));
        // Without this, rowsLine() would find the rows of the first file, as it stops at the first
        // match.
        consoleLines.clear();
        QVERIFY(choose(screen, second));
        QCOMPARE(screen->shownLine(), "Selected File: " + second);
        QCOMPARE(QJsonDocument::fromJson(rowsLine().toUtf8()), QJsonDocument::fromJson("[[\"b\",2],[\"c\",3]]"));
    }

    void onlyOneDialogAtATime()
    {
        CSVfileSelecter *screen = open();
        QVERIFY(openDialog(screen));
        auto *pick = qobject_cast<QToolButton *>(ui::button(screen, QStringLiteral("Select CSV File")));
        QVERIFY(pick);
        QVERIFY(!pick->isEnabled());
        // Calling the method directly gets past the disabled button, so the screen itself has to
        // refuse a second dialog.
        screen->pickFile();
        QCOMPARE(fileDialogs().size(), 1);
    }

    void anUnreadableFileSaysWhyAndReadsNoRows()
    {
        const QString good = writeFile(QStringLiteral("good.csv"), "a,1\r\n");
        // The bytes FF and FE never occur in UTF-8, so decoding must fail even though the line
        // begins with plain text.
        const QString bad = writeFile(QStringLiteral("bad.csv"), "ok,\xff\xfe broken\r\n");
        CSVfileSelecter *screen = open();
        QVERIFY(choose(screen, good));
        QCOMPARE(screen->errorText(), QString());

        consoleLines.clear();
        QVERIFY(choose(screen, bad));
        QCOMPARE(screen->shownLine(), "Selected File: " + bad);
        QVERIFY2(screen->errorText().startsWith(QStringLiteral("The file could not be read: ")), qPrintable(screen->errorText()));
        QVERIFY2(screen->errorText().contains(QStringLiteral("UTF-8")), qPrintable(screen->errorText()));
        // The name is printed before the content is read, so it appears even for a file that
        // fails, followed by the error in place of the rows.
        QCOMPARE(consoleLines.value(0), QStringLiteral("bad.csv"));
        QVERIFY2(consoleLines.value(1).startsWith(QStringLiteral("Error: ")), qPrintable(consoleLines.join('\n')));
        QCOMPARE(rowsLine(), QString());

        // A file gone between the choice and the read: the screen names the path and why.
        consoleLines.clear();
        const QString gone = dir->filePath(QStringLiteral("gone.csv"));
        QSignalSpy handled(screen, &CSVfileSelecter::fileHandled);
        // This path was never created, and the call skips the dialog. The signal is expected by
        // the time the call returns, with false as its first argument for a failed read.
        screen->readChosenFile(gone);
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled.first().first().toBool(), false);
        QCOMPARE(screen->shownLine(), "Selected File: " + gone);
        QVERIFY2(screen->errorText().contains(gone), qPrintable(screen->errorText()));
        QCOMPARE(rowsLine(), QString());

        // A readable file afterwards clears the message.
        QVERIFY(choose(screen, good));
        QCOMPARE(screen->errorText(), QString());
    }
};

CONEDESK_TEST_MAIN(TestCsvFileSelecter)
#include "test_csv_file_selecter.moc"
