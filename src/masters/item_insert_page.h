#pragma once

#include "platform/screen_task.h"
#include "platform/json_body.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Enters one item in every item group at once: the name, HSN/SAC code, rate and GST rate typed once are stored as
// a separate item record under each group of the group list.
class ItemInsertPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "/item_entry";
    // The GST rate stored when none is chosen in the drop-down.
    static inline const QString defaultGst = QStringLiteral("18");
    static inline const QString nameMessage = QStringLiteral("* Enter a Item Name");
    static inline const QString noGroupsMessage = QStringLiteral("* The item groups could not be loaded");
    // The form keeps its values after a save: a second SAVE of the same values asks before storing them again.
    static inline const QString againTitle = QStringLiteral("Save again?");
    static inline const QString againText =
        QStringLiteral("This item is saved already in every item group. Save it again as new items?");
    static inline const QString againButton = QStringLiteral("Save again");
    static inline const QString keepButton = QStringLiteral("Cancel");

    explicit ItemInsertPage(QWidget *parent = nullptr);

    QCoro::Task<> getItemGroupsData();
    QCoro::Task<> getgst();
    // Empty on success, else the failure's message ("Error: Failed to insert data").
    QCoro::Task<QString> insertData(JsonBody record);
    void _resetForm();
    QCoro::Task<> save();

    // The record of one group, with the time it is built as its `createdDate`.
    static JsonBody itemRecord(const QString &group, const QString &name, const QString &hsn, const QString &rate,
                                  const QString &gst);

    QStringList groups() const { return m_groups; }
    QStringList gstList() const { return m_gstList; }
    bool groupsArrived() const { return m_groupsArrived; }
    bool gstArrived() const { return m_gstArrived; }
    bool isSaving() const { return m_saving.running(); }
    QString chosenGst() const { return m_chosenGst; }
    QString errorText() const;

Q_SIGNALS:
    void groupsLoaded();
    void gstLoaded();
    // After every SAVE that sent something: true when every group was stored.
    void saveFinished(bool saved);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createLayout();
    void connectHandlers();
    void placeFields(int columns);
    void showError(const QString &text);

    QStringList m_groups;
    QStringList m_gstList;
    QString m_chosenGst; // empty until a rate is chosen
    QStringList m_lastStored; // the values and groups of the last save that stored every group
    bool m_groupsArrived = false;
    bool m_groupsFailed = false;
    bool m_gstArrived = false;
    TaskSlot m_saving{this};
    int m_columns = 0;

    QGridLayout *m_fields = nullptr;
    QList<QWidget *> m_cells;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_rate = nullptr;
    QComboBox *m_gst = nullptr;
    QLineEdit *m_hsn = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_reset = nullptr;
};
