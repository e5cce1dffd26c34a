#include "kit/document_page.h"

#include "platform/icons.h"
#include "platform/pdf_preview.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

DocumentPageParts fillDocumentPage(QWidget *screen, const QString &title, PdfPreview *preview,
                                   std::function<void()> onBack)
{
    DocumentPageParts parts;
    auto *titleBar = new QWidget;
    Theme::fillBackground(titleBar, Theme::primary);
    auto *titleRow = new QHBoxLayout(titleBar);
    parts.back = new QToolButton;
    Icons::put(parts.back, Icons::back, 18);
    parts.back->setAccessibleName(QStringLiteral("Back"));
    parts.back->setToolTip(QStringLiteral("Back"));
    Theme::styleOnBar(parts.back);
    parts.title = new QLabel(title);
    parts.title->setAlignment(Qt::AlignCenter);
    parts.title->setFont(Theme::displayMedium());
    Theme::colourText(parts.title, Qt::white);
    // An empty box as wide as the back button keeps the title centred on the page.
    auto *balance = new QWidget;
    balance->setFixedWidth(parts.back->sizeHint().width());
    titleRow->addWidget(parts.back);
    titleRow->addWidget(parts.title, 1);
    titleRow->addWidget(balance);

    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addWidget(preview, 1);

    if (!onBack)
        onBack = [screen] { closeRoute(screen); };
    QObject::connect(parts.back, &QToolButton::clicked, screen, std::move(onBack));
    return parts;
}
