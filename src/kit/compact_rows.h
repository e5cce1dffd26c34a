#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>

#include <memory>
#include <utility>

// The rows of a list answer, kept compactly and read back as the data server sent them. The server writes every
// row of a list with the same keys: a row whose keys are those of a row before it (its shape) keeps its values
// alone, the keys written once for every row of that shape. A value written alike in many rows of one column (a
// name, a status, an empty text, a null) is kept once for the column, each row holding its place among the
// column's values; the values a column seldom repeats (a document's number, a moment) stay in the row. A row reads
// back as the object the text of its members makes, each value the very text the server sent (a number such as
// 2.675 or one past 2^53 is read as Qt reads it in the whole answer).
class CompactRows
{
public:
    using Spans = QList<std::pair<qsizetype, qsizetype>>;

    CompactRows();
    ~CompactRows();
    CompactRows(const CompactRows &other);
    CompactRows &operator=(const CompactRows &other);
    CompactRows(CompactRows &&other) noexcept;
    CompactRows &operator=(CompactRows &&other) noexcept;

    // Where each object of a JSON array text lies in it (its first byte and its length), found by its braces
    // outside strings; false when the text's brackets or strings do not close.
    static bool objectSpans(const QByteArray &body, Spans &spans);

    // Keeps the object whose JSON text is `object` (a text QJsonDocument reads whole).
    void append(QByteArrayView object);
    // Every row is in: what only adding rows needed (the look-up of each column's values, spare room) goes.
    void finish();

    qsizetype size() const { return m_shapeOf.size(); }
    // The row as an object, as the text it came in reads.
    QJsonObject row(qsizetype index) const;
    // The row's text: its members as the server wrote them, without the blanks between them.
    QByteArray text(qsizetype index) const;

private:
    // One column's values kept once: the texts one after another, and where each ends.
    struct Pool
    {
        QByteArray texts;
        QList<quint32> ends;
        QByteArrayView at(qsizetype place) const;
    };
    struct Shape
    {
        QByteArrayList keys; // as written, quotes included, in their order
        QList<Pool> pools;   // by column
    };
    struct Building;

    qint32 shapeOf(const char *bytes, const Spans &keys);
    void appendValue(qint32 shape, qsizetype column, QByteArrayView value);

    QList<Shape> m_shapes;
    QByteArray m_bytes;        // each row's values (places and values kept in the row), or its whole text
    QList<quint32> m_starts;   // by row, where it starts in m_bytes; one more for the end of the last
    QList<qint8> m_shapeOf;    // by row, its shape; -1: its whole text kept
    std::unique_ptr<Building> m_building;
};
