#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// A batch under way: which contract is being produced, how many are done,
// the time left, and "Отмена", which takes effect between documents. Not
// modal: the journal stays usable meanwhile.
class TBatchProgressForm : public QDialog
{
    Q_OBJECT

public:
    TBatchProgressForm(const QString &caption, int total, QWidget *parent = nullptr);

    void showStarted(const QString &title, int finished);
    void showFinished(int finished);

    QString currentText() const;
    QString countText() const;
    QString timeLeftText() const;
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    // Closing the window asks to cancel, as the button does.
    void reject() override;

private:
    void updateCount(int finished);

    int m_total;
    QElapsedTimer m_clock;
    QLabel *m_current;
    QLabel *m_count;
    QLabel *m_timeLeft;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
