#pragma once

#include "platform/screen_task.h"

#include "records/product_update.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the name and the unit of one product; its code stays. Whether a name may be used is the data server's
// answer: the screen tests only that a name is given.
class productView : public QWidget
{
    Q_OBJECT
public:
    // Any failure but the refusal of the name: the typed name and the chosen unit stay for another try.
    static inline const QString notSavedMessage = QStringLiteral("* The change was not saved. Please try again.");
    static inline const QString nameTakenMessage = QStringLiteral("* Product Name already exist");

    productView(QString prodCode, QString prodName, QString unit, QWidget *parent = nullptr);

    QCoro::Task<> updateProduct(); // UPDATE

    QString prodCode() const { return m_prodCode; }
    QString selectedUnit() const { return m_unit; }
    QString errorText() const;
    bool isUpdating() const { return m_updating.running(); }

Q_SIGNALS:
    void updateFinished(ProductUpdate outcome);

private:
    void createLayout(const QString &prodName);
    void connectHandlers();
    void setError(const QString &text);

    const QString m_prodCode;
    QString m_unit;
    TaskSlot m_updating{this};

    QLabel *m_error = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_unitChoice = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_back = nullptr;
};
