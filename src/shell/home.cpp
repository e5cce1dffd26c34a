#include "shell/home.h"

#include "platform/icons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/screen_factory.h"

#include <QGroupBox>
#include <QLabel>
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
        auto *box = new QGroupBox(group);
        box->setMaximumWidth(850);
        box->setMinimumWidth(300);
        box->setStyleSheet(QStringLiteral("QGroupBox { font-size: 25pt; font-weight: bold; border: 1px solid grey; "
                                          "border-radius: 6px; margin-top: 24px; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: 16px; }"));
        auto *boxLayout = new QVBoxLayout(box);
        auto *row = new FlowRow;
        for (const DashboardTile &tile : dashboardTiles()) {
            if (tile.group != group)
                continue;
            const QString screenClass = tile.screen;
            auto create = tile.create ? tile.create : [screenClass] { return createScreen(screenClass); };
            const QList<QColor> colors{QColor(0, 0, 0, 0x42)};
            row->add(buildDashboardItem(colors, tile.icon, [this, create] {
                if (QWidget *screen = create())
                    openScreen(this, screen);
            }, tile.label));
        }
        boxLayout->addWidget(row);
        column->addWidget(box);
    }
    column->addSpacing(40);

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

QPushButton *Home::buildDashboardItem(const QList<QColor> &colors, const QString &icon, std::function<void()> onTap,
                                      const QString &label)
{
    auto *card = new QPushButton;
    card->setAccessibleName(label);
    card->setObjectName(label);
    card->setFixedSize(150, 110);
    card->setCursor(Qt::PointingHandCursor);
    const QColor color = colors.value(0, QColor(0, 0, 0, 0x42));
    card->setStyleSheet(QStringLiteral("QPushButton { background: rgba(%1, %2, %3, %4); border-radius: 15px; }")
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue())
                            .arg(color.alpha()));
    auto *layout = new QVBoxLayout(card);
    layout->setAlignment(Qt::AlignCenter);
    QPalette whiteText = card->palette();
    whiteText.setColor(QPalette::WindowText, Qt::white);
    auto *iconLabel = new QLabel;
    Icons::put(iconLabel, icon, 24);
    iconLabel->setAccessibleName(label + QStringLiteral(" icon"));
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setPalette(whiteText);
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *text = new QLabel(label);
    text->setAlignment(Qt::AlignCenter);
    text->setPalette(whiteText);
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
