#pragma once

#include "platform/screen_task.h"

#include "platform/data_server.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Changes the address, pincode, mobile number and GSTIN of one customer; the code and the name stay as written.
// What UPDATE tests and sends are the held values, which the fields' change handlers keep: the address and the
// GSTIN are held with their first letter in capitals while the fields show them as typed.
class custedit : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "cust_edit";
    static inline const QString notSavedText = QStringLiteral("Failed to save data. Please try again.");

    // A null text stands for a value the record does not have. A mobile number that is not a number opens empty.
    custedit(qint64 id, std::optional<qint64> custMobile, const QString &custName, const QString &custCode,
             const QString &custAddress, const QString &pincode, const QString &gstin, QWidget *parent = nullptr);

    QCoro::Task<HttpReply> updateCustomerDetails(qint64 id, QString address, QString pincode, QString mobile,
                                                 QString gstin, QString modifyDate);
    // UPDATE: the tests in order, then the update; it confirms only what the data server stored.
    QCoro::Task<> update();

    QString errorText() const { return m_errorText; }
    bool isUpdating() const { return m_updating.running(); }

Q_SIGNALS:
    void updateFinished(bool saved);

private:
    void initState(const std::optional<qint64> &mobile, const QString &name, const QString &address,
                   const QString &pincode, const QString &gstin);
    void createLayout(const QString &code);
    void connectHandlers();
    void setErrorText(const QString &text);

    qint64 m_id;
    QString m_errorText;
    // The held values: what UPDATE tests and sends.
    QString m_nameText;
    QString m_addressText;
    QString m_mobileText;
    QString m_gstinText;
    QString m_pincodeText;
    TaskSlot m_updating{this};

    QLabel *m_error = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_pincode = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_gstin = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_back = nullptr;
};
