#include "platform/laid_out_text.h"

#include "platform/font_bound_cache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <memory>

namespace {

struct Key
{
    QString text;
    QFont font;
    int width = 0; // the room of a text broken at words; 0 for one that is not
    bool wraps = false;
    Qt::LayoutDirection direction = Qt::LeftToRight; // left to right, or taken from the text as drawText takes it
    bool operator==(const Key &other) const = default;
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, qHash(key.font), key.width, key.wraps, int(key.direction));
}

struct Laid
{
    std::shared_ptr<QTextLayout> layout;
    qreal height = 0;  // the line's height
    qreal width = 0;   // its natural width, as the text's bounds take it
    qreal advance = 0; // its advance, as the line is set by
    bool oneLine = false;
};

const Laid &laidOut(const Key &key)
{
    // The texts laid out lately, for the thread that draws them.
    thread_local FontBoundCache<Key, Laid> cache(1024);
    if (const Laid *found = cache.find(key))
        return *found;
    // As drawText lays a text out: in the painter's direction, set to the left (the alignment is applied to the
    // line after), as wide as the room when it wraps and without limit when it does not.
    Laid made;
    made.layout = std::make_shared<QTextLayout>(key.text, key.font);
    QTextOption option;
    option.setTextDirection(key.direction);
    option.setAlignment(Qt::AlignLeft);
    made.layout->setTextOption(option);
    made.layout->setCacheEnabled(true);
    made.layout->beginLayout();
    // Each line set on a whole pixel below the one before and the leading, the text as high as its lines' ascents
    // and descents (not their heights, which are rounded up).
    const qreal leading = QFontMetricsF(key.font).leading();
    qreal height = -leading;
    for (QTextLine line = made.layout->createLine(); line.isValid(); line = made.layout->createLine()) {
        line.setLineWidth(key.wraps ? qreal(std::max(0, key.width)) : qreal(0x01000000));
        height = qCeil(height + leading);
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
        made.width = std::max(made.width, line.naturalTextWidth());
    }
    made.layout->endLayout();
    made.height = height;
    made.oneLine = made.layout->lineCount() == 1;
    if (made.oneLine)
        made.advance = made.layout->lineAt(0).horizontalAdvance();
    return cache.insert(key, std::move(made));
}

// The laid-out text `draw` draws `text` from, or nothing when drawText is to draw it.
const Laid *plainText(QPainter *painter, const QRect &rect, int flags, const QString &text)
{
    constexpr int drawnByQt = Qt::AlignJustify | Qt::TextJustificationForced | Qt::TextWrapAnywhere
        | Qt::TextDontPrint | Qt::TextForceRightToLeft;
    if (text.isEmpty() || (flags & drawnByQt) || painter->pen().style() == Qt::NoPen)
        return nullptr;
    // Left to right: a painter's direction is taken from the text unless it is set, and a text that reads right to
    // left sets its line by its own start.
    const Qt::LayoutDirection direction
        = (flags & Qt::TextForceLeftToRight) ? Qt::LeftToRight : painter->layoutDirection();
    if (direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft()))
        return nullptr;
    const QFont &font = painter->font();
    if (font.underline() || font.overline() || font.strikeOut())
        return nullptr;
    const bool mnemonics = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator
            || u == QChar::ParagraphSeparator || (mnemonics && u == u'&'))
            return nullptr;
    }
    const bool wraps = flags & Qt::TextWordWrap;
    const Laid &laid = laidOut({text, font, wraps ? rect.width() : 0, wraps, direction});
    return laid.oneLine ? &laid : nullptr;
}

} // namespace

namespace LaidOutText {

bool drawsLaidOut(QPainter *painter, const QRect &rect, int flags, const QString &text)
{
    return plainText(painter, rect, flags, text) != nullptr;
}

void draw(QPainter *painter, const QRect &rect, int flags, const QString &text)
{
    const Laid *laid = plainText(painter, rect, flags, text);
    if (!laid) {
        painter->drawText(rect, flags, text);
        return;
    }
    const int aligned = int(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(flags)));
    const QRectF room(rect);
    qreal yoff = 0;
    if (aligned & Qt::AlignBottom)
        yoff = room.height() - laid->height;
    else if (aligned & Qt::AlignVCenter)
        yoff = (room.height() - laid->height) / 2;
    qreal boundsX = 0;
    if (aligned & Qt::AlignRight)
        boundsX = room.width() - laid->width;
    else if (aligned & Qt::AlignHCenter)
        boundsX = (room.width() - laid->width) / 2;
    const QRectF bounds(room.x() + boundsX, room.y() + yoff, laid->width, laid->height);
    const bool clips = !(flags & Qt::TextDontClip) && !room.contains(bounds);
    if (clips) {
        painter->save();
        painter->setClipRect(room, Qt::IntersectClip);
    }
    qreal xoff = 0;
    if (aligned & Qt::AlignRight)
        xoff = room.width() - laid->advance;
    else if (aligned & Qt::AlignHCenter)
        xoff = (room.width() - laid->advance) / 2;
    laid->layout->lineAt(0).draw(painter, QPointF(room.x() + xoff, room.y() + yoff));
    if (clips)
        painter->restore();
}

} // namespace LaidOutText
