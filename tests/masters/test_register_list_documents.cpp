#include "masters/register_list_documents.h"
#include "support/test_main.h"
#include "platform/navigator.h"
#include "platform/pdf_preview.h"
#include "support/pdf_probe.h"
#include "support/test_app_files.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Open = std::function<ListDocument *(QJsonArray)>;

struct Member
{
    Open open;
    QString markerKey;     // a text column whose value names the record on the page
    QString markerPrefix;
    QString title;
    bool hasFooter;
};

Member member(const QString &name)
{
    if (name == QLatin1String("customer"))
        return {[](QJsonArray r) { return new CustomerReportPDFView(std::move(r)); }, QStringLiteral("custCode"),
                QStringLiteral("CU"), QStringLiteral("Customer Details Report"), true};
    if (name == QLatin1String("supplier"))
        return {[](QJsonArray r) { return new SupplierOverallReport(std::move(r)); }, QStringLiteral("supCode"),
                QStringLiteral("SU"), QStringLiteral("Supplier Report"), true};
    if (name == QLatin1String("machine"))
        return {[](QJsonArray r) { return new MachineReportPDF(std::move(r)); }, QStringLiteral("machineModel"),
                QStringLiteral("MM"), QStringLiteral("Machine Report"), true};
    return {[](QJsonArray r) { return new ProductOverallReport(std::move(r)); }, QStringLiteral("prodCode"),
            QStringLiteral("PR"), QStringLiteral("Product Report"), false};
}

QString marker(const Member &m, int number)
{
    return m.markerPrefix + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// Complete records of the register, numbered from 1, each named by its marker.
QJsonArray records(const Member &m, int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        QJsonObject row{{m.markerKey, marker(m, i)},
                        {QStringLiteral("date"), QStringLiteral("2024-03-05T10:20:00.000")}};
        if (m.markerKey == QLatin1String("custCode")) {
            row.insert(QStringLiteral("custName"), QStringLiteral("Arun Traders"));
            row.insert(QStringLiteral("custAddress"), QStringLiteral("12 Mill Road"));
            row.insert(QStringLiteral("custMobile"), 9876543210.0);
            row.insert(QStringLiteral("gstin"), QStringLiteral("33ABCDE1234F1Z5"));
        } else if (m.markerKey == QLatin1String("supCode")) {
            row.insert(QStringLiteral("supName"), QStringLiteral("Kumar Papers"));
            row.insert(QStringLiteral("supAddress"), QStringLiteral("4 Bazaar Street"));
            row.insert(QStringLiteral("supMobile"), 9123456780.0);
        } else if (m.markerKey == QLatin1String("machineModel")) {
            row.insert(QStringLiteral("machineName"), QStringLiteral("Winder"));
            row.insert(QStringLiteral("machineSupName"), QStringLiteral("Kumar Papers"));
            row.insert(QStringLiteral("purchaseDate"), QStringLiteral("2023-01-31T00:00:00.000"));
            row.insert(QStringLiteral("warrantyDate"), QStringLiteral("2026-01-31T00:00:00.000"));
        } else {
            row.insert(QStringLiteral("prodName"), QStringLiteral("Cone Blue"));
        }
        rows.append(row);
    }
    return rows;
}

// The markers on a page, in the order they are read.
QStringList markersOn(const PdfProbe &probe, int page, const Member &m)
{
    static const QRegularExpression any(QStringLiteral("\\b([A-Z]{2}\\d{3})\\b"));
    QStringList found;
    for (auto match = any.globalMatch(probe.text(page)); match.hasNext();) {
        const QString text = match.next().captured(1);
        if (text.startsWith(m.markerPrefix))
            found.append(text);
    }
    return found;
}

// The serial shown in the row of the record named by the marker: the number that stands just before it.
int serialOf(const PdfProbe &probe, int page, const QString &name)
{
    const QRegularExpression row(QStringLiteral("(\\d+)\\s+(?:\\d\\d-\\d\\d-\\d{4}\\s+)?") + name + QStringLiteral("\\b"));
    const auto match = row.match(probe.text(page));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<int> serialsOn(const PdfProbe &probe, int page, const Member &m)
{
    QList<int> serials;
    for (const QString &name : markersOn(probe, page, m))
        serials.append(serialOf(probe, page, name));
    return serials;
}

QList<int> range(int from, int to)
{
    QList<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers.append(n);
    return numbers;
}

const QRegularExpression &printedAtPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\d\\d-\\d\\d-\\d{4}\\s+(0[1-9]|1[0-2])\\.\\d\\d [AP]M"));
    return pattern;
}

} // namespace

Q_DECLARE_METATYPE(ListColumn)

// The printed lists of the customer, supplier, machine and product registers, read back from their PDFs.
class TestRegisterListDocuments : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppFiles> files;
    std::unique_ptr<TestDataServer> server;
    std::unique_ptr<Navigator> navigator;

    ListDocument *openBuilt(const Member &m, const QJsonArray &rows)
    {
        ListDocument *screen = m.open(rows);
        navigator->push(screen);
        [&] { QTRY_VERIFY(!screen->preview()->isBuilding()); }();
        return screen;
    }
    static void choose(ListDocument *screen, const QString &format)
    {
        QSignalSpy built(screen->preview(), &PdfPreview::built);
        ui::clickButton(screen, format);
        QTRY_COMPARE(built.count(), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        files = std::make_unique<TestAppFiles>();
        QVERIFY2(files->isValid(), qPrintable(files->failure()));
        FirmParticulars firm = files->settings().firm(Firm::First);
        firm.addressLines = {QStringLiteral("7, Mill Road"), QStringLiteral("Sivakasi"),
                             QStringLiteral("Ph: 04562 000000")};
        files->settings().setFirm(Firm::First, firm);
    }
    void cleanupTestCase() { files.reset(); }
    void init()
    {
        server = std::make_unique<TestDataServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 900);
        navigator->show();
    }
    void cleanup()
    {
        navigator.reset();
        server.reset();
        files->settings().setCommon(CommonParticulars::defaults());
    }

    void pagesRowsAndSerials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("10 customers") << "customer" << 10 << QList<int>{10};
        QTest::newRow("11 customers") << "customer" << 11 << QList<int>{10, 1};
        QTest::newRow("23 customers") << "customer" << 23 << QList<int>{10, 12, 1};
        QTest::newRow("11 suppliers") << "supplier" << 11 << QList<int>{10, 1};
        QTest::newRow("22 suppliers") << "supplier" << 22 << QList<int>{10, 12};
        QTest::newRow("18 machines") << "machine" << 18 << QList<int>{18};
        QTest::newRow("40 machines") << "machine" << 40 << QList<int>{18, 21, 1};
        QTest::newRow("19 products") << "product" << 19 << QList<int>{19};
        QTest::newRow("20 products") << "product" << 20 << QList<int>{19, 1};
        QTest::newRow("42 products") << "product" << 42 << QList<int>{19, 23};
        QTest::newRow("43 products") << "product" << 43 << QList<int>{19, 23, 1};
    }
    // Each page holds its count of rows in order, numbered on from the last page; the letterhead stands on the
    // first page only, the title, headings and footer on every page.
    void pagesRowsAndSerials()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        const Member m = member(name);
        ListDocument *screen = openBuilt(m, records(m, count));
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        const PdfProbe probe(screen->preview()->pdf());
        QCOMPARE(probe.pageCount(), rowsPerPage.size());
        int first = 1;
        for (int page = 0; page < rowsPerPage.size(); ++page) {
            const int last = first + rowsPerPage.at(page) - 1;
            QStringList expected;
            for (int n = first; n <= last; ++n)
                expected.append(marker(m, n));
            const QString text = probe.text(page);
            QCOMPARE(markersOn(probe, page, m), expected);
            QCOMPARE(serialsOn(probe, page, m), range(first, last));
            QCOMPARE(text.contains(QStringLiteral("ZOROZAZU DUZER")), page == 0);
            QCOMPARE(text.contains(QStringLiteral("(Manufactures of : QUALITY PAPER CONES)")), page == 0);
            QCOMPARE(text.contains(QStringLiteral("Sivakasi")), page == 0);
            QVERIFY2(text.contains(m.title), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("S.No")));
            const QString pageText = QStringLiteral("Page %1 of %2").arg(page + 1).arg(rowsPerPage.size());
            QCOMPARE(text.contains(pageText), m.hasFooter);
            QCOMPARE(printedAtPattern().match(text).hasMatch(), m.hasFooter);
            first = last + 1;
        }
    }

    void emptyListGivesNoPages_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"customer", "supplier", "machine", "product"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void emptyListGivesNoPages()
    {
        QFETCH(QString, name);
        ListDocument *screen = openBuilt(member(name), {});
        // A file with an empty page tree, not a failed build (pdfium declines to open a file without pages).
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        const QByteArray pdf = screen->preview()->pdf();
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.contains("/Type /Pages /Kids [] /Count 0"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        QCOMPARE(PdfProbe(pdf).pageCount(), 0);
    }

    void pageFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSizeF>("pageSize");
        QTest::addColumn<qreal>("margin");
        const QSizeF a4Landscape(841.89, 595.28);
        const qreal cm2 = 2 * 72 / 2.54;
        QTest::newRow("customers on A4") << "customer" << "A4" << a4Landscape << cm2;
        QTest::newRow("customers on Letter stay A4 landscape") << "customer" << "Letter" << a4Landscape << cm2;
        QTest::newRow("suppliers on Letter stay A4 landscape") << "supplier" << "Letter" << a4Landscape << cm2;
        QTest::newRow("machines on A4") << "machine" << "A4" << QSizeF(595.28, 841.89) << cm2;
        QTest::newRow("machines on Letter") << "machine" << "Letter" << QSizeF(612, 792) << 72.0;
        QTest::newRow("products on Letter") << "product" << "Letter" << QSizeF(612, 792) << 72.0;
    }
    void pageFormat()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(QSizeF, pageSize);
        QFETCH(qreal, margin);
        const Member m = member(name);
        ListDocument *screen = openBuilt(m, records(m, 30));
        if (format != QLatin1String("A4"))
            choose(screen, format);
        const PdfProbe probe(screen->preview()->pdf());
        QVERIFY(probe.pageCount() >= 2);
        for (int page = 0; page < probe.pageCount(); ++page) {
            QVERIFY2(qAbs(probe.pageSize(page).width() - pageSize.width()) < 1, qPrintable(name));
            QVERIFY(qAbs(probe.pageSize(page).height() - pageSize.height()) < 1);
        }
        // The text starts at the left margin of the format.
        const qreal left = screen->preview()->document()->getAllText(0).boundingRectangle().left();
        QVERIFY2(qAbs(left - margin) < 3, qPrintable(QString::number(left)));
    }

    // The preview asks for the document again on every change of format: each build numbers from 1 again.
    void rebuildNumbersTheSameWay()
    {
        const Member m = member(QStringLiteral("machine"));
        ListDocument *screen = openBuilt(m, records(m, 40));
        const QList<int> before = serialsOn(PdfProbe(screen->preview()->pdf()), 1, m);
        QCOMPARE(before, range(19, 39));
        choose(screen, QStringLiteral("Letter"));
        choose(screen, QStringLiteral("A4"));
        const PdfProbe again(screen->preview()->pdf());
        QCOMPARE(serialsOn(again, 0, m), range(1, 18));
        QCOMPARE(serialsOn(again, 1, m), before);
        QCOMPARE(serialsOn(PdfProbe(screen->_generatePdfWithCopies(PdfPageSetup::a4())), 2, m), QList<int>{40});
    }

    void footerOfEachPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("gap");
        QTest::newRow("customer list: landscape footer") << "customer" << 20 << 635.0;
        QTest::newRow("supplier list: landscape footer") << "supplier" << 20 << 635.0;
        QTest::newRow("machine list: portrait footer") << "machine" << 25 << 375.0;
    }
    // The print date and time, the footer's own gap, then the page text; the footer stands below the frame.
    void footerOfEachPage()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(qreal, gap);
        const Member m = member(name);
        ListDocument *screen = openBuilt(m, records(m, count));
        QPdfDocument *doc = screen->preview()->document();
        QCOMPARE(doc->pageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            const QString all = doc->getAllText(page).text();
            const auto printedAt = printedAtPattern().match(all);
            QVERIFY2(printedAt.hasMatch(), qPrintable(all));
            const QString pageText = QStringLiteral("Page %1 of 2").arg(page + 1);
            const qsizetype at = all.indexOf(pageText);
            QVERIFY(at > printedAt.capturedEnd());
            const QRectF when = doc->getSelectionAtIndex(page, int(printedAt.capturedStart()),
                                                         int(printedAt.capturedLength())).boundingRectangle();
            const QRectF pageBox = doc->getSelectionAtIndex(page, int(at), int(pageText.size())).boundingRectangle();
            QVERIFY2(qAbs(pageBox.left() - when.right() - gap) < 3,
                     qPrintable(QString::number(pageBox.left() - when.right())));
            QVERIFY(qAbs(pageBox.top() - when.top()) < 1);
            // Below every row of the table.
            const QRectF lastRow = doc->getSelectionAtIndex(page, int(all.lastIndexOf(m.markerPrefix)), 5)
                                       .boundingRectangle();
            QVERIFY(when.top() > lastRow.bottom());
        }
    }

    void cellText_data()
    {
        QTest::addColumn<ListColumn>("column");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("expected");
        const ListColumn purchase{QStringLiteral("Date of purchcase"), QStringLiteral("purchaseDate"),
                                  ListColumn::Date};
        const ListColumn mobile{QStringLiteral("Supplier Mobile"), QStringLiteral("supMobile"), ListColumn::Text};
        const ListColumn serialColumn{QStringLiteral("S.No"), QString(), ListColumn::Serial};
        const QDateTime utcMidnight(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC);
        QTest::newRow("serial") << serialColumn << QJsonObject{} << "7";
        QTest::newRow("date-time with T") << purchase << QJsonObject{{"purchaseDate", "2024-03-05T10:20:00.000"}}
                                          << "05-03-2024";
        QTest::newRow("date-time with a blank")
            << purchase << QJsonObject{{"purchaseDate", "2024-03-05 10:20:00.000"}} << "05-03-2024";
        QTest::newRow("date alone") << purchase << QJsonObject{{"purchaseDate", "2024-03-05"}} << "05-03-2024";
        QTest::newRow("zoned date-time shown in local time")
            << purchase << QJsonObject{{"purchaseDate", "2024-03-05T23:30:00.000Z"}}
            << utcMidnight.toLocalTime().toString(QStringLiteral("dd-MM-yyyy"));
        QTest::newRow("date key absent") << purchase << QJsonObject{{"date", "2024-03-05"}} << "";
        QTest::newRow("date null") << purchase << QJsonObject{{"purchaseDate", QJsonValue::Null}} << "";
        QTest::newRow("mobile as the server's number") << mobile << QJsonObject{{"supMobile", 9123456780.0}}
                                                       << "9123456780";
        QTest::newRow("mobile as text") << mobile << QJsonObject{{"supMobile", "9123456780"}} << "9123456780";
        QTest::newRow("mobile absent") << mobile << QJsonObject{{"supName", "Kumar"}} << "";
    }
    void cellText()
    {
        QFETCH(ListColumn, column);
        QFETCH(QJsonObject, record);
        QFETCH(QString, expected);
        QCOMPARE(listCell(column, record, 7), expected);
    }

    void unreadableDateFailsTheBuild_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("words") << QJsonValue("last March") << "Invalid date format: last March";
        QTest::newRow("impossible day") << QJsonValue("2024-02-30") << "Invalid date format: 2024-02-30";
        QTest::newRow("empty text") << QJsonValue("") << "Invalid date format: ";
        QTest::newRow("a number") << QJsonValue(20240305) << "Invalid date format: 20240305";
    }
    // One date that cannot be read leaves the preview with its error in place of pages and nothing to print.
    void unreadableDateFailsTheBuild()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        const Member m = member(QStringLiteral("machine"));
        QJsonArray rows = records(m, 20);
        QJsonObject broken = rows.at(19).toObject();
        broken.insert(QStringLiteral("warrantyDate"), value);
        rows.replace(19, broken);
        ListDocument *screen = openBuilt(m, rows);
        QCOMPARE(screen->preview()->errorText(), error);
        QVERIFY(screen->preview()->pdf().isEmpty());
        QVERIFY(!ui::button(screen, QStringLiteral("Print"))->isEnabled());
        QVERIFY(!ui::button(screen, QStringLiteral("Share"))->isEnabled());
    }

    // Records read back from the data server print with their absent keys as empty cells.
    void recordsAsTheServerReturnsThem()
    {
        server->seed(QStringLiteral("supplier"),
                     QJsonArray{QJsonObject{{"supCode", "SU001"}, {"supName", "Kumar Papers"},
                                            {"supAddress", "4 Bazaar Street"}, {"supMobile", "9123456780"}},
                                QJsonObject{{"supCode", "SU002"}, {"supName", "Devi Reels"}}});
        server->seed(QStringLiteral("machine"),
                     QJsonArray{QJsonObject{{"machineModel", "MM001"}, {"machineName", "Winder"},
                                            {"date", "2024-03-05T10:20:00.000"},
                                            {"warrantyDate", "2026-01-31T00:00:00.000"}}});
        const QJsonArray suppliers = server->rows(QStringLiteral("supplier"));
        QCOMPARE(suppliers.size(), 2);
        const PdfProbe supplierPdf(openBuilt(member(QStringLiteral("supplier")), suppliers)->preview()->pdf());
        QVERIFY(supplierPdf.contains(0, QStringLiteral("9123456780")));
        QVERIFY(QRegularExpression(QStringLiteral("2\\s+SU002\\s+Devi Reels")).match(supplierPdf.text(0)).hasMatch());

        const QJsonArray machines = server->rows(QStringLiteral("machine"));
        ListDocument *screen = openBuilt(member(QStringLiteral("machine")), machines);
        QVERIFY2(screen->preview()->errorText().isEmpty(), qPrintable(screen->preview()->errorText()));
        const QString text = PdfProbe(screen->preview()->pdf()).text(0);
        QVERIFY2(QRegularExpression(QStringLiteral("1\\s+05-03-2024\\s+MM001\\s+Winder\\s+31-01-2026"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Date of purchcase")));
    }

    void missingAssetFailsTheBuild()
    {
        CommonParticulars common = CommonParticulars::defaults();
        common.rightLogo = QStringLiteral("assets/no_such_logo.png");
        files->settings().setCommon(common);
        ListDocument *screen = openBuilt(member(QStringLiteral("customer")), records(member(QStringLiteral("customer")), 3));
        QCOMPARE(screen->preview()->errorText(), QStringLiteral("Unable to load asset: assets/no_such_logo.png"));
        QVERIFY(screen->preview()->pdf().isEmpty());
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("semiBold");
        QTest::newRow("customer") << "customer" << true;
        QTest::newRow("supplier") << "supplier" << true;
        QTest::newRow("machine") << "machine" << true;
        QTest::newRow("product") << "product" << false;
    }
    // The cells of the Crimson Text lists are set in its semi-bold face; the product list's in the builder's own.
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(bool, semiBold);
        const Member m = member(name);
        const QByteArray pdf = openBuilt(m, records(m, 2))->preview()->pdf();
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdf.contains("CrimsonText-SemiBold"), semiBold);
    }

    void titleBarAndBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("customer") << "customer" << "Customer Report";
        QTest::newRow("supplier") << "supplier" << "Supplier Report";
        QTest::newRow("machine") << "machine" << "Machine Report";
        QTest::newRow("product") << "product" << "Product Report PDF";
    }
    // The preview page shows its own title and goes back to the screen that opened it.
    void titleBarAndBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        auto *opener = new QLabel(QStringLiteral("the report"));
        navigator->push(opener);
        const Member m = member(name);
        ListDocument *screen = openBuilt(m, records(m, 1));
        QCOMPARE(screen->titleLabel()->text(), title);
        QVERIFY(screen->titleLabel()->alignment() & Qt::AlignHCenter);
        QCOMPARE(ui::topPage(navigator.get()), screen);
        ui::clickButton(screen, QStringLiteral("Back"));
        QTRY_COMPARE(ui::topPage(navigator.get()), opener);
        QCOMPARE(navigator->depth(), 1);
    }
};

CONEDESK_TEST_MAIN(TestRegisterListDocuments)
#include "test_register_list_documents.moc"
