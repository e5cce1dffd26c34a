/*
 * Builds register rows as JSON-like records, describes small reports over them and opens one in a
 * frame, so a test only states what differs. A test seeds the server first, then takes a
 * description, adjusts it and passes it to the opening helper, which returns once the fetch is
 * done or the wait runs out. The description's print and row callbacks write into one shared
 * record of calls, which the test reads afterwards. The remaining helpers turn rows into plain
 * text lists and look up buttons and labels by their text.
 */
#pragma once

#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "platform/paginated_data_table.h"
#include "platform/type_ahead_field.h"
#include "shell/home.h"
#include "kit/report_frame.h"
#include "kit/report_filter.h"
#include "support/screen_fixture.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QColor>
#include <QFont>
#include <QtTest>

#include <algorithm>
#include <numeric>

// What the report frame's tests share: rows of the customer, item and machine registers, the keys a small report
// over the customer register reads, and that report opened against the real data server.
class ReportFrameFixture : public QObject, protected ScreenFixture
{
protected:
    // A null date or a zero amount leaves its key out of the row altogether, which lets a test
    // cover records without that field. An empty but non-null date is still inserted.
    static Row record(const QString &number, const QString &name, const QString &date, double amount = 0)
    {
        Row row{{"custCode", number}, {"custName", name}, {"custAddress", "Street of " + name}, {"custMobile", 9000000000.0}};
        if (!date.isNull())
            row.insert("date", date);
        // The amount travels as text under `pincode`. QString::number keeps six significant
        // digits, so 2500 gives "2500" but 1234567 gives "1.23457e+06".
        if (amount != 0)
            row.insert("pincode", QString::number(amount));
        return row;
    }

    // An item of the item register: a report keyed on its `createdDate` and ordered by its group and name.
    static Row item(const QString &group, const QString &name, const QString &createdDate)
    {
        Row row{{"itemGroup", group}, {"itemName", name}};
        if (!createdDate.isNull())
            row.insert("createdDate", createdDate);
        return row;
    }

    // A machine of the machine register: its purchase and warranty dates make a period.
    static Row machine(const QString &name, const QString &purchaseDate, const QString &warrantyDate)
    {
        Row row{{"machineName", name}};
        if (!purchaseDate.isNull())
            row.insert("purchaseDate", purchaseDate);
        if (!warrantyDate.isNull())
            row.insert("warrantyDate", warrantyDate);
        return row;
    }

    // Keeps the order of the rows and gives one entry per row; a row without the key adds an empty
    // text, so positions still match.
    static QStringList valuesOf(const QList<Row> &rows, const QString &key)
    {
        QStringList values;
        for (const Row &row : rows)
            values << row.value(key).toString();
        return values;
    }

    static QStringList numbersOf(const QList<Row> &rows)
    {
        QStringList numbers;
        for (const Row &row : rows)
            numbers << row.value("custCode").toString();
        return numbers;
    }

    // The same for the frame's records, whose row sits one level down; both overloads give lists
    // that compare directly.
    static QStringList numbersOf(const QList<ReportRecord> &records)
    {
        QStringList numbers;
        for (const ReportRecord &record : records)
            numbers << record.row.value("custCode").toString();
        return numbers;
    }

    static ReportKeys keys()
    {
        ReportKeys keys;
        keys.searchKeys = {"custName", "custCode"};
        keys.suggestionKeys = {"custName", "custCode"};
        return keys;
    }

    // What the frame test's report remembers of what its rows and buttons did.
    struct Calls
    {
        // One entry per press, the action and then the code, such as "Edit C1".
        QStringList actions;
        // Holds the rows of the latest print alone, since each print replaces it.
        QJsonArray printed;
    };

    // Figures that keep each record's code, as a summary keeps what it adds up.
    struct KeptCodes final : ReportFigures
    {
        QStringList codes;
        bool finished = false;
        void read(const Row &row) override { codes << rowText(row, "custCode"); }
        void finish() override { finished = true; }
    };

    // The description's callbacks reach this through `this`, so the fixture has to outlive every
    // report made from it. Actions pile up until a test resets them.
    Calls calls;

    ReportDescription description(TextSearchPart text = TextSearchPart::afterGenerate(),
                                  DateNarrowingPart dates = DateNarrowingPart::withinChosenDates())
    {
        ReportDescription report;
        report.route = QStringLiteral("customer_report");
        report.title = QStringLiteral("Test Report");
        report.listPath = QStringLiteral("getcustomers/");
        report.listName = QStringLiteral("the test list");
        report.keys = keys();
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Number", "custCode"),
                          RecordColumn::key("Name", "custName"),
                          RecordColumn::actionColumn("Action", "✎", "Edit")};
        // Small enough that three records already need a second page.
        report.rowsPerPage = 2;
        report.search = {text, dates};
        report.printScreen = [this](const QJsonArray &shown) {
            calls.printed = shown;
            return new QWidget;
        };
        report.rowAction = [this](QWidget *, const Row &row, const QString &action) {
            calls.actions << action + " " + row.value("custCode").toString();
        };
        return report;
    }
    ReportFrame *openLoaded(ReportDescription report)
    {
        auto *frame = new ReportFrame(std::move(report));
        navigator->push(frame);
        // QTRY_VERIFY leaves its function with a bare return on failure, which a function
        // returning a pointer can't compile, hence the void lambda. After a timeout the test is
        // marked failed, yet the frame is still returned to the caller.
        [&] { QTRY_VERIFY(frame->hasFetched()); }();
        return frame;
    }
    // Call it before opening the report, as the frame fetches from this server. Reports over items
    // or machines need their own table name here.
    void seed(const QList<Row> &rows, const QString &table = QStringLiteral("customer"))
    {
        QJsonArray array;
        for (const Row &row : rows)
            array.append(row);
        server->seed(table, array);
    }
    // A report over the item register (GET "getallitem"), listing the item names.
    ReportDescription itemReport()
    {
        // Starts from the customer report, so title, route, search parts and callbacks carry over;
        // the new columns drop the action button.
        ReportDescription report = description();
        report.listPath = QStringLiteral("getallitem");
        report.keys.searchKeys = report.keys.suggestionKeys = {"itemName"};
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Name", "itemName")};
        report.rowsPerPage = 10;
        return report;
    }
    // The same over the machine register (GET "machine_report/").
    ReportDescription machineReport()
    {
        ReportDescription report = itemReport();
        report.listPath = QStringLiteral("machine_report/");
        report.keys.searchKeys = report.keys.suggestionKeys = {"machineName"};
        report.keys.order = ReportOrder::asSent();
        report.columns = {RecordColumn::serial("S.No"), RecordColumn::key("Name", "machineName")};
        return report;
    }
    // The text must match exactly, and the first button bearing it decides. Visibility is asked
    // relative to the screen, so the answer holds even while the screen itself isn't shown.
    static bool buttonShown(QWidget *screen, const QString &text)
    {
        for (auto *button : screen->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button->isVisibleTo(screen);
        }
        return false;
    }
    static bool labelShown(QWidget *screen, const QString &text)
    {
        for (auto *label : screen->findChildren<QLabel *>()) {
            if (label->text() == text)
                return label->isVisibleTo(screen);
        }
        return false;
    }
};
