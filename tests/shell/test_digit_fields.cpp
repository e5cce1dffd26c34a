#include "shell/screen_factory.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// The fields and line cells that take digits only, typed into as a clerk would: letters, thousands separators and
// decimal points never stay, the digits do (up to the field's length). A count or a number that keeps "1,000" or
// "9.5" is stored as the day's row while the data server refuses what follows from it.
class TestDigitFields : public QObject, private ScreenFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY2(startScreens(), qPrintable(server->errorString())); }
    void cleanup() { stopScreens(); }

    void onlyDigitsStay_data()
    {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("field");    // an accessible name, or a line table's heading
        QTest::addColumn<bool>("cell");        // a cell of the first line
        QTest::addColumn<QString>("choose");   // "label=choice": a drop-down to set first, for the table it shows
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        struct Field
        {
            const char *screen;
            const char *name;
            bool cell;
            const char *choose;
            int most; // the field's length
        };
        const QList<Field> fields{
            {"ShiftCreation", "Shift Timing", false, "", 2},
            {"EmpIDCreation", "Mobile Number", false, "", 10},
            {"SalaryPaymentEntry", "Working Hours", false, "", 10},
            {"EmployeeProfileUpdate", "Pincode", false, "", 6},
            {"EmployeeProfileUpdate", "Mobile Number", false, "", 10},
            {"EmployeeProfileUpdate", "Aadhar Number", false, "", 12},
            {"EmployeeProfileUpdate", "Salary/Day(₹)", false, "", 4},
            {"EmployeeProfileUpdate", "Account Number", false, "", 16},
            {"Purchase", "Pincode", false, "", 6},
            {"Purchase", "Supplier Mobile", false, "", 10},
            {"PoCreation", "Quantity/Reel", true, "", 0},
            {"Raw_material", "Quantity", true, "", 0},
            {"DailyWorkStatus", "Weight", true, "", 3},
            {"DailyWorkStatus", "Produced Cones", true, "", 5},
            {"DailyWorkStatus", "Packs", true, "Machine Type=Finishing", 5},
            {"ProductionEntry", "Total Cones", false, "", 6},
            {"ProductionEntry", "Damage", false, "", 5},
            {"SampleDC", "Pincode", false, "", 6},
            {"SampleDC", "Customer Mobile", false, "", 10},
            {"SampleDC", "Quantity", true, "", 3},
            {"SampleDC", "Amount", true, "", 5},
            {"SampleDC", "GST Amount", true, "", 5},
            {"BalanaceSheet", "Cheque Number", false, "", 6},
        };
        // What a clerk types by mistake: separators and points among digits, letters between them.
        const QList<std::pair<const char *, QString>> typings{
            {"thousands", QStringLiteral("1,000")}, {"decimal", QStringLiteral("9.5")},
            {"letter", QStringLiteral("1a5")},      {"letter and blank", QStringLiteral("12a 4")},
        };
        for (const Field &f : fields) {
            for (const auto &[what, typed] : typings) {
                QString kept = typed;
                kept.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                if (f.most > 0)
                    kept = kept.left(f.most);
                QTest::addRow("%s %s, %s", f.screen, f.name, what)
                    << QString::fromLatin1(f.screen) << QString::fromUtf8(f.name) << f.cell
                    << QString::fromLatin1(f.choose) << typed << kept;
            }
        }
    }
    void onlyDigitsStay()
    {
        QFETCH(QString, screenClass);
        QFETCH(QString, field);
        QFETCH(bool, cell);
        QFETCH(QString, choose);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QWidget *screen = createScreen(screenClass);
        QVERIFY2(screen, qPrintable(screenClass));
        navigator->push(screen);
        QVERIFY(server->drainRequests());
        if (!choose.isEmpty()) {
            auto *box = ui::field<QComboBox>(screen, choose.section(QLatin1Char('='), 0, 0));
            const int index = box->findText(choose.section(QLatin1Char('='), 1));
            QVERIFY2(index >= 0, qPrintable(choose));
            box->setCurrentIndex(index);
            Q_EMIT box->activated(index);
            QVERIFY(server->drainRequests());
        }
        if (cell) {
            ui::fillCell(screen, field, 0, typed);
            QCOMPARE(ui::cellText(screen, field, 0), kept);
        } else {
            ui::fill(screen, field, typed);
            QCOMPARE(ui::field<QLineEdit>(screen, field)->text(), kept);
        }
    }
};

CONEDESK_TEST_MAIN(TestDigitFields)
#include "test_digit_fields.moc"
