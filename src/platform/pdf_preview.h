#pragma once

#include "platform/pdf_build.h"
#include "platform/pdf_page_setup.h"

#include <QBuffer>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class PdfPagesView;
class QPdfDocument;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QThread;

struct PdfPreviewOptions
{
    PdfPageSetup initial = PdfPageSetup::a4();
    bool allowLandscape = true;                       // offer Portrait/Landscape, where the document allows it
    QString fileName = QStringLiteral("document.pdf"); // suggested by Share
    QString documentName;                             // the print job's name
    // Off: no format, orientation, Print or Share control of its own (a screen that prints from its title bar);
    // the busy indicator still shows while a build runs.
    bool showControls = true;
};

// The preview screen of a document: shows the PDF, offers A4 (2 cm margins) and Letter (1 inch margins), portrait
// or landscape, and Print and Share. Every change of format calls the caller's build function again with the new
// setup; while it builds a busy indicator shows, and a build that throws or returns no bytes shows its error in
// place of the pages.
//
// A long document builds off the window's thread (WorkerBuild): the caller's function runs on the window's thread,
// on the turn after the preview was made or the format chosen, and returns the job, which takes what it needs by value (records, pictures, PdfFontTable); the job runs in a
// thread of its own while the window stays responsive and the indicator shows its steps. A newer format cancels
// the build before it, and a preview that closes cancels its build and waits for the job to stop (between two
// pages), so nothing of a closed screen runs afterwards.
//
// Whichever way a document is built, its bytes are read into the QPdfDocument the view shows off the window's
// thread too (reading a document of thousands of pages takes seconds), and the view takes it once it is read.
class PdfPreview : public QWidget
{
    Q_OBJECT

public:
    using Build = std::function<QByteArray(const PdfPageSetup &setup)>;
    using AsyncBuild = std::function<QCoro::Task<QByteArray>(PdfPageSetup setup)>;
    using WorkerBuild = std::function<PdfBuildJob(const PdfPageSetup &setup)>;

    static inline const QString buildFailedText = QStringLiteral("The document could not be built.");

    explicit PdfPreview(Build build, PdfPreviewOptions options = {}, QWidget *parent = nullptr);
    PdfPreview(AsyncBuild build, PdfPreviewOptions options, QWidget *parent = nullptr);
    PdfPreview(WorkerBuild build, PdfPreviewOptions options, QWidget *parent = nullptr);
    ~PdfPreview() override;

    PdfPageSetup pageSetup() const { return m_setup; }
    QByteArray pdf() const { return m_pdf; }
    bool isBuilding() const { return m_building; }
    QString errorText() const { return m_error; }
    // The document on show; another object after every build.
    QPdfDocument *document() const { return m_document; }
    QProgressBar *progressBar() const { return m_busy; }

    void setPageSetup(const PdfPageSetup &setup);
    // The name the print job is given (the options' `documentName`).
    QString documentName() const { return m_options.documentName; }
    void setDocumentName(const QString &name) { m_options.documentName = name; }
    QCoro::Task<> rebuild();
    QCoro::Task<> print();
    QCoro::Task<> share();

Q_SIGNALS:
    void built();                        // after every build, whether it succeeded or not
    void shared(const QString &path);

private:
    struct WorkerRun;
    struct ReadDocument;
    struct Finished;
    PdfPreview(AsyncBuild build, WorkerBuild workerBuild, PdfPreviewOptions options, QWidget *parent);
    QCoro::Task<Finished> runInWorker(PdfBuildJob job);
    static std::shared_ptr<ReadDocument> readDocument(const QByteArray &pdf, QThread *owner,
                                                      const PdfBuildControl &control);
    void showProgress(const PdfBuildControl &control);
    void createLayout();
    void connectHandlers();
    void showPdf(const QByteArray &pdf, std::shared_ptr<ReadDocument> read);
    void showError(const QString &error);
    void setBuilding(bool building);
    void syncButtons();

    AsyncBuild m_build;
    WorkerBuild m_workerBuild;
    PdfPreviewOptions m_options;
    PdfPageSetup m_setup;
    QByteArray m_pdf;
    QString m_error;
    bool m_building = false;
    int m_generation = 0;
    QList<std::shared_ptr<WorkerRun>> m_workers;  // running jobs: the newest last, older ones cancelled

    std::shared_ptr<ReadDocument> m_read;   // what the view shows: the document and the buffer it reads
    QPdfDocument *m_document = nullptr;
    PdfPagesView *m_view = nullptr;
    QLabel *m_errorLabel = nullptr;
    QStackedWidget *m_pages = nullptr;
    QProgressBar *m_busy = nullptr;
    QPushButton *m_a4 = nullptr;
    QPushButton *m_letter = nullptr;
    QPushButton *m_portrait = nullptr;
    QPushButton *m_landscape = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_share = nullptr;
};
