#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// The firm's particulars form: it checks what is typed and stores nothing.
class CompanyInfo : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "company_info";

    explicit CompanyInfo(QWidget *parent = nullptr);

    // Runs every field's rule and shows each failing message under its field; true when all pass.
    bool validate();
    void _resetForm();

    QLineEdit *field(const QString &label) const;
    QString message(const QString &label) const;

    // The mail address rule against the two allowed domains.
    static QString mailMessage(const QString &text, const QStringList &domains);
    static QString contactMessage(const QString &text);

private:
    struct Row
    {
        QString label;
        QLineEdit *field;
        QLabel *message;
        std::function<QString(const QString &)> rule;
    };
    void addRow(const QString &label, std::function<QString(const QString &)> rule);
    void submit();
    void cancel();

    QList<Row> m_rows;
    class QFormLayout *m_form = nullptr;
};

// An empty test page in the titled plain frame.
class Self : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "Self";
    explicit Self(QWidget *parent = nullptr);
};
