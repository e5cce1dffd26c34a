/*
 * Turns the icon face's glyphs into fonts, icons and the contents of buttons and labels. The face
 * is resolved once, at the first call that needs it, and font() is the way the drawing and text
 * functions reach it. putPicture() takes another path: it first asks for a picture compiled into
 * the program, and falls back to the face only when there is none. The widgets are changed in
 * place, so a glyph, size or colour that changes later needs another call.
 */
#include "platform/icons.h"

#include "platform/font_provider.h"
#include "platform/made_glyphs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Icons {

const QList<Named> &all()
{
    // Built at the first call and kept for the life of the process, so the returned reference
    // stays valid. A glyph added to the header needs its row here too, or whoever walks this list
    // passes over it.
    static const QList<Named> named = {
        {view, QStringLiteral("visibility")},
        {hidden, QStringLiteral("visibility_off")},
        {edit, QStringLiteral("edit")},
        {remove, QStringLiteral("delete")},
        {close, QStringLiteral("close")},
        {add, QStringLiteral("add")},
        {firstPage, QStringLiteral("first_page")},
        {previousPage, QStringLiteral("chevron_left")},
        {nextPage, QStringLiteral("chevron_right")},
        {lastPage, QStringLiteral("last_page")},
        {refresh, QStringLiteral("refresh")},
        {back, QStringLiteral("arrow_back")},
        {calendar, QStringLiteral("calendar_today")},
        {menu, QStringLiteral("menu")},
        {search, QStringLiteral("search")},
        {save, QStringLiteral("save")},
        {cart, QStringLiteral("shopping_cart")},
        {check, QStringLiteral("check")},
        {tag, QStringLiteral("local_offer")},
        {list, QStringLiteral("list")},
        {print, QStringLiteral("print")},
        {note, QStringLiteral("description")},
        {home, QStringLiteral("home")},
        {purchase, QStringLiteral("shopping_basket")},
        {sales, QStringLiteral("receipt")},
        {masters, QStringLiteral("ac_unit")},
        {report, QStringLiteral("assignment")},
        {settings, QStringLiteral("settings")},
        {delivery, QStringLiteral("local_shipping")},
        {employee, QStringLiteral("person")},
        {shift, QStringLiteral("access_time")},
        {dailyWork, QStringLiteral("event")},
        {stock, QStringLiteral("storage")},
        {rawMaterial, QStringLiteral("category")},
        {attendance, QStringLiteral("fingerprint")},
        {punches, QStringLiteral("build")},
        {salary, QStringLiteral("account_balance_wallet")},
        {sun, QStringLiteral("wb_sunny")},
        {moon, QStringLiteral("brightness_3")},
        {dashboard, QStringLiteral("dashboard")},
        {editAttributes, QStringLiteral("edit_attributes")},
        {accountBalance, QStringLiteral("account_balance")},
        {calculator, QStringLiteral("calculate")},
        {rupee, QStringLiteral("currency_rupee")},
    };
    return named;
}

namespace {

// The face's files are the process's once added, so one provider of the default roots serves every screen.
const FontProvider::Resolved &iconFace()
{
    // A failed resolve is kept just like a successful one: font files that appear later are not
    // looked for again until the program restarts.
    static const FontProvider::Resolved resolved = FontProvider().resolve(FontProvider::materialIcons);
    return resolved;
}

} // namespace

bool available()
{
    return iconFace().loaded();
}

QFont font(qreal pointSize)
{
    // Without a loaded file the face is still asked for by its name, which a copy installed on the
    // system can answer.
    QFont face(available() ? iconFace().family : FontProvider::materialIcons);
    face.setPointSizeF(pointSize);
    // Icons are pictures: neither synthesised bold nor a text face's glyph in their place.
    face.setStyleStrategy(QFont::NoFontMerging);
    return face;
}

QIcon icon(const QString &glyph, const QColor &colour, int side)
{
    QPixmap picture(side, side);
    // A new pixmap holds undefined pixels, so it is cleared before the glyph goes on top.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont face = font();
    // Replaces the point size font() set, so that the glyph follows the square's pixels and not
    // the screen's resolution.
    face.setPixelSize(side);
    painter.setFont(face);
    painter.setPen(colour);
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    // The painter must let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(picture);
}

void put(QAbstractButton *button, const QString &glyph, qreal pointSize)
{
    button->setFont(font(pointSize));
    button->setText(glyph);
}

void putPicture(QAbstractButton *button, const QString &glyph, qreal pointSize)
{
    // The square the face's glyph fills on this screen: its point size in the screen's pixels.
    const int side = int(std::ceil(pointSize * button->logicalDpiY() / 72.0));
    // At 96 dots an inch 14 points are 18.67 pixels, rounded up to 19, while 16.5 points are
    // exactly 22. The colour is the palette's at this moment; a later change of palette does not
    // recolour the picture.
    const QImage made =
        MadeGlyphs::made(glyph, side, button->devicePixelRatioF(), button->palette().color(QPalette::ButtonText));
    if (made.isNull()) {
        // A picture left from an earlier call would otherwise stand beside the glyph's text.
        button->setIcon(QIcon());
        put(button, glyph, pointSize);
        return;
    }
    button->setText(QString());
    button->setIcon(QIcon(QPixmap::fromImage(made)));
    // The style's own icon size could otherwise shrink the picture away from the size it was drawn
    // at.
    button->setIconSize(QSize(side, side));
}

void put(QLabel *label, const QString &glyph, qreal pointSize)
{
    label->setFont(font(pointSize));
    label->setText(glyph);
}

QLabel *label(const QString &glyph, qreal pointSize)
{
    // Made without a parent: the caller owns it until a layout or a parent widget takes it.
    auto *shown = new QLabel;
    put(shown, glyph, pointSize);
    return shown;
}

} // namespace Icons
