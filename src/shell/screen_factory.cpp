#include "shell/screen_factory.h"

#include "shell/company_info.h"
#include "shell/home.h"

// Each subsystem's own factory: a new screen for one of its class names, nullptr for any other name.
QWidget *createPartyScreen(const QString &screenClass);      // masters: customers, suppliers, transport, colours
QWidget *createGoodsScreen(const QString &screenClass);      // masters: machines, items, units, GST, products
QWidget *createSalesOrderScreen(const QString &screenClass); // sales orders and quotations

namespace {
QWidget *createShellScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("Home"))
        return new Home;
    if (screenClass == QLatin1String("CompanyInfo"))
        return new CompanyInfo;
    if (screenClass == QLatin1String("Self"))
        return new Self;
    return nullptr;
}
} // namespace

QWidget *createScreen(const QString &screenClass)
{
    using Factory = QWidget *(*)(const QString &);
    static constexpr Factory factories[] = {
        createShellScreen,
        createPartyScreen,
        createGoodsScreen,
        createSalesOrderScreen,
    };
    for (Factory factory : factories) {
        if (QWidget *screen = factory(screenClass))
            return screen;
    }
    return nullptr;
}
