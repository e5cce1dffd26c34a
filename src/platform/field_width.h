#pragma once

#include <QString>

class QLineEdit;

namespace FieldWidth {

// The width at which the line shows `text` whole, inside its frame and padding and beside its action icons.
int showing(const QLineEdit *edit, const QString &text);

// The width at which it shows its placeholder whole; its own hint when it has none.
int showingPlaceholder(const QLineEdit *edit);

} // namespace FieldWidth
