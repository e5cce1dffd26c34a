#pragma once

#include "records/production_entry_row.h"
#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

class EntryForm;
class QPushButton;

// A batch of finished cones made on a finishing machine: the machine, the item, the total and damaged cones, and
// from them the good quantity and its packs. SAVE books the batch (asking first when the same machine, item and day
// is booked already) and makes the item's finished stock row when the item has none; one save runs at a time.
// The batch and the stock row are the writes of one save: a save stopped between them is told, and the next SAVE
// sends only what is not stored, under each write's own key, without asking about the batch again.
class ProductionEntry : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "production_entry";
    static inline const QString dateLabel = QStringLiteral("Date");
    static inline const QString machineLabel = QStringLiteral("Machine Name");
    static inline const QString groupLabel = QStringLiteral("Item Group");
    static inline const QString nameLabel = QStringLiteral("Item Name");
    static inline const QString totalLabel = QStringLiteral("Total Cones");
    static inline const QString damageLabel = QStringLiteral("Damage");
    static inline const QString quantityLabel = QStringLiteral("Quantity");
    static inline const QString packLabel = QStringLiteral("Pack");

    explicit ProductionEntry(QWidget *parent = nullptr);

    EntryForm *form() const { return m_form; }
    QStringList machineNames() const { return m_machineNames; }
    bool saving() const { return m_saving.running(); }

    QCoro::Task<> save();
    void updateQuantity();

Q_SIGNALS:
    void saveFinished();

protected:
    QWidget *freshEntry() const override { return new ProductionEntry; }
    MultiRowSave heldSave() const override { return m_save.isStored() ? MultiRowSave() : m_save; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> getitemname(QString itemGroup);
    // Whether the batch may be booked: false when the same machine, item and day is booked already (the question
    // is asked) or the booked batches cannot be read.
    QCoro::Task<bool> batchIsNew(ProductionEntryRow row);
    // "Duplicate entry, not inserted", and the question whether to enter another batch.
    void askAfterDuplicateBatch();
    // Whether the item has no finished stock row yet (false when the stock cannot be read).
    QCoro::Task<bool> itemLacksStock(ProductionEntryRow row);

    EntryForm *m_form = nullptr;
    QPushButton *m_saveButton = nullptr;
    TaskSlot m_saving;
    MultiRowSave m_save;
    QDateTime m_entryDate;
    QStringList m_machineNames;
    QJsonArray m_itemGroups;
    QJsonArray m_itemNames;
};
