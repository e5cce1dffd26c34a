#include "shell/letterhead.h"

#include "platform/assets.h"
#include "platform/font_provider.h"
#include "platform/formatting.h"
#include "platform/once_per_key.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"

namespace {
constexpr qreal logoBox = 70;

// A logo decoded once: the pictures are the application's own resources, which never change while it runs, and
// every printed document draws them (decoding the two took the better part of a short document's build). Shared
// by the builds' threads.
QImage decodedLogo(const QString &path)
{
    static OncePerKey<QImage> decoded;
    return decoded.value(path, [&path] { return QImage(path); });
}

PdfBlock logo(const QImage &image)
{
    if (image.isNull())
        return PdfBlock::space(logoBox, logoBox);
    // Scaled to fit the box without distortion, centred in it.
    const QSizeF fitted = QSizeF(image.size()).scaled(logoBox, logoBox, Qt::KeepAspectRatio);
    return PdfBlock::image(image, fitted).aligned(Qt::AlignCenter).sized(logoBox, logoBox);
}

PdfTextStyle footerStyle()
{
    PdfTextStyle style;
    style.size = 6;
    style.wrap = false;
    return style;
}

QString dateAndTime(const QDateTime &at)
{
    return Formatting::displayDate(at) + QStringLiteral("   ") + Formatting::displayTime(at);
}
} // namespace

QString LetterheadAssets::contactLineOf(const CommonParticulars &common)
{
    QStringList parts;
    for (const QString &part : {common.telephoneNumbers, common.webAddress})
        if (!part.isEmpty())
            parts.append(part);
    return QStringLiteral("Mobile No: ") + parts.join(QLatin1Char(' '));
}

LetterheadAssets LetterheadAssets::load(Firm which)
{
    LetterheadAssets assets;
    const CommonParticulars common = systemSettings().common();
    assets.leftLogo = decodedLogo(assetPath(common.leftLogo));
    assets.rightLogo = decodedLogo(assetPath(common.rightLogo));
    const FontProvider::Resolved display = fontProvider().resolve(FontProvider::algerian);
    assets.displayFamily = display.loaded() ? display.family : FontProvider::algerian;
    const FirmParticulars firm = systemSettings().firm(which);
    assets.firmName = firm.name;
    assets.addressLines = firm.addressLines;
    return assets;
}

PdfBlock createHeader(const LetterheadAssets &assets, LetterheadSize size)
{
    const bool smaller = size == LetterheadSize::Smaller;
    const bool invoice = size == LetterheadSize::Invoice || size == LetterheadSize::InvoicePreview;
    PdfTextStyle nameStyle;
    nameStyle.family = assets.displayFamily;
    nameStyle.size = invoice ? 18 : smaller || size == LetterheadSize::SmallerName ? 15 : 20;
    nameStyle.bold = true;
    nameStyle.align = Qt::AlignHCenter;
    PdfTextStyle makesStyle;
    makesStyle.size = 8;
    makesStyle.bold = true;
    makesStyle.align = Qt::AlignHCenter;
    PdfTextStyle addressStyle;
    addressStyle.size = smaller || invoice ? 8 : 7;
    addressStyle.align = Qt::AlignHCenter;
    const qreal gap = invoice ? 2 : 5;
    if (!assets.textFamily.isEmpty())
        makesStyle.family = addressStyle.family = assets.textFamily;

    QList<PdfBlock> lines{
        PdfBlock::text(assets.firmName, nameStyle),
        PdfBlock::space(0, gap),
        PdfBlock::text(QStringLiteral("(Manufactures of : QUALITY PAPER CONES)"), makesStyle),
        PdfBlock::space(0, gap),
        PdfBlock::text(assets.addressLines.join(QLatin1Char('\n')), addressStyle)
            .sized(300)
            .aligned(Qt::AlignHCenter),
    };
    if (!assets.contactLine.isEmpty())
        lines.append(PdfBlock::text(assets.contactLine, addressStyle));
    const PdfBlock middle = PdfBlock::column(lines);
    const auto placed = [size](const QImage &image) {
        if (size == LetterheadSize::LoweredLogos)
            return logo(image).padded(QMarginsF(0, 20, 0, 0)).aligned(Qt::AlignTop);
        return logo(image).aligned(Qt::AlignVCenter);
    };
    QList<PdfBlock> parts{placed(assets.leftLogo), middle.aligned(Qt::AlignCenter).expanded()};
    if (size != LetterheadSize::Invoice)
        parts.append(PdfBlock::space(10));
    parts.append(placed(assets.rightLogo));
    return PdfBlock::row(parts);
}

QString pageText(int pageNumber, int pageCount)
{
    return QStringLiteral("Page ") + QString::number(pageNumber) + QStringLiteral(" of ") + QString::number(pageCount);
}

PdfBlock _buildFooter(FooterKind kind, int pageNumber, int pageCount, const QDateTime &printedAt)
{
    const PdfTextStyle style = footerStyle();
    const PdfBlock when = PdfBlock::text(dateAndTime(printedAt), style);
    const PdfBlock page = PdfBlock::text(pageText(pageNumber, pageCount), style);
    switch (kind) {
    case FooterKind::Portrait:
        return PdfBlock::row({when, PdfBlock::space(375), page});
    case FooterKind::Landscape:
        return PdfBlock::row({when, PdfBlock::space(635), page, PdfBlock::space(20)});
    case FooterKind::PageNumberOnly:
        return PdfBlock::row({PdfBlock::text(QString(), style), page, PdfBlock::space(10)}).aligned(Qt::AlignRight);
    case FooterKind::Order:
        return PdfBlock::row({PdfBlock::space(5), when, PdfBlock::space(360), page});
    case FooterKind::IndividualDocument:
        return PdfBlock::row({PdfBlock::text(QStringLiteral("     ") + dateAndTime(printedAt), style),
                              PdfBlock::space(365), page, PdfBlock::space(15)});
    case FooterKind::PurchaseInvoice:
        return PdfBlock::row({when, PdfBlock::space(360), page, PdfBlock::space(20)});
    case FooterKind::PurchaseWithReturns:
        return PdfBlock::row({PdfBlock::text(QStringLiteral("         ") + dateAndTime(printedAt), style.withSize(3.5)),
                              PdfBlock::space(390), PdfBlock::text(pageText(pageNumber, pageCount), style.withSize(5))});
    case FooterKind::LandscapeSmall: {
        PdfTextStyle small = style;
        small.size = 4;
        return PdfBlock::row({PdfBlock::text(dateAndTime(printedAt), small), PdfBlock::space(665),
                              PdfBlock::text(pageText(pageNumber, pageCount), small), PdfBlock::space(20)});
    }
    }
    return {};
}

PdfDocument::Footer footerOf(FooterKind kind, const QDateTime &printedAt)
{
    return [kind, printedAt](int pageNumber, int pageCount) {
        return _buildFooter(kind, pageNumber, pageCount, printedAt);
    };
}
