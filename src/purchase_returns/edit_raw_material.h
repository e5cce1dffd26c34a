#pragma once

#include "records/raw_material_stock.h"
#include "kit/entry_page.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QString>

class EntryForm;

// The edit of a raw material stock row's product: its code and its stock shown, its name changed through the
// product register's update. A stored name leads on to the product code creation; a name another product holds
// is refused as such, any other failure says the name was not saved.
class EditRawMaterial : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "supplier view";
    static inline const QString codeLabel = QStringLiteral("Product Code");
    static inline const QString nameLabel = QStringLiteral("Product Name");
    static inline const QString qtyLabel = QStringLiteral("Quantity");
    static inline const QString sNoLabel = QStringLiteral("S.No");
    static inline const QString weightLabel = QStringLiteral("Weight");
    static inline const QString updateText = QStringLiteral("UPDATE");
    static inline const QString backText = QStringLiteral("BACK");
    static inline const QString nameTaken = QStringLiteral("* Product Name already exist");
    static inline const QString notSaved = QStringLiteral("* The product name was not saved. Press UPDATE to try again.");

    explicit EditRawMaterial(RawMaterialStock stock, QWidget *parent = nullptr);

    EntryForm *form() const { return m_form; }
    // The labels the row shows: a reel's serial number and weight, or a product's quantity.
    static QStringList shownLabels(const QString &prodName);

    QCoro::Task<> update();

Q_SIGNALS:
    void updateFinished();

protected:
    QWidget *freshEntry() const override;

private:
    RawMaterialStock m_stock;
    EntryForm *m_form = nullptr;
    TaskSlot m_updating{this};
};
