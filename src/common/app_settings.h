#pragma once

#include <QString>

// config.ini in the program's folder: [Common] DataBasePath, and the
// password the login window pre-fills ([Login] DefaultPassword).
class AppSettings
{
public:
    explicit AppSettings(QString programDir);

    QString programDir() const { return m_programDir; }
    QString iniPath() const;

    QString dataBasePath() const;
    void setDataBasePath(const QString &path);

    QString defaultPassword() const;

    // The built-in default: eight lower-case Latin letters, the same as the
    // supplied administrator's password.
    static QString builtInDefaultPassword();

private:
    QString m_programDir;
};
