#include "shell/home.h"

#include "platform/icons.h"
#include "platform/laid_out_text.h"
#include "platform/navigator.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/screen_factory.h"
#include "shell/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A row of tiles that wraps onto further lines when the window is narrow.
class FlowRow : public QWidget
{
public:
    FlowRow()
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(QWidget *tile)
    {
        tile->setParent(this);
        m_items << tile;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override { return {850, arrange(850, false)}; }
    QSize minimumSizeHint() const override { return {tileSize().width() + 2 * gap, arrange(width(), false)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        arrange(width(), true);
        setMinimumHeight(arrange(width(), false));
    }

private:
    static constexpr int gap = 12;
    QSize tileSize() const { return m_items.isEmpty() ? QSize() : m_items.first()->minimumSize(); }
    int arrange(int width, bool place) const
    {
        int x = gap, y = gap, rowHeight = 0;
        for (QWidget *item : m_items) {
            const QSize size = item->minimumSize().expandedTo(item->sizeHint()).boundedTo(item->maximumSize());
            if (x + size.width() > width && x > gap) {
                x = gap;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + gap;
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight + gap;
    }
    QList<QWidget *> m_items;
};

// One group of tiles under its title: a thin grey frame with rounded corners that starts below the top, the title
// standing on its upper edge at the left. The group and its tiles draw themselves: a style sheet on either would give
// every tile and label under it a style of its own, which made the dashboard's constructor take a frame.
class TileGroup : public QWidget
{
public:
    explicit TileGroup(const QString &title)
        : m_title(title)
    {
        setAccessibleName(title);
        // Room for the title above the frame's upper edge and for the frame's line, then the layout's own margins.
        setContentsMargins(frameLine, frameTop + frameLine, frameLine, frameLine);
    }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QFont heading = titleFont();
        const QFontMetrics metrics(heading);
        // The title keeps a little room on each side, where the frame's line is left out.
        const QRect titleArea(titleLeft, 0, titleBefore + metrics.horizontalAdvance(m_title) + titleAfter, metrics.height());
        QPainter painter(this);
        painter.save();
        painter.setClipRegion(QRegion(rect()) - titleArea);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(128, 128, 128), frameLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect().adjusted(0, frameTop, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), frameRadius,
                                frameRadius);
        painter.restore();
        painter.setFont(heading);
        painter.setPen(palette().color(QPalette::WindowText));
        LaidOutText::draw(&painter, titleArea.adjusted(titleBefore, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_title);
    }

private:
    static constexpr int frameTop = 24;
    static constexpr int frameLine = 1;
    static constexpr int frameRadius = 6;
    static constexpr int titleLeft = 16;
    static constexpr int titleBefore = 4;
    static constexpr int titleAfter = 3;
    // The title in the page's own face, 25 points and bold; the tiles keep the page's font.
    QFont titleFont() const
    {
        QFont heading = font();
        heading.setPointSize(25);
        heading.setBold(true);
        return heading;
    }
    QString m_title;
};

// A tile: a card of the tile's colour with rounded corners under its icon and label.
class DashboardCard : public QPushButton
{
public:
    explicit DashboardCard(const QColor &colour)
        : m_colour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        if (hasFocus())
            Theme::drawFocusRing(painter, QRectF(rect()), Theme::focusedBorder, cornerRadius);
    }

private:
    static constexpr int cornerRadius = 15;
    QColor m_colour;
};

QList<DashboardTile> buildTiles()
{
    const QString sales = QStringLiteral("Sale/Purchase");
    const QString master = QStringLiteral("Master");
    const QString attendance = QStringLiteral("Attendance");
    return {
        {sales, QStringLiteral(" Sales order"), Icons::add, QStringLiteral("Purchaseorder"), {}},
        {sales, QStringLiteral("      Sales      "), Icons::sales, QStringLiteral("EntrySales"), {}},
        {sales, QStringLiteral("        Dc       "), Icons::delivery, QStringLiteral("Dc"), {}},
        {sales, QStringLiteral("        Po        "), Icons::add, QStringLiteral("PoCreation"), {}},
        {sales, QStringLiteral("   Purchase   "), Icons::purchase, QStringLiteral("Purchase"), {}},
        {master, QStringLiteral(" Employee  "), Icons::employee, QStringLiteral("EmployeeProfileUpdate"), {}},
        {master, QStringLiteral("      Shift        "), Icons::shift, QStringLiteral("ShiftCreation"), {}},
        {master, QStringLiteral(" Daily work "), Icons::dailyWork, QStringLiteral("DailyWorkStatus"), {}},
        {master, QStringLiteral("      Stock     "), Icons::stock, QStringLiteral("ProductionEntry"), {}},
        {master, QStringLiteral("Raw material"), Icons::rawMaterial, QStringLiteral("RawMaterialStockEntries"), {}},
        {attendance, QStringLiteral("Attendance"), Icons::attendance, QStringLiteral("AttendanceReport"), {}},
        {attendance, QStringLiteral("  Punches   "), Icons::punches, QStringLiteral("Punch"), {}},
        {attendance, QStringLiteral("    Salary    "), Icons::salary, QStringLiteral("SalaryCalculation"), {}},
    };
}
} // namespace

const QList<DashboardTile> &dashboardTiles()
{
    static const QList<DashboardTile> tiles = buildTiles();
    return tiles;
}

Home::Home(QWidget *parent)
    : QWidget(parent)
{
    // Going back stops at the dashboard: beneath it lies only the login.
    setProperty(Navigator::noWayBackProperty, true);
    // A page of tiles alone: the keys start on the first tile.
    setProperty(Navigator::firstControlFocusProperty, true);
    // White through the palette: a style sheet on the body would give every tile under it a style of its own.
    auto *body = new QWidget;
    QPalette white = body->palette();
    white.setColor(QPalette::Window, Qt::white);
    body->setPalette(white);
    body->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(body);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    const QStringList groups{QStringLiteral("Sale/Purchase"), QStringLiteral("Master"), QStringLiteral("Attendance")};
    for (const QString &group : groups) {
        auto *box = new TileGroup(group);
        box->setMaximumWidth(850);
        box->setMinimumWidth(300);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(9, 9, 9, 9);
        auto *row = new FlowRow;
        for (const DashboardTile &tile : dashboardTiles()) {
            if (tile.group != group)
                continue;
            const QString screenClass = tile.screen;
            auto create = tile.create ? tile.create
                                      : [screenClass](QWidget *parent) { return createScreen(screenClass, parent); };
            const QList<QColor> colors{QColor(0, 0, 0, 0x42)};
            row->add(buildDashboardItem(colors, tile.icon, [this, create] {
                // Made under the navigator that shows it, so that putting it up moves nothing.
                if (QWidget *screen = create(Navigator::of(this)))
                    openScreen(this, screen);
            }, tile.label));
        }
        boxLayout->addWidget(row);
        column->addWidget(box);
    }
    column->addSpacing(40);

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QPushButton *Home::buildDashboardItem(const QList<QColor> &colors, const QString &icon, std::function<void()> onTap,
                                      const QString &label)
{
    auto *card = new DashboardCard(colors.value(0, QColor(0, 0, 0, 0x42)));
    card->setAccessibleName(label);
    card->setObjectName(label);
    card->setFixedSize(150, 110);
    card->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(card);
    layout->setAlignment(Qt::AlignCenter);
    // The icon and the label in white on the card. A label under a button draws in the button's text colour.
    QPalette whiteText = card->palette();
    whiteText.setColor(QPalette::ButtonText, Qt::white);
    card->setPalette(whiteText);
    auto *iconLabel = new QLabel;
    Icons::put(iconLabel, icon, 40);
    iconLabel->setAccessibleName(label + QStringLiteral(" icon"));
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *text = new QLabel(label);
    text->setAlignment(Qt::AlignCenter);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(iconLabel);
    layout->addSpacing(10);
    layout->addWidget(text);
    connect(card, &QPushButton::clicked, this, std::move(onTap));
    m_tiles << card;
    return card;
}

QPushButton *Home::tile(const QString &label) const
{
    for (QPushButton *t : m_tiles) {
        if (t->accessibleName() == label)
            return t;
    }
    return nullptr;
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(Home)
