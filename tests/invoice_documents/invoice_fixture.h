#pragma once

#include "invoice_documents/tax_invoice_page.h"
#include "support/pdf_probe.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QtTest>

// What the invoice document tests share: a fresh data server, settings in which every particular of the two firms
// differs, and saved invoice rows of one invoice.
struct InvoiceFixture : ScreenWithFilesFixture
{
    static inline const QString invoiceNo = QStringLiteral("IN2425/007");

    // False when the files or the data server could not be made; `startFailure()` says which.
    bool startInvoices()
    {
        if (!startScreensWithFiles(QSize(1280, 900)))
            return false;
        SystemSettings &settings = files->settings();
        FirmParticulars first = FirmParticulars::defaults(Firm::First);
        first.addressLines = {QStringLiteral("1 Spindle Street"), QStringLiteral("Peelamedu"), QStringLiteral("Coimbatore 641004")};
        first.gstin = QStringLiteral("33AAAFZ1111A1Z1");
        first.accountNumber = QStringLiteral("1111222233");
        settings.setFirm(Firm::First, first);
        FirmParticulars second = FirmParticulars::defaults(Firm::Second);
        second.addressLines = {QStringLiteral("9 Bobbin Road"), QStringLiteral("Ganapathy"), QStringLiteral("Coimbatore 641006")};
        second.gstin = QStringLiteral("33BBBFV2222B2Z2");
        second.accountNumber = QStringLiteral("4444555566");
        settings.setFirm(Firm::Second, second);
        CommonParticulars common = CommonParticulars::defaults();
        common.telephoneNumbers = QStringLiteral("0422 2345678");
        common.webAddress = QStringLiteral("www.cones.example");
        common.bankName = QStringLiteral("Canara Bank");
        common.branchName = QStringLiteral("Town Hall");
        common.ifscCode = QStringLiteral("CNRB0001234");
        common.jurisdictionPlace = QStringLiteral("Coimbatore");
        settings.setCommon(common);
        return true;
    }
    void stopInvoices() { stopScreensWithFiles(); }

    static InvoiceParty party(const QString &number = invoiceNo)
    {
        return {QStringLiteral("Arun Traders"), QStringLiteral("12 Mill Road"), QStringLiteral("641001"),
                QStringLiteral("9876543210"),   QStringLiteral("33ABCDE1234F1Z5"), number,
                QStringLiteral("2024-04-01 10:30:00.000"), QStringLiteral("TN01AB1234")};
    }

    // Item n of the invoice, "Item01" …, named so that a page's text shows which rows it holds.
    static QJsonObject item(int n, const QString &group = QStringLiteral("G"), const QString &amt = QStringLiteral("100.00"),
                            const QString &gst = QStringLiteral("5.00"),
                            const QString &noNdate = QStringLiteral("SO001/2024-03-28"))
    {
        return QJsonObject{{"invoiceNo", invoiceNo},
                           {"date", "2024-04-01 10:30:00.000"},
                           {"custName", "Arun Traders"},
                           {"custMobile", "9876543210"},
                           {"itemGroup", group},
                           {"itemName", QStringLiteral("Item%1").arg(n, 2, 10, QLatin1Char('0'))},
                           {"qty", "2"},
                           {"totalCone", "200"},
                           {"rate", "0.5"},
                           {"amt", amt},
                           {"amtGST", gst},
                           {"noNdate", noNdate}};
    }
    static QJsonArray items(int count)
    {
        QJsonArray rows;
        for (int n = 1; n <= count; ++n)
            rows.append(item(n));
        return rows;
    }
    void seedRows(const QJsonArray &rows) { server->seed(QStringLiteral("sales_invoice"), rows); }

    // The item numbers of the rows on a page with the serial printed before each, in the order read.
    static QList<QPair<int, int>> serialsOn(const QString &pageText)
    {
        static const QRegularExpression row(QStringLiteral("(?:^|\\n)\\s*(\\d+)\\s+(?:\\S+\\s+)?Item(\\d+)"));
        QList<QPair<int, int>> found;
        for (auto match = row.globalMatch(pageText); match.hasNext();) {
            const auto m = match.next();
            found.append({m.captured(1).toInt(), m.captured(2).toInt()});
        }
        return found;
    }

    // The top of the first occurrence of a text on a page, in points from the top of the page.
    static qreal topOf(QPdfDocument &doc, int page, const QString &text)
    {
        const QString all = doc.getAllText(page).text();
        const qsizetype at = all.indexOf(text);
        if (at < 0)
            return -1;
        return doc.getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle().top();
    }

    // The top of the totals row ("Total" and the figures) on a page.
    static qreal lastTotalsRowTop(QPdfDocument &doc, int page)
    {
        static const QRegularExpression totalsRow(QStringLiteral("(?:^|\\n)(Total)\\s+\\d"));
        const QString all = doc.getAllText(page).text();
        qsizetype at = -1;
        for (auto match = totalsRow.globalMatch(all); match.hasNext();)
            at = match.next().capturedStart(1);
        return at < 0 ? -1 : doc.getSelectionAtIndex(page, int(at), 5).boundingRectangle().top();
    }
};
