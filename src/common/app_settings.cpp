#include "common/app_settings.h"

#include "common/ini_text.h"

#include <QDir>
#include <QSettings>

AppSettings::AppSettings(QString programDir)
    : m_programDir(std::move(programDir))
{
}

QString AppSettings::iniPath() const
{
    return QDir(m_programDir).filePath(QStringLiteral("config.ini"));
}

QString AppSettings::dataBasePath() const
{
    // Read as text: QSettings would split a path with a comma into a list
    // and hand back nothing for it.
    return IniText::read(iniPath(), QStringLiteral("Common"), QStringLiteral("DataBasePath")).value_or(QString());
}

bool AppSettings::setDataBasePath(const QString &path)
{
    return IniText::write(iniPath(), QStringLiteral("Common"), QStringLiteral("DataBasePath"), path);
}

QString AppSettings::dataBaseUrl() const
{
    return IniText::read(iniPath(), QStringLiteral("Common"), QStringLiteral("DataBaseUrl"))
        .value_or(QString())
        .trimmed();
}

bool AppSettings::setDataBaseUrl(const QString &url)
{
    // Emptied rather than removed: the file is rewritten line by line, never
    // by QSettings, which would turn a DataBasePath with a comma into a list.
    if (url.isEmpty() && !IniText::read(iniPath(), QStringLiteral("Common"), QStringLiteral("DataBaseUrl")))
        return true;
    return IniText::write(iniPath(), QStringLiteral("Common"), QStringLiteral("DataBaseUrl"), url);
}

QString AppSettings::defaultPassword() const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Login/DefaultPassword"), builtInDefaultPassword()).toString();
}

QString AppSettings::builtInDefaultPassword()
{
    return QStringLiteral("sepadmin");
}

bool AppSettings::keepDocuments() const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Documents/Keep"), true).toBool();
}

int AppSettings::officeLimit() const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    bool ok = false;
    const int limit = ini.value(QStringLiteral("Documents/Offices"), 0).toInt(&ok);
    return ok && limit > 0 ? limit : 0;
}
