#include "app/batch_summary_form.h"

#include "production/batch_job.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBatchSummaryForm::TBatchSummaryForm(const QString &caption, const BatchSummary &summary, const QString &folder,
                                     QWidget *parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("BatchSummaryForm"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_text->setObjectName(QStringLiteral("SummaryText"));
    m_text->setReadOnly(true);
    QStringList lines{summary.text() + u'.'};
    if (!folder.isEmpty() && summary.doneCount() > 0)
        lines.append(QStringLiteral("Папка: %1").arg(QDir::toNativeSeparators(folder)));
    for (const BatchResult &result : summary.results) {
        if (!result.done)
            lines.append(QStringLiteral("Не удалось: %1. %2").arg(result.title, result.reason.simplified()));
        else if (!result.reason.isEmpty())
            lines.append(QStringLiteral("%1: %2").arg(result.title, result.reason.simplified()));
    }
    m_text->setPlainText(lines.join(u'\n'));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    if (!folder.isEmpty()) {
        m_openFolder = buttons->addButton(QStringLiteral("Открыть папку"), QDialogButtonBox::ActionRole);
        m_openFolder->setObjectName(QStringLiteral("OpenFolderButton"));
        connect(m_openFolder, &QPushButton::clicked, this, [this, folder] { emit openFolderRequested(folder); });
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(520, 260);
}

QString TBatchSummaryForm::text() const
{
    return m_text->toPlainText();
}
