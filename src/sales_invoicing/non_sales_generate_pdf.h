#pragma once

#include "shell/letterhead.h"
#include "kit/list_helpers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class PdfPreview;

// What the bill prints besides its rows: the values the entry hands over once the rows are stored.
struct NonSalesBillHeading
{
    QString invoiceNo;
    QString custName;
    QString custAddress;
    QString custMobile;
    QString saleDate; // the sale's local date-time as text
    QString grandTotal;
};

namespace NonSalesBill {
inline constexpr int rowsPerPage = 19;
// The bill of the stored rows, 19 to a page, always A4 portrait with 2 cm margins. Throws std::runtime_error
// with the reason when it cannot be built (a date that does not read, a row value that is not text).
QByteArray build(const NonSalesBillHeading &heading, const QList<Row> &rows, const LetterheadAssets &assets,
                 const QDateTime &builtAt = QDateTime::currentDateTime());
} // namespace NonSalesBill

// The printed cash bill of one non-order sale, in the preview (print and share). It reads the bill's stored rows
// back from the data server each time it builds, and writes nothing.
class NonSalesGeneratePDF : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Non order Sale Report PDF");

    NonSalesGeneratePDF(QString invoiceNo, QString custName, QString custAddress, QString custMobile,
                        QString saleDate, QString grandTotal, QWidget *parent = nullptr);

    const NonSalesBillHeading &heading() const { return m_heading; }
    PdfPreview *preview() const { return m_preview; }

    // The stored rows of the bill; throws with "Failed to load unit entries: " and the reason.
    static QCoro::Task<QList<Row>> fetchUnitEntries(QString invoiceNo);

private:
    QCoro::Task<QByteArray> _generatePdfWithCopies();

    NonSalesBillHeading m_heading;
    PdfPreview *m_preview = nullptr;
};
