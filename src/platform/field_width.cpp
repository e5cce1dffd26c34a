#include "platform/field_width.h"

#include <QLineEdit>

namespace FieldWidth {

int showing(const QLineEdit *edit, const QString &text)
{
    const_cast<QLineEdit *>(edit)->ensurePolished();
    // QLineEdit's own hint is room for 17 x's inside the frame, the padding and the icons: the same with room for
    // the text instead, and the pixel of the caret.
    const QFontMetrics metrics = edit->fontMetrics();
    return edit->QLineEdit::sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'))
        + metrics.horizontalAdvance(text) + 2;
}

int showingPlaceholder(const QLineEdit *edit)
{
    return edit->placeholderText().isEmpty() ? edit->sizeHint().width() : showing(edit, edit->placeholderText());
}

} // namespace FieldWidth
