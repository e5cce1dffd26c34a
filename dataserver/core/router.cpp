#include "core/router.h"

#include <QUrl>

namespace {

bool isParamSegment(const QString &segment)
{
    return segment.size() > 2 && segment.startsWith(QLatin1Char('{')) && segment.endsWith(QLatin1Char('}'));
}

} // namespace

QStringList Router::decodedSegments(const QString &encodedPath)
{
    QStringList segments = encodedPath.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return segments;
}

bool Router::add(const QByteArray &verb, const QString &pattern, QString *problem)
{
    Pattern p;
    p.verb = verb.toUpper();
    p.text = pattern;
    const QString bare = pattern.startsWith(QLatin1Char('/')) ? pattern.mid(1) : pattern;
    for (const QString &segment : bare.split(QLatin1Char('/'))) {
        const bool param = isParamSegment(segment);
        if (!param && (segment.contains(QLatin1Char('{')) || segment.contains(QLatin1Char('}')))) {
            if (problem)
                *problem = QStringLiteral("malformed pattern %1").arg(pattern);
            return false;
        }
        p.segments << (param ? segment.mid(1, segment.size() - 2) : segment);
        p.isParam << param;
    }
    for (const Pattern &other : std::as_const(m_patterns)) {
        bool sameShape = other.verb == p.verb && other.isParam == p.isParam;
        for (qsizetype s = 0; sameShape && s < p.segments.size(); ++s)
            sameShape = p.isParam.at(s) || other.segments.at(s) == p.segments.at(s);
        if (sameShape) {
            if (problem)
                *problem = QStringLiteral("%1 %2 is declared twice").arg(QString::fromLatin1(verb), pattern);
            return false;
        }
    }
    m_patterns << p;
    return true;
}

std::optional<Router::Match> Router::match(const QByteArray &verb, const QString &encodedPath, Miss *miss) const
{
    const QString bare = encodedPath.startsWith(QLatin1Char('/')) ? encodedPath.mid(1) : encodedPath;
    const QStringList segments = decodedSegments(bare);
    bool pathKnown = false;
    std::optional<Match> best;
    QList<bool> bestShape;

    for (int i = 0; i < m_patterns.size(); ++i) {
        const Pattern &p = m_patterns.at(i);
        if (p.segments.size() != segments.size())
            continue;
        PathParams params;
        bool fits = true;
        for (qsizetype s = 0; s < segments.size() && fits; ++s) {
            if (p.isParam.at(s)) {
                fits = !segments.at(s).isEmpty();
                params.insert(p.segments.at(s), segments.at(s));
            } else {
                fits = p.segments.at(s) == segments.at(s);
            }
        }
        if (!fits)
            continue;
        pathKnown = true;
        if (p.verb != verb)
            continue;
        // A literal segment beats a parameter at the first place where two patterns differ, so
        // "getOrder/pending" wins over "getOrder/{orderNo}" whatever order they were declared in.
        if (!best || std::lexicographical_compare(p.isParam.begin(), p.isParam.end(), bestShape.begin(),
                                                  bestShape.end(), [](bool a, bool b) { return !a && b; })) {
            best = Match{i, params};
            bestShape = p.isParam;
        }
    }
    if (miss)
        *miss = best ? Miss::None : (pathKnown ? Miss::WrongVerb : Miss::UnknownPath);
    return best;
}
