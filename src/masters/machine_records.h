#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

using MachineRow = QJsonObject;

namespace MachineRecords {

// The machine list of the entry screen, newest first. A row whose `date` is missing or unreadable is left out
// with a console line, so one bad row cannot empty the whole list (and with it the duplicate tests).
QList<MachineRow> newestFirst(const QJsonArray &records);

// The report's order: newest first, rows without a readable date last, in the order received.
QList<MachineRow> newestFirstUndatedLast(const QJsonArray &records);

// Some loaded machine has this value under the key, letter case aside; blanks count.
bool valueExists(const QList<MachineRow> &machines, const QString &key, const QString &text);

} // namespace MachineRecords
