#include "purchase_returns/preturn_view.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "purchase_returns/purchase_return_rules.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/record_keys.h"
#include "shell/view_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QList<int> tableWidths{60, 180, 180, 150, 140, 100, 100, 100};

// A look-up failure reads as the exceptions that carried it, each message after "Exception: ": a refused status
// shows "Error: Exception: Failed to load unit entries: Exception: Error loading unit entries: 404".
const LookUpRefusal exceptionRefusal{QStringLiteral("Exception: Failed to load unit entries: "),
                                     QStringLiteral("Exception: Error loading unit entries: ")};

} // namespace

preturnView::preturnView(PurchaseReturnRow returned, QWidget *parent)
    : QWidget(parent)
    , m_returned(std::move(returned))
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(Icons::label(Icons::cart, 20));
    titleRow->addWidget(ViewParts::boldLabel(QStringLiteral("Purchase Return Report"), 20));
    titleRow->addStretch();
    titleRow->addWidget(ViewParts::numberBox(PurchaseReturnRules::viewDate(m_returned.date),
                                             {{QStringLiteral("Return Number"), m_returned.preturnNo}},
                                             {.width = 110, .fixedWidth = false, .datePoints = 13})
                            .box);
    outer->addLayout(titleRow);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral(" Supplier Details"), 17));
    auto *fields = new QWidget;
    auto *flow = new FlowLayout(fields);
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Code"), m_returned.supCode, {.width = 180}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Name"), m_returned.supName, {.width = 180}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Address"), m_returned.supAddress, {.width = 180}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Pincode"), m_returned.pincode, {.width = 180}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Mobile"), m_returned.supMobile,
                                             {.width = 180, .prefix = QStringLiteral("+91")}));
    outer->addWidget(fields);

    auto *content = new QWidget;
    auto *tables = new QVBoxLayout(content);
    tables->setContentsMargins(0, 0, 0, 0);
    tables->addWidget(ViewParts::boldLabel(QStringLiteral("Purchase Details"), 17));
    m_purchaseTable = ViewParts::linesTable(tableHeadings, tableWidths, QColor(0xE3, 0xF2, 0xFD), 96);
    m_purchaseTable->setAccessibleName(QStringLiteral("Purchase Details"));
    tables->addWidget(m_purchaseTable);
    tables->addWidget(ViewParts::boldLabel(QStringLiteral("Return Product Details"), 17));
    m_returnTable = ViewParts::linesTable(tableHeadings, tableWidths, QColor(0xE3, 0xF2, 0xFD), 96);
    m_returnTable->setAccessibleName(QStringLiteral("Return Product Details"));
    tables->addWidget(m_returnTable);
    m_total = ViewParts::boldLabel(QString());
    m_total->setAccessibleName(QStringLiteral("Total"));
    m_grandTotal = ViewParts::boldLabel(QString());
    m_grandTotal->setAccessibleName(QStringLiteral("Grand Total"));
    for (QLabel *label : {m_total, m_grandTotal}) {
        label->setAlignment(Qt::AlignRight);
        label->setContentsMargins(0, 0, 20, 0);
        tables->addWidget(label);
    }
    // The tables scroll their rows inside a few lines' height, so the totals and BACK stay on the page.
    for (QTableWidget *table : {m_purchaseTable, m_returnTable})
        table->setMaximumHeight(112);
    m_result = new ViewStateBox(content);
    outer->addWidget(m_result);
    ViewParts::addBackRow(outer, this, QColor(Qt::darkGreen));
    outer->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
    load();
}

QString preturnView::totalText() const
{
    return m_total->text();
}

QString preturnView::grandTotalText() const
{
    return m_grandTotal->text();
}

QList<QStringList> preturnView::tableLines(const QJsonArray &rows)
{
    namespace Keys = RecordKeys;
    QList<QStringList> lines;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const auto cell = [&row](const QString &key) {
            return row.contains(key) ? jsonText(row.value(key)) : QStringLiteral("null");
        };
        lines << QStringList{QString::number(lines.size() + 1), cell(Keys::prodCode), cell(Keys::prodName),
                             cell(Keys::qty), cell(Keys::rate), cell(Keys::amt), cell(Keys::amtGST), cell(Keys::total)};
    }
    return lines;
}

QCoro::Task<> preturnView::load()
{
    QPointer<preturnView> self = this;
    m_result->showLoading();
    const ViewEntries returned = co_await fetchViewEntries(QStringLiteral("get_preturn_view"), RecordKeys::preturnNo,
                                                           m_returned.preturnNo, exceptionRefusal);
    if (!self)
        co_return;
    QString bad;
    const std::optional<double> returnTotal = PurchaseReturnRules::summedTotals(returned.records, &bad);
    if (!returned.ok() || returned.records.isEmpty() || !returnTotal) {
        QString failure = returned.failure;
        if (returned.ok() && returned.records.isEmpty())
            failure = exceptionRefusal.failed + QStringLiteral("the return has no rows");
        else if (returned.ok())
            failure = exceptionRefusal.failed + QStringLiteral("Invalid double: ") + bad;
        m_result->showFailure(failure);
        Q_EMIT loaded();
        co_return;
    }
    const QString invoiceNo = jsonText(returned.records.first().toObject().value(RecordKeys::invoiceNo));
    const ViewEntries purchased =
        co_await fetchViewEntries(QStringLiteral("purchase_view"), RecordKeys::invoiceNo, invoiceNo, exceptionRefusal);
    if (!self)
        co_return;
    if (!purchased.ok()) {
        m_result->showFailure(purchased.failure);
        Q_EMIT loaded();
        co_return;
    }
    ViewParts::fillCentred(m_purchaseTable, tableLines(purchased.records));
    ViewParts::fillCentred(m_returnTable, tableLines(returned.records));
    const double purchaseTotal = PurchaseReturnRules::purchaseTotal(purchased.records);
    m_total->setText(QStringLiteral("Total:  ") + Formatting::shortestDouble(*returnTotal));
    m_grandTotal->setText(QStringLiteral("Grand Total: ") + Formatting::amount(purchaseTotal - *returnTotal));
    // A purchase without rows shows neither table nor totals.
    m_result->showEntries(purchased);
    Q_EMIT loaded();
}
