/*
 * Pins down how ExactAmount reads, adds, multiplies, compares and writes decimals. Apart from the
 * overflow check, each test is fed by a _data function of the same name whose rows give the
 * amounts as text, so no expected value passes through a double. Every path starts with read,
 * which answers an optional amount; the operation then runs on it and the text written back is
 * compared. add and multiply change their amount in place and answer false when the result does
 * not fit.
 */
#include "common/exact_amount.h"
#include "support/test_main.h"

#include <QtTest>

// The amounts the server sums from stored texts and the client works its figures with: read as the decimals they
// are written as, added and multiplied without binary noise, and written back as their shortest exact text, or
// rounded to hundredths or a count of decimals.
class TestExactAmount : public QObject
{
    Q_OBJECT

    static QByteArray readBack(const QByteArray &text)
    {
        // A refused text becomes "none", so that accepted and refused texts can share one expected
        // column.
        const std::optional<ExactAmount> amount = ExactAmount::read(text);
        return amount ? amount->text() : QByteArray("none");
    }

private Q_SLOTS:
    void amountsReadAsTheirText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("amount");
        QTest::newRow("whole") << QByteArray("40") << QByteArray("40");
        QTest::newRow("a whole amount with a point and zeros") << QByteArray("40.00") << QByteArray("40");
        QTest::newRow("blanks around it") << QByteArray(" 12.25 \t") << QByteArray("12.25");
        QTest::newRow("a plus sign") << QByteArray("+2.5") << QByteArray("2.5");
        QTest::newRow("below zero") << QByteArray("-0.75") << QByteArray("-0.75");
        QTest::newRow("no digit before the point") << QByteArray(".5") << QByteArray("0.5");
        QTest::newRow("no digit after the point") << QByteArray("5.") << QByteArray("5");
        QTest::newRow("leading zeros") << QByteArray("007.50") << QByteArray("7.5");
        QTest::newRow("an exponent") << QByteArray("1e3") << QByteArray("1000");
        QTest::newRow("a large exponent written out") << QByteArray("1E+05") << QByteArray("100000");
        QTest::newRow("an exponent below zero") << QByteArray("-25E-3") << QByteArray("-0.025");
        // Zero has a single text: a kept minus sign would make it "-0", which differs from a plain
        // zero.
        QTest::newRow("zero below zero") << QByteArray("-0.0") << QByteArray("0");
        // The limit on both sides at once: 18 whole digits and 18 decimals pass unrounded, far
        // more than the 15 to 17 digits a double carries.
        QTest::newRow("eighteen digits each side")
            << QByteArray("123456789012345678.123456789012345678") << QByteArray("123456789012345678.123456789012345678");
        // The 1 stands in the 19th decimal place. The text is refused as a whole, since rounding
        // it to 0 would lose the amount silently.
        QTest::newRow("one place too fine") << QByteArray("0.0000000000000000001") << QByteArray("none");
        // Places past the 18th are accepted as long as they hold zeros, because dropping them
        // changes nothing.
        QTest::newRow("zeros past the last place") << QByteArray("0.5000000000000000000000") << QByteArray("0.5");
        QTest::newRow("too many whole digits") << QByteArray("1234567890123456789") << QByteArray("none");
        QTest::newRow("empty") << QByteArray("") << QByteArray("none");
        QTest::newRow("blanks alone") << QByteArray("  ") << QByteArray("none");
        QTest::newRow("words") << QByteArray("forty") << QByteArray("none");
        // The whole text must be an amount. Taking the leading 40 and ignoring the rest is what
        // this row and the next two rule out.
        QTest::newRow("digits then words") << QByteArray("40 rupees") << QByteArray("none");
        QTest::newRow("a grouped thousand") << QByteArray("1,000") << QByteArray("none");
        QTest::newRow("two points") << QByteArray("1.2.3") << QByteArray("none");
        QTest::newRow("an exponent without digits") << QByteArray("1e") << QByteArray("none");
        QTest::newRow("a point alone") << QByteArray(".") << QByteArray("none");
        QTest::newRow("infinity") << QByteArray("inf") << QByteArray("none");
        // An exponent far past the 18 whole digits is refused like any other amount too large to
        // read, not cut down to fit.
        QTest::newRow("a huge exponent") << QByteArray("1e99999999") << QByteArray("none");
    }
    void amountsReadAsTheirText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, amount);
        QCOMPARE(readBack(text), amount);
    }

    void sumsAreExact_data()
    {
        QTest::addColumn<QByteArrayList>("amounts");
        QTest::addColumn<QByteArray>("sum");
        // In doubles 0.1 + 0.2 comes to 0.30000000000000004.
        QTest::newRow("tenths that doubles miss") << QByteArrayList{"0.1", "0.2"} << QByteArray("0.3");
        QTest::newRow("a hundred thousand") << QByteArrayList{"99999.5", "0.5"} << QByteArray("100000");
        QTest::newRow("to zero") << QByteArrayList{"12.5", "-12.50"} << QByteArray("0");
        QTest::newRow("below zero") << QByteArrayList{"1", "-1.25"} << QByteArray("-0.25");
        // A tiny error in each step would add up over the thousand additions; the sum must be
        // exactly 10.
        QTest::newRow("many small amounts") << QByteArrayList(1000, "0.01") << QByteArray("10");
        // The limit of 18 whole digits belongs to reading, not to sums: two such amounts give one
        // of 19 digits, which add accepts and text writes in full.
        QTest::newRow("past the eighteen whole digits")
            << QByteArrayList{"999999999999999999", "999999999999999999"} << QByteArray("1999999999999999998");
    }
    void sumsAreExact()
    {
        QFETCH(QByteArrayList, amounts);
        QFETCH(QByteArray, sum);
        // A new ExactAmount counts as zero, which the expected sums rely on.
        ExactAmount total;
        for (const QByteArray &text : std::as_const(amounts)) {
            const std::optional<ExactAmount> amount = ExactAmount::read(text);
            // Checked before the dereference below, as a refused text leaves the optional empty;
            // the text itself is shown on failure.
            QVERIFY2(amount, text.constData());
            QVERIFY(total.add(*amount));
        }
        QCOMPARE(total.text(), sum);
    }

    // A sum past what the units hold is refused and leaves the sum as it was.
    void aSumTooLargeIsRefused()
    {
        const ExactAmount largest = *ExactAmount::read("999999999999999999.999999999999999999");
        ExactAmount total;
        int added = 0;
        // The bound ends the loop even if add never refused, and the check below then fails
        // because added has reached 1000.
        while (added < 1000 && total.add(largest))
            ++added;
        // More than 100 of the largest readable amounts must fit, so a total may grow past 10^20
        // before it is refused.
        QVERIFY(added > 100 && added < 1000);
        const QByteArray before = total.text();
        QVERIFY(!total.add(largest));
        QCOMPARE(total.text(), before);
    }

    void productsAreExact_data()
    {
        QTest::addColumn<QByteArray>("figure");
        QTest::addColumn<QByteArray>("factor");
        QTest::addColumn<QByteArray>("product");
        QTest::newRow("tenths that doubles miss") << QByteArray("3") << QByteArray("0.1") << QByteArray("0.3");
        // In doubles 7 * 0.7 comes to 4.8999999999999995.
        QTest::newRow("seven sevenths of a tenth") << QByteArray("7") << QByteArray("0.7") << QByteArray("4.9");
        QTest::newRow("18 percent of 0.3") << QByteArray("0.3") << QByteArray("0.18") << QByteArray("0.054");
        QTest::newRow("half of an odd paisa") << QByteArray("0.01") << QByteArray("0.5") << QByteArray("0.005");
        QTest::newRow("a sign below zero") << QByteArray("-2.5") << QByteArray("4") << QByteArray("-10");
        QTest::newRow("two below zero") << QByteArray("-2.5") << QByteArray("-0.4") << QByteArray("1");
        QTest::newRow("by zero") << QByteArray("123.45") << QByteArray("0") << QByteArray("0");
        // The product needs 19 digits, 18 before the point and one after it, more than a double
        // can hold.
        QTest::newRow("large whole amounts")
            << QByteArray("123456789") << QByteArray("987654321.5") << QByteArray("121932631174363663.5");
        // The exact product is 0.0000000000000000015, one and a half units of the 18th decimal
        // place, and the tie goes up to 2 units.
        QTest::newRow("past the last place, rounded half away")
            << QByteArray("0.000000001") << QByteArray("0.0000000015") << QByteArray("0.000000000000000002");
        // The same tie below zero goes to -2 units: away from zero, not upwards to -1.
        QTest::newRow("past the last place, below zero")
            << QByteArray("-0.000000001") << QByteArray("0.0000000015") << QByteArray("-0.000000000000000002");
        QTest::newRow("past what the units hold")
            << QByteArray("999999999999999999") << QByteArray("1000") << QByteArray("none");
    }
    void productsAreExact()
    {
        QFETCH(QByteArray, figure);
        QFETCH(QByteArray, factor);
        QFETCH(QByteArray, product);
        ExactAmount amount = *ExactAmount::read(figure);
        // multiply works on amount itself and tells by its result whether the product fitted; the
        // table writes a refusal as "none".
        const bool held = amount.multiply(*ExactAmount::read(factor));
        QCOMPARE(held ? amount.text() : QByteArray("none"), product);
        if (!held)
            QCOMPARE(amount.text(), figure); // unchanged
    }

    void roundedHalfAwayFromZero_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("fixed");
        QTest::addColumn<qint64>("hundredths");
        // As a double, 2.675 lies slightly below the tie and would round to 2.67.
        QTest::newRow("a tie a double misses") << QByteArray("2.675") << 2 << QByteArray("2.68") << qint64(268);
        QTest::newRow("below a tie") << QByteArray("0.354") << 2 << QByteArray("0.35") << qint64(35);
        QTest::newRow("a tie below zero") << QByteArray("-0.125") << 2 << QByteArray("-0.13") << qint64(-13);
        // The amount rounds to zero and its sign has to go with it, so the text is not "-0.00".
        QTest::newRow("no sign on zero") << QByteArray("-0.001") << 2 << QByteArray("0.00") << qint64(0);
        QTest::newRow("whole with zeros") << QByteArray("295") << 2 << QByteArray("295.00") << qint64(29500);
        // The count of decimals concerns fixedText alone: 12.5 becomes 13 without decimals but is
        // still 1250 hundredths.
        QTest::newRow("no decimals") << QByteArray("12.5") << 0 << QByteArray("13") << qint64(1250);
        // fixedText pads 0.054 with a zero to fill four places, while its 5.4 hundredths round to
        // 5.
        QTest::newRow("more decimals than held") << QByteArray("0.054") << 4 << QByteArray("0.0540") << qint64(5);
        // The carry runs through all the digits and makes the whole part one digit longer.
        QTest::newRow("nine nines") << QByteArray("99.995") << 2 << QByteArray("100.00") << qint64(10000);
    }
    void roundedHalfAwayFromZero()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, decimals);
        QFETCH(QByteArray, fixed);
        QFETCH(qint64, hundredths);
        const ExactAmount amount = *ExactAmount::read(text);
        QCOMPARE(amount.fixedText(decimals), fixed);
        QCOMPARE(amount.hundredths(), std::optional<qint64>(hundredths));
        QCOMPARE(ExactAmount::ofHundredths(1250).text(), QByteArray("12.5"));
        // The two differ in the 17th decimal and are the same number as doubles, so a comparison
        // by way of double would fail here.
        QVERIFY(*ExactAmount::read("0.1") < *ExactAmount::read("0.10000000000000001"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestExactAmount)
#include "test_exact_amount.moc"
