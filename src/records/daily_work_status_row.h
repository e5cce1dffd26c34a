#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One product row of a saved day's work (the `daily_work_status` table), carrying the day's header: the machine,
// shift and persons, the day's production and extra production, and the row's gsm, reel, item and cones. The daily
// work status entry writes it; the entry's duplicate check, the daily work view and the production reports read it.
struct DailyWorkStatusRow
{
    QString machineType{};
    QString shiftType{};
    QString person1{};
    QString person2{};
    QString person3{};
    QString op_code{};
    QString ass_code1{};
    QString ass_code2{};
    QString machineName{};
    QString productionQty{};
    QString extraproduction{};
    QString createDate{}; // "yyyy-MM-dd"
    QString fromDate{};
    QString toDate{};
    QString gsm{};
    QString finish_reel{};
    QString finish_weight{};
    QString itemGroup{};
    QString itemName{};
    QString num_of_production{};
    QString sNo_id{};
    QString id_sNo{};

    static const RecordFields<DailyWorkStatusRow> &fields();
    static QStringList keys();

    JsonBody toBody() const;
    static DailyWorkStatusRow fromRow(const QJsonObject &row);
    // The same day, machine type, shift and machine: the row the entry tells of as a duplicate.
    bool sameDayAndMachine(const DailyWorkStatusRow &other) const;

    bool operator==(const DailyWorkStatusRow &) const = default;
};
