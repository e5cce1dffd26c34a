#pragma once

#include "core/storage.h"

#include <QByteArray>
#include <QList>
#include <QString>

// How a list's values are formed: the SQL of each value as the list writer reads it, and the same rules on the row
// objects' side, so that both write the very text QJsonDocument writes for the rows select() reads.
namespace StorageForms {

// A stored NULL of a column with a fallback is read as this one-byte blob: the writer answers the fallback in its
// place.
inline const QString fallbackMark = QStringLiteral("x'00'");

// The SQL of a stored value of `column` as the list writer answers it: an integer, a text, a null or the fallback's
// mark, as ValueCodec::toJson reads it. The column holds what its type lets SQLite keep (a TEXT column no numbers,
// an INTEGER column no whole reals); a value the codec never writes there (a text or a fraction in an INTEGER
// column, a fraction in a REAL one, which the answer writes as the shortest text that reads back) becomes an empty
// blob, which the writer refuses, and that run is then written through the row objects instead.
QString columnValueSql(const Column &column);

// A text of 1 to 15 ASCII digits: a number a double holds exactly.
bool isShortDigitText(const QString &text);

// The text a stored NULL of `column` reads as: its fallback's, "" for a fallback that is no text.
QString fallbackTextSql(const Column &column);

// The value of `column` as a plain SQL text where ValueCodec::toJson reads it as a text, "" where it reads a
// number or null; a text in a number column becomes an empty blob (refused by the writer, see columnValueSql).
QString textOrEmptySql(const Column &column);

// The day a date text of `column` starts with, at midnight, as plain SQL text; "" where the text names no day
// (see RowForm::dayStarts). The text is read as the row objects read it (a number as "", NULL as the fallback's
// text); a blob is refused.
QString dayStartSql(const Column &column);

// The SQL of the value `form` answers for `column`, reading the run's row `r`.
QString formedValueSql(const RowForm &form, const Column &column);

// The number a text of 1 to 15 ASCII digits is ("0042" is 42), as CAST gives it; false for any other text.
bool shortDigits(const char *text, int size, qint64 &number);

// The day `text` starts with at midnight, "" when it names none: the row objects' side of dayStartSql.
QString dayStartOf(const QString &text);

// The key `form` answers `column` under.
QString formedKey(const RowForm &form, const QString &column);

// The JSON text of `value` as QJsonDocument writes it inside an array.
QByteArray jsonText(const QJsonValue &value);

// What the writer reads of each row of `table` as `form` answers it: the SQL of each value (reading the run's row
// `r`), its key as JSON text with the colon (and the comma before every key but the first), and the JSON text of
// the fallback its mark stands for. Keys are in the order QJsonObject keeps them (by their UTF-16 code units), so
// that the text is the one the row objects give.
struct RowColumns
{
    // How the writer reads a value: as its SQL forms it (Formed), or as the column holds it, the writer giving a
    // NULL its fallback and refusing what the SQL would have refused (PlainText, PlainInteger), or a number it
    // looks up by the row's key (Matched), or a value of another table's row it reads by the row's key (LookedUp).
    enum class Read : char { Formed, PlainText, PlainInteger, Matched, LookedUp };
    // What the writer writes of one value.
    struct Written
    {
        QByteArray key;      // its key as JSON text with the colon, and the comma before every key but the first
        QByteArray fallback; // the JSON text of the fallback, empty for none
        bool digits = false; // a text of 1 to 15 digits is written as the number it is
        Read read = Read::Formed;
        bool plainText = false; // a text value is written as it is: no digits rule, not a number column
        int matched = -1;       // Matched: which of the form's matched texts
        int lookedUp = -1;      // LookedUp: which of the looked-up rows, and which of its values
        int lookedUpValue = -1;
    };
    // A row of another table the writer reads for each row (the form's lookups of the same row share one): the
    // statement of its values as texts ("" where no row has the key), its keys bound from the run's columns `keys`.
    // A column of the statement that holds a key: the key's own expression, or the column as stored where the
    // row's value is written as it is stored, a NULL read as `nullText` (what the key's expression gives for it).
    struct KeyColumn
    {
        int at = 0;
        bool orNull = false;
        QByteArray nullText;
    };
    struct LookedUpRow
    {
        QString sql;
        QList<KeyColumn> keys;
        int values = 0;
    };

    QString values;
    QList<Written> written;
    int idAt = 0; // the column of the row's id
    QList<LookedUpRow> lookedUp;
    // The same values with the looked-up ones joined to the run's row instead (the row of the least or the
    // greatest id of the key, through the index over it), and the joins, after "FROM ... AS r": lines of another
    // key each are read so.
    QString joinedValues;
    QString joins;
    // Of each matched text of the form, the columns of the statement that hold the row's key, after the values.
    QList<QList<KeyColumn>> matchedKeys;
};

// What the writer reads of each row of `table` as `form` answers it.
RowColumns rowColumns(const Table &table, const RowForm &form);

} // namespace StorageForms
