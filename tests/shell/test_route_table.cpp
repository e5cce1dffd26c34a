#include "shell/route_table.h"
#include "support/test_main.h"
#include "shell/side_menu_tree.h"

#include <QSet>
#include <QtTest>

class TestRouteTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableHoldsEveryNameOnceInOrder()
    {
        const auto &table = routeTable();
        QCOMPARE(table.size(), 76);
        QCOMPARE(table.first().name, QStringLiteral("/"));
        QCOMPARE(table.at(12).name, QStringLiteral("purchase_order"));
        QCOMPARE(table.at(12).screen, QStringLiteral("Purchaseorder"));
        QCOMPARE(table.last().name, QStringLiteral("Self"));
        QSet<QString> names;
        for (const RouteEntry &entry : table)
            names.insert(entry.name);
        QCOMPARE(names.size(), table.size());
    }

    void routePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "dc" << "dc";
        QTest::newRow("query ignored") << "dc?from=home" << "dc";
        QTest::newRow("fragment ignored") << "dc#top" << "dc";
        QTest::newRow("leading slash kept") << "/itempages" << "/itempages";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("misspelling kept") << "csv_fiel_select" << "csv_fiel_select";
    }
    void routePath()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(::routePath(name), path);
    }

    void namesMatchExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("known") << "sales_return_reportss" << true;
        QTest::newRow("case matters") << "Dc" << false;
        QTest::newRow("leading slash matters") << "/dc" << false;
        QTest::newRow("both daily work names") << "/daily_work_status" << true;
        QTest::newRow("corrected spelling is unknown") << "sales_return_reports" << false;
        QTest::newRow("empty") << "" << false;
    }
    void namesMatchExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        const QString path = ::routePath(name);
        const bool found = std::any_of(routeTable().begin(), routeTable().end(),
                                       [&](const RouteEntry &e) { return !name.isEmpty() && e.name == path; });
        QCOMPARE(found, known);
    }

    void unknownNameGivesNoScreen()
    {
        QCOMPARE(getPageWidget(QStringLiteral("no_such_screen")), nullptr);
        QCOMPARE(getPageWidget(QString()), nullptr);
    }

    void everyMenuLeafIsARouteName()
    {
        QSet<QString> names;
        for (const RouteEntry &entry : routeTable())
            names.insert(entry.name);
        for (const MenuEntry &top : sideMenuTree()) {
            if (top.isLeaf())
                QVERIFY2(names.contains(top.route), qPrintable(top.route));
            for (const MenuEntry &child : top.children)
                QVERIFY2(names.contains(child.route), qPrintable(child.route));
        }
    }

    void menuSelection_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("openGroups");
        QTest::addColumn<QString>("selectedTitle");
        QTest::newRow("home") << "/" << QStringList() << "Home";
        QTest::newRow("purchase order") << "po_creation" << QStringList{"Purchase"} << "Purchase Order";
        QTest::newRow("no entry") << "company_info" << QStringList() << "";
        QTest::newRow("group's own name opens it") << "/report" << QStringList{"Report"} << "";
        QTest::newRow("report item") << "/itempages" << QStringList{"Report"} << "Item";
    }
    void menuSelection()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, openGroups);
        QFETCH(QString, selectedTitle);
        QStringList open;
        QStringList selectedTitles;
        for (const MenuEntry &top : sideMenuTree()) {
            if (isMenuGroupInitiallyOpen(top, selected))
                open << top.title;
            if (isMenuEntrySelected(top, selected))
                selectedTitles << top.title;
            for (const MenuEntry &child : top.children) {
                if (isMenuEntrySelected(child, selected))
                    selectedTitles << child.title;
            }
        }
        QCOMPARE(open, openGroups);
        QCOMPARE(selectedTitles, selectedTitle.isEmpty() ? QStringList() : QStringList{selectedTitle});
    }
};

CONEDESK_TEST_MAIN(TestRouteTable)
#include "test_route_table.moc"
