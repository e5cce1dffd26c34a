#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// A number a register or a document gives itself by counting on from the last one stored: a prefix, then a counter
// written with at least `width` digits ("IN2406/017", "OW1000", "S004"). Where the last number's counter starts is
// the caller's: most read it after a fixed count of characters, whatever those hold, so a counter runs on across
// months, years and prefixes.
struct CountedNumber
{
    QString prefix;
    int width = 3;

    // How a counter is read. `AsNumber` takes what reads as a whole number of 0 or more (blanks around it and a
    // leading "+" included); `DigitsOnly` takes one or more of 0-9 and nothing else.
    enum class Reading { AsNumber, DigitsOnly };

    // The next number with its reason when there is none to give.
    struct Next
    {
        QString number;  // "" when there is none (nothing stored yet, or a last number without a counter)
        QString problem; // why the last number could not be read; "" when it could
    };

    // The letters, the year modulo 100 without leading zeros, the two-digit month and `separator`: "IN2406/",
    // "PO2412/", and "IN503/" in March 2105.
    static CountedNumber ofMonth(const QString &letters, const QDate &today,
                                 const QString &separator = QStringLiteral("/"));

    // The counter of `text` from `counterAt` on; none when it is not one (or is the largest there is, so nothing
    // counts on from it).
    static std::optional<qlonglong> counterIn(QStringView text, qsizetype counterAt,
                                              Reading reading = Reading::AsNumber);

    // The prefix and `counter` with at least `width` digits.
    QString numbered(qlonglong counter) const;
    // The first number: the prefix and 1 ("IN2406/001").
    QString first() const { return numbered(1); }
    // The prefix and the counter of `last` plus one; none when `last` holds no counter at `counterAt`.
    std::optional<QString> after(QStringView last, qsizetype counterAt, Reading reading = Reading::AsNumber) const;
    // The invoicing entries' form: the counter follows the last number's first seven characters. None when nothing
    // is stored yet; a problem naming `what` ("the last invoice number \"IN24\" holds no counter") when the last
    // number holds no counter there.
    Next nextAfter(const std::optional<QString> &last, const QString &what) const;
};
