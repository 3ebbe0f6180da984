#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// "Экспорт": the folder the documents go to and their format.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDialog(const QString &folder, const QString &format, int count, QWidget *parent = nullptr);

    QString folder() const;
    // "pdf", "docx" or "odt".
    QString format() const;

private:
    void browse();

    QLineEdit *m_folder;
    QComboBox *m_format;
};
