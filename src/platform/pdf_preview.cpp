#include "platform/pdf_preview.h"

#include "platform/console.h"
#include "platform/pdf_pages_view.h"
#include "platform/pdf_print.h"
#include "platform/release_elsewhere.h"
#include "platform/signal_or_gone.h"

#include <QButtonGroup>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(const QString &text, bool checkable, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setCheckable(checkable);
    return button;
}

// One turn of the event loop first, so the busy indicator is drawn before the build runs. The build is held by
// the coroutine itself (a lambda's captures die with the preview that holds it), and it is not run for a
// preview closed during that turn: it may read the screen that was closed with it.
QCoro::Task<QByteArray> buildAfterOneTurn(PdfPreview::Build build, QPointer<QObject> preview, PdfPageSetup setup)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!preview)
        co_return QByteArray();
    co_return build(setup);
}

constexpr std::chrono::milliseconds progressInterval(20);

} // namespace

// A document read into pdfium, with the buffer it reads its bytes from (the document goes first) and where its
// pages stand in the view, worked out from their sizes. When it is let go of in the thread its two objects live in
// (the window's), they are deleted in the releasing thread (ReleaseElsewhere): closing a document of 8,334 pages and
// freeing its file take longer than a frame. Whoever lets go of it last (the preview, its view, a page render's hold
// given back) holds nothing of it afterwards.
struct PdfPreview::ReadDocument
{
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfDocument> document;
    PdfPageColumn column;

    ReadDocument() = default;
    ReadDocument(const ReadDocument &) = delete;
    ReadDocument &operator=(const ReadDocument &) = delete;
    ~ReadDocument()
    {
        ReleaseElsewhere::deleteObjects({document.release(), buffer.release()});
    }
};

// Reads the bytes into a document in the calling thread and hands both objects to `owner`'s thread.
std::shared_ptr<PdfPreview::ReadDocument> PdfPreview::readDocument(const QByteArray &pdf, QThread *owner,
                                                                   const PdfBuildControl &control)
{
    auto read = std::make_shared<PdfPreview::ReadDocument>();
    read->buffer = std::make_unique<QBuffer>();
    read->buffer->setData(pdf);
    read->buffer->open(QIODevice::ReadOnly);
    read->document = std::make_unique<QPdfDocument>();
    read->document->load(read->buffer.get());
    // The view places the pages by their sizes, read here once: the window's thread asks pdfium nothing.
    QList<QSizeF> sizes;
    sizes.reserve(read->document->pageCount());
    for (int page = 0; page < read->document->pageCount() && !control.isCancelled(); ++page)
        sizes.append(read->document->pagePointSize(page));
    read->column = PdfPageColumn(sizes);
    read->buffer->moveToThread(owner);
    read->document->moveToThread(owner);
    return read;
}

// What a build hands the window: the file and the document read from it.
struct PdfPreview::Finished
{
    QByteArray pdf;
    std::shared_ptr<ReadDocument> read;
};

// One job in its thread. The thread object is held by the coroutine that waits for it, so it is deleted only after
// the job ended, whether or not the preview is still there; so is the document the job read, unless the preview
// takes it.
struct PdfPreview::WorkerRun
{
    PdfBuildControl control;
    QThread *thread = nullptr;
    Finished finished;
    QString error;
    bool failed = false;
    std::atomic<bool> reading{false}; // the job is done; its bytes are being read into a document
    std::atomic<bool> done{false};
};

PdfPreview::PdfPreview(WorkerBuild build, PdfPreviewOptions options, QWidget *parent)
    : PdfPreview(AsyncBuild(), std::move(build), std::move(options), parent)
{
}

QCoro::Task<PdfPreview::Finished> PdfPreview::runInWorker(PdfBuildJob job)
{
    auto run = std::make_shared<WorkerRun>();
    QThread *owner = thread();
    std::unique_ptr<QThread> thread(QThread::create([job = std::move(job), run, owner]() mutable {
        try {
            run->finished.pdf = job(run->control);
            // What the job holds (a list's records, its pictures) goes here, in its own thread, not with the thread
            // object on the window's.
            job = nullptr;
            if (!run->finished.pdf.isEmpty() && !run->control.isCancelled()) {
                run->reading.store(true, std::memory_order_release);
                run->finished.read = readDocument(run->finished.pdf, owner, run->control);
            }
        } catch (const std::exception &e) {
            run->failed = true;
            run->error = QString::fromUtf8(e.what());
        } catch (...) {
            run->failed = true;
            run->error = buildFailedText;
        }
        job = nullptr;
        run->done.store(true, std::memory_order_release);
    }));
    thread->setObjectName(QStringLiteral("PDF build"));
    run->thread = thread.get();
    for (const auto &older : std::as_const(m_workers))
        older->control.cancel();
    m_workers.append(run);
    thread->start();

    QPointer<PdfPreview> self = this;
    while (!run->done.load(std::memory_order_acquire)) {
        co_await QCoro::sleepFor(progressInterval);
        if (self && m_workers.value(m_workers.size() - 1) == run)
            showProgress(run->control);
    }
    thread->wait();
    if (self)
        m_workers.removeOne(run);
    if (run->control.isCancelled())
        co_return Finished();
    if (run->failed)
        throw std::runtime_error(run->error.toStdString());
    co_return std::move(run->finished);
}

void PdfPreview::showProgress(const PdfBuildControl &control)
{
    const int total = control.stepCount();
    if (total <= 0)
        return;
    m_busy->setRange(0, total);
    m_busy->setValue(qMin(control.stepsDone(), total));
}

PdfPreview::PdfPreview(Build build, PdfPreviewOptions options, QWidget *parent)
    : PdfPreview(AsyncBuild([build = std::move(build), this](PdfPageSetup setup) {
                     return buildAfterOneTurn(build, QPointer<QObject>(this), setup);
                 }),
                 std::move(options), parent)
{
}

PdfPreview::PdfPreview(AsyncBuild build, PdfPreviewOptions options, QWidget *parent)
    : PdfPreview(std::move(build), WorkerBuild(), std::move(options), parent)
{
}

PdfPreview::PdfPreview(AsyncBuild build, WorkerBuild workerBuild, PdfPreviewOptions options, QWidget *parent)
    : QWidget(parent)
    , m_build(std::move(build))
    , m_workerBuild(std::move(workerBuild))
    , m_options(std::move(options))
    , m_setup(m_options.initial)
{
    if (!m_options.allowLandscape)
        m_setup.orientation = QPageLayout::Portrait;
    createLayout();
    connectHandlers();
    syncButtons();
    rebuild();
}

PdfPreview::~PdfPreview()
{
    // A build still running holds nothing of this screen, but it is stopped here: the screen that asked for it is
    // closing, and no job of it may outlive it.
    for (const auto &run : std::as_const(m_workers))
        run->control.cancel();
    // A run that only reads its bytes into a document holds nothing but its own objects: it is not waited for.
    for (const auto &run : std::as_const(m_workers))
        if (!run->reading.load(std::memory_order_acquire))
            run->thread->wait();
}

void PdfPreview::createLayout()
{
    auto *bar = new QHBoxLayout;
    m_a4 = makeButton(QStringLiteral("A4"), true, this);
    m_letter = makeButton(QStringLiteral("Letter"), true, this);
    m_portrait = makeButton(QStringLiteral("Portrait"), true, this);
    m_landscape = makeButton(QStringLiteral("Landscape"), true, this);
    m_print = makeButton(QStringLiteral("Print"), false, this);
    m_share = makeButton(QStringLiteral("Share"), false, this);
    auto *formats = new QButtonGroup(this);
    formats->addButton(m_a4);
    formats->addButton(m_letter);
    auto *orientations = new QButtonGroup(this);
    orientations->addButton(m_portrait);
    orientations->addButton(m_landscape);
    m_portrait->setVisible(m_options.allowLandscape && m_options.showControls);
    m_landscape->setVisible(m_options.allowLandscape && m_options.showControls);
    for (QPushButton *button : {m_a4, m_letter, m_print, m_share})
        button->setVisible(m_options.showControls);

    m_busy = new QProgressBar(this);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumWidth(160);
    m_busy->setAccessibleName(QStringLiteral("Building document"));
    m_busy->hide();

    for (QWidget *widget : {static_cast<QWidget *>(m_a4), static_cast<QWidget *>(m_letter),
                            static_cast<QWidget *>(m_portrait), static_cast<QWidget *>(m_landscape)})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(m_busy);
    bar->addWidget(m_print);
    bar->addWidget(m_share);

    m_read = std::make_shared<ReadDocument>();
    m_read->document = std::make_unique<QPdfDocument>();
    m_document = m_read->document.get();
    m_view = new PdfPagesView(this);
    m_view->setAccessibleName(QStringLiteral("Document preview"));

    m_errorLabel = new QLabel(this);
    m_errorLabel->setAccessibleName(QStringLiteral("Document error"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    QPalette errorColours = m_errorLabel->palette();
    errorColours.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    m_errorLabel->setPalette(errorColours);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_view);
    m_pages->addWidget(m_errorLabel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);
}

void PdfPreview::connectHandlers()
{
    auto choose = [this](QPageSize::PageSizeId size, std::optional<QPageLayout::Orientation> orientation) {
        const QPageLayout::Orientation o = orientation.value_or(m_setup.orientation);
        setPageSetup(size == QPageSize::Letter ? PdfPageSetup::letter(o) : PdfPageSetup::a4(o));
    };
    connect(m_a4, &QPushButton::clicked, this, [=] { choose(QPageSize::A4, std::nullopt); });
    connect(m_letter, &QPushButton::clicked, this, [=] { choose(QPageSize::Letter, std::nullopt); });
    auto currentSize = [this] { return m_setup.pageSize.id() == QPageSize::Letter ? QPageSize::Letter : QPageSize::A4; };
    connect(m_portrait, &QPushButton::clicked, this, [=] { choose(currentSize(), QPageLayout::Portrait); });
    connect(m_landscape, &QPushButton::clicked, this, [=] { choose(currentSize(), QPageLayout::Landscape); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_share, &QPushButton::clicked, this, [this] { share(); });
}

void PdfPreview::setPageSetup(const PdfPageSetup &setup)
{
    PdfPageSetup next = setup;
    if (!m_options.allowLandscape)
        next.orientation = QPageLayout::Portrait;
    if (next == m_setup && (m_building || !m_pdf.isEmpty())) {
        syncButtons();
        return;
    }
    m_setup = next;
    syncButtons();
    rebuild();
}

void PdfPreview::syncButtons()
{
    m_a4->setChecked(m_setup.pageSize.id() == QPageSize::A4);
    m_letter->setChecked(m_setup.pageSize.id() == QPageSize::Letter);
    m_portrait->setChecked(!m_setup.isLandscape());
    m_landscape->setChecked(m_setup.isLandscape());
    const bool ready = !m_building && !m_pdf.isEmpty() && m_error.isEmpty();
    m_print->setEnabled(ready);
    m_share->setEnabled(ready);
}

void PdfPreview::setBuilding(bool building)
{
    m_building = building;
    if (building)
        m_busy->setRange(0, 0);  // busy until a build reports its steps
    m_busy->setVisible(building);
    syncButtons();
}

QCoro::Task<> PdfPreview::rebuild()
{
    const int generation = ++m_generation;
    const PdfPageSetup setup = m_setup;
    setBuilding(true);
    QPointer<PdfPreview> self = this;
    Finished finished;
    QString error;
    try {
        if (m_workerBuild) {
            // On the window's thread, a turn after the preview was made or the format chosen, so the page is put up
            // in a turn without it: whatever the job needs is read now (a list's fonts and logos, their first use in
            // the process costs some 10 ms); a failure here is shown. A preview closed or a format chosen again
            // meanwhile reads nothing.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self || generation != m_generation)
                co_return;
            PdfBuildJob job = m_workerBuild(setup);
            finished = co_await runInWorker(std::move(job));
        } else {
            QByteArray pdf = co_await m_build(setup);
            // Built here: only the reading of the document is left to a worker.
            if (self && generation == m_generation && !pdf.isEmpty()) {
                PdfBuildJob read = [pdf](PdfBuildControl &) { return pdf; };
                finished = co_await runInWorker(std::move(read));
            }
        }
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = buildFailedText;
    }
    if (!self || generation != m_generation)
        co_return;  // closed meanwhile, or a newer format was chosen while this one was building
    if (error.isEmpty() && (finished.pdf.isEmpty() || !finished.read))
        error = buildFailedText;
    if (error.isEmpty())
        showPdf(finished.pdf, std::move(finished.read));
    else
        showError(error);
    setBuilding(false);
    Q_EMIT built();
}

void PdfPreview::showPdf(const QByteArray &pdf, std::shared_ptr<ReadDocument> read)
{
    m_error.clear();
    m_pdf = pdf;
    m_read = std::move(read);
    m_document = m_read->document.get();
    // The view holds the document with its buffer, for as long as a page of it is being rendered.
    m_view->setDocument(std::shared_ptr<QPdfDocument>(m_read, m_document), std::move(m_read->column));
    m_pages->setCurrentWidget(m_view);
}

void PdfPreview::showError(const QString &error)
{
    m_error = error;
    m_pdf.clear();
    // An empty document in place of the last one (a page of which may still be being rendered).
    m_view->setDocument(nullptr, {});
    m_read = std::make_shared<ReadDocument>();
    m_read->document = std::make_unique<QPdfDocument>();
    m_document = m_read->document.get();
    m_errorLabel->setText(error);
    m_pages->setCurrentWidget(m_errorLabel);
}

QCoro::Task<> PdfPreview::print()
{
    if (m_pdf.isEmpty())
        co_return;
    co_await printPdf(m_pdf, this, m_options.documentName);
}

QCoro::Task<> PdfPreview::share()
{
    if (m_pdf.isEmpty())
        co_return;
    const QByteArray pdf = m_pdf;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QPointer<QFileDialog> dialog = new QFileDialog(this, QStringLiteral("Share"), QDir(folder).filePath(m_options.fileName),
                                                   QStringLiteral("PDF files (*.pdf)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->open();
    QPointer<PdfPreview> self = this;
    const std::optional<int> result = co_await signalOrGone<int>(dialog.data(), &QDialog::finished);
    if (!result || !self || !dialog)
        co_return;
    const QString path = dialog->selectedFiles().value(0);
    dialog->deleteLater();
    if (*result != QDialog::Accepted || path.isEmpty())
        co_return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        console(QStringLiteral("Failed to save the document: ") + file.errorString());
        co_return;
    }
    Q_EMIT shared(path);
}
