#pragma once

#include "ui/seams.h"

#include <QDialog>

class AdoConnection;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// Where the database is: a file, or a database on a PostgreSQL server
// (host, port, database, user; the password from PGPASSWORD or ~/.pgpass).
// Shows the stored location, lets the user pick another, and switches the
// program's connection to it. A file or server database that is not ours
// is refused before anything changes; the program is never left without a
// connection it had.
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

    QRadioButton *FileChoice = nullptr;
    QRadioButton *ServerChoice = nullptr;
    QLineEdit *ServerHost = nullptr;
    QSpinBox *ServerPort = nullptr;
    QLineEdit *ServerDatabase = nullptr;
    QLineEdit *ServerUser = nullptr;
    QPushButton *CheckBtn = nullptr;

    void FormActivate();
    void BrowseBtnClick();
    void DefaultBtnClick();
    void ApplyBtnClick();
    // Connects to the server given and says what it found there.
    void CheckBtnClick();

    // The server's address as the fields give it; empty when incomplete.
    QString serverUrl() const;

signals:
    // The connection now works on this file.
    void databaseChanged(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString defaultPath() const;
    void fail(const QString &text);
    void showChoice();
    void applyServer();

    QWidget *m_filePart = nullptr;
    QWidget *m_pathCaption = nullptr;
    QWidget *m_serverPart = nullptr;

    AdoConnection &m_connection;
    Seams m_seams;
    QString m_settingsDir;
    QString m_defaultPath;
};
