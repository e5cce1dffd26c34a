#include "kit/record_view.h"

#include "shell/home.h"

#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString refused500 = QStringLiteral("Error: Failed to load unit entries: Error loading unit entries: 500");

QStringList recordViewLine(const QTableWidget *table, int line)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(line, column) ? table->item(line, column)->text() : QString());
    return cells;
}

// A view of a sales order over two real look-ups: its rows (a table with a status line and a totals line that waits
// for both) and its customer (a looked-up field). `totalled` counts how often the totals line was made.
RecordViewDescription orderView(const QString &orderNo, const QString &custCode, std::shared_ptr<int> totalled)
{
    enum { rows, customer };
    RecordColumn quantity = sized(RecordColumn::key(QStringLiteral("Quantity"), QStringLiteral("qty")), 80);
    quantity.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {
        .route = QStringLiteral("dcview"),
        .title = {.text = QStringLiteral("Order")},
        .date = QStringLiteral("05-03-2026"),
        .numbers = {{QStringLiteral("Order Number"), orderNo}},
        .lookUps = {ViewLookUp::by(QStringLiteral("purchase_item_view"), QStringLiteral("orderNo"), orderNo),
                    ViewLookUp::by(QStringLiteral("customer_view"), QStringLiteral("custCode"), custCode)},
        .fieldsHeading = {QStringLiteral("Customer")},
        .fields = {{ViewField::given(QStringLiteral("Customer Code"), custCode),
                    ViewField::looked(customer, QStringLiteral("Customer Address"), QStringLiteral("custAddress"))}},
        .fieldWidth = 120,
        .lines = {{.heading = {QStringLiteral("Items")},
                   .lookUp = rows,
                   .columns = {sized(RecordColumn::serial(QStringLiteral("S.No")), 50),
                               sized(RecordColumn::key(QStringLiteral("Item Name"), QStringLiteral("itemName")), 150),
                               quantity},
                   .emptyText = QStringLiteral("No items"),
                   .statusEmptyText = QStringLiteral("Nothing pending"),
                   .statusName = QStringLiteral("Item status")}},
        .totals = {{.lookUps = {rows, customer},
                    .shown = [totalled](const QList<ViewEntries> &answers) -> ViewTotalShown {
                        ++*totalled;
                        for (const ViewEntries &answer : answers)
                            if (!answer.ok())
                                return {.failure = answer.failure};
                        if (answers.first().records.isEmpty())
                            return {.none = true};
                        return {QString::number(answers.first().records.size()) + QStringLiteral(" items for ")
                                + lookedFieldText(answers.at(1), QStringLiteral("custAddress"))};
                    },
                    .accessibleName = QStringLiteral("Order total"),
                    .emptyText = QStringLiteral("Nothing to total")}},
        .grandTotal = ViewGrandTotal{.value = QStringLiteral("1250.50")},
    };
}

// An order's rows, then the customer their first row names, under one place: the rows must hold a line.
RecordViewDescription chainedView(const QString &orderNo)
{
    enum { rows, customer };
    ViewLookUp rowLookUp = ViewLookUp::by(QStringLiteral("purchase_item_view"), QStringLiteral("orderNo"), orderNo);
    rowLookUp.refuses = [](const ViewEntries &answer) {
        return answer.records.isEmpty() ? QStringLiteral("the order has no rows") : QString();
    };
    return {
        .route = QStringLiteral("dcview"),
        .title = {.text = QStringLiteral("Order")},
        .lookUps = {rowLookUp,
                    {.path = QStringLiteral("customer_view"), .after = rows, .fromKey = QStringLiteral("custCode")}},
        .lines = {{.lookUp = rows, .columns = {RecordColumn::key(QStringLiteral("Item Name"), QStringLiteral("itemName"))}},
                  {.lookUp = customer,
                   .columns = {RecordColumn::key(QStringLiteral("Address"), QStringLiteral("custAddress"))}}},
        .totals = {{.afterLines = 1,
                    .lookUps = {rows, customer},
                    .shown = [](const QList<ViewEntries> &answers) -> ViewTotalShown {
                        return {QString::number(answers.at(0).records.size() + answers.at(1).records.size())};
                    }}},
        .oneStateOf = customer,
    };
}

// The chained view with the customer's fields inside its one place: the mobile says "none" when the record has none.
RecordViewDescription fieldsInsideView(const QString &orderNo)
{
    enum { customer = 1 };
    RecordViewDescription description = chainedView(orderNo);
    description.fieldsHeading = {QStringLiteral("Customer")};
    description.fields = {{ViewField::given(QStringLiteral("Order Number"), orderNo),
                           ViewField::looked(customer, QStringLiteral("Customer Address"), QStringLiteral("custAddress")),
                           ViewField::lookedWith(customer, QStringLiteral("Customer Mobile"), [](const Row &first) {
                               const QString mobile = rowText(first, QStringLiteral("custMobile"));
                               return mobile.isEmpty() ? QStringLiteral("none") : mobile;
                           })}};
    description.fieldsInOneState = true;
    return description;
}

} // namespace

// The record view of the kit, against the real data server: what each place shows of its own look-up, the lines
// its columns make, and a page closed while its look-ups are on the way.
class TestRecordView : public QObject, private ScreenFixture
{
    Q_OBJECT

    RecordView *opened(const QString &orderNo, const QString &custCode, std::shared_ptr<int> totalled)
    {
        auto *view = new RecordView(orderView(orderNo, custCode, std::move(totalled)));
        QSignalSpy loaded(view, &RecordView::loaded);
        navigator->push(view);
        [&] { QTRY_VERIFY(view->hasLoaded()); }();
        // Loaded once, after the last look-up.
        [&] { QCOMPARE(loaded.count(), 1); }();
        return view;
    }
    void seedOrder()
    {
        server->seed("sales_order", {QJsonObject{{"orderNo", "WO/1&2"}, {"itemName", "Cone 4"}, {"qty", 7}},
                                     QJsonObject{{"orderNo", "WO/1&2"}, {"itemName", "Cone 5"}, {"qty", 3}},
                                     QJsonObject{{"orderNo", "WO/1"}, {"itemName", "Other"}, {"qty", 1}}});
        server->seed("customer", {QJsonObject{{"custCode", "C001"}, {"custName", "Arun"},
                                              {"custAddress", "12 Mill Road, Near the Old Bus Stand, Sivakasi"}}});
    }

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void eachPlaceShowsItsOwnLookUp_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QString>("linesText");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<int>("fieldState");
        QTest::addColumn<QString>("totalText");
        QTest::newRow("both answer") << QString() << true << QString() << QString() << int(ViewStateBox::Filled)
                                     << QStringLiteral("2 items for 12 Mill Road, Near the Old Bus Stand, Sivakasi");
        QTest::newRow("nothing stored") << QString() << false << QStringLiteral("No items")
                                        << QStringLiteral("Nothing pending") << int(ViewStateBox::Empty)
                                        << QStringLiteral("Nothing to total");
        QTest::newRow("rows refused") << QStringLiteral("purchase_item_view") << true << refused500 << refused500
                                      << int(ViewStateBox::Filled) << refused500;
        QTest::newRow("customer refused") << QStringLiteral("customer_view") << true << QString() << QString()
                                          << int(ViewStateBox::Failed) << refused500;
    }
    void eachPlaceShowsItsOwnLookUp()
    {
        QFETCH(QString, failing);
        QFETCH(bool, seeded);
        QFETCH(int, fieldState);
        if (seeded)
            seedOrder();
        if (!failing.isEmpty())
            server->failPath("GET", failing, 500);
        auto totalled = std::make_shared<int>(0);
        RecordView *view = opened(QStringLiteral("WO/1&2"), QStringLiteral("C001"), totalled);
        QTEST(view->linesBox()->text(), "linesText");
        QTEST(view->statusLineOf()->text(), "statusText");
        QCOMPARE(int(view->fieldBox(QStringLiteral("Customer Address"))->state()), fieldState);
        QTEST(view->totalText(0), "totalText");
        // Made once, when both had answered.
        QCOMPARE(*totalled, 1);
        // What the opener gave shows whatever the look-ups answered.
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Customer Code"))->text(), QStringLiteral("C001"));
        QCOMPARE(ui::field<QLabel>(view, QStringLiteral("Order Number"))->text(), QStringLiteral("WO/1&2"));
        QCOMPARE(ui::field<QLineEdit>(view, QStringLiteral("Grand Total"))->text(), QStringLiteral("1250.50"));
    }

    // The whole number reached the server; each record makes one line of its columns, in the order answered, a
    // looked-up value longer than the field's width shows whole.
    void linesFollowTheirColumns()
    {
        seedOrder();
        RecordView *view = opened(QStringLiteral("WO/1&2"), QStringLiteral("C001"), std::make_shared<int>(0));
        QTableWidget *table = view->linesTableOf();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(recordViewLine(table, 0), (QStringList{"1", "Cone 4", "7"}));
        QCOMPARE(recordViewLine(table, 1), (QStringList{"2", "Cone 5", "3"}));
        QCOMPARE(table->item(1, 1)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(table->item(1, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        auto *address = ui::field<QLineEdit>(view, QStringLiteral("Customer Address"));
        QCOMPARE(address->text(), QStringLiteral("12 Mill Road, Near the Old Bus Stand, Sivakasi"));
        QVERIFY(address->width() > 120);
        QVERIFY(address->fontMetrics().horizontalAdvance(address->text()) < address->width());
    }

    // A look-up that follows another asks with what the other's first row holds, and is not sent when the other
    // failed; the one place tells the first failure, else the state of the look-up it stands for.
    void oneStateOverChainedLookUps_data()
    {
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("customerAsked");
        QTest::newRow("both answer") << "WO/1&2" << QString() << int(ViewStateBox::Filled) << QString() << 1;
        QTest::newRow("rows refused") << "WO/1&2" << "purchase_item_view" << int(ViewStateBox::Failed)
                                      << refused500 << 0;
        QTest::newRow("no rows") << "WO-404" << QString() << int(ViewStateBox::Failed)
                                 << "Error: the order has no rows" << 0;
        QTest::newRow("customer refused") << "WO/1&2" << "customer_view" << int(ViewStateBox::Failed) << refused500
                                          << 1;
        QTest::newRow("no customer") << "WO/1" << QString() << int(ViewStateBox::Empty) << QString() << 1;
    }
    void oneStateOverChainedLookUps()
    {
        QFETCH(QString, orderNo);
        QFETCH(QString, failing);
        server->seed("sales_order", {QJsonObject{{"orderNo", "WO/1&2"}, {"itemName", "Cone 4"}, {"custCode", "C&1"}},
                                     QJsonObject{{"orderNo", "WO/1"}, {"itemName", "Cone 5"}, {"custCode", "C404"}}});
        server->seed("customer", {QJsonObject{{"custCode", "C&1"}, {"custName", "Arun"}, {"custAddress", "Salem"}}});
        if (!failing.isEmpty())
            server->failPath("GET", failing, 500);
        auto *view = new RecordView(chainedView(orderNo));
        navigator->push(view);
        QTRY_VERIFY(view->hasLoaded());
        QTEST(int(view->oneState()->state()), "state");
        QTEST(view->oneState()->text(), "text");
        QVERIFY(server->drainRequests());
        QTEST(int(server->requests("GET", QStringLiteral("customer_view")).size()), "customerAsked");
        if (view->oneState()->state() == ViewStateBox::Filled) {
            QCOMPARE(view->linesTableOf(1)->item(0, 0)->text(), QStringLiteral("Salem"));
            QCOMPARE(view->totalText(0), QStringLiteral("2"));
        }
    }

    // Fields inside the one place show only with the tables, a field's own text read from the first record.
    void fieldsInsideTheOnePlace_data()
    {
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mobile");
        QTest::newRow("a mobile") << "WO/1&2" << QString() << true << "Salem" << "9876543210";
        QTest::newRow("no mobile") << "WO/2" << QString() << true << "Erode" << "none";
        QTest::newRow("no customer") << "WO/1" << QString() << false << "" << "";
        QTest::newRow("customer refused") << "WO/1&2" << "customer_view" << false << "" << "";
        QTest::newRow("no rows") << "WO-404" << QString() << false << "" << "";
    }
    void fieldsInsideTheOnePlace()
    {
        QFETCH(QString, orderNo);
        QFETCH(QString, failing);
        QFETCH(bool, shown);
        server->seed("sales_order", {QJsonObject{{"orderNo", "WO/1&2"}, {"itemName", "Cone 4"}, {"custCode", "C&1"}},
                                     QJsonObject{{"orderNo", "WO/2"}, {"itemName", "Cone 6"}, {"custCode", "C2"}},
                                     QJsonObject{{"orderNo", "WO/1"}, {"itemName", "Cone 5"}, {"custCode", "C404"}}});
        server->seed("customer", {QJsonObject{{"custCode", "C&1"}, {"custAddress", "Salem"}, {"custMobile", 9876543210.0}},
                                  QJsonObject{{"custCode", "C2"}, {"custAddress", "Erode"}}});
        if (!failing.isEmpty())
            server->failPath("GET", failing, 500);
        auto *view = new RecordView(fieldsInsideView(orderNo));
        navigator->push(view);
        QTRY_VERIFY(view->hasLoaded());
        // Hidden or not, by name.
        const auto edit = [view](const QString &name) -> QLineEdit * {
            for (QLineEdit *field : view->findChildren<QLineEdit *>())
                if (field->accessibleName() == name)
                    return field;
            return nullptr;
        };
        QLineEdit *address = edit(QStringLiteral("Customer Address"));
        QLineEdit *mobile = edit(QStringLiteral("Customer Mobile"));
        QLineEdit *number = edit(QStringLiteral("Order Number"));
        QVERIFY(address && mobile && number);
        QTEST(address->text(), "address");
        QTEST(mobile->text(), "mobile");
        QCOMPARE(number->text(), orderNo);
        // Given or looked up, every field stands in the one place: none has a place of its own.
        for (QLineEdit *field : {address, mobile, number})
            QCOMPARE(field->isVisibleTo(view), shown);
        QVERIFY(!view->fieldBox(QStringLiteral("Customer Address")));
        QCOMPARE(view->oneState()->state() == ViewStateBox::Filled, shown);
    }

    // A view inside another screen: no title row and no side menu, its lines made from the whole answer, and its
    // button, as named, opening a new home dashboard.
    void aBareViewMakesItsLinesFromTheWholeAnswer()
    {
        seedOrder();
        RecordViewDescription description{
            .lookUps = {ViewLookUp::by(QStringLiteral("purchase_item_view"), QStringLiteral("orderNo"),
                                       QStringLiteral("WO/1&2"))},
            .lines = {{.columns = {RecordColumn{.heading = QStringLiteral("Items"), .width = 130},
                                   RecordColumn{.heading = QStringLiteral("Quantity"), .width = 130}},
                       .stretch = 1,
                       .made = [](const QJsonArray &records) {
                           int quantity = 0;
                           for (const QJsonValue &record : records)
                               quantity += rowText(record.toObject(), QStringLiteral("qty")).toInt();
                           return QList<QStringList>{{QString::number(records.size()), QString::number(quantity)}};
                       }}},
            .backText = QStringLiteral("Back"),
            .backHome = true,
            .bare = true,
        };
        auto *view = new RecordView(std::move(description));
        navigator->push(view);
        QTRY_VERIFY(view->hasLoaded());
        QCOMPARE(recordViewLine(view->linesTableOf(), 0), (QStringList{"2", "10"}));
        QCOMPARE(view->linesTableOf()->rowCount(), 1);
        QVERIFY(!view->dateLabel());
        QVERIFY(!ui::hasField(view, "Side menu"));
        const int depth = navigator->depth();
        ui::clickButton(view, "Back");
        QCOMPARE(navigator->depth(), depth + 1);
        QVERIFY(qobject_cast<Home *>(ui::topPage(navigator.get())));
    }

    // A page closed before its answers come drops them: nothing of it is touched afterwards.
    void closedBeforeTheAnswersCome()
    {
        seedOrder();
        auto totalled = std::make_shared<int>(0);
        QPointer<RecordView> view = new RecordView(orderView(QStringLiteral("WO/1&2"), QStringLiteral("C001"), totalled));
        delete view.data();
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("GET", QStringLiteral("customer_view")).size(), 1);
        QCOMPARE(*totalled, 0);
    }
};

CONEDESK_TEST_MAIN(TestRecordView)
#include "test_record_view.moc"
