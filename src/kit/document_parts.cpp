#include "kit/document_parts.h"

#include <stdexcept>

namespace DocumentParts {

PdfBlock particularsColumns(const QList<std::pair<QString, QString>> &lines, const PdfTextStyle &style, int boldLine,
                            qreal gap)
{
    QList<PdfBlock> labels, colons, values;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        labels.append(PdfBlock::text(lines.at(i).first, style));
        colons.append(PdfBlock::text(QStringLiteral(":"), style));
        values.append(PdfBlock::text(lines.at(i).second, i == boldLine ? style.withBold() : style));
    }
    return PdfBlock::row({PdfBlock::column(labels, gap), PdfBlock::space(6), PdfBlock::column(colons, gap),
                          PdfBlock::space(6), PdfBlock::column(values, gap)});
}

QJsonArray rowsOf(const QJsonArray &answer, const QString &key, const QString &value)
{
    QJsonArray kept;
    for (const QJsonValue &row : answer) {
        const QJsonValue held = row.toObject().value(key);
        if (held.isString() && held.toString() == value)
            kept.append(row);
    }
    return kept;
}

void requireTexts(const QJsonArray &rows, const QStringList &keys)
{
    for (const QJsonValue &row : rows) {
        for (const QString &key : keys) {
            if (!row.toObject().value(key).isString())
                throw std::runtime_error(QStringLiteral("A row's \"%1\" is not a text").arg(key).toStdString());
        }
    }
}

} // namespace DocumentParts
