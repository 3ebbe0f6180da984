#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct BatchSummary;

// How a batch ended: how many were produced, each failure with its reason,
// and for an export "Открыть папку".
class TBatchSummaryForm : public QDialog
{
    Q_OBJECT

public:
    // folder: where the files went; empty for printing (no button then).
    TBatchSummaryForm(const QString &caption, const BatchSummary &summary, const QString &folder,
                      QWidget *parent = nullptr);

    QString text() const;
    QPushButton *openFolderButton() const { return m_openFolder; }

signals:
    void openFolderRequested(const QString &folder);

private:
    QPlainTextEdit *m_text;
    QPushButton *m_openFolder = nullptr;
};
