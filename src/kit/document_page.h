#pragma once

#include <QString>

#include <functional>

class PdfPreview;
class QLabel;
class QToolButton;
class QWidget;

struct DocumentPageParts
{
    QToolButton *back = nullptr;
    QLabel *title = nullptr;
};

// Lays out a document screen as every printed document shows it: a bar in the house colour with a white back
// arrow, the title centred on the page, and the preview under it filling the rest. The arrow closes the screen's
// route, or runs `onBack` when given.
DocumentPageParts fillDocumentPage(QWidget *screen, const QString &title, PdfPreview *preview,
                                   std::function<void()> onBack = {});
