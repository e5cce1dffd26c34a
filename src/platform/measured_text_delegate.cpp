/*
 * Answers a cell's size from the cheapest source that fits: the model's own size, then Qt's
 * measuring for cells with an icon or tick box, then the cache, and last the style, whose answer
 * is cached.
 */
#include "platform/measured_text_delegate.h"

#include <QApplication>
#include <QStyle>

// Equal keys must hash alike, so nothing may go in here that the comparison does not also look at.
size_t qHash(const MeasuredTextDelegate::TextMeasure &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.features, key.alignment, key.width, key.decoration.width(),
                      key.decoration.height(), key.style, key.widget);
}

QSize MeasuredTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const QVariant given = index.data(Qt::SizeHintRole); given.isValid())
        return given.toSize();
    QStyleOptionViewItem cell = option;
    // Fills in the text, font and features from the index; the tests and the key below depend on
    // it.
    initStyleOption(&cell, index);
    if (!cell.icon.isNull() || (cell.features & QStyleOptionViewItem::HasCheckIndicator))
        return QStyledItemDelegate::sizeHint(option, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const bool wraps = cell.features & QStyleOptionViewItem::WrapText;
    // An unwrapped text gets -1 for its width, so resizing its column still finds the size already
    // measured.
    const TextMeasure key{cell.text,
                          cell.font,
                          int(cell.features),
                          int(cell.displayAlignment),
                          wraps && cell.rect.isValid() ? cell.rect.width() : -1,
                          cell.decorationSize,
                          style,
                          widget};
    if (const QSize *found = m_measured.find(key))
        return *found;
    return m_measured.insert(key, style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget));
}
