#include "masters/machine_records.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "shell/list_helpers.h"

#include <QDateTime>

#include <algorithm>

namespace {

struct Dated
{
    MachineRow row;
    QDateTime date;
};

QList<Dated> datedRows(const QJsonArray &records, bool keepUndated)
{
    QList<Dated> rows;
    for (const QJsonValue &value : records) {
        const MachineRow row = value.toObject();
        const auto date = Formatting::parseIsoDateTime(row.value(QStringLiteral("date")).toString());
        if (!date && !keepUndated) {
            console(QStringLiteral("Skipped machine %1: its date \"%2\" cannot be read")
                        .arg(rowText(row, QStringLiteral("machineName")), rowText(row, QStringLiteral("date"))));
            continue;
        }
        rows << Dated{row, date.value_or(QDateTime())};
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Dated &a, const Dated &b) {
        if (a.date.isValid() != b.date.isValid())
            return a.date.isValid();
        return a.date > b.date;
    });
    return rows;
}

QList<MachineRow> rowsOf(const QList<Dated> &dated)
{
    QList<MachineRow> rows;
    for (const Dated &d : dated)
        rows << d.row;
    return rows;
}

} // namespace

namespace MachineRecords {

QList<MachineRow> newestFirst(const QJsonArray &records)
{
    return rowsOf(datedRows(records, false));
}

QList<MachineRow> newestFirstUndatedLast(const QJsonArray &records)
{
    return rowsOf(datedRows(records, true));
}

bool valueExists(const QList<MachineRow> &machines, const QString &key, const QString &text)
{
    const QString wanted = text.toLower();
    for (const MachineRow &machine : machines)
        if (rowText(machine, key).toLower() == wanted)
            return true;
    return false;
}

} // namespace MachineRecords
