#include "masters/register_list_documents.h"

#include "platform/font_provider.h"
#include "platform/formatting.h"
#include "platform/pdf_document.h"
#include "platform/pdf_preview.h"
#include "platform/pdf_table.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/list_helpers.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace {

constexpr qreal cellPadding = 3;
constexpr qreal gapAboveAndBelowFrame = 5;

// Crimson Text's semi-bold face comes in a file of its own, whose family is named after the weight.
const QString crimsonSemiBold = QStringLiteral("Crimson Text SemiBold");

PdfTextStyle crimson(qreal size, bool bold, const QString &family = FontProvider::crimsonText)
{
    PdfTextStyle style;
    style.family = family;
    style.size = size;
    style.bold = bold;
    return style;
}

PdfTextStyle builderDefault(qreal size, bool bold)
{
    PdfTextStyle style;
    style.size = size;
    style.bold = bold;
    return style;
}

RegisterListColumn serial(const QString &heading, qreal share = 0)
{
    return {heading, QString(), RegisterListColumn::Serial, share};
}

RegisterListColumn textColumn(const QString &heading, const QString &key, qreal share = 0)
{
    return {heading, key, RegisterListColumn::Text, share};
}

RegisterListColumn dateColumn(const QString &heading, const QString &key, qreal share = 0)
{
    return {heading, key, RegisterListColumn::Date, share};
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// A PDF whose page tree is empty: what an empty register prints. The writer cannot end a file without a page.
QByteArray pagelessPdf()
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [] /Count 0 >>");
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// What the document loads before it draws a page; any of it missing fails the build rather than printing a list
// without its letterhead or in a stranger's font.
LetterheadAssets loadAssets(const RegisterListLayout &layout)
{
    const CommonParticulars common = systemSettings().common();
    LetterheadAssets assets = LetterheadAssets::load();
    if (assets.leftLogo.isNull())
        fail(QStringLiteral("Unable to load asset: ") + common.leftLogo);
    if (assets.rightLogo.isNull())
        fail(QStringLiteral("Unable to load asset: ") + common.rightLogo);
    if (!fontProvider().resolve(FontProvider::algerian).loaded())
        fail(QStringLiteral("Unable to load asset: assets/fonts/Algerian_Regular.ttf"));
    if (layout.needsCrimsonText) {
        const FontProvider::Resolved crimsonText = fontProvider().resolve(FontProvider::crimsonText);
        if (!crimsonText.loaded())
            fail(QStringLiteral("Failed to load font: ") + FontProvider::crimsonText);
    }
    return assets;
}

// Widths by content: each column's share is its widest text on the page, so the table fills the frame in the
// proportions of what it holds. Given shares are kept as they are: the frame is narrower than their sum on a
// portrait page, and they are scaled to it.
QList<PdfColumn> columnsFor(const RegisterListLayout &layout, const QList<QStringList> &rows, PdfDocument &doc)
{
    QList<PdfColumn> columns;
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        qreal share = layout.columns.at(i).share;
        if (share <= 0) {
            share = doc.measure(PdfBlock::text(layout.columns.at(i).heading, layout.headingStyle), 1.0e6).width();
            for (const QStringList &cells : rows)
                share = qMax(share, doc.measure(PdfBlock::text(cells.value(i), layout.cellStyle), 1.0e6).width());
            share = qMax<qreal>(share, 1) + 2 * cellPadding;
        }
        columns.append(PdfColumn{PdfWidth::flex(share), Qt::AlignHCenter});
    }
    return columns;
}

PdfBlock pageFrame(const RegisterListLayout &layout, const QList<QStringList> &rows, qreal height, PdfDocument &doc)
{
    PdfTable table;
    table.columns = columnsFor(layout, rows, doc);
    QStringList headings;
    for (const RegisterListColumn &column : layout.columns)
        headings.append(column.heading);
    table.header = {headings};
    table.rows = rows;
    // Every cell centred both ways: a heading that wraps keeps its neighbours in the middle of the row.
    table.headerStyle = layout.headingStyle.withAlign(Qt::AlignVCenter);
    table.cellStyle = layout.cellStyle.withAlign(Qt::AlignVCenter);
    table.padding = cellPadding;
    table.borderWidth = 0.5;

    PdfTextStyle titleStyle = layout.titleStyle;
    titleStyle.align = Qt::AlignHCenter;
    return PdfBlock::column({
                                PdfBlock::text(layout.documentTitle, titleStyle).padded(5),
                                PdfBlock::table(table),
                            })
        .padded(5)
        .sized(-1, height)
        .framed(1);
}

} // namespace

PdfPageSetup RegisterListLayout::pageSetupFor(const PdfPageSetup &selected) const
{
    if (alwaysA4Landscape)
        return PdfPageSetup::a4(QPageLayout::Landscape);
    // The lists that follow the preview are laid out in the format's natural orientation.
    PdfPageSetup setup = selected;
    setup.orientation = QPageLayout::Portrait;
    return setup;
}

qreal RegisterListLayout::frameHeight(const PdfPageSetup &setup, bool firstPage) const
{
    const qreal inner = setup.pageSizePoints().height() - setup.margins.top() - setup.margins.bottom();
    return frameFactor * (inner + (firstPage ? firstPageAddend : laterPageAddend));
}

QList<int> RegisterListLayout::pageRowCounts(int recordCount) const
{
    QList<int> counts;
    int start = 0;
    while (start < recordCount) {
        const int count = qMin(start == 0 ? firstPageRows : laterPageRows, recordCount - start);
        counts.append(count);
        start += count;
    }
    return counts;
}

QString registerListCell(const RegisterListColumn &column, const QJsonObject &record, int serial)
{
    switch (column.kind) {
    case RegisterListColumn::Serial:
        return QString::number(serial);
    case RegisterListColumn::Text:
        return rowText(record, column.key);
    case RegisterListColumn::Date: {
        const QJsonValue value = record.value(column.key);
        if (value.isUndefined() || value.isNull())
            return {};
        const std::optional<QDateTime> when =
            value.isString() ? Formatting::parseIsoDateTime(value.toString()) : std::nullopt;
        if (!when)
            fail(QStringLiteral("Invalid date format: ") + jsonText(value));
        return Formatting::displayDate(when->toLocalTime());
    }
    }
    return {};
}

QByteArray buildRegisterList(const RegisterListLayout &layout, const QJsonArray &records, const PdfPageSetup &selected,
                             const QDateTime &printedAt)
{
    const LetterheadAssets assets = loadAssets(layout);
    RegisterListLayout effective = layout;
    // Without Crimson Text's own files there is no semi-bold face: the provider's stand-in serif sets the cells.
    if (effective.cellStyle.family == crimsonSemiBold && !QFontDatabase::hasFamily(crimsonSemiBold))
        effective.cellStyle.family = FontProvider::crimsonText;
    const PdfPageSetup setup = layout.pageSetupFor(selected);
    const QList<int> pages = layout.pageRowCounts(int(records.size()));
    if (pages.isEmpty())
        return pagelessPdf();

    PdfDocument doc(setup, &fontProvider());
    doc.setTitle(layout.documentTitle);
    const QRectF content(QPointF(0, 0), setup.contentSize());
    int start = 0;
    int serialNumber = 1;  // counts every row drawn, over all pages, from 1 on each build
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QList<QStringList> rows;
        for (int index = start; index < start + pages.at(page); ++index) {
            const QJsonObject record = records.at(index).toObject();
            QStringList cells;
            for (const RegisterListColumn &column : layout.columns)
                cells.append(registerListCell(column, record, serialNumber));
            rows.append(cells);
            ++serialNumber;
        }
        const bool first = page == 0;
        QList<PdfBlock> blocks;
        if (first)
            blocks.append(createHeader(assets, layout.letterhead));
        blocks.append(PdfBlock::space(0, gapAboveAndBelowFrame));
        blocks.append(pageFrame(effective, rows, layout.frameHeight(setup, first), doc));
        if (layout.footer) {
            blocks.append(PdfBlock::space(0, gapAboveAndBelowFrame));
            blocks.append(_buildFooter(*layout.footer, int(page) + 1, int(pages.size()), printedAt)
                              .aligned(Qt::AlignRight));
        }
        if (!first)
            doc.newPage();
        doc.place(PdfBlock::column(blocks), content);
        start += pages.at(page);
    }
    const QByteArray pdf = doc.toPdf();
    if (pdf.isEmpty())
        fail(PdfPreview::buildFailedText);
    return pdf;
}

// The four lists side by side: what each shows, how many rows a page takes, its page, letterhead, footer and type.
const RegisterListLayout &customerListLayout()
{
    static const RegisterListLayout layout{
        .pageTitle = QStringLiteral("Customer Report"),
        .documentTitle = QStringLiteral("Customer Details Report"),
        .columns = {serial(QStringLiteral("S.No")),
                    textColumn(QStringLiteral("Customer Code"), QStringLiteral("custCode")),
                    textColumn(QStringLiteral("Customer/Company Name"), QStringLiteral("custName")),
                    textColumn(QStringLiteral("Address"), QStringLiteral("custAddress")),
                    textColumn(QStringLiteral("Customer Mobile"), QStringLiteral("custMobile")),
                    textColumn(QStringLiteral("GSTIN"), QStringLiteral("gstin"))},
        .firstPageRows = 10,
        .laterPageRows = 12,
        .alwaysA4Landscape = true,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::Landscape,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = crimson(9, true),
        .cellStyle = crimson(9, false, crimsonSemiBold),
        .frameFactor = 0.5,
        .firstPageAddend = 300,
        .laterPageAddend = 440,
        .fileName = QStringLiteral("customer_report.pdf"),
    };
    return layout;
}

// The supplier list is laid out as the customer list, with its own columns and a smaller type.
const RegisterListLayout &supplierListLayout()
{
    static const RegisterListLayout layout = [] {
        RegisterListLayout l = customerListLayout();
        l.pageTitle = QStringLiteral("Supplier Report");
        l.documentTitle = QStringLiteral("Supplier Report");
        l.columns = {serial(QStringLiteral("S.No")),
                     textColumn(QStringLiteral("Supplier Code"), QStringLiteral("supCode")),
                     textColumn(QStringLiteral("Supplier/Company Name"), QStringLiteral("supName")),
                     textColumn(QStringLiteral("              Address              "), QStringLiteral("supAddress")),
                     textColumn(QStringLiteral("Supplier Mobile"), QStringLiteral("supMobile"))};
        l.headingStyle = crimson(8, true);
        l.cellStyle = crimson(8, false, crimsonSemiBold);
        l.fileName = QStringLiteral("supplier_report.pdf");
        return l;
    }();
    return layout;
}

const RegisterListLayout &machineListLayout()
{
    static const RegisterListLayout layout{
        .pageTitle = QStringLiteral("Machine Report"),
        .documentTitle = QStringLiteral("Machine Report"),
        .columns = {serial(QStringLiteral("S.No"), 50),
                    dateColumn(QStringLiteral("    Date    "), QStringLiteral("date"), 70),
                    textColumn(QStringLiteral("Machine Model"), QStringLiteral("machineModel"), 90),
                    textColumn(QStringLiteral("Machine Name"), QStringLiteral("machineName"), 90),
                    textColumn(QStringLiteral("Machine Supplier Name"), QStringLiteral("machineSupName"), 90),
                    dateColumn(QStringLiteral("Date of purchcase"), QStringLiteral("purchaseDate"), 80),
                    dateColumn(QStringLiteral("Warranty Date"), QStringLiteral("warrantyDate"), 80)},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .alwaysA4Landscape = false,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::Portrait,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = crimson(8, true),
        .cellStyle = crimson(8, false, crimsonSemiBold),
        .frameFactor = 0.6,
        .firstPageAddend = 280,
        .laterPageAddend = 395,
        .fileName = QStringLiteral("machine_report.pdf"),
    };
    return layout;
}

const RegisterListLayout &productListLayout()
{
    static const RegisterListLayout layout{
        .pageTitle = QStringLiteral("Product Report PDF"),
        .documentTitle = QStringLiteral("Product Report"),
        .columns = {serial(QStringLiteral("      S.No")),
                    dateColumn(QStringLiteral("Date"), QStringLiteral("date")),
                    textColumn(QStringLiteral("Product Code"), QStringLiteral("prodCode")),
                    textColumn(QStringLiteral("Product Name"), QStringLiteral("prodName"))},
        .firstPageRows = 19,
        .laterPageRows = 23,
        .alwaysA4Landscape = false,
        .letterhead = LetterheadSize::Smaller,
        .footer = std::nullopt,
        .needsCrimsonText = false,
        .titleStyle = builderDefault(10, true),
        .headingStyle = builderDefault(6, true),
        .cellStyle = builderDefault(6, false),
        .frameFactor = 0.6,
        .firstPageAddend = 290,
        .laterPageAddend = 405,
        .fileName = QStringLiteral("product_report.pdf"),
    };
    return layout;
}

RegisterListDocument::RegisterListDocument(const RegisterListLayout &layout, QJsonArray records, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_records(std::move(records))
{
    createLayout();
}

QByteArray RegisterListDocument::_generatePdfWithCopies(const PdfPageSetup &setup) const
{
    return buildRegisterList(m_layout, m_records, setup);
}

void RegisterListDocument::createLayout()
{
    auto *titleBar = new QWidget;
    titleBar->setAttribute(Qt::WA_StyledBackground);
    titleBar->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::primary.name()));
    auto *titleRow = new QHBoxLayout(titleBar);
    auto *back = new QToolButton;
    back->setText(QStringLiteral("←"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setToolTip(QStringLiteral("Back"));
    back->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; font-size: 18pt; }"));
    m_title = new QLabel(m_layout.pageTitle);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(Theme::displayMedium());
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    // An empty box as wide as the back button keeps the title centred on the page.
    auto *balance = new QWidget;
    balance->setFixedWidth(back->sizeHint().width());
    titleRow->addWidget(back);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(balance);

    PdfPreviewOptions options;
    options.initial = PdfPageSetup::a4();
    options.allowLandscape = false;  // the preview offers the formats; each list decides its orientation
    options.fileName = m_layout.fileName;
    options.documentName = m_layout.documentTitle;
    m_preview = new PdfPreview([this](const PdfPageSetup &setup) { return _generatePdfWithCopies(setup); }, options);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addWidget(m_preview, 1);

    connect(back, &QToolButton::clicked, this, [this] { closeRoute(this); });
}

CustomerReportPDFView::CustomerReportPDFView(QJsonArray records, QWidget *parent)
    : RegisterListDocument(customerListLayout(), std::move(records), parent)
{
}

SupplierOverallReport::SupplierOverallReport(QJsonArray records, QWidget *parent)
    : RegisterListDocument(supplierListLayout(), std::move(records), parent)
{
}

MachineReportPDF::MachineReportPDF(QJsonArray records, QWidget *parent)
    : RegisterListDocument(machineListLayout(), std::move(records), parent)
{
}

ProductOverallReport::ProductOverallReport(QJsonArray records, QWidget *parent)
    : RegisterListDocument(productListLayout(), std::move(records), parent)
{
}
