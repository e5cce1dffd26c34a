#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// Adds one customer at a time under the next customer code.
class CustomerEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "customer_entry";
    static inline const QString saveFailedText = QStringLiteral("Failed to save data. Please try again.");

    explicit CustomerEntry(QWidget *parent = nullptr);

    QCoro::Task<> fetchData();
    QString generateId() const;
    void validateDropdown();
    // Empty on success, else the failure's message ("Error: Failed to insert data").
    QCoro::Task<QString> insertData(QJsonObject record);
    void _resetForm();
    QCoro::Task<> submit();

    bool registerArrived() const { return m_registerArrived; }
    bool isSaving() const { return m_saving; }
    QString message(const QString &label) const;
    QJsonObject lastRecord() const { return m_record; }

Q_SIGNALS:
    void saveFinished(bool saved);

private:
    void createLayout();
    void connectHandlers();
    void showCode();
    bool validateFields();

    bool m_registerArrived = false;
    QStringList m_codes; // the register's codes in its order, plus the codes saved here since
    QString m_paymentType;
    bool m_paymentTypeFlag = true;
    bool m_saving = false;
    int m_lastInsertStatus = 0;
    QJsonObject m_record;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_code = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_gstin = nullptr;
    QComboBox *m_payment = nullptr;
    QLabel *m_codeMessage = nullptr;
    QLabel *m_addressMessage = nullptr;
    QLabel *m_nameMessage = nullptr;
    QLabel *m_mobileMessage = nullptr;
    QLabel *m_gstinMessage = nullptr;
    QLabel *m_paymentMessage = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
    class QToolButton *m_refresh = nullptr;
    class QToolButton *m_back = nullptr;
};
