#include "ui/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ExportDialog::ExportDialog(const QString &folder, const QString &format, int count, QWidget *parent)
    : QDialog(parent)
    , m_folder(new QLineEdit(QDir::toNativeSeparators(folder), this))
    , m_format(new QComboBox(this))
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Экспорт"));
    m_folder->setObjectName(QStringLiteral("FolderEdit"));
    m_format->setObjectName(QStringLiteral("FormatBox"));
    m_format->addItem(QStringLiteral("PDF"), QStringLiteral("pdf"));
    m_format->addItem(QStringLiteral("DOCX"), QStringLiteral("docx"));
    m_format->addItem(QStringLiteral("ODT"), QStringLiteral("odt"));
    m_format->setCurrentIndex(std::max(0, m_format->findData(format)));

    auto *browse = new QPushButton(QStringLiteral("Обзор..."), this);
    browse->setToolTip(QStringLiteral("Выбрать папку для документов"));
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Папка:"), folderRow);
    form->addRow(QStringLiteral("Формат:"), m_format);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Экспорт"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (QDir(this->folder()).exists())
            accept();
        else
            m_folder->setFocus();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(count == 1 ? QStringLiteral("Один документ, по файлу на договор.")
                                            : QStringLiteral("Документов: %1, по файлу на договор.").arg(count),
                                 this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString ExportDialog::folder() const
{
    return QDir::fromNativeSeparators(m_folder->text().trimmed());
}

QString ExportDialog::format() const
{
    return m_format->currentData().toString();
}

void ExportDialog::browse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Папка для документов"), folder());
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
}
