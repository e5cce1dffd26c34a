/*
 * Builds the two preset page setups, picks one by region and derives sizes in points. The presets
 * keep their page size upright whatever the orientation, so measuring goes through pageSizePoints,
 * which turns it first.
 */
#include "platform/pdf_page_setup.h"

PdfPageSetup PdfPageSetup::a4(QPageLayout::Orientation orientation)
{
    const qreal margin = 2 * pointsPerCm;
    return {QPageSize(QPageSize::A4), orientation, {margin, margin, margin, margin}};
}

PdfPageSetup PdfPageSetup::letter(QPageLayout::Orientation orientation)
{
    return {QPageSize(QPageSize::Letter), orientation, {72, 72, 72, 72}};
}

PdfPageSetup PdfPageSetup::startingFor(QLocale::Territory region)
{
    switch (region) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::AnyTerritory:
        return letter();
    default:
        return a4();
    }
}

PdfPageSetup PdfPageSetup::startingHere()
{
    return startingFor(QLocale::system().territory());
}

QSizeF PdfPageSetup::pageSizePoints() const
{
    const QSizeF size = pageSize.size(QPageSize::Point);
    // A landscape A4 page, stored as 595 x 842, comes out as 842 x 595.
    return isLandscape() ? size.transposed() : size;
}

QSizeF PdfPageSetup::contentSize() const
{
    const QSizeF page = pageSizePoints();
    // Nothing is clamped: margins wider than the page give a negative size. Upright Letter leaves
    // 612 - 144 = 468 by 792 - 144 = 648.
    return {page.width() - margins.left() - margins.right(), page.height() - margins.top() - margins.bottom()};
}

QPageLayout PdfPageSetup::pageLayout() const
{
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Point);
}

bool PdfPageSetup::operator==(const PdfPageSetup &other) const
{
    // Page sizes match by their dimensions, whatever their names.
    return pageSize.isEquivalentTo(other.pageSize) && orientation == other.orientation && margins == other.margins;
}
