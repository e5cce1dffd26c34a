#pragma once

#include <QColor>
#include <QString>

class QHBoxLayout;
class QPushButton;

// The centred row under a form: its main button (SAVE, SUBMIT, UPDATE…) in green, RESET in blue and, unless left
// out, CANCEL in red. The screen connects them and adds the row to its layout.
struct FormButtons
{
    QHBoxLayout *row = nullptr;
    QPushButton *main = nullptr;
    QPushButton *reset = nullptr;
    QPushButton *cancel = nullptr; // nullptr when left out
};

FormButtons formButtonRow(const QString &mainText, bool withCancel = true);

// The row under an edit of a stored record: UPDATE in green and BACK in red (or the colour given), centred.
struct UpdateButtons
{
    QHBoxLayout *row = nullptr;
    QPushButton *update = nullptr;
    QPushButton *back = nullptr;
};

UpdateButtons updateButtonRow(const QColor &backColour = QColor());
