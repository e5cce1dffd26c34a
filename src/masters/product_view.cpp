#include "masters/product_view.h"

#include "masters/product_code_creation.h"
#include "masters/product_codes.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "kit/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

productView::productView(QString prodCode, QString prodName, QString unit, QWidget *parent)
    : QWidget(parent)
    , m_prodCode(std::move(prodCode))
    , m_unit(std::move(unit))
{
    createLayout(prodName);
    connectHandlers();
}

void productView::createLayout(const QString &prodName)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *header = new QHBoxLayout;
    header->addWidget(Icons::label(Icons::edit));
    auto *title = new QLabel(QStringLiteral("Edit Product"));
    title->setFont(Theme::displayLarge());
    header->addWidget(title);
    header->addStretch();
    header->addWidget(new QLabel(Formatting::displayDate(QDate::currentDate())));
    outer->addLayout(header);

    auto *headingRow = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Enter Details"));
    heading->setFont(Theme::displayMedium());
    auto *code = new QLabel(m_prodCode);
    code->setAccessibleName(QStringLiteral("Product Code"));
    headingRow->addWidget(heading);
    headingRow->addStretch();
    headingRow->addWidget(code);
    outer->addLayout(headingRow);

    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    outer->addWidget(m_error, 0, Qt::AlignRight);

    auto *fields = new QHBoxLayout;
    m_name = new QLineEdit(prodName);
    m_name->setAccessibleName(QStringLiteral("Product Name"));
    m_name->setPlaceholderText(QStringLiteral("Product Name"));
    attachFormatters(m_name, UpperCaseTextFormatter());
    m_unitChoice = new QComboBox;
    m_unitChoice->setAccessibleName(QStringLiteral("Product Unit"));
    m_unitChoice->setPlaceholderText(QStringLiteral("Product Unit"));
    m_unitChoice->addItems(ProductCodes::units());
    // A unit that is none of the entries shows the hint, and is sent unchanged unless another is chosen.
    m_unitChoice->setCurrentIndex(m_unitChoice->findText(m_unit));
    auto *nameLabel = new QLabel(QStringLiteral("Product Name"));
    Theme::setBold(nameLabel);
    auto *nameColumn = new QVBoxLayout;
    nameColumn->addWidget(nameLabel);
    nameColumn->addWidget(m_name);
    fields->addLayout(nameColumn, 2);
    fields->addWidget(m_unitChoice, 1, Qt::AlignBottom);
    outer->addLayout(fields);

    const UpdateButtons buttons = updateButtonRow();
    m_update = buttons.update;
    m_back = buttons.back;
    m_updating.addControl(m_update);
    outer->addLayout(buttons.row);
    outer->addStretch();

    fillWith(this, new MyScaffold(body, QString(), this));
}

void productView::connectHandlers()
{
    connect(m_name, &QLineEdit::textChanged, this, [this]() { setError(QString()); });
    connect(m_unitChoice, &QComboBox::activated, this, [this](int index) { m_unit = m_unitChoice->itemText(index); });
    connect(m_update, &QPushButton::clicked, this, [this]() { updateProduct(); });
    connect(m_back, &QPushButton::clicked, this, [this]() { closeRoute(this); });
}

QCoro::Task<> productView::updateProduct()
{
    if (m_name->text().isEmpty()) {
        setError(ProductCodes::enterNameMessage);
        co_return;
    }
    auto lease = m_updating.start();
    if (!lease)
        co_return;
    const ProductUpdate outcome = co_await whileOpen(this, updateSupplierDetails(m_prodCode, m_name->text(), m_unit,
                                                                 QDate::currentDate()));
    lease.release();
    switch (outcome) {
    case ProductUpdate::Updated: {
        Alert *alert = openAlert(this, QStringLiteral("Product"), QStringLiteral("Updated Successfully"));
        connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
            if (answer == QLatin1String("OK"))
                openFresh<ProductCodeCreation>(this);
        });
        break;
    }
    case ProductUpdate::NameTaken:
        setError(nameTakenMessage);
        break;
    case ProductUpdate::NotSaved:
        setError(notSavedMessage);
        break;
    }
    Q_EMIT updateFinished(outcome);
}

void productView::setError(const QString &text)
{
    m_error->setText(text);
}

QString productView::errorText() const
{
    return m_error->text();
}
