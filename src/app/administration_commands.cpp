/*
 * Carries out the journal window's administration commands. The user register and
 * database-location dialogs are made once, parented to the window, and reused on each opening; the
 * location dialog's databaseChanged is passed on as databaseSwitched. Compacting closes the shared
 * connection, compacts the file and reopens it on the same path before saying how it went; a
 * server database is not compacted, only a message is shown. The bank import asks for a file, then
 * runs on the shared connection with a cancellable progress dialog and a busy cursor, and ends
 * with a message.
 */
#include "app/administration_commands.h"

#include "common/database_locator.h"

#include "app/data_base_path_form.h"
#include "banks/bank_import.h"
#include "data/database_url.h"
#include "data/ado_connection.h"
#include "data/database_compactor.h"
#include "users/forms/user_manager_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>

// The location form is given the config.ini folder and a default database path, built from the
// fallback folder (empty when installed) and the user's data folder.
AdministrationCommands::AdministrationCommands(AdoConnection &connection, const AppContext &context,
                                               QWidget *window)
    : QObject(window)
    , m_connection(connection)
    , m_seams(context.seams)
    , m_window(window)
    , m_users(new TUserManagerForm(connection, context.seams, window))
    , m_dataBasePath(new TDataBasePathForm(connection, context.seams, context.settingsFolder(),
                                         DatabaseLocator::defaultPath(context.databaseFallbackFolder(), context.appDataDir),
                                         window))
{
    connect(m_dataBasePath, &TDataBasePathForm::databaseChanged, this, &AdministrationCommands::databaseSwitched);
}

void AdministrationCommands::showUsers()
{
    // The id is handed over at each opening, so a setCurrentUserId made after construction still
    // reaches the form.
    m_users->setCurrentUserId(m_userId);
    m_users->exec();
}

void AdministrationCommands::showDatabaseLocation()
{
    m_dataBasePath->exec();
}

void AdministrationCommands::CompressDBBtnClick(const QString &databasePath)
{
    // The path is taken before the connection is closed below, so an empty argument still means
    // the file that was open.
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
    // Reopening comes before any message, so the connection works again whether compacting
    // succeeded or failed.
    m_connection.open(path);
    if (!sizes) {
        // With no application name set, the error box falls back to the fixed caption.
        const QString caption = QApplication::applicationName().isEmpty() ? QStringLiteral("Сепрана")
                                                                          : QApplication::applicationName();
        m_seams.messages->error(m_window, caption, sizes.error());
    } else {
        m_seams.messages->information(m_window, QStringLiteral("Сообщение"), DatabaseCompactor::describe(*sizes));
    }
}

namespace {

// The busy cursor for as long as the import runs, whatever way it ends.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

void AdministrationCommands::importBankDirectory()
{
    const QString caption = QStringLiteral("Справочник банков");
    const QString path = m_seams.files->openFileName(
        m_window, QStringLiteral("Укажите файл справочника БИК Банка России..."),
        QStringLiteral("Справочник БИК (*.zip *.xml *.ZIP *.XML);;Все файлы (*)"));
    if (path.isEmpty())
        return;

    // With minimum and maximum both 0 the dialog is a busy indicator until the first step sets a
    // real maximum; it appears only if the import lasts over half a second.
    QProgressDialog progress(QStringLiteral("Загрузка справочника БИК..."), QStringLiteral("Отмена"), 0, 0, m_window);
    progress.setObjectName(QStringLiteral("BankImportProgress"));
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Auto reset and auto close are off, so reaching the maximum neither resets nor closes the
    // dialog while the import is still finishing; it is closed explicitly below.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // The callback returns false once "Отмена" has been pressed, and true otherwise.
    const auto step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    // The lambda, called at once, keeps the busy cursor to the import alone: it is restored before
    // any message box, and also if importFile throws.
    const auto imported = [&] {
        const BusyCursor busy;
        return BankImport::importFile(m_connection, path, step);
    }();
    progress.close();
    if (!imported) {
        // Only a file error is shown as an error; any other kind of failure is shown as
        // information under the directory's caption.
        if (imported.kind() == ErrorKind::File)
            m_seams.messages->error(m_window, QStringLiteral("Ошибка"), imported.error());
        else
            m_seams.messages->information(m_window, caption, imported.error());
        return;
    }
    m_seams.messages->information(m_window, caption, BankImport::describe(*imported));
}
