#include "app/login_prefill.h"

#include "common/app_settings.h"
#include "common/demo_marker.h"
#include "common/ini_text.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/database_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

LoginPrefill::LoginPrefill(QString programDir, QString userSettingsFile)
    : m_programDir(std::move(programDir))
    , m_userSettingsFile(std::move(userSettingsFile))
{
}

QString LoginPrefill::userSettingsFileOfAccount()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("QV/login.ini"));
}

bool LoginPrefill::isDemoDatabase(AdoConnection &connection)
{
    AdoQuery probe(connection);
    probe.setText(DemoMarker::probeStatement());
    try {
        probe.open();
    } catch (const DatabaseError &) {
        // A working file of an earlier program has no such table.
        return false;
    }
    return probe.fieldByName(QStringLiteral("found")).asInteger() > 0;
}

LoginPrefill::Fields LoginPrefill::fieldsFor(AdoConnection &connection) const
{
    const QString last = lastLogin();
    if (!isDemoDatabase(connection))
        return Fields{last, QString()};
    // Whoever last logged in as someone else gets that name back, with the
    // password to type: the default one opens the administrator only.
    const QString administrator = DatabaseBuilder::defaultAdminLogin();
    if (!last.isEmpty() && last.compare(administrator, Qt::CaseInsensitive) != 0)
        return Fields{last, QString()};
    return Fields{administrator, AppSettings(m_programDir).defaultPassword()};
}

QString LoginPrefill::lastLogin() const
{
    return IniText::read(m_userSettingsFile, QStringLiteral("Login"), QStringLiteral("LastLogin"))
        .value_or(QString());
}

bool LoginPrefill::remember(const QString &login) const
{
    if (m_userSettingsFile.isEmpty() || !QDir().mkpath(QFileInfo(m_userSettingsFile).absolutePath()))
        return false;
    return IniText::write(m_userSettingsFile, QStringLiteral("Login"), QStringLiteral("LastLogin"), login);
}
