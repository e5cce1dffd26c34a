#pragma once

#include "attendance/shift_saving.h"

#include <QJsonArray>
#include <QString>

#include <functional>

class DatePickerField;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class TypeAheadField;

// What the two shift screens share around their forms.
namespace ShiftScreenParts {

// Today's date at the right of a title row, 13 point bold.
QLabel *todayLabel(const QString &text);

// The employee choice of a shift form: offers every employee as "name (code)"; a chosen offer takes its own name
// and code, so a second employee of one first name can be chosen, and a typed name (capitalised as typed) takes the
// code of the first employee of that name. `changed` runs after every change (the screen clears its error line).
void bindEmployeeChoice(QWidget *screen, TypeAheadField *name, QLineEdit *code,
                        std::function<QStringList(const QString &typed)> offers,
                        std::function<QString(const QString &name)> codeOfName, std::function<void()> changed);

// Tells the outcome of a save: a failure on the snack bar and the console, a stored or refused row in the "Shift"
// alert, whose OK runs `next` with whether the row was stored.
void tellSaveOutcome(QWidget *screen, const ShiftSaving::Outcome &outcome, const QString &storedText,
                     std::function<void(bool stored)> next);

} // namespace ShiftScreenParts
