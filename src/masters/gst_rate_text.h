#pragma once

#include <QString>

// How the GST field keeps what is typed: digits and points only, at most two digits before the first point and
// one after it; a third digit typed without a point starts the fraction ("123" -> "12.3"). A second point and what
// follows it are dropped, so a rate is always one number ("1.2.3" -> "1.2"). Applying it twice gives the same text.
QString normaliseGstText(const QString &typed);
