#pragma once

#include "invoice_documents/tax_invoice_page.h"

#include <QCoroTask>
#include <QTimer>
#include <QWidget>

class PdfPreview;
class QLabel;
class QToolButton;

// The values the sales entry opens a preview with, once the invoice's rows are saved; all texts, in the order the
// entry passes them. The order number, the customer code and the grand total are kept but not printed.
struct SalesInvoiceValues
{
    QString invoiceNo;
    QString orderNo;
    QString custCode;
    QString custName;
    QString custAddress;
    QString custMobile;
    QString date;  // the entry's date and time as saved ("2024-04-01 10:30:00.000")
    QString grandTotal;
    QString pincode;
    QString gstin;
    QString transportNo;

    // What the preview and the firm's tax invoice print of the sale.
    InvoiceParty party() const;
};

// The saved invoice of one firm shown as one copy under the title bar "Sales Report PDF": the back arrow opens a
// new, empty sales entry over it, the print icon starts the firm's three-copy tax invoice. The document is read
// from the data server afresh each time the preview renders it; a failure shows its text in place of the pages.
class InvoicePreviewScreen : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Sales Report PDF");
    // Where the back arrow goes: the sales entry's route.
    static inline const QString salesEntryRoute = QStringLiteral("entry_sales");

    InvoicePreviewScreen(Firm firm, SalesInvoiceValues values, QWidget *parent = nullptr);

    Firm firm() const { return m_firm; }
    const SalesInvoiceValues &values() const { return m_values; }
    PdfPreview *preview() const { return m_preview; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *printButton() const { return m_print; }

    // Builds the one-copy document from fresh reads; the figures of the screen start again from nothing each time.
    QCoro::Task<QByteArray> _generatePdfWithCopies(QString invoiceNo);

    // The figures of the document last built.
    const InvoiceContent &state() const { return m_state; }

protected:
    // A new size renders the pages anew, from fresh reads, once the window has settled.
    void resizeEvent(QResizeEvent *event) override;

private:
    void createLayout();

    Firm m_firm;
    SalesInvoiceValues m_values;
    InvoiceContent m_state;
    PdfPreview *m_preview = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_print = nullptr;
    QTimer m_resized;
    bool m_shown = false;  // the first document has been built
};

// The first firm's preview; its print icon starts the first firm's tax invoice.
class SalesGeneratePDF : public InvoicePreviewScreen
{
    Q_OBJECT
public:
    explicit SalesGeneratePDF(SalesInvoiceValues values, QWidget *parent = nullptr)
        : InvoicePreviewScreen(Firm::First, std::move(values), parent)
    {
    }
};

// The second firm's preview; its print icon starts the second firm's tax invoice.
class ZtSalesGeneratePDF : public InvoicePreviewScreen
{
    Q_OBJECT
public:
    explicit ZtSalesGeneratePDF(SalesInvoiceValues values, QWidget *parent = nullptr)
        : InvoicePreviewScreen(Firm::Second, std::move(values), parent)
    {
    }
};
