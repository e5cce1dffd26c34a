#pragma once

#include "kit/multi_row_save.h"

#include <QString>

// What both challan entries read from the data server at SAVE.
namespace ChallanRequests {

inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

// Reads the kind's number list (`path`: "getDcno", "gethand_billdcno") and makes the number after its last one;
// a failed read, or a last number without a counter, is the save's failure and nothing is sent.
MultiRowSave::NumberReader numberReader(QString path, QString what);

} // namespace ChallanRequests
