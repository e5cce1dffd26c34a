#include "masters/machine_entry.h"
#include "masters/machine_report.h"

#include <QString>
#include <QWidget>

// The machine view needs its machine, so only the entry and the report open by class name.
QWidget *createMachineScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("MachineEntry"))
        return new MachineEntry;
    if (screenClass == QLatin1String("MachineReport"))
        return new MachineReport;
    return nullptr;
}
