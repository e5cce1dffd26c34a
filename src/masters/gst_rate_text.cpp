#include "masters/gst_rate_text.h"

#include <QStringList>

namespace {

QString cutPieces(const QString &text)
{
    if (text.contains(QLatin1Char('.'))) {
        QStringList pieces = text.split(QLatin1Char('.'));
        if (pieces[0].size() > 2)
            pieces[0] = pieces[0].left(2);
        if (pieces[1].size() > 1)
            pieces[1] = pieces[1].left(1);
        return pieces.join(QLatin1Char('.'));
    }
    if (text.size() > 2)
        return text.left(2) + QLatin1Char('.') + text.mid(2);
    return text;
}

} // namespace

QString normaliseGstText(const QString &typed)
{
    // A rate takes one point: a second one and what follows it are dropped ("1.2.3" is "1.2").
    QString kept;
    bool point = false;
    for (const QChar c : typed) {
        if (c == QLatin1Char('.')) {
            if (point)
                break;
            point = true;
        }
        if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.'))
            kept.append(c);
    }
    // The field runs the rule again on its own change, which then only cuts the new fraction to one digit.
    return cutPieces(cutPieces(kept));
}
