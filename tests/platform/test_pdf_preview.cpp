/*
 * Drives a PdfPreview through its three kinds of build: a plain function on the window's thread, a
 * coroutine, and a job prepared there and run in a worker. Each test reads the result back from
 * what the preview offers: its buttons, progress bar, error label, page view and finished bytes.
 * Builds end through the event loop, so the tests show the preview and then wait with retries or a
 * signal spy. Worker tests steer their job through atomics, and holdUntil keeps a job running
 * until the test releases it or the preview cancels it. Locals that a job captures by reference
 * must outlive the preview.
 */
#include "platform/pdf_document.h"
#include "support/test_main.h"
#include "platform/pdf_pages_view.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QThread>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <stdexcept>

namespace {

// A job for the worker: a page of text, painted with the fonts resolved on the window's thread.
PdfBuildJob documentJob(const PdfPageSetup &setup, const QString &text = QStringLiteral("Preview body"))
{
    // The provider lives only for this call. The table is made as the lambda is created, so on the
    // caller's thread, and the job carries the table and not the provider.
    FontProvider fonts;
    return [setup, text, table = PdfFontTable::from(fonts)](PdfBuildControl &control) {
        PdfDocument doc(setup, table);
        doc.add(PdfBlock::text(text));
        return doc.toPdf(&control);
    };
}

// Waits in the worker until the test lets it go or the build is cancelled; true when it was let go.
bool holdUntil(const std::atomic<bool> &released, const PdfBuildControl &control)
{
    // The ten-second limit ends the wait when neither a release nor a cancel comes, so a failed
    // test cannot leave the worker waiting for good. The result is then false, as for a cancel.
    QElapsedTimer waited;
    waited.start();
    while (!released.load() && !control.isCancelled() && waited.elapsed() < 10000)
        QThread::msleep(1);
    // Both flags are read again because the loop ends for three reasons. A job that is released
    // and cancelled at once counts as cancelled.
    return released.load() && !control.isCancelled();
}

// Builds in the calling thread, with no font table handed in. It has the same text as
// documentJob's default, so tests of any kind of build can look for "Preview body".
QByteArray buildDocument(const PdfPageSetup &setup)
{
    PdfDocument doc(setup);
    doc.add(PdfBlock::text(QStringLiteral("Preview body")));
    return doc.toPdf();
}

// Searches all descendants of type T for an exact accessible name and gives the first, or null.
// Hidden widgets are found too, which lets a test check that a control is there but not shown.
template<typename T>
T *byName(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

// The preview does not hand out its dialog, so this looks through the application's top-level
// windows. It gives null while none is visible, so a caller can poll it until the dialog is up.
QFileDialog *openFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The thread something was let go in, noted from wherever that happens (shared: a test that fails returns first).
struct GoneIn
{
    std::atomic<bool> gone = false;
    std::atomic<QThread *> thread = nullptr;
    void note()
    {
        // The thread is stored before the flag: whoever sees gone as true can then rely on thread
        // being set.
        thread = QThread::currentThread();
        gone = true;
    }
};

// Held by a job alone: notes where it goes.
struct HeldByJob
{
    explicit HeldByJob(std::shared_ptr<GoneIn> goneIn) : goneIn(std::move(goneIn)) {}
    // With no copy (and so no move) there is one destruction to note for each object. Jobs hold it
    // through a shared pointer, so copying a job does not add a second note.
    HeldByJob(const HeldByJob &) = delete;
    // Runs in whichever thread drops the last reference, which is what the test wants to know.
    ~HeldByJob() { goneIn->note(); }
    std::shared_ptr<GoneIn> goneIn;
};

// Lets a test hold an asynchronous build open and release it when it has looked at the screen.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // A coroutine waits on this signal, and emitting it resumes the build.
    void opened();
};

} // namespace

// A slot with a _data twin runs once for each of its rows. Tests that are about closing create the
// preview with new and delete it at a chosen moment; the others keep it on the stack.
class TestPdfPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changingFormatRebuildsWithNewSetup_data();
    void changingFormatRebuildsWithNewSetup();
    void failingBuildShowsItsError_data();
    void failingBuildShowsItsError();
    void busyIndicatorShowsWhileBuilding();
    void portraitOnlyDocumentOffersNoLandscape();
    void shareSavesTheBytes();
    void closedBeforeItsFirstBuildRunsNothing_data();
    void closedBeforeItsFirstBuildRunsNothing();
    void workerBuildRunsOffTheWindowsThread();
    void workerBuildShowsItsStepsWhileTheWindowRuns();
    void workerFailureShowsItsError_data();
    void workerFailureShowsItsError();
    void closingCancelsTheWorkerBuild();
    void newerFormatCancelsTheOlderBuild();
    void closedPreviewLetsGoOfItsDocumentElsewhere_data();
    void closedPreviewLetsGoOfItsDocumentElsewhere();
    void aBuildLetsGoOfItsJobInItsOwnThread_data();
    void aBuildLetsGoOfItsJobInItsOwnThread();
};

// Each row clicks its buttons in order on a preview that opens in A4 portrait. Sizes are in
// points: Letter is 612 by 792, and landscape swaps the two numbers.
void TestPdfPreview::changingFormatRebuildsWithNewSetup_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<PdfPageSetup>("expected");
    QTest::addColumn<QSizeF>("pageSize");
    QTest::newRow("Letter") << QStringList{QStringLiteral("Letter")} << PdfPageSetup::letter() << QSizeF(612, 792);
    QTest::newRow("A4 landscape") << QStringList{QStringLiteral("Landscape")}
                                  << PdfPageSetup::a4(QPageLayout::Landscape) << QSizeF(841.89, 595.28);
    // Choosing a format must keep the orientation chosen before it: A4 landscape becomes Letter
    // landscape, not Letter portrait.
    QTest::newRow("Letter landscape, format after orientation")
        << QStringList{QStringLiteral("Landscape"), QStringLiteral("Letter")}
        << PdfPageSetup::letter(QPageLayout::Landscape) << QSizeF(792, 612);
    // Goes through Letter, Letter landscape and A4 landscape back to A4 portrait, so the first
    // setup is built a second time after four clicks.
    QTest::newRow("back to A4 portrait")
        << QStringList{QStringLiteral("Letter"), QStringLiteral("Landscape"), QStringLiteral("A4"), QStringLiteral("Portrait")}
        << PdfPageSetup::a4()
        << QSizeF(595.28, 841.89);
}

void TestPdfPreview::changingFormatRebuildsWithNewSetup()
{
    QFETCH(QStringList, clicks);
    QFETCH(PdfPageSetup, expected);
    QFETCH(QSizeF, pageSize);
    QList<PdfPageSetup> requested;
    PdfPreview preview([&requested](const PdfPageSetup &setup) {
        requested.append(setup);
        return buildDocument(setup);
    });
    preview.show();
    // This wait is of use only if isBuilding() is already true when show() returns. Otherwise it
    // would pass before the first build had asked for anything.
    QTRY_VERIFY(!preview.isBuilding());
    QCOMPARE(requested, QList<PdfPageSetup>{PdfPageSetup::a4()});

    for (const QString &name : clicks) {
        auto *button = byName<QAbstractButton>(&preview, name);
        QVERIFY2(button, qPrintable(name));
        // A new spy for each click counts that click's build alone. wait() needs the signal to
        // come while it runs, so a build that finished inside click() would fail here.
        QSignalSpy built(&preview, &PdfPreview::built);
        button->click();
        QVERIFY(built.wait());
    }
    // One build for opening and one for each click: the row with four clicks must have asked five
    // times.
    QCOMPARE(requested.size(), clicks.size() + 1);
    QCOMPARE(requested.last(), expected);
    QCOMPARE(preview.pageSetup(), expected);
    const PdfProbe probe(preview.pdf());
    // Compared to within one point, since the size read back from the PDF need not keep decimals
    // such as 841.89.
    QVERIFY(qAbs(probe.pageSize(0).width() - pageSize.width()) < 1);
    QVERIFY(qAbs(probe.pageSize(0).height() - pageSize.height()) < 1);
    QVERIFY(byName<QAbstractButton>(&preview, expected.pageSize.id() == QPageSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter"))->isChecked());
    QVERIFY(byName<QAbstractButton>(&preview, QStringLiteral("Print"))->isEnabled());

    // Choosing the format already shown builds nothing again.
    byName<QAbstractButton>(&preview, clicks.last())->click();
    // Checked before the event loop turns, so a build that was merely started would show here, and
    // the count below would show one that had already run.
    QVERIFY(!preview.isBuilding());
    QCOMPARE(requested.size(), clicks.size() + 1);
}

void TestPdfPreview::failingBuildShowsItsError_data()
{
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("error");
    QTest::newRow("build throws") << true << "Failed to fetch data";
    // Empty bytes count as a failure even when nothing was thrown. There is no message to pass on
    // then, so the preview shows its own text.
    QTest::newRow("build returns no bytes") << false << PdfPreview::buildFailedText;
}

void TestPdfPreview::failingBuildShowsItsError()
{
    QFETCH(bool, throws);
    QFETCH(QString, error);
    // The build function reads this by reference, so clearing it later makes the same preview
    // succeed on its next build.
    bool fail = true;
    PdfPreview preview([&](const PdfPageSetup &setup) -> QByteArray {
        if (!fail)
            return buildDocument(setup);
        if (throws)
            throw std::runtime_error("Failed to fetch data");
        return {};
    });
    preview.show();
    QTRY_VERIFY(!preview.isBuilding());
    QCOMPARE(preview.errorText(), error);
    auto *label = byName<QLabel>(&preview, QStringLiteral("Document error"));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), error);
    QVERIFY(!byName<QAbstractButton>(&preview, QStringLiteral("Print"))->isEnabled());
    QVERIFY(!byName<QAbstractButton>(&preview, QStringLiteral("Share"))->isEnabled());
    auto *view = preview.findChild<PdfPagesView *>();
    // After a failure the view has no document at all, while the preview still has a document
    // object, with no pages in it.
    QVERIFY(view && !view->document());
    QCOMPARE(preview.document()->pageCount(), 0);

    // Letter differs from the A4 the preview opened with, so the click asks for a new build. The
    // error must then go from both errorText() and the label.
    fail = false;
    QSignalSpy built(&preview, &PdfPreview::built);
    byName<QAbstractButton>(&preview, QStringLiteral("Letter"))->click();
    QVERIFY(built.wait());
    QVERIFY(preview.errorText().isEmpty());
    QVERIFY(!label->isVisible());
    QVERIFY(PdfProbe(preview.pdf()).contains(0, QStringLiteral("Preview body")));
    // The view shows the document built after the failure, and draws its page.
    QCOMPARE(view->document(), preview.document());
    QCOMPARE(view->column().pageCount(), 1);
    QTRY_VERIFY(view->pagesHeld().contains(0));
}

void TestPdfPreview::busyIndicatorShowsWhileBuilding()
{
    // Declared before the preview and so destroyed after it: the coroutine waiting on the gate
    // never outlasts it.
    Gate gate;
    // The setup is taken by value because it is used after the wait. The coroutine keeps its own
    // copy, where a reference could point to something the caller has already let go.
    PdfPreview preview(PdfPreview::AsyncBuild([&gate](PdfPageSetup setup) -> QCoro::Task<QByteArray> {
                           co_await qCoro(&gate, &Gate::opened);
                           co_return buildDocument(setup);
                       }),
                       {});
    preview.show();
    auto *busy = byName<QProgressBar>(&preview, QStringLiteral("Building document"));
    QVERIFY(busy);
    // Nothing has opened the gate yet, so the build cannot have finished and the busy state can be
    // looked at without a race.
    QVERIFY(preview.isBuilding());
    QVERIFY(busy->isVisible());
    QVERIFY(!byName<QAbstractButton>(&preview, QStringLiteral("Share"))->isEnabled());

    QSignalSpy built(&preview, &PdfPreview::built);
    // A signal is not kept for later listeners, so the coroutine must already be waiting here. The
    // spy is made first because the build may finish inside this call; the retried count accepts
    // that, where wait() would not.
    Q_EMIT gate.opened();
    QTRY_COMPARE(built.count(), 1);
    QVERIFY(!busy->isVisible());
    QVERIFY(!preview.pdf().isEmpty());
}

void TestPdfPreview::portraitOnlyDocumentOffersNoLandscape()
{
    QList<PdfPageSetup> requested;
    PdfPreview preview([&requested](const PdfPageSetup &setup) {
        requested.append(setup);
        // The options contradict each other on purpose: landscape is asked for but not allowed.
        // The first build must then be asked for in A4 portrait.
        return buildDocument(setup);
    }, {.initial = PdfPageSetup::a4(QPageLayout::Landscape), .allowLandscape = false});
    preview.show();
    QTRY_VERIFY(!preview.isBuilding());
    QVERIFY(!byName<QAbstractButton>(&preview, QStringLiteral("Landscape"))->isVisible());
    QCOMPARE(requested.value(0), PdfPageSetup::a4());
}

void TestPdfPreview::shareSavesTheBytes()
{
    // Declared before the preview, so the folder and the file saved in it are removed after the
    // preview has gone.
    QTemporaryDir dir;
    PdfPreview preview(&buildDocument);
    preview.show();
    QTRY_VERIFY(!preview.isBuilding());
    QSignalSpy shared(&preview, &PdfPreview::shared);
    // The click has to return while the dialog is open, since the test finds and accepts the
    // dialog from the lines below.
    byName<QAbstractButton>(&preview, QStringLiteral("Share"))->click();
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openFileDialog()) != nullptr);
    const QString path = dir.filePath(QStringLiteral("customers.pdf"));
    dialog->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog *>(dialog)->accept();
    QTRY_COMPARE(shared.count(), 1);
    QCOMPARE(shared.at(0).at(0).toString(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), preview.pdf());
}

void TestPdfPreview::closedBeforeItsFirstBuildRunsNothing_data()
{
    QTest::addColumn<bool>("inWorker");
    QTest::newRow("built on the window's thread") << false;
    QTest::newRow("a job prepared for the worker") << true;
}

// A preview closed at once (its page closed, the screen that built it gone) must not run the build afterwards,
// nor prepare a job for its worker (which reads the screen).
void TestPdfPreview::closedBeforeItsFirstBuildRunsNothing()
{
    QFETCH(bool, inWorker);
    bool ran = false;
    // The flag is set while the job is prepared, on the window's thread, so a plain bool is enough
    // in both rows.
    auto *preview = inWorker ? new PdfPreview(PdfPreview::WorkerBuild([&ran](const PdfPageSetup &setup) {
                                                  ran = true;
                                                  return documentJob(setup);
                                              }),
                                              {})
                             : new PdfPreview([&ran](const PdfPageSetup &setup) {
                                   ran = true;
                                   return buildDocument(setup);
                               });
    preview->show();
    delete preview;
    bool turned = false;
    // Turns the event loop for a while after the delete: a start still queued for the closed
    // preview would run now and set the flag.
    QTimer::singleShot(10, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QVERIFY(!ran);
}

// The job runs in a thread of its own; what the window's thread prepared for it is read there.
void TestPdfPreview::workerBuildRunsOffTheWindowsThread()
{
    // Atomic because the worker writes it. preparedOn is written on the window's thread and can be
    // a plain pointer.
    std::atomic<QThread *> jobThread = nullptr;
    QThread *preparedOn = nullptr;
    PdfPreview preview(PdfPreview::WorkerBuild([&](const PdfPageSetup &setup) -> PdfBuildJob {
                           preparedOn = QThread::currentThread();
                           return [&jobThread, job = documentJob(setup)](PdfBuildControl &control) {
                               jobThread = QThread::currentThread();
                               return job(control);
                           };
                       }),
                       {});
    preview.show();
    QTRY_VERIFY(!preview.isBuilding());
    QCOMPARE(preparedOn, QThread::currentThread());
    // Tells a job that never ran, which leaves null, from one that ran in another thread.
    QVERIFY(jobThread.load() != nullptr);
    QVERIFY(jobThread.load() != QThread::currentThread());
    QVERIFY(preview.errorText().isEmpty());
    QVERIFY(PdfProbe(preview.pdf()).contains(0, QStringLiteral("Preview body")));
    QVERIFY(byName<QAbstractButton>(&preview, QStringLiteral("Print"))->isEnabled());
}

// While the job runs the window's event loop goes on (timers fire, the bar follows the job's steps).
void TestPdfPreview::workerBuildShowsItsStepsWhileTheWindowRuns()
{
    std::atomic<bool> released = false;
    PdfPreview preview(PdfPreview::WorkerBuild([&](const PdfPageSetup &setup) -> PdfBuildJob {
                           return [&released, job = documentJob(setup)](PdfBuildControl &control) {
                               // Announces four steps, does two and then holds, so the bar must
                               // stand at 2 of 4 until the test releases the job.
                               control.addSteps(4);
                               control.advance(2);
                               if (!holdUntil(released, control))
                                   return QByteArray();
                               control.advance(2);
                               return job(control);
                           };
                       }),
                       {});
    preview.show();
    auto *busy = preview.progressBar();
    QCOMPARE(busy->accessibleName(), QStringLiteral("Building document"));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    QTRY_COMPARE(busy->maximum(), 4);
    QCOMPARE(busy->value(), 2);
    // At one tick every 5 ms this takes about 25 ms of a running event loop. If the build blocked
    // the window's thread, the ticks would stop.
    QTRY_VERIFY(ticks >= 5);
    QVERIFY(busy->isVisible());
    QVERIFY(preview.isBuilding());
    QVERIFY(!byName<QAbstractButton>(&preview, QStringLiteral("Share"))->isEnabled());

    // The job is still held, so no built signal can have been missed before this spy exists.
    QSignalSpy built(&preview, &PdfPreview::built);
    released = true;
    QTRY_COMPARE(built.count(), 1);
    QVERIFY(!busy->isVisible());
    QVERIFY(PdfProbe(preview.pdf()).contains(0, QStringLiteral("Preview body")));
}

void TestPdfPreview::workerFailureShowsItsError_data()
{
    QTest::addColumn<bool>("inPreparation");
    QTest::newRow("preparing on the window's thread") << true;
    QTest::newRow("in the worker") << false;
}

void TestPdfPreview::workerFailureShowsItsError()
{
    QFETCH(bool, inPreparation);
    PdfPreview preview(PdfPreview::WorkerBuild([inPreparation](const PdfPageSetup &) -> PdfBuildJob {
                           if (inPreparation)
                               throw std::runtime_error("Unable to load asset: assets/none.png");
                           // The return type is spelled out because a body that only throws would
                           // be deduced as returning void.
                           return [](PdfBuildControl &) -> QByteArray {
                               throw std::runtime_error("Unable to load asset: assets/none.png");
                           };
                       }),
                       {});
    preview.show();
    QTRY_VERIFY(!preview.isBuilding());
    // The text must be the exception's own in both rows. In the worker row it has to be caught
    // there and carried across, since an exception that leaves a thread ends the program.
    QCOMPARE(preview.errorText(), QStringLiteral("Unable to load asset: assets/none.png"));
    QVERIFY(preview.pdf().isEmpty());
    QVERIFY(!byName<QAbstractButton>(&preview, QStringLiteral("Print"))->isEnabled());
}

// Closing the preview cancels the job and waits for it: once the preview is gone, the job has stopped, and it
// did not go on to paint.
void TestPdfPreview::closingCancelsTheWorkerBuild()
{
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    std::atomic<bool> painted = false;
    // Handed to holdUntil as a release that never comes, so only a cancel or the ten-second limit
    // ends the wait.
    const std::atomic<bool> never = false;
    auto *preview = new PdfPreview(PdfPreview::WorkerBuild([&](const PdfPageSetup &setup) -> PdfBuildJob {
                                       return [&, job = documentJob(setup)](PdfBuildControl &control) {
                                           started = true;
                                           const bool goOn = holdUntil(never, control);
                                           stopped = true;
                                           if (!goOn)
                                               return QByteArray();
                                           painted = true;
                                           return job(control);
                                       };
                                   }),
                                   {});
    preview->show();
    QTRY_VERIFY(started.load());
    // Timed from when the job is known to run, so only the closing itself is measured.
    QElapsedTimer closing;
    closing.start();
    delete preview;
    // Read straight after the delete, without a retry: the destructor may return only when the job
    // has stopped.
    QVERIFY(stopped.load());
    // Under one second, against the ten that holdUntil would wait by itself, shows that the cancel
    // ended the job and not the time limit.
    QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
    bool turned = false;
    QTimer::singleShot(50, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QVERIFY(!painted.load());
}

// Choosing another format while a build runs cancels that build: only the newest is shown.
void TestPdfPreview::newerFormatCancelsTheOlderBuild()
{
    std::atomic<int> cancelled = 0;
    std::atomic<bool> olderRunning = false;
    const std::atomic<bool> never = false;
    PdfPreview preview(PdfPreview::WorkerBuild([&](const PdfPageSetup &setup) -> PdfBuildJob {
                           // Worked out during preparation and captured by value, so each job
                           // knows its own format however the preview's setup changes later.
                           const bool letter = setup.pageSize.id() == QPageSize::Letter;
                           return [&, letter, job = documentJob(setup, letter ? QStringLiteral("Letter body")
                                                                              : QStringLiteral("A4 body"))](
                                      PdfBuildControl &control) {
                               if (!letter)
                                   olderRunning = true;
                               // Only the A4 job waits here, and nothing releases it, so it ends
                               // by being cancelled. The Letter job goes straight on to paint.
                               if (!letter && !holdUntil(never, control)) {
                                   ++cancelled;
                                   return QByteArray();
                               }
                               return job(control);
                           };
                       }),
                       {});
    preview.show();
    QSignalSpy built(&preview, &PdfPreview::built);
    // The click must find the A4 job already running. A build replaced before its job had started
    // would never reach the counter, which would stay at 0.
    QTRY_VERIFY(olderRunning.load());
    byName<QAbstractButton>(&preview, QStringLiteral("Letter"))->click();
    QTRY_COMPARE(built.count(), 1);
    // Retried because the older job polls for its cancel and may notice it only after the Letter
    // build has been shown.
    QTRY_COMPARE(cancelled.load(), 1);
    QVERIFY(preview.errorText().isEmpty());
    QVERIFY(PdfProbe(preview.pdf()).contains(0, QStringLiteral("Letter body")));
    // The older job has returned by now, and its empty result must not have been announced as a
    // second build.
    QCOMPARE(built.count(), 1);
}

void TestPdfPreview::closedPreviewLetsGoOfItsDocumentElsewhere_data()
{
    QTest::addColumn<bool>("pagesDrawn");
    QTest::newRow("its pages drawn") << true;
    // The renders asked for run while the preview goes: each holds the document until it is done.
    QTest::newRow("while its pages render") << false;
}

// Closing and freeing a document of thousands of pages takes longer than a frame: the document goes in the
// releasing thread, and only once no render of its pages holds it.
void TestPdfPreview::closedPreviewLetsGoOfItsDocumentElsewhere()
{
    QFETCH(bool, pagesDrawn);
    auto *preview = new PdfPreview(PdfPreview::WorkerBuild([](const PdfPageSetup &setup) { return documentJob(setup); }), {});
    preview->resize(600, 800);
    auto *view = preview->findChild<PdfPagesView *>();
    QVERIFY(view);
    QSignalSpy built(preview, &PdfPreview::built);
    QSignalSpy drawn(view, &PdfPagesView::pageDrawn);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QTRY_COMPARE(built.count(), 1);
    QVERIFY(preview->errorText().isEmpty());
    // In the other row repaint() paints at once instead of through the event loop. The preview is
    // then deleted with no turn in between that could deliver a finished render.
    if (pagesDrawn)
        QTRY_VERIFY(!drawn.isEmpty());
    else
        view->viewport()->repaint();
    QVERIFY(preview->document()->pageCount() > 0);
    auto goneIn = std::make_shared<GoneIn>();
    // Connected without a receiver object, so the lambda runs directly in the thread that destroys
    // the document. With a receiver living on the window's thread the call would be queued there
    // and note the wrong thread.
    connect(preview->document(), &QObject::destroyed, [goneIn] { goneIn->note(); });
    delete preview;
    // Retried because the document may go after the delete has returned; nothing here waits for
    // the releasing thread.
    QTRY_VERIFY(goneIn->gone.load());
    QVERIFY(goneIn->thread.load() != QThread::currentThread());
}

void TestPdfPreview::aBuildLetsGoOfItsJobInItsOwnThread_data()
{
    QTest::addColumn<bool>("closedWhileRunning");
    QTest::newRow("built and shown") << false;
    QTest::newRow("closed while it runs") << true;
}

// What a job holds (a list's 100,000 records) goes in the build's thread, not with its thread object on the
// window's.
void TestPdfPreview::aBuildLetsGoOfItsJobInItsOwnThread()
{
    QFETCH(bool, closedWhileRunning);
    auto goneIn = std::make_shared<GoneIn>();
    std::atomic<bool> started = false;
    // Held until the test has seen the job still there: a job let run at once can be done and gone before the
    // test looks.
    std::atomic<bool> released = false;
    auto *preview = new PdfPreview(
        PdfPreview::WorkerBuild([&, goneIn](const PdfPageSetup &setup) -> PdfBuildJob {
            // The holder is made anew for each prepared job and kept only in its captures, so it
            // goes when the job itself is destroyed, not when the job's function returns.
            return [&, held = std::make_shared<HeldByJob>(goneIn), job = documentJob(setup)](
                       PdfBuildControl &control) {
                started = true;
                if (!holdUntil(released, control))
                    return QByteArray();
                return job(control);
            };
        }),
        {});
    QSignalSpy built(preview, &PdfPreview::built);
    preview->show();
    QTRY_VERIFY(started.load());
    // The job is running and held, so its captures must still be there. This rules out a note made
    // too early, during preparation.
    QVERIFY(!goneIn->gone.load());
    if (closedWhileRunning) {
        delete preview;
        // No retry here: the destructor must wait until the job has been destroyed, not just until
        // it has stopped running.
        QVERIFY(goneIn->gone.load());
    } else {
        released = true;
        QTRY_COMPARE(built.count(), 1);
        QVERIFY(preview->errorText().isEmpty());
        // Also without a retry: by the time built is seen, the job and all it holds must already
        // be gone.
        QVERIFY(goneIn->gone.load());
        delete preview;
    }
    QVERIFY(goneIn->thread.load() != QThread::currentThread());
}

// The generated file is included below because Gate and TestPdfPreview declare Q_OBJECT in a
// source file, where their meta-object code has to be compiled along with them.
CONEDESK_TEST_MAIN(TestPdfPreview)
#include "test_pdf_preview.moc"
