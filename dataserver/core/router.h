#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

using PathParams = QHash<QString, QString>;

// Matches verb + path against declared patterns of literal and `{param}` segments. A trailing "/" is a segment
// of its own ("getitemGroup/" and "getitemGroup" are different paths), and each segment is percent-decoded before
// it is compared or taken as a parameter ("WO%2F2412%2F001" is one segment whose value is "WO/2412/001").
class Router
{
public:
    struct Match
    {
        int route = -1; // index in the order the patterns were added
        PathParams params;
    };
    enum class Miss { None, UnknownPath, WrongVerb };

    // Returns false (and leaves the table unchanged) for a malformed pattern or one declared twice.
    bool add(const QByteArray &verb, const QString &pattern, QString *problem = nullptr);
    std::optional<Match> match(const QByteArray &verb, const QString &encodedPath, Miss *miss = nullptr) const;
    qsizetype size() const { return m_patterns.size(); }

    static QStringList decodedSegments(const QString &encodedPath);

private:
    struct Pattern
    {
        QByteArray verb;
        QString text;
        QStringList segments; // literal text, or the parameter name when isParam
        QList<bool> isParam;
    };
    QList<Pattern> m_patterns;
};
