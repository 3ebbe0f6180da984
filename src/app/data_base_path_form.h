#pragma once

#include "ui/seams.h"

#include <QDialog>

class AdoConnection;
class QLineEdit;
class QPushButton;

// Where the database file is: shows the stored location, lets the user pick
// another file, and switches the program's connection to it. A file that
// is not our database is refused before anything changes; the program is
// never left without a connection.
class TDataBasePathForm : public QDialog
{
    Q_OBJECT

public:
    // settingsDir: the folder of config.ini; defaultPath: what "По умолчанию"
    // proposes (DatabaseLocator::defaultPath).
    TDataBasePathForm(AdoConnection &connection, const Seams &seams, QString settingsDir, QString defaultPath,
                      QWidget *parent = nullptr);

    QLineEdit *Path = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QPushButton *DefaultBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void FormActivate();
    void BrowseBtnClick();
    void DefaultBtnClick();
    void ApplyBtnClick();

signals:
    // The connection now works on this file.
    void databaseChanged(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString defaultPath() const;
    void fail(const QString &text);

    AdoConnection &m_connection;
    Seams m_seams;
    QString m_settingsDir;
    QString m_defaultPath;
};
