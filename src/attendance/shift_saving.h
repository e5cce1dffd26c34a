#pragma once

#include "platform/json_body.h"
#include "records/shift_assignment.h"

#include <QCoroTask>
#include <QString>

// Storing a shift row after the overlap check of the register: what the shift creation and the shift view save.
namespace ShiftSaving {

inline const QString shiftListPath = QStringLiteral("fetch_shift");
inline const QString insertPath = QStringLiteral("shift_data");
inline const QString insertWrapper = QStringLiteral("dataToInsertSup");

enum class Result { Stored, Duplicate, Failed };
struct Outcome
{
    Result result = Result::Failed;
    QString failure; // the console text of a failed read or write
};

// Reads the register, refuses the row when one of the same person shares a day with it, else sends `body`.
QCoro::Task<Outcome> insertDataShift(ShiftAssignment row, JsonBody body);

} // namespace ShiftSaving
