#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

namespace FieldWidth {

// The width at which the line shows `text` whole, inside its frame and padding and beside its action icons.
int showing(const QLineEdit *edit, const QString &text);

// The width at which it shows its placeholder whole; its own hint when it has none.
int showingPlaceholder(const QLineEdit *edit);

// The width at which a drop-down shows `text` whole beside its arrow.
int showing(const QComboBox *box, const QString &text);

} // namespace FieldWidth
