#pragma once

#include <QString>

#include <stdexcept>

// A failed request of a save or an update; its text is what the console and the error line show.
struct RequestFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
    explicit RequestFailure(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
    QString text() const { return QString::fromStdString(what()); }
};
