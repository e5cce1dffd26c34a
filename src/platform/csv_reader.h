#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What a CSV file's bytes came to: its rows of fields, or why they could not be read.
struct CsvResult
{
    QList<QStringList> rows;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

struct CsvOptions
{
    char delimiter = ',';
    char quote = '"';
    // Refuse malformed quoting (a quote inside an unquoted field, text after a closing quote, a quoted field left
    // open at the end) instead of taking the text as it comes.
    bool strict = false;
};

// A CSV reader over libcsv. Fields are separated by commas and may be quoted with double quotes; inside quotes a
// comma or a line end is text and a doubled quote is one quote. Rows end at CR LF, LF or CR, and the last row needs
// no line end. Blank lines are skipped. Blanks around an unquoted field are kept, since they are the file's text.
// The bytes must be UTF-8 (a leading byte-order mark is dropped).
class CsvReader
{
public:
    static CsvResult parse(const QByteArray &bytes, const CsvOptions &options = {});
    static CsvResult parseFile(const QString &path, const CsvOptions &options = {});

    // A row with the fields that read as numbers turned into numbers: whole numbers as qlonglong, others as double.
    static QVariantList typedFields(const QStringList &row);
};
