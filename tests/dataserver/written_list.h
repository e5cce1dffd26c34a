#pragma once

#include "core/list_writer.h"

#include <QByteArray>

// The JSON text of a list as the list writer writes it, its pieces joined.
inline QByteArray writtenList(Storage &storage, const Table &table, const ListQuery &query)
{
    ListWriter writer(storage, table, query);
    QByteArray text;
    for (QByteArray piece = writer.next(); !piece.isEmpty(); piece = writer.next())
        text += piece;
    return text;
}
