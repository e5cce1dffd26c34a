#include "masters/csv_file_selecter.h"

#include "platform/console.h"
#include "platform/csv_reader.h"
#include "shell/my_scaffold.h"
#include "shell/theme.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString selectedPrefix = QStringLiteral("Selected File: ");
const QString pickName = QStringLiteral("Select CSV File");

} // namespace

CSVfileSelecter::CSVfileSelecter(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);

    // The download button stands inside the field, at its leading edge.
    m_field = new QLineEdit;
    m_field->setAccessibleName(QStringLiteral("CSV File"));
    m_pick = new QToolButton(m_field);
    m_pick->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_pick->setAccessibleName(pickName);
    m_pick->setToolTip(pickName);
    m_pick->setAutoRaise(true);
    m_pick->setCursor(Qt::ArrowCursor);
    auto *inside = new QHBoxLayout(m_field);
    inside->setContentsMargins(2, 0, 0, 0);
    inside->addWidget(m_pick, 0, Qt::AlignLeft | Qt::AlignVCenter);
    inside->addStretch();
    m_field->setTextMargins(m_pick->sizeHint().width() + 4, 0, 0, 0);
    m_field->setMinimumHeight(m_pick->sizeHint().height() + 4);
    column->addWidget(m_field);

    m_selected = new QLabel;
    m_selected->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_selected);
    m_error = new QLabel;
    Theme::styleError(m_error);
    m_error->setWordWrap(true);
    m_error->setVisible(false);
    column->addWidget(m_error);
    column->addStretch();
    showPath();

    connect(m_pick, &QToolButton::clicked, this, &CSVfileSelecter::pickFile);
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

void CSVfileSelecter::pickFile()
{
    if (m_dialog)
        return;
    // Opened without a nested event loop; the answer comes with `finished`.
    auto *dialog = new QFileDialog(this, pickName);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog = dialog;
    m_pick->setEnabled(false);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        const QStringList files = dialog->selectedFiles();
        dialog->deleteLater();
        m_dialog = nullptr;
        m_pick->setEnabled(true);
        if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty())
            return;
        readChosenFile(files.first());
    });
    dialog->open();
}

void CSVfileSelecter::readChosenFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    console(name);
    m_path = path;

    const CsvResult result = CsvReader::parseFile(path);
    if (!result.ok()) {
        console(QStringLiteral("Error: ") + result.error);
        // The path is shown with the reason, so the line never names a file other than the one last chosen.
        showPath();
        m_error->setText(QStringLiteral("The file could not be read: ") + result.error);
        m_error->setVisible(true);
        Q_EMIT fileHandled(false);
        return;
    }
    QList<QVariantList> rows;
    rows.reserve(result.rows.size());
    for (const QStringList &row : result.rows)
        rows << CsvReader::typedFields(row);
    console(describeRows(rows));
    console(name);
    console(QStringLiteral("Selected File Path: ") + path);
    m_error->clear();
    m_error->setVisible(false);
    showPath();
    Q_EMIT fileHandled(true);
}

void CSVfileSelecter::showPath()
{
    m_selected->setText(selectedPrefix + (m_path.isEmpty() ? QStringLiteral("none") : m_path));
}

QString CSVfileSelecter::shownLine() const
{
    return m_selected->text();
}

QString CSVfileSelecter::errorText() const
{
    return !m_error->isHidden() ? m_error->text() : QString();
}

QString CSVfileSelecter::describeRows(const QList<QVariantList> &rows)
{
    QJsonArray list;
    for (const QVariantList &row : rows)
        list.append(QJsonArray::fromVariantList(row));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(CSVfileSelecter)
