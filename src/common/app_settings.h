#pragma once

#include <QString>

// config.ini in the program's folder: [Common] DataBasePath, and the
// password the login window pre-fills on a demonstration database
// ([Login] DefaultPassword).
class AppSettings
{
public:
    explicit AppSettings(QString programDir);

    QString programDir() const { return m_programDir; }
    QString iniPath() const;

    // The stored database location as written, commas, quotes and all;
    // empty when none is stored.
    QString dataBasePath() const;
    // False when config.ini cannot be written.
    bool setDataBasePath(const QString &path);

    // [Common] DataBaseUrl: a PostgreSQL server's database
    // ("postgresql://user@host:port/db"); empty for the database file. It
    // never holds a password.
    QString dataBaseUrl() const;
    // Empty: back to the file; false when config.ini cannot be written.
    bool setDataBaseUrl(const QString &url);

    QString defaultPassword() const;

    // The built-in default: eight lower-case Latin letters, the same as the
    // supplied administrator's password.
    static QString builtInDefaultPassword();

private:
    QString m_programDir;
};
