#pragma once

#include "platform/screen_task.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
struct HttpReply;

// One supplier of the register, opened from a row of the supplier report: the code and name are shown, the
// address, pincode and mobile number can be completed or corrected. The confirmation comes only once the data
// server has stored the change; a refused or lost update says so and keeps what was typed.
class supplierView : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "supplier view";
    static inline const QString savedText = QStringLiteral("Saved successfully.");
    static inline const QString notSavedText = QStringLiteral("Failed to save data. Please try again.");

    supplierView(qint64 id, const QString &supCode, const QString &supName, const QString &supAddress,
                 const QString &pincode, std::optional<qint64> supMobile, QWidget *parent = nullptr);

    // The bare body of the update, all texts, keyed in this order: id, supName, supAddress, pincode, supMobile,
    // modifyDate.
    static QByteArray updateBody(const QString &id, const QString &supName, const QString &supAddress,
                                 const QString &pincode, const QString &supMobile, const QString &modifyDate);

    QCoro::Task<HttpReply> updateSupplierDetails(QString id, QString modifyDate);
    QCoro::Task<> submitUpdate();

    QString errorText() const;
    bool isSaving() const { return m_saving.running(); }

Q_SIGNALS:
    // After each update that was sent, whether the data server stored it.
    void saveFinished(bool saved);

private:
    void createLayout(const QString &supCode);
    void connectHandlers();
    void setError(const QString &text);
    QString today() const;

    qint64 m_id;
    QString m_name;
    QString m_address;
    QString m_pincode;
    QString m_mobile;
    TaskSlot m_saving{this};

    QLabel *m_date = nullptr;
    QLabel *m_error = nullptr;
    QLineEdit *m_addressField = nullptr;
    QLineEdit *m_pincodeField = nullptr;
    QLineEdit *m_mobileField = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_back = nullptr;
};
