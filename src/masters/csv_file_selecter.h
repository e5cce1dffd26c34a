#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;

// Chooses a CSV file, reads it and writes its rows to the console; nothing is imported or sent.
class CSVfileSelecter : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "/csv_file_select";

    explicit CSVfileSelecter(QWidget *parent = nullptr);

    // Opens the file-open dialog (never a second one while it is open); the choice arrives later.
    void pickFile();
    // What follows the user's choice of a file: reads and parses it, writes the rows and shows the path.
    void readChosenFile(const QString &path);

    QString selectedPath() const { return m_path; }
    QString shownLine() const;
    QString errorText() const;
    QFileDialog *openDialog() const { return m_dialog; }

    // The rows as the console shows them, as JSON so that quotes and commas inside fields stay readable:
    // [["a",1],["b",2]].
    static QString describeRows(const QList<QVariantList> &rows);

Q_SIGNALS:
    // After each choice has been handled: read (true) or not (false). Not sent for a cancelled dialog.
    void fileHandled(bool read);

private:
    void showPath();

    QString m_path;
    QPointer<QFileDialog> m_dialog;
    QLineEdit *m_field = nullptr;
    QToolButton *m_pick = nullptr;
    QLabel *m_selected = nullptr;
    QLabel *m_error = nullptr;
};
