#include "platform/pdf_document.h"
#include "support/pdf_probe.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
