#pragma once

#include <QString>

// How the GST field keeps what is typed: digits and points only, at most two digits before the first point and
// one after it; a third digit typed without a point starts the fraction ("123" -> "12.3"). Pieces after a second
// point are left as they are. Applying it twice gives the same text.
QString normaliseGstText(const QString &typed);
