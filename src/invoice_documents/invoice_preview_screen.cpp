/*
 * Shows an invoice as A4 pages under a title bar with Back and Print. The preview calls back into
 * `_generatePdfWithCopies`, which loads the invoice's content and turns it into PDF bytes. Once a
 * first build has been shown, resizing the window starts a timer whose end asks the preview to
 * rebuild.
 */
#include "invoice_documents/invoice_preview_screen.h"

#include "invoice_documents/tax_invoice.h"
#include "platform/icons.h"
#include "platform/navigator.h"
#include "platform/pdf_preview.h"
#include "platform/screen_task.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *titleBarButton(const QString &glyph, const QString &name)
{
    auto *button = new QToolButton;
    Icons::put(button, glyph, 18);
    // The button shows only a glyph, so the name is given to screen readers and as a tooltip.
    button->setAccessibleName(name);
    button->setToolTip(name);
    Theme::styleOnBar(button);
    return button;
}

} // namespace

InvoiceParty SalesInvoiceValues::party() const
{
    // Filled by position: the order must match the fields of `InvoiceParty`, as swapped texts
    // would still compile.
    return {custName, custAddress, pincode, custMobile, gstin, invoiceNo, date, transportNo};
}

InvoicePreviewScreen::InvoicePreviewScreen(Firm firm, SalesInvoiceValues values, QWidget *parent)
    : QWidget(parent), m_firm(firm), m_values(std::move(values))
{
    // Runs after the members are set, because the layout copies the invoice number out of
    // `m_values`.
    createLayout();
}

QCoro::Task<QByteArray> InvoicePreviewScreen::_generatePdfWithCopies(QString invoiceNo)
{
    // Emptied first, so that content from an earlier build doesn't linger while the new load runs
    // or if it fails. Each call loads the content again instead of reusing `m_state`.
    m_state = {};
    InvoiceDocumentJob job = prepareInvoiceDocument(InvoiceLayout::Preview, m_firm, m_values.party(), {});
    InvoiceContent content = co_await whileOpen(this, loadInvoiceContent(invoiceNo));
    // The copy must come before the move on the next line, which gives the content away to the
    // job.
    m_state = content;
    job.content = std::move(content);
    co_return co_await buildInvoiceDocument(std::move(job));
}

void InvoicePreviewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The first resize has no valid old size and is skipped, as is any before the first build has
    // finished. Later ones restart the countdown.
    if (m_shown && event->oldSize().isValid() && event->size() != event->oldSize())
        m_resized.start();
}

void InvoicePreviewScreen::createLayout()
{
    // A window being dragged to a new size sends many sizes: the pages are rendered for the last one only.
    m_resized.setSingleShot(true);
    // In milliseconds, counted from the latest size: changes at 0, 100 and 250 lead to one rebuild
    // at about 550.
    m_resized.setInterval(300);

    auto *titleBar = new QWidget;
    Theme::fillBackground(titleBar, Theme::primary);
    auto *titleRow = new QHBoxLayout(titleBar);
    m_back = titleBarButton(Icons::back, QStringLiteral("Back"));
    m_print = titleBarButton(Icons::print, QStringLiteral("Print"));
    auto *heading = new QLabel(title);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(Theme::displayMedium());
    Theme::colourText(heading, Qt::white);
    titleRow->addWidget(m_back);
    titleRow->addWidget(heading, 1);
    titleRow->addWidget(m_print);

    PdfPreviewOptions options;
    options.initial = PdfPageSetup::a4();
    options.allowLandscape = false;
    options.showControls = false;  // the title bar prints; the document is always A4 portrait
    const QString invoiceNo = m_values.invoiceNo;
    // The number is captured by value, since the build runs after this method has returned.
    m_preview = new PdfPreview(PdfPreview::AsyncBuild([this, invoiceNo](PdfPageSetup) {
                                   return _generatePdfWithCopies(invoiceNo);
                               }),
                               options);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addWidget(m_preview, 1);

    // The preview stays beneath the new entry: nothing is closed.
    connect(m_back, &QToolButton::clicked, this, [this] {
        // Without a navigator around the screen the click does nothing.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(salesEntryRoute);
    });
    // Printing starts from the firm and the party values, not from the pages or content held by
    // the preview.
    connect(m_print, &QToolButton::clicked, this, [this] { startTaxInvoice(m_firm, m_values.party(), this); });
    connect(m_preview, &PdfPreview::built, this, [this] { m_shown = true; });
    connect(&m_resized, &QTimer::timeout, this, [this] { m_preview->rebuild(); });
}
