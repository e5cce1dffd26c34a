#pragma once

#include "purchasing/product_lines.h"
#include "purchasing/purchase_order_rules.h"
#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class DatePickerField;
class EntryForm;
class QLabel;
class QPushButton;

// The purchase order entry: the order's date and number, the supplier (one of the register, whose particulars are
// filled in and locked, or a new one under the next supplier code, registered at SAVE), the expected delivery date
// and the items; SAVE stores one row per item under the number read afresh, then offers the printed order.
class PoCreation : public EntryPage, public SupplierLabels
{
    Q_OBJECT
public:
    static constexpr auto route = "po_creation";
    static inline const QString deliveryLabel = QStringLiteral("Expected Delivery Date");
    static inline const QString qtyKey = QStringLiteral("qty");

    explicit PoCreation(QWidget *parent = nullptr);

    QString shownNumber() const;
    bool isLocked() const { return m_locked; }
    ProductLines *lines() const { return m_lines; }
    bool isStored() const { return m_stored; }

Q_SIGNALS:
    void saveFinished();

protected:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override { return m_stored ? MultiRowSave() : m_orderSave; }

private:
    void createLayout();
    void connectHandlers();
    void filterData(const QString &name);
    QCoro::Task<> ponumfetch();
    QCoro::Task<> savePurchaseOrder();
    QCoro::Task<> storeAll();
    QCoro::Task<> confirmSaved(QString number);
    QList<PurchaseOrderRules::ItemRow> itemRows() const;
    PurchasingRules::Supplier supplier() const;

    QDateTime m_opened;
    DatePickerField *m_date = nullptr;
    QLabel *m_number = nullptr;
    EntryForm *m_form = nullptr;
    ProductLines *m_lines = nullptr;
    QPushButton *m_save = nullptr;
    QList<QJsonObject> m_suppliers;
    QList<PurchasingRules::Product> m_remembered;
    bool m_locked = false;
    bool m_stored = false;
    MultiRowSave m_orderSave;
    TaskSlot m_saving{this};
};
