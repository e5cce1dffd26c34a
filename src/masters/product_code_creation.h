#pragma once

#include "platform/screen_task.h"
#include "masters/product_codes.h"
#include "platform/json_body.h"
#include "platform/table_source.h"
#include "kit/entry_page.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class PaginatedDataTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Creates one product at a time under the next product code, and lists the register's products with an edit
// action each and a print of the list. The screen never reloads itself: refresh, RESET and the "OK" after a save
// go on in a new screen.
class ProductCodeCreation : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "product_code_creation";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");
    // SAVE before the last product code is known: no code may be guessed, or two products could share one.
    static inline const QString codeUnknownMessage =
        QStringLiteral("* The product code is not known yet. Please wait, or refresh the screen.");

    explicit ProductCodeCreation(QWidget *parent = nullptr);

    QCoro::Task<> fetchData();  // the product list (fetch_productCode/)
    QCoro::Task<> ponumfetch(); // the last product code (get_product_code), then the next one
    QString generateId() const;
    // Saves the product typed in; true when the data server stored it.
    QCoro::Task<bool> supDataToDatabase();
    // Empty on success, else the failure's message ("Error: Failed to Table insert data").
    QCoro::Task<QString> insertDataSup(JsonBody record);
    QCoro::Task<> save();

    bool productsArrived() const { return m_productsArrived; }
    bool codeArrived() const { return m_codeArrived; }
    bool isSaving() const { return m_saving.running(); }
    QString nextProductCode() const { return m_nextCode; }
    const QList<ProductRow> &products() const { return m_products; }
    QDateTime createdAt() const { return m_createdAt; }
    PaginatedDataTable *table() const { return m_table; }

Q_SIGNALS:
    void productsLoaded();
    void codeLoaded();
    void saveFinished(bool saved);

protected:
    QWidget *freshEntry() const override;

private:
    class YourDataTableSource;

    void createLayout();
    void connectHandlers();
    void showCode();
    void openEdit(const ProductRow &product);

    const QDateTime m_createdAt;
    QString m_unit; // empty until one is chosen
    QString m_lastCode;
    bool m_codeArrived = false; // the last code was read (an empty register included)
    QString m_nextCode;
    bool m_productsArrived = false;
    QList<ProductRow> m_products;
    TaskSlot m_saving{this};
    int m_lastInsertStatus = 0;

    YourDataTableSource *m_source = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_unitChoice = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_print = nullptr;
    PaginatedDataTable *m_table = nullptr;
};
