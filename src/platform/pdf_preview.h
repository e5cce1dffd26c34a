#pragma once

#include "pdf_page_setup.h"

#include <QBuffer>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QPushButton;
class QStackedWidget;

struct PdfPreviewOptions
{
    PdfPageSetup initial = PdfPageSetup::a4();
    bool allowLandscape = true;                       // offer Portrait/Landscape, where the document allows it
    QString fileName = QStringLiteral("document.pdf"); // suggested by Share
    QString documentName;                             // the print job's name
};

// The preview screen of a document: shows the PDF, offers A4 (2 cm margins) and Letter (1 inch margins), portrait
// or landscape, and Print and Share. Every change of format calls the caller's build function again with the new
// setup; while it builds a busy indicator shows, and a build that throws or returns no bytes shows its error in
// place of the pages.
class PdfPreview : public QWidget
{
    Q_OBJECT

public:
    using Build = std::function<QByteArray(const PdfPageSetup &setup)>;
    using AsyncBuild = std::function<QCoro::Task<QByteArray>(PdfPageSetup setup)>;

    static inline const QString buildFailedText = QStringLiteral("The document could not be built.");

    explicit PdfPreview(Build build, PdfPreviewOptions options = {}, QWidget *parent = nullptr);
    PdfPreview(AsyncBuild build, PdfPreviewOptions options, QWidget *parent = nullptr);
    ~PdfPreview() override;

    PdfPageSetup pageSetup() const { return m_setup; }
    QByteArray pdf() const { return m_pdf; }
    bool isBuilding() const { return m_building; }
    QString errorText() const { return m_error; }
    QPdfDocument *document() const { return m_document; }

    void setPageSetup(const PdfPageSetup &setup);
    QCoro::Task<> rebuild();
    QCoro::Task<> print();
    QCoro::Task<> share();

Q_SIGNALS:
    void built();                        // after every build, whether it succeeded or not
    void shared(const QString &path);

private:
    void createLayout();
    void connectHandlers();
    void showPdf(const QByteArray &pdf);
    void showError(const QString &error);
    void setBuilding(bool building);
    void syncButtons();

    AsyncBuild m_build;
    PdfPreviewOptions m_options;
    PdfPageSetup m_setup;
    QByteArray m_pdf;
    QString m_error;
    bool m_building = false;
    int m_generation = 0;

    QBuffer m_buffer;
    QPdfDocument *m_document = nullptr;
    QPdfView *m_view = nullptr;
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
