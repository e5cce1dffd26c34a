#include "platform/field_width.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>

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

int showing(const QComboBox *box, const QString &text)
{
    const_cast<QComboBox *>(box)->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = text;
    const QFontMetrics metrics = box->fontMetrics();
    // The text and the two pixels the field keeps clear, grown by the style's frame, padding and arrow.
    const QSize contents(metrics.horizontalAdvance(text) + 4, metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width();
}

} // namespace FieldWidth
