#include "masters/product_code_creation.h"

#include "masters/party_form_helpers.h"
#include "masters/product_view.h"
#include "masters/register_list_documents.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/snack_bar.h"
#include "shell/entry_page.h"
#include "shell/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/text_formatters.h"
#include "shell/theme.h"
#include "shell/record_requests.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString editAction = QStringLiteral("Edit");
const QString listPath = QStringLiteral("fetch_productCode/");
const QString lastCodePath = QStringLiteral("get_product_code");
const QString insertPath = QStringLiteral("productcode_creation");
const QString codeKey = QStringLiteral("prodCode");
const QString nameKey = QStringLiteral("prodName");
const QString unitKey = QStringLiteral("unit");
constexpr int rowsPerPage = 5;

// The last product code of a get_product_code answer ("" for an empty register), or the alert text.
struct LastCode
{
    QString code;
    QString failure;
};
LastCode lastCodeOf(const HttpReply &reply)
{
    if (reply.status == 0)
        return {{}, QStringLiteral("An error occurred: ") + reply.error};
    if (!reply.ok())
        return {{}, QStringLiteral("Failed to fetch data")};
    const QJsonDocument document = reply.json();
    if (!document.isArray())
        return {{}, QStringLiteral("An error occurred: the product codes are not a list")};
    const QJsonArray records = document.array();
    if (records.isEmpty())
        return {};
    const QJsonValue code = records.last().toObject().value(codeKey);
    // A last record without a code cannot be told from an empty register: it must not restart the series.
    if (!code.isString() || code.toString().isEmpty())
        return {{}, QStringLiteral("An error occurred: the last product has no product code")};
    return {code.toString(), {}};
}
} // namespace

// One row per product: its place in the list from 1, code, name, unit and the edit action.
class ProductCodeCreation::YourDataTableSource : public TableSource
{
public:
    explicit YourDataTableSource(ProductCodeCreation *screen)
        : TableSource(screen)
        , m_screen(screen)
    {
    }
    int rowCount() const override { return int(m_screen->m_products.size()); }
    QStringList headings() const override
    {
        return {QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("         Product Name"),
                QStringLiteral("Unit"), QStringLiteral(" Action")};
    }
    TableCell cell(int row, int column) const override
    {
        if (row < 0 || row >= rowCount())
            return {};
        const ProductRow &product = m_screen->m_products.at(row);
        switch (column) {
        case 0:
            return TableCell::ofText(QString::number(row + 1));
        case 1:
            return TableCell::ofText(product.value(codeKey).toString());
        case 2:
            return TableCell::ofText(product.value(nameKey).toString());
        case 3:
            return TableCell::ofText(product.value(unitKey).toString());
        case 4:
            return TableCell::ofAction({Icons::edit, editAction, Qt::darkGreen, true,
                                        QStringLiteral("Edit ") + product.value(codeKey).toString()});
        default:
            return {};
        }
    }

private:
    ProductCodeCreation *m_screen;
};

ProductCodeCreation::ProductCodeCreation(QWidget *parent)
    : QWidget(parent)
    , m_createdAt(QDateTime::currentDateTime())
{
    createLayout();
    connectHandlers();
    fetchData();
    ponumfetch();
}

void ProductCodeCreation::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *header = new QHBoxLayout;
    header->addWidget(Icons::label(Icons::edit));
    auto *title = new QLabel(QStringLiteral("Product Creation"));
    title->setFont(Theme::displayLarge());
    header->addWidget(title);
    m_refresh = iconButton(Icons::refresh, QStringLiteral("Refresh"));
    m_back = iconButton(Icons::back, QStringLiteral("Back"));
    header->addWidget(m_refresh);
    header->addWidget(m_back);
    header->addStretch();
    header->addWidget(new QLabel(Formatting::displayDate(m_createdAt.date())));
    outer->addLayout(header);

    auto *headingRow = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Enter Details"));
    heading->setFont(Theme::displayMedium());
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    headingRow->addWidget(heading);
    headingRow->addStretch();
    headingRow->addWidget(m_error);
    outer->addLayout(headingRow);

    auto *fields = new QHBoxLayout;
    m_code = new QLineEdit;
    m_code->setReadOnly(true);
    m_code->setAccessibleName(QStringLiteral("Product Code"));
    m_name = new QLineEdit;
    m_name->setAccessibleName(QStringLiteral("Product Name"));
    m_name->setPlaceholderText(QStringLiteral("Product Name"));
    attachFormatters(m_name, UpperCaseTextFormatter(), FirstLetterFormatter());
    m_unitChoice = new QComboBox;
    m_unitChoice->setAccessibleName(QStringLiteral("Product Unit"));
    m_unitChoice->setPlaceholderText(QStringLiteral("Product Unit"));
    m_unitChoice->addItems(ProductCodes::units());
    m_unitChoice->setCurrentIndex(-1);
    fields->addWidget(m_code, 1);
    fields->addWidget(labelledField(QStringLiteral("Product Name"), m_name).cell, 2);
    fields->addWidget(m_unitChoice, 1);
    outer->addLayout(fields);

    const FormButtons buttons = formButtonRow(QStringLiteral("SAVE"));
    m_save = buttons.main;
    m_reset = buttons.reset;
    m_cancel = buttons.cancel;
    outer->addLayout(buttons.row);

    auto *listHeading = new QLabel(QStringLiteral("Product Details"));
    listHeading->setFont(Theme::displayMedium());
    outer->addWidget(listHeading, 0, Qt::AlignHCenter);
    m_source = new YourDataTableSource(this);
    m_table = new PaginatedDataTable;
    connect(m_table, &PaginatedDataTable::rowAction, this, [this](int row, const QString &action) {
        if (action == editAction && row >= 0 && row < m_products.size())
            openEdit(m_products.at(row));
    });
    m_table->setRowsPerPage(rowsPerPage);
    m_table->setSource(m_source);
    outer->addWidget(m_table);

    m_print = new QPushButton(QStringLiteral("Print"));
    Theme::styleRaised(m_print);
    outer->addWidget(m_print, 0, Qt::AlignHCenter);
    outer->addStretch();

    showCode();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void ProductCodeCreation::connectHandlers()
{
    connect(m_name, &QLineEdit::textChanged, this, [this]() { setError(QString()); });
    connect(m_unitChoice, &QComboBox::activated, this, [this](int index) {
        m_unit = m_unitChoice->itemText(index);
    });
    connect(m_save, &QPushButton::clicked, this, [this]() { save(); });
    connect(m_reset, &QPushButton::clicked, this, [this]() { openScreen(this, new ProductCodeCreation); });
    connect(m_refresh, &QToolButton::clicked, this, [this]() { openScreen(this, new ProductCodeCreation); });
    connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
    connect(m_print, &QPushButton::clicked, this, [this]() {
        QJsonArray records;
        for (const ProductRow &product : std::as_const(m_products))
            records.append(product);
        openScreen(this, new ProductOverallReport(records));
    });
}

QCoro::Task<> ProductCodeCreation::fetchData()
{
    QPointer<ProductCodeCreation> self = this;
    const HttpReply reply = co_await DataServer::shared().get(listPath);
    if (!self)
        co_return;
    const QJsonDocument document = reply.json();
    if (!reply.ok()) {
        console(QStringLiteral("Error: ") + reply.failure());
    } else if (!document.isArray()) {
        console(QStringLiteral("Error: the product list is not a list"));
    } else {
        m_products = ProductCodes::distinctByCode(document.array());
        console(QStringLiteral("Data: %1 records").arg(m_products.size()));
        m_productsArrived = true;
        m_source->notifyChanged();
    }
    Q_EMIT productsLoaded();
}

QCoro::Task<> ProductCodeCreation::ponumfetch()
{
    QPointer<ProductCodeCreation> self = this;
    const HttpReply reply = co_await DataServer::shared().get(lastCodePath);
    if (!self)
        co_return;
    LastCode last = lastCodeOf(reply);
    if (last.failure.isEmpty() && !ProductCodes::nextCode(last.code))
        last.failure = QStringLiteral("An error occurred: the product code %1 does not end in a number").arg(last.code);
    if (!last.failure.isEmpty()) {
        m_codeArrived = false;
        m_nextCode.clear();
        showCode();
        openAlert(this, QStringLiteral("Error"), last.failure);
        Q_EMIT codeLoaded();
        co_return;
    }
    m_lastCode = last.code;
    m_codeArrived = true;
    m_nextCode = generateId();
    showCode();
    Q_EMIT codeLoaded();
}

QString ProductCodeCreation::generateId() const
{
    const QString code = ProductCodes::nextCode(m_lastCode).value_or(QString());
    console(code);
    return code;
}

void ProductCodeCreation::showCode()
{
    m_code->setText(m_nextCode.isEmpty() ? ProductCodes::firstCode : QStringLiteral("PRODUCT CODE : ") + m_nextCode);
}

void ProductCodeCreation::setError(const QString &text)
{
    m_error->setText(text);
}

QString ProductCodeCreation::errorText() const
{
    return m_error->text();
}

void ProductCodeCreation::openEdit(const ProductRow &product)
{
    openScreen(this, new productView(product.value(codeKey).toString(), product.value(nameKey).toString(),
                                     product.value(unitKey).toString()));
}

QCoro::Task<QString> ProductCodeCreation::insertDataSup(JsonBody record)
{
    QPointer<ProductCodeCreation> self = this;
    const RequestOutcome outcome =
        co_await Records::insert(insertPath, std::move(record),
                                 {QStringLiteral("TableData inserted successfully"), QStringLiteral("Failed to Table insert data")},
                                 QStringLiteral("dataToInsertProduct"));
    if (self)
        m_lastInsertStatus = outcome.status;
    co_return outcome.failure;
}

QCoro::Task<bool> ProductCodeCreation::supDataToDatabase()
{
    const QString code = ProductCodes::codeToGive(m_nextCode);
    const JsonBody record = JsonBody()
                                .add(QStringLiteral("date"), Formatting::requestDateTime(m_createdAt))
                                .add(nameKey, m_name->text())
                                .add(codeKey, code)
                                .add(unitKey, m_unit)
                                .add(QStringLiteral("gsm"), QString());
    QPointer<ProductCodeCreation> self = this;
    const QString failure = co_await insertDataSup(record);
    if (!self)
        co_return failure.isEmpty();
    if (!failure.isEmpty()) {
        console(QStringLiteral("Error inserting data: ") + failure);
        showSnackBar(this, saveFailedText);
        co_return false;
    }
    // The code is taken now: should the user come back to this screen, it offers the one after it.
    m_lastCode = code;
    m_nextCode = ProductCodes::nextCode(code).value_or(QString());
    showCode();
    m_name->clear();
    const QStringList buttons{QStringLiteral("OK")};
    Alert *alert = openAlert(this, QStringLiteral("Product"), QStringLiteral("Saved Successfully"), buttons, false);
    connect(alert, &Alert::finishedWith, this, [self](const QString &answer) {
        if (self && answer == QLatin1String("OK"))
            openScreen(self, new ProductCodeCreation);
    });
    co_return true;
}

QCoro::Task<> ProductCodeCreation::save()
{
    if (m_saving)
        co_return;
    const QString message = ProductCodes::creationMessage(m_name->text(), m_unit, m_products);
    if (!message.isEmpty()) {
        setError(message);
        co_return;
    }
    if (!m_codeArrived) {
        setError(codeUnknownMessage);
        co_return;
    }

    QPointer<ProductCodeCreation> self = this;
    m_saving = true;
    m_save->setEnabled(false);
    const bool saved = co_await supDataToDatabase();
    if (!self)
        co_return;
    m_saving = false;
    m_save->setEnabled(true);
    Q_EMIT saveFinished(saved);
    // Refused because another screen took the code or the name meanwhile: read both again, so that a second try
    // gets a free code or tells the user that the name exists.
    if (!saved && m_lastInsertStatus == 409) {
        fetchData();
        ponumfetch();
    }
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(ProductCodeCreation)
