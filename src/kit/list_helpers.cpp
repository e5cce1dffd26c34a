#include "kit/list_helpers.h"

#include "kit/line_arithmetic.h"

#include "records/record_keys.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>

bool startsWithFilter(const Row &row, const QString &key, const QString &typed)
{
    // A null QString starts with nothing, not even "": the empty typed text must offer every row.
    if (typed.isEmpty())
        return true;
    return rowText(row, key).toLower().startsWith(typed.toLower());
}

#define DISPLAY_TEXT(name, key) \
    QString name(const Row &row) { return rowText(row, key); }
#define STARTS_WITH(name, key) \
    bool name(const Row &row, const QString &typed) { return startsWithFilter(row, key, typed); }

DISPLAY_TEXT(custNameDisplayText, RecordKeys::custName)
DISPLAY_TEXT(custCodeDisplayText, RecordKeys::custCode)
DISPLAY_TEXT(supNameDisplayText, QStringLiteral("supName"))
DISPLAY_TEXT(supCodeDisplayText, QStringLiteral("supCode"))
DISPLAY_TEXT(invoiceNoDisplayText, RecordKeys::invoiceNo)
DISPLAY_TEXT(orderNoDisplayText, RecordKeys::orderNo)
DISPLAY_TEXT(itemNameDisplayText, RecordKeys::itemName)

STARTS_WITH(custNameStartsWithFilter, RecordKeys::custName)
STARTS_WITH(custCodeStartsWithFilter, RecordKeys::custCode)
STARTS_WITH(supNameStartsWithFilter, QStringLiteral("supName"))
STARTS_WITH(supCodeStartsWithFilter, QStringLiteral("supCode"))
STARTS_WITH(invoiceNoStartsWithFilter, RecordKeys::invoiceNo)
STARTS_WITH(orderNoStartsWithFilter, RecordKeys::orderNo)
STARTS_WITH(itemNameStartsWithFilter, RecordKeys::itemName)

#undef DISPLAY_TEXT
#undef STARTS_WITH

bool optionStartsWithFilter(const QString &option, const QString &typed)
{
    return typed.isEmpty() || option.toLower().startsWith(typed.toLower());
}

bool orderNoContainsFilter(const Row &row, const QString &search)
{
    return rowText(row, QStringLiteral("orderNo")).contains(search, Qt::CaseSensitive);
}

bool invoiceNoEqualsTest(const Row &row, const QString &text)
{
    return rowText(row, QStringLiteral("invoiceNo")).toLower() == text.toLower();
}

bool custCodeEqualsTest(const Row &row, const QString &text)
{
    return row.contains(RecordKeys::custCode) && rowText(row, RecordKeys::custCode) == text;
}

QStringList suggestionsFor(const QList<Row> &rows, const QString &key, const QString &typed)
{
    QStringList texts;
    for (const Row &row : rows) {
        if (startsWithFilter(row, key, typed))
            texts << rowText(row, key);
    }
    return texts;
}

QString trimText(const QString &text)
{
    return text.trimmed();
}

bool descendingCompare(const QString &a, const QString &b)
{
    return a > b;
}

void focusFirstFieldOfNewRow(QWidget *field)
{
    QPointer<QWidget> target = field;
    QTimer::singleShot(0, [target] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

double calculateTaxAmount(const QList<QStringList> &itemTable)
{
    constexpr int taxAmountColumn = 8;
    ExactAmount sum;
    for (const QStringList &row : itemTable) {
        if (row.size() > taxAmountColumn)
            sum.add(LineArithmetic::exactOf(row.at(taxAmountColumn)));
    }
    return LineArithmetic::rupeesOf(LineArithmetic::paiseOf(sum));
}

const QRegularExpression &gstregex2()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{2}[A-Z]{5}\\d{4}[A-Z]{1}\\d{1}[Z]{1}[A-Z\\d]{1}$"));
    return pattern;
}

bool isValidGstin(const QString &gstin)
{
    return gstregex2().match(gstin).hasMatch();
}
