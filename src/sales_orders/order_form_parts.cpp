#include "sales_orders/order_form_parts.h"

#include "platform/assets.h"
#include "platform/dialogs.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/form_buttons.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace OrderFormParts {

QHBoxLayout *titleBand(const QString &title)
{
    auto *band = new QHBoxLayout;
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(assetPath(QStringLiteral("assets/delivery.png"))).scaled(25, 25));
    auto *label = new QLabel(title);
    label->setStyleSheet(QStringLiteral("font-size: 25pt; font-weight: bold;"));
    band->addWidget(picture);
    band->addWidget(label);
    band->addStretch();
    return band;
}

QLabel *heading(const QString &text, int pointSize)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: %1pt; font-weight: bold;").arg(pointSize));
    return label;
}

QPushButton *addButtonRow(QBoxLayout *column, QWidget *screen, const QString &mainText,
                          std::function<QWidget *()> reopen)
{
    const FormButtons buttons = formButtonRow(mainText);
    QPushButton *main = buttons.main;
    QPushButton *reset = buttons.reset;
    QPushButton *cancel = buttons.cancel;
    Theme::styleRaised(cancel, QColor(0xE5, 0x39, 0x35)); // the order forms' own red
    column->addLayout(buttons.row);

    QObject::connect(reset, &QPushButton::clicked, screen, [screen, reopen] {
        Alert *confirmation = openConfirmation(screen, QStringLiteral("Confirmation"),
                                               QStringLiteral("Do you want to Reset?"), QStringLiteral("Yes"),
                                               QStringLiteral("No"));
        QPointer<QWidget> self = screen;
        QObject::connect(confirmation, &Alert::finishedWith, screen, [self, reopen](const QString &answer) {
            if (self && answer == QLatin1String("Yes"))
                openScreen(self, reopen());
        });
    });
    QObject::connect(cancel, &QPushButton::clicked, screen, [screen] { showCancelConfirmation(screen); });
    return main;
}

void alertInvoicedOrder(QWidget *screen, QLineEdit *orderNumber)
{
    const QStringList buttons{QStringLiteral("OK")};
    Alert *alert = openAlert(screen, QStringLiteral("Alert"), QStringLiteral("Invoice generated For this order"),
                             buttons, false);
    QPointer<QLineEdit> field = orderNumber;
    QObject::connect(alert, &Alert::finishedWith, screen, [field] {
        if (field)
            field->clear();
    });
}

bool fillCustomerFields(const CustomerFieldEdits &fields, const QList<QJsonObject> &customers, const QString &name)
{
    const SalesOrderRules::CustomerFill fill = SalesOrderRules::customerFillByName(customers, name);
    fields.code->setText(fill.custCode);
    fields.address->setText(fill.custAddress);
    fields.mobile->setText(fill.custMobile);
    fields.gstin->setText(fill.gstin);
    return fill.known;
}

void fillFromCustomerDetails(const CustomerFieldEdits &fields, QLineEdit *pincode, const QList<QJsonObject> &details,
                             const QString &code, bool emptyPincode)
{
    const std::optional<QJsonObject> record =
        code.isEmpty() ? std::nullopt : SalesOrderRules::customerWithCode(details, code);
    if (!record) {
        fields.mobile->clear();
        fields.address->clear();
        if (emptyPincode)
            pincode->clear();
        fields.gstin->clear();
        return;
    }
    fields.mobile->setText(rowText(*record, QStringLiteral("custMobile")));
    fields.address->setText(rowText(*record, QStringLiteral("custAddress")));
    pincode->setText(rowText(*record, QStringLiteral("pincode")));
    fields.gstin->setText(rowText(*record, QStringLiteral("gstin")));
}

} // namespace OrderFormParts
