#include <QString>
#include <QWidget>

// Each group of the goods registers answers for its own screens: a new screen for one of its class names,
// nullptr for any other.
QWidget *createMachineScreen(const QString &screenClass); // machine register, view and report
QWidget *createItemScreen(const QString &screenClass);    // item groups and items, units and GST rates
QWidget *createItemImportScreen(const QString &screenClass); // CSV file selection, item entry for every group
QWidget *createProductScreen(const QString &screenClass); // product codes

QWidget *createGoodsScreen(const QString &screenClass)
{
    using Factory = QWidget *(*)(const QString &);
    static constexpr Factory factories[] = {
        createMachineScreen,
        createItemScreen,
        createItemImportScreen,
        createProductScreen,
    };
    for (Factory factory : factories) {
        if (QWidget *screen = factory(screenClass))
            return screen;
    }
    return nullptr;
}
