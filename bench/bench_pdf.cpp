// The documents' speed, as ratios against peers doing the same work in the same run. The work is the customer
// list of 1,000 customers (A4 landscape, 10 rows on the first page and 12 on each later one: 84 pages with the
// letterhead, the frame, the grid and the footer). The peers:
//   - raw QPdfWriter: the same rows, grid, fonts and logos painted straight with QPainter (column widths by the
//     widest text, each text measured once and drawn once on its baseline: no wrapping, no layout), in this
//     process;
//   - pdfmake 0.3.11 in node, when node and the peer are installed (/work/shared/bench/peers-install.sh puts it in
//     $CONEDESK_PEERS, by default the system's temporary folder; it is never part of the repository).
// The machine is shared and noisy: each benchmark runs the sides in turns and reports the medians of the ratios of
// the pairs (ratio counters), besides the median times. The balance sheet report's list (A4 landscape, the totals of
// every row under each page's table) is set against raw QPdfWriter painting the same pages and totals, at 20 rows
// (two pages) and at 200.
#include "balances/balance_documents.h"
#include "bench_median.h"
#include "masters/register_list_documents.h"
#include "platform/assets.h"
#include "platform/font_provider.h"
#include "platform/formatting.h"
#include "platform/pdf_document.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "shell/letterhead.h"
#include "support/pdf_probe.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int customerCount = 1000;
constexpr int pairs = 9;

QJsonArray customers(int count)
{
    static const QStringList towns = {QStringLiteral("Sivakasi"), QStringLiteral("Erode"), QStringLiteral("Tiruppur"),
                                      QStringLiteral("Salem"), QStringLiteral("Madurai")};
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{
            {QStringLiteral("custCode"), QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("custName"), QStringLiteral("Sri Murugan Traders %1").arg(i % 97)},
            {QStringLiteral("custAddress"), QStringLiteral("%1, Mill Road, %2").arg(i % 300).arg(towns.at(i % 5))},
            {QStringLiteral("custMobile"), 9876500000.0 + i},
            {QStringLiteral("gstin"), QStringLiteral("33ABCDE%1F1Z5").arg(i % 10000, 4, 10, QLatin1Char('0'))},
        });
    return rows;
}

template <typename F>
double millisecondsOf(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1.0e6;
}

// The customer list's rows as the document prints them, page by page.
QList<QStringList> listRows(const ListLayout &layout, const QJsonArray &records)
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < records.size(); ++i) {
        QStringList cells;
        for (const ListColumn &column : layout.columns)
            cells.append(listCell(column, records.at(i).toObject(), int(i) + 1));
        rows.append(cells);
    }
    return rows;
}

QStringList headings(const ListLayout &layout)
{
    QStringList texts;
    for (const ListColumn &column : layout.columns)
        texts.append(column.heading);
    return texts;
}

QFont pdfFont(const QString &family, qreal size, bool bold)
{
    QFont font = fontProvider().font(family, size, bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The peer in this process: the customer list painted with QPainter alone, as a hand-written document would be.
// `totals`, when given, are painted under each page's table in boxes of their own, as a list's total line is.
QByteArray rawCustomerList(const ListLayout &layout, const QList<QStringList> &rows,
                           const LetterheadAssets &assets, const QDateTime &printedAt, const QStringList &totals = {})
{
    const PdfPageSetup setup = PdfPageSetup::a4(QPageLayout::Landscape);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(setup.pageLayout());
    QPainter painter(&writer);

    const QFont display = pdfFont(assets.displayFamily, 20, true);
    const QFont makes = pdfFont(FontProvider::crimsonText, 8, true);
    const QFont address = pdfFont(FontProvider::crimsonText, 7, false);
    const QFont title = pdfFont(FontProvider::crimsonText, 14, true);
    const QFont heading = pdfFont(FontProvider::crimsonText, 9, true);
    const QFont cell = QFontDatabase::hasFamily(QStringLiteral("Crimson Text SemiBold"))
                           ? pdfFont(QStringLiteral("Crimson Text SemiBold"), 9, false)
                           : pdfFont(FontProvider::crimsonText, 9, false);
    const QFont footer = pdfFont(FontProvider::crimsonText, 6, false);
    const QStringList heads = headings(layout);
    const QSizeF content = setup.contentSize();
    const QList<int> pages = layout.pageRowCounts(int(rows.size()));
    const QString when = Formatting::displayDate(printedAt) + QStringLiteral("   ") + Formatting::displayTime(printedAt);
    constexpr qreal pad = 3;

    int start = 0;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        qreal y = 0;
        if (page == 0) {
            const QSizeF left = QSizeF(assets.leftLogo.size()).scaled(70, 70, Qt::KeepAspectRatio);
            const QSizeF right = QSizeF(assets.rightLogo.size()).scaled(70, 70, Qt::KeepAspectRatio);
            painter.drawImage(QRectF(QPointF(0, 0), left), assets.leftLogo);
            painter.drawImage(QRectF(QPointF(content.width() - 70, 0), right), assets.rightLogo);
            painter.setFont(display);
            painter.drawText(QRectF(70, 0, content.width() - 150, 26), Qt::AlignHCenter, assets.firmName);
            painter.setFont(makes);
            painter.drawText(QRectF(70, 31, content.width() - 150, 12), Qt::AlignHCenter,
                             QStringLiteral("(Manufactures of : QUALITY PAPER CONES)"));
            painter.setFont(address);
            painter.drawText(QRectF(content.width() / 2 - 150, 48, 300, 30), Qt::AlignHCenter | Qt::TextWordWrap,
                             assets.addressLines.join(QLatin1Char('\n')));
            y = 80;
        }
        y += 5;
        const qreal frameHeight = layout.frameHeight(setup, page == 0);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRectF(0, y, content.width(), frameHeight));
        painter.setFont(title);
        painter.drawText(QRectF(10, y + 10, content.width() - 20, 20), Qt::AlignHCenter, layout.documentTitle);

        // Column widths by the widest text of the page, shared out over the frame; each text measured once.
        const QFontMetricsF headingMetrics(heading, &writer);
        const QFontMetricsF cellMetrics(cell, &writer);
        const int count = pages.at(page);
        QList<qreal> advances(heads.size() * (count + 1));
        QList<qreal> widths(heads.size(), 0);
        qreal total = 0;
        for (qsizetype c = 0; c < heads.size(); ++c) {
            advances[c] = headingMetrics.horizontalAdvance(heads.at(c));
            for (int r = 0; r < count; ++r)
                advances[(r + 1) * heads.size() + c] = cellMetrics.horizontalAdvance(rows.at(start + r).at(c));
            for (int r = 0; r <= count; ++r)
                widths[c] = qMax(widths.at(c), advances.at(r * heads.size() + c) + 2 * pad);
            total += widths.at(c);
        }
        const qreal tableWidth = content.width() - 20;
        for (qreal &width : widths)
            width *= tableWidth / total;

        // One line of cells: the grid, then each text centred on its baseline.
        painter.setPen(QPen(Qt::black, 0.5));
        qreal rowTop = y + 35;
        const auto line = [&](const QStringList &cells, int index, const QFont &font, const QFontMetricsF &metrics) {
            painter.setFont(font);
            const qreal height = metrics.height() + 2 * pad;
            qreal x = 10;
            for (qsizetype c = 0; c < cells.size(); ++c) {
                painter.drawRect(QRectF(x, rowTop, widths.at(c), height));
                const qreal advance = advances.at(index * heads.size() + c);
                painter.drawText(QPointF(x + (widths.at(c) - advance) / 2, rowTop + pad + metrics.ascent()), cells.at(c));
                x += widths.at(c);
            }
            rowTop += height;
        };
        line(heads, 0, heading, headingMetrics);
        for (int r = 0; r < count; ++r)
            line(rows.at(start + r), r + 1, cell, cellMetrics);
        if (!totals.isEmpty()) {
            // Each total in a box of 55 points, right-aligned, from the right edge of the table.
            painter.setFont(cell);
            qreal x = 10 + tableWidth - 55 * qreal(totals.size());
            const qreal boxTop = rowTop + 5;
            const qreal height = cellMetrics.height() + 2 * pad;
            for (const QString &total : totals) {
                painter.drawRect(QRectF(x, boxTop, 55, height));
                painter.drawText(QPointF(x + 55 - pad - cellMetrics.horizontalAdvance(total), boxTop + pad + cellMetrics.ascent()),
                                 total);
                x += 55;
            }
        }

        painter.setFont(footer);
        const qreal footerTop = y + frameHeight + 5;
        painter.drawText(QPointF(0, footerTop + 6), when);
        painter.drawText(QPointF(QFontMetricsF(footer, &writer).horizontalAdvance(when) + 635, footerTop + 6),
                         pageText(int(page) + 1, int(pages.size())));
        start += pages.at(page);
    }
    painter.end();
    return bytes;
}

QString peersFolder()
{
    const QByteArray given = qgetenv("CONEDESK_PEERS");
    return given.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("conedesk-peers")) : QString::fromLocal8Bit(given);
}

QString fontFile(const QString &name)
{
    return findAssetFile(QStringLiteral("assets/fonts/") + name);
}

// pdfmake in a node process that stays up: one request per build, timed inside node (the process start is not
// part of the work). Absent when node, the peer or a font file is missing.
class PdfmakePeer
{
public:
    bool start(const ListLayout &layout, const QList<QStringList> &rows, const LetterheadAssets &assets,
               const QDateTime &printedAt)
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        // Found beside the repository's bench/ from the build tree, as the fonts are.
        const QString script = findAssetFile(QStringLiteral("bench/pdfmake_customer_list.js"));
        if (node.isEmpty() || script.isEmpty() || !QFileInfo::exists(QDir(peersFolder()).filePath(QStringLiteral("node_modules/pdfmake")))) {
            m_why = QStringLiteral("node or pdfmake is not installed (see the peers' install script)");
            return false;
        }
        // The same faces as TrueType files: pdfkit cannot subset the WOFF2 files Qt reads, so the WOFF files of
        // the same packages are unpacked with the tool install-fonts uses.
        QStringList fonts;
        const QString converter = findAssetFile(QStringLiteral("tools/woff_to_ttf.mjs"));
        for (const char *weight : {"400", "700", "600"}) {
            const QString woff = findAssetFile(QStringLiteral("third_party/node_modules/@fontsource/crimson-text/files/"
                                                              "crimson-text-latin-%1-normal.woff")
                                                   .arg(QLatin1String(weight)));
            const QString ttf = m_dir.filePath(QStringLiteral("crimson-%1.ttf").arg(QLatin1String(weight)));
            if (!woff.isEmpty() && !converter.isEmpty())
                QProcess::execute(node, {converter, woff, ttf});
            fonts.append(QFileInfo::exists(ttf) ? ttf : QString());
        }
        fonts.append(fontFile(QStringLiteral("Algerian_Regular.ttf")));
        if (fonts.contains(QString())) {
            m_why = QStringLiteral("the document fonts are not installed (scripts/install-fonts)");
            return false;
        }
        const QString left = m_dir.filePath(QStringLiteral("left.png"));
        const QString right = m_dir.filePath(QStringLiteral("right.png"));
        assets.leftLogo.save(left);
        assets.rightLogo.save(right);
        QJsonArray cells;
        for (const QStringList &row : rows)
            cells.append(QJsonArray::fromStringList(row));
        const QJsonObject list{
            {QStringLiteral("rows"), cells},
            {QStringLiteral("headings"), QJsonArray::fromStringList(headings(layout))},
            {QStringLiteral("title"), layout.documentTitle},
            {QStringLiteral("firstPageRows"), layout.firstPageRows},
            {QStringLiteral("laterPageRows"), layout.laterPageRows},
            {QStringLiteral("firstFrame"), layout.frameHeight(PdfPageSetup::a4(QPageLayout::Landscape), true)},
            {QStringLiteral("laterFrame"), layout.frameHeight(PdfPageSetup::a4(QPageLayout::Landscape), false)},
            {QStringLiteral("firmName"), assets.firmName},
            {QStringLiteral("addressLines"), QJsonArray::fromStringList(assets.addressLines)},
            {QStringLiteral("leftLogo"), left},
            {QStringLiteral("rightLogo"), right},
            {QStringLiteral("printedAt"), Formatting::displayDate(printedAt) + QStringLiteral("   ")
                                              + Formatting::displayTime(printedAt)},
            {QStringLiteral("fonts"), QJsonObject{{QStringLiteral("regular"), fonts.at(0)},
                                                  {QStringLiteral("bold"), fonts.at(1)},
                                                  {QStringLiteral("semiBold"), fonts.at(2)},
                                                  {QStringLiteral("display"), fonts.at(3)}}},
        };
        QFile file(m_dir.filePath(QStringLiteral("list.json")));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
        file.close();
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(node, {script, peersFolder(), file.fileName()});
        if (!m_process.waitForStarted()) {
            m_why = QStringLiteral("node did not start");
            return false;
        }
        // The first build warms the peer up, as ours is warmed up.
        if (!build()) {
            m_why = QStringLiteral("pdfmake failed: ") + QString::fromLocal8Bit(m_process.readAllStandardError()).left(200);
            return false;
        }
        return true;
    }

    // The peer's own time for one build, in milliseconds.
    std::optional<double> build()
    {
        m_process.write("build\n");
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60000))
                return std::nullopt;
        const QList<QByteArray> answer = m_process.readLine().trimmed().split(' ');
        m_bytes = answer.value(1).toLongLong();
        return answer.value(0).toDouble();
    }

    QString why() const { return m_why; }
    qsizetype bytes() const { return m_bytes; }

    ~PdfmakePeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_why;
    qsizetype m_bytes = 0;
};

QByteArray ourCustomerList(const QJsonArray &records, const QDateTime &printedAt)
{
    return buildListDocument(customerListLayout(), records, PdfPageSetup::a4(), printedAt);
}

// Ours against raw QPdfWriter and pdfmake, in turns.
void BM_CustomerListAgainstPeers(benchmark::State &state)
{
    const QJsonArray records = customers(customerCount);
    const QDateTime printedAt = QDateTime::currentDateTime();
    const ListLayout &layout = customerListLayout();
    const QList<QStringList> rows = listRows(layout, records);
    const LetterheadAssets assets = LetterheadAssets::load();
    PdfmakePeer pdfmake;
    const bool withPdfmake = pdfmake.start(layout, rows, assets, printedAt);
    if (!withPdfmake)
        state.SetLabel(("pdfmake left out: " + pdfmake.why()).toStdString());
    ourCustomerList(records, printedAt);  // warm up the fonts
    rawCustomerList(layout, rows, assets, printedAt);

    QList<double> ours, raw, peer, oursOverRaw, peerOverOurs;
    qsizetype ourBytes = 0, rawBytes = 0;
    for (auto _ : state) {
        for (int pair = 0; pair < pairs; ++pair) {
            const double o = millisecondsOf([&] { ourBytes = ourCustomerList(records, printedAt).size(); });
            const double r = millisecondsOf([&] { rawBytes = rawCustomerList(layout, rows, assets, printedAt).size(); });
            ours.append(o);
            raw.append(r);
            oursOverRaw.append(o / r);
            if (withPdfmake) {
                const std::optional<double> p = pdfmake.build();
                if (p) {
                    peer.append(*p);
                    peerOverOurs.append(*p / o);
                }
            }
        }
    }
    state.counters["ours_ms"] = median(ours);
    state.counters["raw_qpdfwriter_ms"] = median(raw);
    state.counters["ours_over_raw_goal_le_1.5"] = median(oursOverRaw);
    state.counters["ours_bytes"] = double(ourBytes);
    state.counters["raw_bytes"] = double(rawBytes);
    if (!peer.isEmpty()) {
        state.counters["pdfmake_ms"] = median(peer);
        state.counters["pdfmake_over_ours_goal_ge_4"] = median(peerOverOurs);
        state.counters["pdfmake_bytes"] = double(pdfmake.bytes());
    }
}
BENCHMARK(BM_CustomerListAgainstPeers)->Iterations(1)->Unit(benchmark::kMillisecond);

QJsonArray balanceRows(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        const QString amount = QString::number(1000 + (i % 50) * 12.5, 'f', 2);
        rows.append(QJsonObject{
            {QStringLiteral("invoiceNo"), QStringLiteral("IN2425/%1").arg(i, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("date"), QStringLiteral("2026-03-%1T10:30:00.000").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("custCode"), QStringLiteral("C%1").arg(i % 97, 3, 10, QLatin1Char('0'))},
            {QStringLiteral("custName"), QStringLiteral("Sri Murugan Traders %1").arg(i % 97)},
            {QStringLiteral("chequeNo"), QStringLiteral("%1").arg(100000 + i)},
            {QStringLiteral("chequeAmt"), amount},
            {QStringLiteral("deductionAmt"), QStringLiteral("10.00")},
            {QStringLiteral("receivedAmt"), amount},
            {QStringLiteral("grandTotal"), amount},
            {QStringLiteral("credit"), QStringLiteral("0.00")},
            {QStringLiteral("debit"), QStringLiteral("12.50")},
        });
    }
    return rows;
}

// The balance sheet report's list against raw QPdfWriter painting the same rows and totals, in turns.
void BM_BalanceListAgainstRaw(benchmark::State &state)
{
    const QJsonArray records = balanceRows(int(state.range(0)));
    const QDateTime printedAt = QDateTime::currentDateTime();
    const ListLayout &layout = BalanceDocuments::layoutOf(BalanceBook::Sales);
    const QList<QStringList> rows = listRows(layout, records);
    const BalanceReportRules::Totals totals = BalanceReportRules::totalsOf(BalanceBook::Sales, records);
    const QStringList printedTotals = totals.amounts + QStringList{totals.balanceAmount};
    const LetterheadAssets assets = LetterheadAssets::load();
    const auto ours = [&] { return buildListDocument(layout, records, PdfPageSetup::a4(), printedAt); };
    ours(); // warm up the fonts
    rawCustomerList(layout, rows, assets, printedAt, printedTotals);
    QList<double> oursMs, rawMs, oursOverRaw;
    qsizetype ourBytes = 0, rawBytes = 0;
    for (auto _ : state) {
        for (int pair = 0; pair < 3 * pairs; ++pair) {
            const double o = millisecondsOf([&] { ourBytes = ours().size(); });
            const double r = millisecondsOf([&] {
                rawBytes = rawCustomerList(layout, rows, assets, printedAt, printedTotals).size();
            });
            oursMs.append(o);
            rawMs.append(r);
            oursOverRaw.append(o / r);
        }
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["raw_qpdfwriter_ms"] = median(rawMs);
    state.counters["ours_over_raw_goal_le_1.2"] = median(oursOverRaw);
    state.counters["ours_bytes"] = double(ourBytes);
    state.counters["raw_bytes"] = double(rawBytes);
}
BENCHMARK(BM_BalanceListAgainstRaw)->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 10,000-row list the window used to freeze on: now built in the preview's worker; here its time alone.
void BM_CustomerList10k(benchmark::State &state)
{
    const QJsonArray records = customers(10000);
    const QDateTime printedAt = QDateTime::currentDateTime();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = ourCustomerList(records, printedAt).size();
    state.counters["pdf_bytes"] = double(bytes);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_CustomerList10k)->Iterations(3)->Unit(benchmark::kMillisecond);

// The builder alone on a plain table that it cuts into pages itself (no letterhead, no frame).
PdfTable thousandRows()
{
    PdfTable table;
    table.columns = {{PdfWidth::fixed(40), Qt::AlignCenter}, {PdfWidth::flex(2)}, {PdfWidth::flex(1)},
                     {PdfWidth::fixed(60), Qt::AlignRight}, {PdfWidth::fixed(70), Qt::AlignRight}};
    table.header = {{QStringLiteral("S.No"), QStringLiteral("Item"), QStringLiteral("Customer"), QStringLiteral("Qty"),
                     QStringLiteral("Amount")}};
    for (int i = 1; i <= 1000; ++i)
        table.rows.append({QString::number(i), QStringLiteral("Paper cone %1 degree").arg(i % 7 + 3),
                           QStringLiteral("Customer %1").arg(i % 40), QString::number(i * 12),
                           QString::number(i * 37.5, 'f', 2)});
    return table;
}

QByteArray buildDocument(const PdfTable &table)
{
    PdfDocument doc(PdfPageSetup::a4());
    doc.setHeader([](int) { return PdfBlock::text(QStringLiteral("Sales Report"), {.size = 14, .bold = true, .align = Qt::AlignHCenter}); });
    doc.setFooter([](int page, int pages) {
        return PdfBlock::text(QStringLiteral("Page %1 of %2").arg(page).arg(pages), {.size = 6, .align = Qt::AlignRight});
    });
    doc.table(table, {30, 35});
    return doc.toPdf();
}

void BM_ThousandRowTable(benchmark::State &state)
{
    const PdfTable table = thousandRows();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = buildDocument(table);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_ThousandRowTable)->Unit(benchmark::kMillisecond);

void BM_ReadBackText(benchmark::State &state)
{
    const QByteArray pdf = buildDocument(thousandRows());
    for (auto _ : state) {
        const PdfProbe probe(pdf);
        benchmark::DoNotOptimize(probe.pageTexts());
    }
}
BENCHMARK(BM_ReadBackText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The firm's particulars as a fresh installation has them, in a settings file of the run's own.
    QTemporaryDir dir;
    SystemSettings settings(dir.filePath(QStringLiteral("conedesk.ini")));
    FirmParticulars firm = settings.firm(Firm::First);
    firm.addressLines = {QStringLiteral("7, Mill Road"), QStringLiteral("Sivakasi"), QStringLiteral("Ph: 04562 000000")};
    settings.setFirm(Firm::First, firm);
    setSystemSettings(&settings);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setSystemSettings(nullptr);
    return 0;
}
