#pragma once

#include "platform/screen_task.h"
#include "platform/json_body.h"
#include "kit/entry_list_box.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ListTableView;
class RecordTableModel;

// What the unit and GST tabs share: a titled form, SAVE and RESET, and the register's list below in a bordered
// table with a delete icon on each row. The list is read again each time the tab is drawn.
class SettingsTab : public QWidget
{
    Q_OBJECT
public:
    // Starts a fresh load of the list.
    void reload();

    bool isSaving() const { return m_saving.running(); }
    QJsonObject lastRecord() const { return m_record.toObject(); }
    EntryListBox *listBox() const { return m_listBox; }
    ListTableView *listTable() const { return m_table; }

Q_SIGNALS:
    void saveFinished();
    void deleteFinished(bool deleted);

protected:
    struct Register
    {
        QString title;        // of the header
        QString listPath;     // the list with ids
        QString insertPath;
        QString deletePath;   // followed by the id
        QString listNoun;     // "Error loading <noun> entries: "
        QString deleteNoun;   // "Error deleting <noun>: "
        QString alertTitle;   // of the saved and deleted alerts
        QString existsText;   // the duplicate alert's message
        QString deleteQuestion;
        QStringList headings;
        QList<int> columnWidths;
    };

    SettingsTab(Register what, QWidget *parent);

    // The form's fields go here, above SAVE and RESET.
    QWidget *form() const { return m_form; }
    virtual QStringList rowTexts(const QJsonObject &record) const = 0;
    // The field checks; true when they pass.
    virtual bool checkFields() = 0;
    // The record the form gives.
    virtual JsonBody formRecord() const = 0;
    virtual bool isDuplicateOf(const QJsonArray &records) const = 0;
    // What the delete's "Yes" does besides sending the request, with the dialog as its context.
    virtual void afterDeleteConfirmed(QWidget *dialogContext) { Q_UNUSED(dialogContext); }

    QCoro::Task<EntryList> fetchUnitEntries();
    // The duplicate test against the list as the data server has it now; nothing when the list cannot be read.
    QCoro::Task<std::optional<bool>> checkForDuplicate();
    QCoro::Task<> insertData(JsonBody record);
    QCoro::Task<> deleteItem(QWidget *context, qint64 id);
    QCoro::Task<> save();
    virtual void _resetForm() = 0;

private:
    QCoro::Task<> loadList();
    void showRecords(const QJsonArray &records);
    void confirmDelete(qint64 id);

    Register m_register;
    TaskSlot m_saving{this};
    JsonBody m_record;
    QWidget *m_form = nullptr;
    QPushButton *m_save = nullptr;
    EntryListBox *m_listBox = nullptr;
    RecordTableModel *m_records = nullptr;
    ListTableView *m_table = nullptr;
};

// The unit register: a unit word with a pack size.
class UnItEntry : public SettingsTab
{
    Q_OBJECT
public:
    static const QStringList unitWords;

    explicit UnItEntry(QWidget *parent = nullptr);

    // The field check of the pack size, "" when it passes.
    static QString packSizeMessage(const QString &packSize);
    // A stored unit with the pack size and the unit word (JSON null for none), both compared exactly: a unit
    // stored without a word is matched by a save without one.
    static bool isDuplicate(const QJsonArray &records, const QString &packSize, const QJsonValue &word);

    QString message() const;
    QJsonValue chosenWord() const { return m_word; }
    void _resetForm() override;

protected:
    QStringList rowTexts(const QJsonObject &record) const override;
    bool checkFields() override;
    JsonBody formRecord() const override;
    bool isDuplicateOf(const QJsonArray &records) const override;
    void afterDeleteConfirmed(QWidget *dialogContext) override;

private:
    QJsonValue m_word = QJsonValue(QJsonValue::Null);
    QComboBox *m_unit = nullptr;
    QLineEdit *m_packSize = nullptr;
    QLabel *m_message = nullptr;
};

// The GST rate register.
class GstEntry : public SettingsTab
{
    Q_OBJECT
public:
    explicit GstEntry(QWidget *parent = nullptr);

    static bool isDuplicate(const QJsonArray &records, const QString &gst);

    QString message() const;
    void _resetForm() override;

protected:
    QStringList rowTexts(const QJsonObject &record) const override;
    bool checkFields() override;
    JsonBody formRecord() const override;
    bool isDuplicateOf(const QJsonArray &records) const override;

private:
    void initState();

    QLineEdit *m_gst = nullptr;
    QLabel *m_message = nullptr;
};

// The settings screen: the unit register and the GST rate register on two tabs; every opening starts on the first.
class SettingsEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "/settings_entry";

    explicit SettingsEntry(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    UnItEntry *unitTab() const { return m_unitTab; }
    GstEntry *gstTab() const { return m_gstTab; }

private:
    QTabWidget *m_tabs = nullptr;
    UnItEntry *m_unitTab = nullptr;
    GstEntry *m_gstTab = nullptr;
};
