#include "platform/navigator.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class SalesScreen : public QWidget
{
    Q_OBJECT
};

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setAccessibleName(name);
    parent->layout()->addWidget(e);
    return e;
}

} // namespace

class TestUiHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ui::setTimeout(5000);
        root = new QWidget;
        new QVBoxLayout(root);
        root->show();
    }
    void cleanup() { delete root; }

    void fieldIsFoundByNameAndType()
    {
        QLineEdit *name = edit(root, QStringLiteral("Customer Name"));
        auto *label = new QLabel(QStringLiteral("Customer Name"), root);
        label->setAccessibleName(QStringLiteral("Mobile"));
        root->layout()->addWidget(label);
        QCOMPARE(ui::field<QLineEdit>(root, QStringLiteral("Customer Name")), name);
        QCOMPARE(ui::field(root, QStringLiteral("Customer Name")), name);
        QVERIFY(ui::hasField(root, QStringLiteral("Mobile")));
        // A name is matched whole, not as a part.
        QVERIFY(!ui::hasField(root, QStringLiteral("Customer")));
        QVERIFY(!ui::hasField(root, QStringLiteral("GSTIN")));
    }

    void fieldThatAppearsLaterIsWaitedFor()
    {
        QTimer::singleShot(20, root, [this] { edit(root, QStringLiteral("Address")); });
        QCOMPARE(ui::field<QLineEdit>(root, QStringLiteral("Address"))->accessibleName(), QStringLiteral("Address"));
    }

    void missingFieldFailsWithAStandIn_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("absent") << false;
        QTest::newRow("hidden") << true;
    }
    void missingFieldFailsWithAStandIn()
    {
        QFETCH(bool, hidden);
        ui::setTimeout(50);
        QLineEdit *gstin = edit(root, QStringLiteral("GSTIN"));
        gstin->setVisible(!hidden);
        QEXPECT_FAIL("", "no such field", Continue);
        QLineEdit *found = ui::field<QLineEdit>(root, hidden ? QStringLiteral("GSTIN") : QStringLiteral("Email"));
        QVERIFY(found);
        QVERIFY(found != gstin);
        QVERIFY(!found->isVisible());
    }

    void typeAppendsAndFillReplaces()
    {
        QLineEdit *quantity = edit(root, QStringLiteral("Quantity"));
        quantity->setText(QStringLiteral("12"));
        ui::type(root, QStringLiteral("Quantity"), QStringLiteral("5"));
        QCOMPARE(quantity->text(), QStringLiteral("125"));
        ui::fill(root, QStringLiteral("Quantity"), QStringLiteral("40"));
        QCOMPARE(quantity->text(), QStringLiteral("40"));
        ui::fill(root, QStringLiteral("Quantity"), QString());
        QCOMPARE(quantity->text(), QString());
    }

    void clickButtonWaitsForItToBeEnabled()
    {
        auto *save = new QPushButton(QStringLiteral("&SAVE"), root);
        root->layout()->addWidget(save);
        save->setEnabled(false);
        int clicks = 0;
        connect(save, &QPushButton::clicked, save, [&clicks] { ++clicks; });
        QTimer::singleShot(20, save, [save] { save->setEnabled(true); });
        ui::clickButton(root, QStringLiteral("SAVE"));
        QCOMPARE(clicks, 1);
    }

    void buttonStaysDisabledFails()
    {
        ui::setTimeout(50);
        auto *save = new QPushButton(QStringLiteral("SAVE"), root);
        root->layout()->addWidget(save);
        save->setEnabled(false);
        int clicks = 0;
        connect(save, &QPushButton::clicked, save, [&clicks] { ++clicks; });
        QEXPECT_FAIL("", "the button stays disabled", Continue);
        ui::clickButton(root, QStringLiteral("SAVE"));
        QCOMPARE(clicks, 0);
    }

    void anyDialogCanBeAnsweredByItsTitle()
    {
        auto *dialog = new QDialog(root);
        dialog->setWindowTitle(QStringLiteral("Select"));
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel(QStringLiteral("Pick one"), dialog));
        auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        QTimer::singleShot(10, dialog, &QDialog::open);

        QCOMPARE(ui::alertText(QStringLiteral("Select")), QStringLiteral("Pick one"));
        ui::pressAlertButton(QStringLiteral("Select"), QStringLiteral("OK"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        ui::waitForNoAlert(QStringLiteral("Select"));
    }

    void missingAlertFails()
    {
        ui::setTimeout(50);
        QEXPECT_FAIL("", "no alert is open", Continue);
        QDialog *dialog = ui::waitForAlert(QStringLiteral("Error"));
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
    }

    void topPageIsWaitedForByType()
    {
        Navigator navigator;
        navigator.push(new QWidget);
        QTimer::singleShot(20, &navigator, [&navigator] { navigator.push(new SalesScreen); });
        auto *screen = ui::topPage<SalesScreen>(&navigator);
        QCOMPARE(screen, navigator.top());
        QCOMPARE(ui::topPage(&navigator), navigator.top());
    }

private:
    QWidget *root = nullptr;
};

CONEDESK_TEST_MAIN(TestUiHelpers)
#include "test_ui_helpers.moc"
