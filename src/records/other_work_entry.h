#pragma once

#include "platform/json_body.h"
#include "records/record_type.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One person given other work on one shift for a period (the `other_working` table). The other-worker entry
// writes it with its "OW" identifier; the other-worker view writes a substitute for an entry's shift and work
// over a new period, which carries no identifier and names no entry. Dates are date-time texts as sent.
struct OtherWorkEntry
{
    QString createdate{};
    QString others_working_ID{};
    QString shiftdate{};
    QString opOneName{};
    QString emp_code1{};
    QString shiftType{};
    QString fromDate{};
    QString toDate{};
    QString workingType{};

    static const RecordFields<OtherWorkEntry> &fields();
    static QStringList keys();
    // The substitute's eight keys: all but the identifier.
    static const RecordFields<OtherWorkEntry> &substituteFields();

    JsonBody toBody() const;
    JsonBody substituteBody() const;
    static OtherWorkEntry fromRow(const QJsonObject &row);

    bool operator==(const OtherWorkEntry &) const = default;
};
