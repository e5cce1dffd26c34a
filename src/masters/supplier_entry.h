#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// Adds one supplier at a time under the next supplier code. (The form's old "update" button, which rewrote one
// fixed record, is not offered: suppliers are corrected in the supplier view.)
class SupplierEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "supplier_entry";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

    explicit SupplierEntry(QWidget *parent = nullptr);

    QCoro::Task<> fetchData();  // the last supplier code (getall)
    QCoro::Task<> fetchDatas(); // the code drop-down (getsupplier)
    QString generateId() const;
    void validateDropdown();
    // Empty on success, else the failure's message ("Error: Failed to insert data").
    QCoro::Task<QString> insertData(QJsonObject record);
    void _resetForm();
    QCoro::Task<> submit();

    bool registerArrived() const { return m_registerArrived; }
    bool isSaving() const { return m_saving; }
    QStringList codeList() const { return m_codeList; }
    QString message(const QString &label) const;
    QJsonObject lastRecord() const { return m_record; }

Q_SIGNALS:
    void saveFinished(bool saved);
    void codeListLoaded();

private:
    void createLayout();
    void connectHandlers();
    void showCode();
    bool validateFields();

    bool m_registerArrived = false;
    QStringList m_codes; // of getall in its order, plus the codes saved here since
    QStringList m_codeList;
    QString m_paymentType;
    bool m_paymentTypeFlag = true;
    bool m_saving = false;
    int m_lastInsertStatus = 0;
    QJsonObject m_record;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_code = nullptr;
    QComboBox *m_codeChoice = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_gstin = nullptr;
    QComboBox *m_payment = nullptr;
    QLabel *m_codeMessage = nullptr;
    QLabel *m_nameMessage = nullptr;
    QLabel *m_mobileMessage = nullptr;
    QLabel *m_gstinMessage = nullptr;
    QLabel *m_paymentMessage = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
};
