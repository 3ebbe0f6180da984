#include "common/app_settings.h"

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
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Common/DataBasePath")).toString();
}

void AppSettings::setDataBasePath(const QString &path)
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Common/DataBasePath"), path);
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
