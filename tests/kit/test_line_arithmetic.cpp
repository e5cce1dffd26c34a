#include "kit/line_arithmetic.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QtTest>

using namespace LineArithmetic;

// The arithmetic every entry's lines and every printed total share: a line's figures from qty × unit × rate and
// GST, and totals summed in paise.
class TestLineArithmetic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineFiguresAreRoundedOneByOne_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("gst");
        QTest::addColumn<QStringList>("figures"); // cones, amount, GST amount, total
        QTest::newRow("packs of cones with GST") << "5" << "500" << "0.45" << "18"
                                                 << QStringList{"2500", "1125.00", "202.50", "1327.50"};
        QTest::newRow("three packs of 500 at 0.25 and 18 %") << "3" << "500" << "0.25" << "18"
                                                            << QStringList{"1500", "375.00", "67.50", "442.50"};
        QTest::newRow("a bill line has no unit and no GST") << "7" << "1" << "3" << ""
                                                            << QStringList{"7", "21.00", "0.00", "21.00"};
        QTest::newRow("a half paisa rounds away from zero") << "1" << "1" << "0.125" << "0"
                                                            << QStringList{"1", "0.13", "0.00", "0.13"};
        // The total comes from the unrounded amounts: 0.036 + 0.00648 makes 0.04, not 0.04 + 0.01.
        QTest::newRow("the total is not the sum of the rounded parts") << "1" << "1" << "0.036" << "18"
                                                                       << QStringList{"1", "0.04", "0.01", "0.04"};
        QTest::newRow("what is no number counts 0") << "3a" << "500" << "0.25" << "18"
                                                    << QStringList{"0", "0.00", "0.00", "0.00"};
        QTest::newRow("an infinite rate counts 0") << "1" << "1" << "INF" << "18"
                                                   << QStringList{"1", "0.00", "0.00", "0.00"};
        QTest::newRow("no unit yet") << "3" << "" << "0.25" << "18" << QStringList{"0", "0.00", "0.00", "0.00"};
    }
    void lineFiguresAreRoundedOneByOne()
    {
        QFETCH(QString, qty);
        QFETCH(QString, unit);
        QFETCH(QString, rate);
        QFETCH(QString, gst);
        QFETCH(QStringList, figures);
        const LineFigures line = lineFigures(qty, unit, rate, gst);
        QCOMPARE((QStringList{QString::number(line.cones, 'f', 0), amountText(line.amount), amountText(line.gstAmount),
                              amountText(line.total)}),
                 figures);
    }

    // Sums of printed amounts are whole paise: no order of adding doubles lands a total under its rupee.
    void totalsAreSummedInPaise_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<qint64>("wholeRupees");
        QTest::newRow("243.45 + 361.64 + 8.91") << QStringList{"243.45", "361.64", "8.91"} << "614.00" << qint64(614);
        QTest::newRow("0.7 + 0.2 + 0.1") << QStringList{"0.7", "0.2", "0.1"} << "1.00" << qint64(1);
        QTest::newRow("ten times 0.10") << QStringList(10, QStringLiteral("0.10")) << "1.00" << qint64(1);
        QTest::newRow("just under a rupee stays under") << QStringList{"0.50", "0.49"} << "0.99" << qint64(0);
        QTest::newRow("no amount, or none that reads") << QStringList{"", "x"} << "0.00" << qint64(0);
        QTest::newRow("a negative amount") << QStringList{"-1.5", "1"} << "-0.50" << qint64(0);
        // Each text is the decimal it reads: the doubles nearest 2.675 and 1.005 lie under the half paisa.
        QTest::newRow("half paisas as written") << QStringList{"2.675", "1.005"} << "3.69" << qint64(3);
        QTest::newRow("a half paisa below zero") << QStringList{"-0.005"} << "-0.01" << qint64(0);
    }
    void totalsAreSummedInPaise()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(qint64, wholeRupees);
        const Paise sum = sumOfTexts(amounts);
        QCOMPARE(amountText(sum), total);
        QCOMPARE(wholeRupeesAsPrinted(rupeesOf(sum)), wholeRupees);
    }

    // Figures of more than two decimals are worked as the decimals they are, and shown with a point.
    void exactFigures_data()
    {
        QTest::addColumn<QJsonValue>("figure");
        QTest::addColumn<QJsonValue>("factor");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("paise");
        QTest::newRow("3 × 0.1") << QJsonValue("3") << QJsonValue(0.1) << "0.3" << "0.30" << qint64(30);
        QTest::newRow("its 18 %") << QJsonValue(0.3) << QJsonValue("0.18") << "0.054" << "0.05" << qint64(5);
        QTest::newRow("whole, with a point") << QJsonValue(" 100 ") << QJsonValue(2.5) << "250.0" << "250.00"
                                             << qint64(25000);
        QTest::newRow("no number counts 0") << QJsonValue("x") << QJsonValue(2) << "0.0" << "0.00" << qint64(0);
        QTest::newRow("null counts 0") << QJsonValue() << QJsonValue(2) << "0.0" << "0.00" << qint64(0);
        QTest::newRow("past what the amounts hold") << QJsonValue("999999999999999999") << QJsonValue(1000.0) << "0.0"
                                                    << "0.00" << qint64(0);
    }
    void exactFigures()
    {
        QFETCH(QJsonValue, figure);
        QFETCH(QJsonValue, factor);
        QFETCH(QString, product);
        QFETCH(QString, amount);
        QFETCH(qint64, paise);
        const ExactAmount worked = exactProduct(exactOf(figure), exactOf(factor));
        QCOMPARE(decimalText(worked), product);
        QCOMPARE(amountText(worked), amount);
        QCOMPARE(paiseOf(worked), paise);
    }

    // Amounts summed and taken away are the decimals they read as, shown with a point or with two decimals; a
    // figure that is no number is told apart from 0.
    void exactSumsAndDifferences_data()
    {
        QTest::addColumn<QJsonArray>("figures");
        QTest::addColumn<QJsonValue>("taken");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("difference");
        QTest::newRow("0.1 + 0.2") << QJsonArray{"0.1", "0.2"} << QJsonValue("0") << "0.3" << "0.30";
        QTest::newRow("as JSON numbers") << QJsonArray{0.1, 0.2} << QJsonValue(0.3) << "0.3" << "0.00";
        QTest::newRow("150.50 - 2.675") << QJsonArray{"150.50"} << QJsonValue("2.675") << "150.5" << "147.83";
        QTest::newRow("2.675 to two decimals") << QJsonArray{"2.675"} << QJsonValue(0) << "2.675" << "2.68";
        QTest::newRow("0.1 three times") << QJsonArray{"0.1", "0.1", "0.1"} << QJsonValue("0.3") << "0.3" << "0.00";
        QTest::newRow("0.7 seven times") << QJsonArray{"0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7"}
                                          << QJsonValue("4.8") << "4.9" << "0.10";
        QTest::newRow("whole, with a point") << QJsonArray{"100.5", " 49.5 "} << QJsonValue("200.25") << "150.0"
                                             << "-50.25";
        QTest::newRow("none") << QJsonArray{} << QJsonValue("0.005") << "0.0" << "-0.01";
    }
    void exactSumsAndDifferences()
    {
        QFETCH(QJsonArray, figures);
        QFETCH(QJsonValue, taken);
        QList<ExactAmount> read;
        for (const QJsonValue &figure : figures) {
            const std::optional<ExactAmount> exact = readExact(figure);
            QVERIFY(exact);
            read << *exact;
        }
        const std::optional<ExactAmount> sum = exactSum(read);
        QVERIFY(sum);
        QTEST(decimalText(*sum), "sum");
        QVERIFY(readExact(taken));
        QTEST(amountText(exactDifference(*sum, *readExact(taken))), "difference");
    }

    void figuresThatAreNoNumber_data()
    {
        QTest::addColumn<QJsonValue>("figure");
        QTest::newRow("words") << QJsonValue("n/a");
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("infinite") << QJsonValue("inf");
        QTest::newRow("null") << QJsonValue();
        QTest::newRow("a list") << QJsonValue(QJsonArray{1});
        QTest::newRow("more digits than held") << QJsonValue("1e40");
    }
    void figuresThatAreNoNumber()
    {
        QFETCH(QJsonValue, figure);
        QVERIFY(!readExact(figure));
        QCOMPARE(decimalText(exactOf(figure)), QStringLiteral("0.0"));
    }

    void sumsPastWhatTheAmountHoldsAreNone()
    {
        const ExactAmount large = exactProduct(exactOf(QStringLiteral("999999999999999999")), exactOf(QStringLiteral("100")));
        QVERIFY(!large.isZero());
        QVERIFY(exactSum({large}));
        QVERIFY(!exactSum({large, large}));
        QCOMPARE(decimalText(exactDifference(exactProduct(large, exactOf(QStringLiteral("-1"))), large)),
                 QStringLiteral("0.0"));
    }

    // A double that landed a hair under a whole rupee is the rupee it prints as; paise are dropped, not rounded.
    void wholeRupeesOfAnAmountAsPrinted_data()
    {
        QTest::addColumn<double>("rupees");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("summed as doubles") << (243.45 + 361.64 + 8.91) << qint64(614);
        QTest::newRow("0.7 + 0.2 + 0.1 as doubles") << (0.7 + 0.2 + 0.1) << qint64(1);
        QTest::newRow("1180.99") << 1180.99 << qint64(1180);
        QTest::newRow("0.999 prints 1.00") << 0.999 << qint64(1);
        QTest::newRow("not a number") << qQNaN() << qint64(0);
    }
    void wholeRupeesOfAnAmountAsPrinted()
    {
        QFETCH(double, rupees);
        QFETCH(qint64, whole);
        QCOMPARE(wholeRupeesAsPrinted(rupees), whole);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestLineArithmetic)
#include "test_line_arithmetic.moc"
