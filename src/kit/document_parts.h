#pragma once

#include "platform/pdf_block.h"
#include "kit/list_document.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

// What printed documents of looked-up rows share (the purchase order and invoice, the purchase return, the
// challans): their particulars block and the rows they keep of a look-up.
namespace DocumentParts {

// Label, ":" and value columns, `gap` points between lines; the line `boldLine` (from 0) in bold.
PdfBlock particularsColumns(const QList<std::pair<QString, QString>> &lines, const PdfTextStyle &style, int boldLine,
                            qreal gap = 5);
// The rows of the answer whose `key` is `value` exactly, in the answer's order.
QJsonArray rowsOf(const QJsonArray &answer, const QString &key, const QString &value);
// The texts of `keys` every kept row must hold as text; throws std::runtime_error naming the first that does not.
void requireTexts(const QJsonArray &rows, const QStringList &keys);

} // namespace DocumentParts
