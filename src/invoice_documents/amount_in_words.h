#pragma once

#include <QString>
#include <QtGlobal>

// The grand total of an invoice in English words, on the international scale (thousand, million, billion … up to
// quintillion, never lakh or crore), all lower case and without any currency word.

// A whole number of 0 or more: "zero", "one hundred and five", "one thousand five", "two million five hundred
// thousand seventy five". Tens and units are joined by a blank; "and" stands only after "hundred", inside a group.
// A negative number is worded from its size, with "minus" before it.
QString numberToWords(qint64 number);

// One group of three digits, 0 to 999; the empty text for 0.
QString convertLessThanOneThousand(int number);

// What an invoice prints for its grand total: the words of the whole rupees of the total as printed (rounded to
// paise first, so 613.9999999999999, printed 614.00, is worded 614; the paise are then dropped toward zero, not
// rounded: 1180.99 is worded as 1180) with the first letter upper-cased. The page adds " only".
QString amountInWords(double grandTotal);
