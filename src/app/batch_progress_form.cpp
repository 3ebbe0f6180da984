#include "app/batch_progress_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString minutesAndSeconds(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

} // namespace

TBatchProgressForm::TBatchProgressForm(const QString &caption, int total, QWidget *parent)
    : QDialog(parent)
    , m_total(total)
    , m_current(new QLabel(this))
    , m_count(new QLabel(this))
    , m_timeLeft(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("BatchProgressForm"));
    setWindowTitle(caption);
    setModal(false);
    m_current->setObjectName(QStringLiteral("CurrentLabel"));
    m_count->setObjectName(QStringLiteral("CountLabel"));
    m_timeLeft->setObjectName(QStringLiteral("TimeLeftLabel"));
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setToolTip(QStringLiteral("Остановить после документа, который формируется сейчас"));
    m_bar->setRange(0, std::max(1, total));
    m_bar->setValue(0);
    m_current->setMinimumWidth(420);
    connect(m_cancel, &QPushButton::clicked, this, &TBatchProgressForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_current);
    layout->addWidget(m_bar);
    layout->addWidget(m_count);
    layout->addWidget(m_timeLeft);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    m_clock.start();
    m_current->setText(QStringLiteral("Запускается LibreOffice…"));
    updateCount(0);
}

void TBatchProgressForm::showStarted(const QString &title, int finished)
{
    m_current->setText(QStringLiteral("Формируется: %1").arg(title));
    updateCount(finished);
}

void TBatchProgressForm::showFinished(int finished)
{
    updateCount(finished);
}

QString TBatchProgressForm::currentText() const
{
    return m_current->text();
}

QString TBatchProgressForm::countText() const
{
    return m_count->text();
}

QString TBatchProgressForm::timeLeftText() const
{
    return m_timeLeft->text();
}

void TBatchProgressForm::reject()
{
    // The window stays until the batch has stopped; it says so.
    m_cancel->setEnabled(false);
    m_cancel->setText(QStringLiteral("Отменяется…"));
    emit cancelRequested();
}

void TBatchProgressForm::updateCount(int finished)
{
    m_bar->setValue(finished);
    m_count->setText(QStringLiteral("Готово %1 из %2").arg(finished).arg(m_total));
    if (finished == 0) {
        m_timeLeft->setText(QStringLiteral("Осталось: оценивается…"));
        return;
    }
    const qint64 perDocumentMs = m_clock.elapsed() / finished;
    const qint64 leftSeconds = (perDocumentMs * (m_total - finished) + 999) / 1000;
    m_timeLeft->setText(QStringLiteral("Осталось: около %1").arg(minutesAndSeconds(leftSeconds)));
}
