#pragma once

#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

// Page format, orientation and margins of a document. All lengths are points (1/72 inch), the unit of the
// document builder.
struct PdfPageSetup
{
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = {56.6929, 56.6929, 56.6929, 56.6929};

    static constexpr qreal pointsPerCm = 72.0 / 2.54;

    // The two formats the preview offers: A4 with 2 cm margins, Letter with 1 inch margins.
    static PdfPageSetup a4(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    static PdfPageSetup letter(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // The format a preview starts in for a region: Letter in the United States, Canada and Mexico and where no
    // region is set, A4 elsewhere; `startingHere` for the system's own region.
    static PdfPageSetup startingFor(QLocale::Territory region);
    static PdfPageSetup startingHere();

    bool isLandscape() const { return orientation == QPageLayout::Landscape; }
    QSizeF pageSizePoints() const;  // as oriented
    QSizeF contentSize() const;     // inside the margins
    QPageLayout pageLayout() const;

    bool operator==(const PdfPageSetup &other) const;
};
