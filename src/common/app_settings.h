#pragma once

#include <QString>

// config.ini in the settings folder (ProgramFiles::settingsFolder: the
// program's folder when built, ~/.config/QV when installed): [Common]
// DataBasePath, the password the login window pre-fills on a
// demonstration database ([Login] DefaultPassword), and how documents are
// produced ([Documents]).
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

    // [Documents] Keep: whether every exported or printed document is kept
    // in the database (default yes; 0 turns it off).
    bool keepDocuments() const;
    // [Documents] Offices: how many offices a batch may run at once, no
    // more than the machine has cores (0 or missing: as many as cores; 1:
    // one office, as for a single document).
    int officeLimit() const;

    // The built-in default: eight lower-case Latin letters, the same as the
    // supplied administrator's password.
    static QString builtInDefaultPassword();

private:
    QString m_programDir;
};
