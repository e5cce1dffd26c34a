#include "kit/looked_up_document.h"

#include "kit/document_page.h"

#include <utility>

LookedUpDocument::LookedUpDocument(const QString &pageTitle, const QString &fileName, PdfPreview::AsyncBuild build,
                                   QWidget *parent, std::function<void()> onBack, PdfPageSetup initial)
    : QWidget(parent)
{
    PdfPreviewOptions options;
    options.initial = initial;
    options.allowLandscape = false;
    options.fileName = fileName;
    options.documentName = pageTitle;
    m_preview = new PdfPreview(std::move(build), options);

    fillDocumentPage(this, pageTitle, m_preview, std::move(onBack));
}
