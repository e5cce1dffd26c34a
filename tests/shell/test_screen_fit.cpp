#include "platform/icons.h"
#include "support/test_main.h"
#include "platform/navigator.h"
#include "platform/paginated_data_table.h"
#include "platform/preferences.h"
#include "platform/system_settings.h"
#include "platform/table_source.h"
#include "shell/app_services.h"
#include "shell/home.h"
#include "shell/screen_factory.h"
#include "shell/side_menu.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QSize defaultWindow(1280, 800);

bool isIconCodePoint(QChar c)
{
    return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
}

// A character drawn as an icon from a text face: an emoji or pictograph (which no face we ship has, so it shows as a
// box) or an arrow or other symbol from the arrows block on, which belongs in the icon face.
bool isStraySymbol(QChar c)
{
    return c.isSurrogate() || c.category() == QChar::Symbol_Other
        || (c.category() == QChar::Symbol_Math && c.unicode() >= 0x2190);
}

QString describe(const QWidget *w)
{
    QString name = w->accessibleName();
    if (name.isEmpty())
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            name = button->text();
    if (name.isEmpty())
        name = w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// What a person can reach on the page: every input, button and table the screen shows.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QTableView *>(w);
}

} // namespace

// Every screen opened as a new user would see it, in the default window: its icons come from the icon face, and
// nothing a person needs lies outside the window or beyond the page's sides.
class TestScreenFit : public QObject, private ScreenFixture
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SystemSettings> m_settings;
    std::unique_ptr<Preferences> m_preferences;

    QWidget *openLoaded(const QString &screenClass)
    {
        QWidget *screen = createScreen(screenClass);
        if (!screen)
            return nullptr;
        navigator->push(screen);
        if (!server->drainRequests())
            return nullptr;
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents();
        return screen;
    }

    // Controls that lie, wholly or in part, beyond the window's sides or outside the view of a scroll area around
    // them (a column cut off at the right edge, a pager pushed below the page's end).
    static QStringList controlsCutOff(QWidget *screen)
    {
        QStringList cut;
        QWidget *window = screen->window();
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            if (!isControl(w) || !w->isVisibleTo(window) || w->width() == 0)
                continue;
            // A control inside a table's own scrolling cells is the table's business.
            bool inTable = false;
            for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
                inTable = inTable || qobject_cast<QTableView *>(up);
            if (inTable)
                continue;
            const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
            if (inWindow.left() < 0 || inWindow.right() >= window->width()) {
                cut << describe(w);
                continue;
            }
            // The side menu scrolls its own long list; the page itself shows its whole width and height.
            bool inMenu = false;
            for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
                inMenu = inMenu || qobject_cast<SideMenu *>(up);
            for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
                auto *scroll = qobject_cast<QAbstractScrollArea *>(up);
                if (!scroll || scroll == w)
                    continue;
                const QWidget *viewport = scroll->viewport();
                if (!viewport->isAncestorOf(w))
                    continue;
                const QRect inView(w->mapTo(viewport, QPoint(0, 0)), w->size());
                if (inView.left() < 0 || inView.right() >= viewport->width())
                    cut << describe(w) + QStringLiteral(" (beyond the page's side)");
                else if (!inMenu && (inView.top() < 0 || inView.bottom() >= viewport->height()))
                    cut << describe(w) + QStringLiteral(" (below the page's end)");
            }
        }
        return cut;
    }

    // Texts drawn with a symbol no shipped face has, or an icon glyph not drawn in the icon face.
    static QStringList badIcons(QWidget *screen)
    {
        QSet<QString> glyphs;
        for (const Icons::Named &named : Icons::all())
            glyphs.insert(named.glyph);
        const QString iconFamily = QFontInfo(Icons::font()).family();
        QStringList bad;
        auto check = [&](const QWidget *w, const QString &text) {
            for (QChar c : text) {
                if (isStraySymbol(c))
                    bad << describe(w) + QStringLiteral(": U+%1 from no shipped face").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else if (isIconCodePoint(c) && (!glyphs.contains(QString(c)) || QFontInfo(w->font()).family() != iconFamily))
                    bad << describe(w) + QStringLiteral(": icon U+%1 not in the icon face").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            }
        };
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                check(w, button->text());
            else if (auto *label = qobject_cast<QLabel *>(w))
                check(w, label->text());
            if (auto *entry = dynamic_cast<MenuEntryButton *>(w); entry && !entry->icon().isEmpty()
                && !glyphs.contains(entry->icon()))
                bad << describe(w) + QStringLiteral(": menu icon not in the icon face");
        }
        for (PaginatedDataTable *table : screen->findChildren<PaginatedDataTable *>()) {
            TableSource *source = table->source();
            if (!source)
                continue;
            for (int row = 0; row < source->rowCount(); ++row) {
                for (int column = 0; column < source->columnCount(); ++column) {
                    const auto actions = source->index(row, column).data(TableRoles::Actions).value<QList<CellAction>>();
                    for (const CellAction &action : actions) {
                        if (!glyphs.contains(action.glyph))
                            bad << describe(table) + QStringLiteral(": action %1 has no icon of the face").arg(action.name);
                    }
                }
            }
        }
        return bad;
    }

    // Records the widgets shown as windows of their own, other than the main window, dialogs and pop-ups: a part of a
    // page made visible before it had a parent opens (and on a desktop flashes) a window, and takes the focus away.
    class StrayWindowSpy : public QObject
    {
    public:
        QStringList shown;
        const QWidget *mainWindow = nullptr;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType()) {
                auto *widget = static_cast<QWidget *>(watched);
                const Qt::WindowType type = widget->windowType();
                if (widget->isWindow() && widget != mainWindow && !qobject_cast<QDialog *>(widget)
                    && type != Qt::Popup && type != Qt::ToolTip)
                    shown << describe(widget);
            }
            return false;
        }
    };
    StrayWindowSpy m_strayWindows;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_settings = std::make_unique<SystemSettings>(m_dir.filePath(QStringLiteral("settings.ini")));
        m_preferences = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("preferences.ini")));
        setSystemSettings(m_settings.get());
        setPreferences(m_preferences.get());
        QVERIFY2(startScreens(defaultWindow), qPrintable(server->errorString()));
        // Some rows, so that the tables draw their action cells.
        server->seed("machine", QJsonArray{QJsonObject{{"machineName", "WIND 1"}, {"machineS_No", "S1"},
                                                       {"machineType", "Winding"}, {"date", "2024-01-05T08:00:00.000"}}});
        server->seed("customer", QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Arun Traders"},
                                                        {"custMobile", "9123456780"}, {"custAddress", "Erode"},
                                                        {"gstin", "33AAAAA1111A1Z1"}, {"date", "2024-01-05 08:00:00.000"}}});
        navigator->push(new QWidget);
    }
    void cleanup()
    {
        stopScreens();
        setPreferences(nullptr);
        setSystemSettings(nullptr);
        m_preferences.reset();
        m_settings.reset();
    }

    void screenFitsTheDefaultWindowAndDrawsItsIcons_data()
    {
        QTest::addColumn<QString>("screenClass");
        for (const char *name : {"Home", "CompanyInfo", "CustomerEntry", "SupplierEntry", "TransPortEntry", "ColoursEntry",
                                 "CustomerReport", "SupplierReport", "MachineEntry", "MachineReport", "ItemGroupPage",
                                 "SettingsEntry", "CSVfileSelecter", "ItemInsertPage", "ProductCodeCreation",
                                 "Purchaseorder", "CustomerOrderEdit", "SalesOrderEntry", "PurchaseOrderReport",
                                 "QuotationReport", "OrderReport", "PendingReport", "QuotationEntry", "NonrderSaleEntry",
                                 "NonOrderSalesReport", "SalesReport",
                                 "OldEntrySales", "EntrySales",
                                 "EmployeeProfileUpdate", "EmpIDCreation", "EmployeeReport"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void screenFitsTheDefaultWindowAndDrawsItsIcons()
    {
        QFETCH(QString, screenClass);
        m_strayWindows.shown.clear();
        m_strayWindows.mainWindow = navigator.get();
        qApp->installEventFilter(&m_strayWindows);
        QWidget *screen = openLoaded(screenClass);
        qApp->removeEventFilter(&m_strayWindows);
        QVERIFY2(screen, qPrintable(screenClass));
        QVERIFY2(m_strayWindows.shown.isEmpty(), qPrintable(m_strayWindows.shown.join(QStringLiteral("; "))));
        // The page never forces the window past the default size.
        QTRY_COMPARE(navigator->size(), defaultWindow);
        const QStringList cut = controlsCutOff(screen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        const QStringList bad = badIcons(screen);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
    }

    // Each menu entry shows its whole title, a long one over two lines, inside the menu's width.
    void menuEntriesShowTheirWholeTitle()
    {
        QWidget *home = openLoaded(QStringLiteral("Home"));
        QVERIFY(home);
        auto *menu = home->findChild<SideMenu *>();
        QVERIFY(menu);
        for (const MenuEntry &top : sideMenuTree())
            menu->setGroupOpen(top.title, true);
        QCoreApplication::sendPostedEvents();
        const QList<MenuEntryButton *> entries = menu->findChildren<MenuEntryButton *>();
        QVERIFY(!entries.isEmpty());
        for (MenuEntryButton *entry : entries) {
            const QRect area = entry->textArea();
            QVERIFY2(area.right() < menu->width(),
                     qPrintable(QStringLiteral("%1: %2 in %3").arg(entry->text()).arg(area.right()).arg(menu->width())));
            const QRect needed = entry->fontMetrics().boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft, entry->text());
            QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(), qPrintable(entry->text()));
            for (const QString &word : entry->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(entry->fontMetrics().horizontalAdvance(word) <= area.width(), qPrintable(word));
        }
    }
};

CONEDESK_TEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
