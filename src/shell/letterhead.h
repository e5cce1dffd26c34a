#pragma once

#include "platform/pdf_document.h"
#include "platform/system_settings.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

// What a document loads once before it builds its pages and hands to the letterhead: the two logos, the display
// face of the firm's name, and the firm's name and address from the settings. The contact line ("Mobile No: "
// with the telephone numbers and web address) is printed under the address when it is not empty; the tax
// invoices set it, the lists leave it out.
struct LetterheadAssets
{
    QImage leftLogo;
    QImage rightLogo;
    QString displayFamily;
    QString firmName;
    QStringList addressLines;
    QString contactLine;
    // The family of the lines under the name; empty: the documents' serif.
    QString textFamily;

    static LetterheadAssets load(Firm firm = Firm::First);
    // "Mobile No: " followed by the telephone numbers and the web address both firms print.
    static QString contactLineOf(const CommonParticulars &common);
};

// LoweredLogos is Regular with each logo 20 points below the letterhead's top (the printed challans).
// Regular and Smaller head the printed lists (SmallerName: Smaller's 15 point name over Regular's 7 point
// address); Invoice heads a tax invoice page (18 point name, 8 point lines, 2
// point gaps), InvoicePreview the one-copy invoice preview (the same, with 10 points kept free right of the
// middle column).
enum class LetterheadSize { Regular, Smaller, SmallerName, Invoice, InvoicePreview, LoweredLogos };

// The letterhead at the top of a page: a logo at each side and, centred between them, the firm's name in the
// display face, the line of what the firm makes and its address (at most 300 wide, longer lines wrap).
PdfBlock createHeader(const LetterheadAssets &assets, LetterheadSize size = LetterheadSize::Regular);

// PurchaseInvoice: the date ("dd-MM-yyy": a four-digit year prints whole) and time, 360 points, the page number
// and 20 points at its right. PurchaseWithReturns: nine blanks, the date and time in 3.5 point, 390 points, and the
// page number in 5 point.
// LandscapeSmall: the landscape row in 4-point type, 665 points between the date and time and the page number.
enum class FooterKind { Portrait, Landscape, PageNumberOnly, Order, IndividualDocument, PurchaseInvoice, PurchaseWithReturns,
                        LandscapeSmall };

// "Page 2 of 3".
QString pageText(int pageNumber, int pageCount);

// The 6-point footer row of one page, with the date and time of the moment it is built.
PdfBlock _buildFooter(FooterKind kind, int pageNumber, int pageCount,
                      const QDateTime &printedAt = QDateTime::currentDateTime());

// A document footer callback for the kind; the print time is taken once, when the callback is made.
PdfDocument::Footer footerOf(FooterKind kind, const QDateTime &printedAt = QDateTime::currentDateTime());
