#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;

// The icons of the screens, as glyphs of the Material Icons face that scripts/install-fonts ships in assets/fonts.
// A screen never writes an emoji or a symbol of a text face for an icon: no face we ship has those, and they drew
// as empty boxes. Put a glyph on a control with Icons::put (it sets the icon face too), draw it with Icons::font,
// or hand a QAction or a line edit Icons::icon.
namespace Icons {

// Each glyph is the code point the face gives the icon named beside it (its ligature name in the face).
inline const QString view = QStringLiteral("\uE8F4");          // visibility
inline const QString hidden = QStringLiteral("\uE8F5");        // visibility_off
inline const QString edit = QStringLiteral("\uE3C9");          // edit
inline const QString remove = QStringLiteral("\uE872");        // delete
inline const QString close = QStringLiteral("\uE5CD");         // close
inline const QString add = QStringLiteral("\uE145");           // add
inline const QString firstPage = QStringLiteral("\uE5DC");     // first_page
inline const QString previousPage = QStringLiteral("\uE5CB");  // chevron_left
inline const QString nextPage = QStringLiteral("\uE5CC");      // chevron_right
inline const QString lastPage = QStringLiteral("\uE5DD");      // last_page
inline const QString refresh = QStringLiteral("\uE5D5");       // refresh
inline const QString back = QStringLiteral("\uE5C4");          // arrow_back
inline const QString calendar = QStringLiteral("\uE935");      // calendar_today
inline const QString menu = QStringLiteral("\uE5D2");          // menu
inline const QString search = QStringLiteral("\uE8B6");        // search
inline const QString save = QStringLiteral("\uE161");          // save
inline const QString cart = QStringLiteral("\uE8CC");          // shopping_cart
inline const QString check = QStringLiteral("\uE5CA");         // check
inline const QString tag = QStringLiteral("\uE54E");           // local_offer
inline const QString list = QStringLiteral("\uE896");          // list
inline const QString print = QStringLiteral("\uE8AD");         // print
inline const QString note = QStringLiteral("\uE873");          // description
// Menu groups and dashboard tiles.
inline const QString home = QStringLiteral("\uE88A");          // home
inline const QString purchase = QStringLiteral("\uE8CB");      // shopping_basket
inline const QString sales = QStringLiteral("\uE8B0");         // receipt
inline const QString masters = QStringLiteral("\uEB3B");       // ac_unit
inline const QString report = QStringLiteral("\uE85D");        // assignment
inline const QString settings = QStringLiteral("\uE8B8");      // settings
inline const QString delivery = QStringLiteral("\uE558");      // local_shipping
inline const QString employee = QStringLiteral("\uE7FD");      // person
inline const QString shift = QStringLiteral("\uE192");         // access_time
inline const QString dailyWork = QStringLiteral("\uE878");     // event
inline const QString stock = QStringLiteral("\uE1DB");         // storage
inline const QString rawMaterial = QStringLiteral("\uE574");   // category
inline const QString attendance = QStringLiteral("\uE90D");    // fingerprint
inline const QString punches = QStringLiteral("\uE869");       // build
inline const QString salary = QStringLiteral("\uE850");        // account_balance_wallet
inline const QString sun = QStringLiteral("\uE430");           // wb_sunny
inline const QString moon = QStringLiteral("\uE3A8");          // brightness_3
inline const QString dashboard = QStringLiteral("\uE871");     // dashboard
inline const QString editAttributes = QStringLiteral("\uE578"); // edit_attributes
// Account balances.
inline const QString accountBalance = QStringLiteral("\uE84F"); // account_balance
inline const QString calculator = QStringLiteral("\uEA5F");     // calculate
inline const QString rupee = QStringLiteral("\uEAF7");          // currency_rupee

struct Named
{
    QString glyph;
    QString ligature;  // the icon's name in the face
};
// Every glyph above with its name in the face, for the check that the loaded face draws each of them.
const QList<Named> &all();

// The icon face at a size; its family is the loaded file's, or "Material Icons" when no file was found.
QFont font(qreal pointSize = 14);
// Whether the icon face was found and loaded.
bool available();
// The glyph drawn on a transparent square, for a QAction or a line edit's action.
QIcon icon(const QString &glyph, const QColor &colour = QColor(0x42, 0x42, 0x42), int side = 24);

// Shows the glyph in the icon face on a button or label; the control keeps its other font settings.
void put(QAbstractButton *button, const QString &glyph, qreal pointSize = 14);
void put(QLabel *label, const QString &glyph, qreal pointSize = 14);
// Shows the glyph on a button as the picture the build drew of it (MadeGlyphs, platform/made_glyphs.h) in the
// button's text colour, when it drew one at the size the face would draw it there, else as put() does: for a
// control of the window's first frame, which then adds no icon face.
void putPicture(QAbstractButton *button, const QString &glyph, qreal pointSize);
// A new label showing the glyph, for the icon before a page's title.
QLabel *label(const QString &glyph, qreal pointSize = 20);

} // namespace Icons
