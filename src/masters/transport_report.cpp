#include "masters/transport_report.h"

#include "platform/icons.h"
#include "platform/table_source.h"
#include "kit/list_table_view.h"
#include "shell/my_scaffold.h"
#include "shell/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The list's one empty row; its edit and delete icons have nothing to act on yet, so a click on them does nothing.
class PlaceholderRows : public TableSource
{
public:
    using TableSource::TableSource;
    int rowCount() const override { return 1; }
    QStringList headings() const override { return {QStringLiteral("Transport No"), QStringLiteral("Action")}; }
    TableCell cell(int, int column) const override
    {
        if (column == 0)
            return TableCell::ofText(QString());
        return TableCell::ofActions({CellAction{Icons::edit, QStringLiteral("Edit"), Qt::darkGreen},
                                     CellAction{Icons::remove, QStringLiteral("Delete"), Qt::red}});
    }
};
} // namespace

TransportReport::TransportReport(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Transport No Report"));
    title->setFont(Theme::displayLarge());
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto *table = new ListTableView(new PlaceholderRows(this), {300, 140});
    column->addWidget(table, 0, Qt::AlignHCenter);
    column->addStretch();
    fillWith(this, new MyScaffold(body, QStringLiteral("transport_entry"), this));
}
