/*
 * Shows one raw material stock row and sends a changed name for its product. The constructor fills
 * a form from the held row, with labels that depend on how the product name begins. UPDATE starts
 * a coroutine that checks the typed name, sends it together with the row's own code and unit, and
 * ends in an error line or in an alert that leads on to another route. A task slot keeps a second
 * update from starting while one is being sent.
 */
#include "purchase_returns/edit_raw_material.h"

#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "records/product_update.h"
#include "kit/entry_form.h"
#include "shell/navigation_actions.h"
#include "kit/text_formatters.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

EditRawMaterial::EditRawMaterial(RawMaterialStock stock, QWidget *parent)
    : EntryPage(parent)
    , m_stock(std::move(stock))
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title = addTitleRow(outer, EntryTitle{.text = QStringLiteral("Edit Raw Material"), .icon = Icons::edit,
                                                       .pointSize = 20, .refresh = false, .back = false});
    title->addStretch();
    auto *today = new QLabel(Formatting::displayDate(QDate::currentDate()));
    today->setAccessibleName(QStringLiteral("Date"));
    title->addWidget(today);

    addSectionHeading(outer, QStringLiteral("Enter Details"));
    addErrorLine(outer, Qt::AlignRight);
    QList<EntryField> fields;
    for (const QString &label : shownLabels(m_stock.prodName))
        fields << EntryField{.label = label, .formatters = formatters(UpperCaseTextFormatter())};
    m_form = new EntryForm(fields, {.buttons = {{updateText, QColor(Qt::darkGreen)}, {backText, QColor(Qt::blue)}},
                                    .fieldWidth = 240});
    outer->addWidget(m_form);
    outer->addStretch();
    // The form holds only the labels shownLabels chose, so a GSM row has no Quantity field and the
    // other rows have neither S.No nor Weight, though a value is given here for each.
    m_form->setValue(codeLabel, m_stock.prodCode);
    m_form->setValue(nameLabel, m_stock.prodName);
    m_form->setValue(qtyLabel, m_stock.qty);
    m_form->setValue(sNoLabel, m_stock.sNo);
    m_form->setValue(weightLabel, m_stock.totalweight);
    m_updating.addControl(m_form->button(updateText));
    finishPage(body, route);

    // textEdited is raised by typing and not by setting a value in code, so filling the form
    // leaves the error line alone.
    for (const QString &label : m_form->labels()) {
        if (auto *field = m_form->inputAs<QLineEdit>(label))
            connect(field, &QLineEdit::textEdited, this, [this] { setErrorText(QString()); });
    }
    connect(m_form->button(updateText), &QPushButton::clicked, this, [this] { update(); });
    connect(m_form->button(backText), &QPushButton::clicked, this, [this] { closeRoute(this); });
}

// m_stock is not written after construction, so the new page starts from the row as it was opened
// and not from the typed name.
QWidget *EditRawMaterial::freshEntry() const
{
    return new EditRawMaterial(m_stock);
}

// The prefix is matched with its case: "GSM 120" shows serial number and weight, while "gsm 120"
// shows the quantity.
QStringList EditRawMaterial::shownLabels(const QString &prodName)
{
    if (prodName.startsWith(QStringLiteral("GSM")))
        return {codeLabel, nameLabel, sNoLabel, weightLabel};
    return {codeLabel, nameLabel, qtyLabel};
}

QCoro::Task<> EditRawMaterial::update()
{
    // The lease lives in this coroutine, so the return on an empty name gives it up as well.
    auto lease = m_updating.start();
    if (!lease)
        co_return;
    const QString name = m_form->value(nameLabel);
    if (name.isEmpty()) {
        setErrorText(QStringLiteral("* Enter a Product Name"));
        co_return;
    }
    // The code, the unit and the stock are the row's as opened: only the name is sent as typed.
    const ProductUpdate result = co_await whileOpen(this, updateSupplierDetails(m_stock.prodCode, name, m_stock.unit, QDate::currentDate()));
    // The slot is freed before the alert waits for its answer. The signal goes out for a refused
    // update too, before the error line is set.
    lease.release();
    Q_EMIT updateFinished();
    if (result == ProductUpdate::NameTaken) {
        setErrorText(nameTaken);
        co_return;
    }
    if (result == ProductUpdate::NotSaved) {
        setErrorText(notSaved);
        co_return;
    }
    const QStringList buttons{QStringLiteral("OK")};
    const QString answer = co_await whileOpen(this, showAlert(this, QStringLiteral("Product"), QStringLiteral("Updated Successfully"), buttons));
    if (answer == QStringLiteral("OK"))
        openRoute(this, QStringLiteral("product_code_creation"));
}
