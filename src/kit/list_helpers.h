#pragma once

#include "records/row_values.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

class QWidget;

// Suggestion filter: the row's value under the key, in lower case, begins with the typed text in lower case.
bool startsWithFilter(const Row &row, const QString &key, const QString &typed);

QString custNameDisplayText(const Row &row);
QString custCodeDisplayText(const Row &row);
QString supNameDisplayText(const Row &row);
QString supCodeDisplayText(const Row &row);
QString invoiceNoDisplayText(const Row &row);
QString orderNoDisplayText(const Row &row);
QString itemNameDisplayText(const Row &row);

bool custNameStartsWithFilter(const Row &row, const QString &typed);
bool custCodeStartsWithFilter(const Row &row, const QString &typed);
bool supNameStartsWithFilter(const Row &row, const QString &typed);
bool supCodeStartsWithFilter(const Row &row, const QString &typed);
bool invoiceNoStartsWithFilter(const Row &row, const QString &typed);
bool orderNoStartsWithFilter(const Row &row, const QString &typed);
bool itemNameStartsWithFilter(const Row &row, const QString &typed);
bool optionStartsWithFilter(const QString &option, const QString &typed);

// Case matters here, unlike the suggestion filters.
bool orderNoContainsFilter(const Row &row, const QString &search);
bool invoiceNoEqualsTest(const Row &row, const QString &text);
bool custCodeEqualsTest(const Row &row, const QString &text);

// The rows of a list whose display text under the key is offered for the typed text, as suggestion texts.
QStringList suggestionsFor(const QList<Row> &rows, const QString &key, const QString &typed);

inline Row emptyRowMap() { return {}; }

QString trimText(const QString &text);
// Sorting with it puts the greatest text first.
bool descendingCompare(const QString &a, const QString &b);

// Moves the keyboard focus to the field once the current event has been handled (a newly added row's first field).
void focusFirstFieldOfNewRow(QWidget *field);

// The sum of the numbers in the ninth field (the tax amount) of every row, summed as decimals and rounded to the
// paisa (0.1 + 0.2 is 0.30, never a hair under or over); a field that is not a number counts 0.
double calculateTaxAmount(const QList<QStringList> &itemTable);

// The pattern a GSTIN must match in full: 2 digits, 5 capitals, 4 digits, a capital, a digit, Z, a capital or digit.
const QRegularExpression &gstregex2();
bool isValidGstin(const QString &gstin);
