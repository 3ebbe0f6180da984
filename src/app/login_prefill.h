#pragma once

#include <QString>

class AdoConnection;

// What the login window shows when it opens. A working database gets the
// name of the last user who logged in on this computer account and never a
// password; only a demonstration database (common/demo_marker.h) offers its
// administrator with the default password ([Login] DefaultPassword of
// config.ini, else the built-in one).
class LoginPrefill
{
public:
    struct Fields
    {
        QString login;
        QString password;
    };

    // programDir: the folder of config.ini; userSettingsFile: the per-user
    // file that keeps the last login name.
    LoginPrefill(QString programDir, QString userSettingsFile);

    // The per-user file of this account (under ~/.config), which is
    // writable where the program's folder is not.
    static QString userSettingsFileOfAccount();

    static bool isDemoDatabase(AdoConnection &connection);

    Fields fieldsFor(AdoConnection &connection) const;
    QString lastLogin() const;
    // False when the per-user file cannot be written; the login goes on.
    bool remember(const QString &login) const;

private:
    QString m_programDir;
    QString m_userSettingsFile;
};
