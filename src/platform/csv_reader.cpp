#include "platform/csv_reader.h"

#include <QFile>
#include <QStringDecoder>

#include <csv.h>

namespace {

struct Collector
{
    QList<QStringList> rows;
    QStringList current;
};

void onField(void *bytes, size_t length, void *data)
{
    auto *collector = static_cast<Collector *>(data);
    collector->current << QString::fromUtf8(static_cast<const char *>(bytes), qsizetype(length));
}

void onRowEnd(int, void *data)
{
    auto *collector = static_cast<Collector *>(data);
    collector->rows << collector->current;
    collector->current.clear();
}

int noSpaces(unsigned char)
{
    return 0;
}

QString libcsvError(int code)
{
    return QString::fromLatin1(csv_strerror(code));
}

} // namespace

CsvResult CsvReader::parse(const QByteArray &bytes, const CsvOptions &options)
{
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);

    // Checked up front, so that a bad byte is an error rather than a replacement character in some field.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    if (decoder.hasError())
        return {{}, QStringLiteral("The file is not valid UTF-8 text")};

    csv_parser parser;
    unsigned char flags = 0;
    if (options.strict)
        flags |= CSV_STRICT | CSV_STRICT_FINI;
    if (csv_init(&parser, flags) != 0)
        return {{}, QStringLiteral("The CSV reader could not start")};
    csv_set_delim(&parser, static_cast<unsigned char>(options.delimiter));
    csv_set_quote(&parser, static_cast<unsigned char>(options.quote));
    csv_set_space_func(&parser, noSpaces);

    Collector collector;
    CsvResult result;
    const size_t consumed = csv_parse(&parser, text.constData(), size_t(text.size()), onField, onRowEnd, &collector);
    if (consumed != size_t(text.size())) {
        result.error =
            QStringLiteral("CSV error at byte %1: %2").arg(consumed + 1).arg(libcsvError(csv_error(&parser)));
    } else if (csv_fini(&parser, onField, onRowEnd, &collector) != 0) {
        result.error = QStringLiteral("CSV error at the end of the file: %1").arg(libcsvError(csv_error(&parser)));
    }
    csv_free(&parser);
    if (result.ok())
        result.rows = std::move(collector.rows);
    return result;
}

CsvResult CsvReader::parseFile(const QString &path, const CsvOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString())};
    return parse(file.readAll(), options);
}

QVariantList CsvReader::typedFields(const QStringList &row)
{
    QVariantList values;
    values.reserve(row.size());
    for (const QString &field : row) {
        bool ok = false;
        const qlonglong whole = field.toLongLong(&ok);
        if (ok) {
            values << whole;
            continue;
        }
        const double real = field.toDouble(&ok);
        values << (ok ? QVariant(real) : QVariant(field));
    }
    return values;
}
