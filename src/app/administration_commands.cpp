#include "app/administration_commands.h"

#include "app/data_base_path_form.h"
#include "data/database_url.h"
#include "data/ado_connection.h"
#include "data/database_compactor.h"
#include "users/forms/user_manager_form.h"

#include <QApplication>
#include <QGuiApplication>

AdministrationCommands::AdministrationCommands(AdoConnection &connection, const AppContext &context,
                                               QWidget *window)
    : QObject(window)
    , m_connection(connection)
    , m_seams(context.seams)
    , m_window(window)
    , m_users(new TUserManagerForm(connection, context.seams, window))
    , m_dataBasePath(new TDataBasePathForm(connection, context.seams, context.programDir, window))
{
    connect(m_dataBasePath, &TDataBasePathForm::databaseChanged, this, &AdministrationCommands::databaseSwitched);
}

void AdministrationCommands::showUsers()
{
    m_users->setCurrentUserId(m_userId);
    m_users->exec();
}

void AdministrationCommands::showDatabaseLocation()
{
    m_dataBasePath->exec();
}

void AdministrationCommands::CompressDBBtnClick(const QString &databasePath)
{
    const QString path = databasePath.isEmpty() ? m_connection.filePath() : databasePath;
    // A server keeps its databases compact itself (autovacuum).
    if (DatabaseUrl::isServer(path)) {
        m_seams.messages->information(m_window, QStringLiteral("Сообщение"),
                                      QStringLiteral("База данных находится на сервере PostgreSQL, который сам "
                                                     "поддерживает её в порядке; сжимать её не нужно."));
        return;
    }
    // The file must be free of our own connection too; it is opened again
    // whatever happens, on the same path.
    m_connection.close();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(path);
    QGuiApplication::restoreOverrideCursor();
    m_connection.open(path);
    if (!sizes) {
        const QString caption = QApplication::applicationName().isEmpty() ? QStringLiteral("Сепрана")
                                                                          : QApplication::applicationName();
        m_seams.messages->error(m_window, caption, sizes.error());
    } else {
        m_seams.messages->information(m_window, QStringLiteral("Сообщение"), DatabaseCompactor::describe(*sizes));
    }
}
