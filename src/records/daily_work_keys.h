#pragma once

#include <QString>

// The keys of the daily work status and production entry records, beside the house's RecordKeys
// (shell/record_keys.h), which they join once the subsystems that share some of them have landed.
namespace RecordKeys {

// Daily work status and the production entry of finished cones.
inline const QString machineType = QStringLiteral("machineType");
inline const QString machineName = QStringLiteral("machineName");
inline const QString person1 = QStringLiteral("person1");
inline const QString person2 = QStringLiteral("person2");
inline const QString person3 = QStringLiteral("person3");
inline const QString op_code = QStringLiteral("op_code");
inline const QString ass_code1 = QStringLiteral("ass_code1");
inline const QString ass_code2 = QStringLiteral("ass_code2");
inline const QString productionQty = QStringLiteral("productionQty");
inline const QString extraproduction = QStringLiteral("extraproduction");
inline const QString createDate = QStringLiteral("createDate");
inline const QString gsm = QStringLiteral("gsm");
inline const QString finish_reel = QStringLiteral("finish_reel");
inline const QString finish_weight = QStringLiteral("finish_weight");
inline const QString num_of_production = QStringLiteral("num_of_production");
inline const QString sNo_id = QStringLiteral("sNo_id");
inline const QString id_sNo = QStringLiteral("id_sNo");
inline const QString numofcones = QStringLiteral("numofcones");
inline const QString status = QStringLiteral("status");
inline const QString totalcones = QStringLiteral("totalcones");
inline const QString num_of_cones = QStringLiteral("num_of_cones");
inline const QString damage = QStringLiteral("damage");

} // namespace RecordKeys
