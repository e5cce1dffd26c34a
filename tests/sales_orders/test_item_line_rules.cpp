#include "sales_orders/order_item_table.h"
#include "sales_orders/quotation_rules.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// A line written as "group/name/quantity", "-" for an unset group or name: "Cone/Cone 4/12", "-/-/".
RowData orderLine(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    const auto part = [](const QString &value) { return value == QLatin1String("-") ? std::nullopt : std::optional(value); };
    return RowData{part(parts.value(0)), part(parts.value(1)), parts.value(2)};
}

QString orderText(const RowData &line)
{
    return QStringLiteral("%1/%2/%3").arg(line.itemGroup.value_or("-"), line.itemName.value_or("-"), line.quantity);
}

QList<RowData> orderLines(const QStringList &texts)
{
    QList<RowData> lines;
    for (const QString &text : texts)
        lines << orderLine(text);
    return lines;
}

QStringList orderTexts(const QList<RowData> &lines)
{
    QStringList texts;
    for (const RowData &line : lines)
        texts << orderText(line);
    return texts;
}

QuotationRow quotationLine(const QString &text)
{
    const RowData line = orderLine(text);
    return QuotationRow{line.itemGroup, line.itemName, line.quantity};
}

QList<QuotationRow> quotationLines(const QStringList &texts)
{
    QList<QuotationRow> lines;
    for (const QString &text : texts)
        lines << quotationLine(text);
    return lines;
}

QString quotationText(const QuotationRow &line)
{
    return orderText(RowData{line.itemGroup, line.itemName, line.rate});
}

// The entry's lines (the defaults) and the edit's.
OrderLineRules::Options optionsOf(const QString &form)
{
    return form == QLatin1String("edit") ? OrderLineRules::editOptions() : OrderLineRules::Options{};
}

const QStringList knownGroups{QStringLiteral("Cone"), QStringLiteral("Paper Cone"), QStringLiteral("Tube")};

} // namespace

// What an item line of the sales order entry and edit, and of the quotation, takes, offers, refuses and sends.
class TestItemLineRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void orderLineTakesAChoice_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("a known group starts the line again") << "entry" << "Tube/Tube 9/5" << 0 << "Cone" << "Cone/-/";
        QTest::newRow("an unknown group unsets the group only")
            << "entry" << "Tube/Tube 9/5" << 0 << "Box" << "-/Tube 9/5";
        QTest::newRow("a group is compared as written") << "entry" << "-/-/" << 0 << "cone" << "-/-/";
        QTest::newRow("the entry keeps the quantity for a name") << "entry" << "Cone/Cone 4/5" << 1 << "Cone 5"
                                                                  << "Cone/Cone 5/5";
        QTest::newRow("the edit empties it") << "edit" << "Cone/Cone 4/5" << 1 << "Cone 5" << "Cone/Cone 5/";
        QTest::newRow("a name needs no group") << "edit" << "-/-/0" << 1 << "Tube 9" << "-/Tube 9/";
    }
    void orderLineTakesAChoice()
    {
        QFETCH(QString, form);
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QCOMPARE(orderText(OrderLineRules::chosen(orderLine(line), column, text, knownGroups, optionsOf(form))), after);
    }

    void orderGroupSuggestions_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("the entry: beginning with") << "entry" << "co" << QStringList{"Cone"};
        QTest::newRow("the edit: containing") << "edit" << "co" << QStringList{"Cone", "Paper Cone"};
        QTest::newRow("case aside") << "edit" << "TUBE" << QStringList{"Tube"};
        QTest::newRow("nothing typed offers all") << "entry" << "" << knownGroups;
    }
    void orderGroupSuggestions()
    {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QCOMPARE(OrderLineRules::groupSuggestions(knownGroups, typed, optionsOf(form)), offered);
    }

    void orderAddIsRefused_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("refusal");
        const QString repeated = QStringLiteral("Already Exist the Products");
        const QString zero = QStringLiteral("Quantity cannot be 0");
        QTest::newRow("a new item") << "entry" << QStringList{"Cone/Cone 4/5", "Cone/Cone 5/3"} << "";
        QTest::newRow("the line above again") << "entry" << QStringList{"Cone/Cone 4/5", "Cone/Cone 4/3"} << repeated;
        QTest::newRow("the entry looks at every earlier line")
            << "entry" << QStringList{"Cone/Cone 4/5", "Tube/Tube 9/1", "Cone/Cone 4/3"} << repeated;
        QTest::newRow("the edit at the line above only")
            << "edit" << QStringList{"Cone/Cone 4/5", "Tube/Tube 9/1", "Cone/Cone 4/3"} << "";
        QTest::newRow("the edit refuses the line above again")
            << "edit" << QStringList{"Tube/Tube 9/1", "Cone/Cone 4/5", "Cone/Cone 4/3"} << repeated;
        QTest::newRow("a quantity of 0") << "entry" << QStringList{"Cone/Cone 4/0"} << zero;
        QTest::newRow("a repeated item is told before its 0")
            << "entry" << QStringList{"Cone/Cone 4/5", "Cone/Cone 4/0"} << repeated;
        QTest::newRow("00 is no 0 to the add icon") << "entry" << QStringList{"Cone/Cone 4/00"} << "";
        QTest::newRow("no lines") << "entry" << QStringList{} << "";
    }
    void orderAddIsRefused()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, lines);
        QFETCH(QString, refusal);
        QCOMPARE(OrderLineRules::addRefusal(orderLines(lines), optionsOf(form)), refusal);
    }

    void orderLineOffers_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("add");
        const QStringList two{"Cone/Cone 4/5", "Tube/Tube 9/2"};
        QTest::newRow("a complete last line offers add") << "entry" << two << 1 << true << true;
        QTest::newRow("a line above does not") << "entry" << two << 0 << true << false;
        QTest::newRow("a last line without its quantity does not")
            << "entry" << QStringList{"Cone/Cone 4/"} << 0 << true << false;
        QTest::newRow("a last line without its name does not")
            << "entry" << QStringList{"Cone/-/5"} << 0 << true << false;
        QTest::newRow("the edit's first line cannot go") << "edit" << two << 0 << false << false;
        QTest::newRow("its others can") << "edit" << two << 1 << true << true;
        QTest::newRow("a line that is not there offers no add") << "entry" << QStringList{} << 0 << true << false;
    }
    void orderLineOffers()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(bool, removable);
        QFETCH(bool, add);
        const OrderLineRules::LineOffer offer = OrderLineRules::offer(orderLines(lines), line, optionsOf(form));
        QCOMPARE(offer.removable, removable);
        QCOMPARE(offer.add, add);
    }

    void orderLinesAfterADeletion_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a middle line goes")
            << QStringList{"Cone/Cone 4/5", "Tube/Tube 9/2", "Cone/Cone 5/1"} << 1
            << QStringList{"Cone/Cone 4/5", "Cone/Cone 5/1"};
        QTest::newRow("the only line is emptied, quantity and all") << QStringList{"Cone/Cone 4/5"} << 0
                                                                     << QStringList{"-/-/"};
        QTest::newRow("a line that is not there") << QStringList{"Cone/Cone 4/5"} << 3 << QStringList{"Cone/Cone 4/5"};
    }
    void orderLinesAfterADeletion()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, index);
        QFETCH(QStringList, after);
        QCOMPARE(orderTexts(OrderLineRules::withoutLine(orderLines(lines), index)), after);
    }

    void quotationLineTakesAChoice_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("a group starts the name and the rate again") << "Cone/Cone 4/12.5" << 0 << "Tube" << "Tube/-/";
        QTest::newRow("a name empties the rate") << "Cone/Cone 4/12.5" << 1 << "Cone 5" << "Cone/Cone 5/";
        QTest::newRow("any group is taken") << "-/-/" << 0 << "Box" << "Box/-/";
    }
    void quotationLineTakesAChoice()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QCOMPARE(quotationText(QuotationRules::chosen(quotationLine(line), column, text)), after);
    }

    void quotationLineOffersAddAndGoes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("leftAfterDeleting"); // how many lines deleting `line` leaves
        QTest::newRow("a complete last line") << QStringList{"Cone/Cone 4/5", "Cone/Cone 5/7"} << 1 << true << 1;
        QTest::newRow("a line above") << QStringList{"Cone/Cone 4/5", "Cone/Cone 5/7"} << 0 << false << 1;
        QTest::newRow("a last line without its rate") << QStringList{"Cone/Cone 4/"} << 0 << false << 0;
        QTest::newRow("the only line goes too") << QStringList{"Cone/Cone 4/5"} << 0 << true << 0;
        QTest::newRow("a line that is not there") << QStringList{"Cone/Cone 4/5"} << 2 << false << 1;
        QTest::newRow("no lines") << QStringList{} << -1 << false << 0;
    }
    void quotationLineOffersAddAndGoes()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(bool, add);
        QFETCH(int, leftAfterDeleting);
        QCOMPARE(QuotationRules::offersAdd(quotationLines(lines), line), add);
        QCOMPARE(int(QuotationRules::withoutLine(quotationLines(lines), line).size()), leftAfterDeleting);
    }

    // What a quotation line is stored as: the keys in the register's order, the particulars as checked.
    void quotationRecordIsSentInItsOrder()
    {
        FormValues values;
        values.set(QuotationRules::nameLabel, QStringLiteral(" Arun Traders "));
        values.set(QuotationRules::mobileLabel, QStringLiteral("9876543210"));
        values.set(QuotationRules::addressLabel, QStringLiteral("Salem "));
        values.set(QuotationRules::pincodeLabel, QStringLiteral("636001"));
        const JsonBody record = QuotationRules::record(values, quotationLine("Paper Cone/Cone 4/12.5"),
                                                       QStringLiteral("Q007"), QStringLiteral("2026-12-16 09:30:00.000"));
        QCOMPARE(record.toJson(),
                 QByteArray("{\"quotNo\":\"Q007\",\"custName\":\"Arun Traders\",\"custAddress\":\"Salem\","
                            "\"custMobile\":\"9876543210\",\"pincode\":\"636001\",\"unit\":\"500\","
                            "\"itemGroup\":\"Paper Cone\",\"itemName\":\"Cone 4\",\"rate\":\"12.5\","
                            "\"date\":\"2026-12-16 09:30:00.000\"}"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestItemLineRules)
#include "test_item_line_rules.moc"
