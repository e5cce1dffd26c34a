#pragma once

#include "platform/pdf_page_setup.h"
#include "platform/pdf_preview.h"

#include <QWidget>

#include <functional>

// A document page whose rows are looked up again at every build (on opening, for another format, to print or to
// share): a centred title bar with a back button over the preview. A failed look-up shows its text instead of
// pages. The back button closes the page, unless `onBack` says what it does instead.
class LookedUpDocument : public QWidget
{
    Q_OBJECT
public:
    // The preview starts in `initial` (A4 unless the document says otherwise).
    LookedUpDocument(const QString &pageTitle, const QString &fileName, PdfPreview::AsyncBuild build,
                     QWidget *parent = nullptr, std::function<void()> onBack = {},
                     PdfPageSetup initial = PdfPageSetup::a4());

    PdfPreview *preview() const { return m_preview; }

private:
    PdfPreview *m_preview = nullptr;
};
