#pragma once

#include <QString>

class DatePickerField;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The head of an entry dated by its shift (the other-work entry, the production tabs): at the right of the title row
// a "Shift Date" picker from today on, set to today; under the row the entry's ID at 15 point, with the entry's error
// line at its right.
struct ShiftDatedHead
{
    DatePickerField *shiftDate = nullptr;
    QLabel *id = nullptr;
};
ShiftDatedHead addShiftDatedHead(QVBoxLayout *outer, QHBoxLayout *title, const QString &idText, QLabel *errorLine);
// An entry's whole shift-dated head, `EntryPage::addShiftDatedTitle`: the title row (the edit icon and the title at
// 25 point, no refresh or back) with the head above.
