#pragma once

#include "app/app_context.h"

#include <QObject>

class AdoConnection;
class TDataBasePathForm;
class TUserManagerForm;

// The journal window's administration: "Пользователи", "Расположение базы
// данных", "Сжать и восстановить базу данных..." and "Справочник банков...". A restricted status
// never reaches them: the frame removes their commands at login.
class AdministrationCommands : public QObject
{
    Q_OBJECT

public:
    AdministrationCommands(AdoConnection &connection, const AppContext &context, QWidget *window);

    // The logged-in user, whom the user register will not let delete
    // himself.
    void setCurrentUserId(int userId) { m_userId = userId; }

    void showUsers();
    void showDatabaseLocation();
    // Compacts the database file in place and reconnects, then says how
    // much smaller the file became; a failure is shown and leaves the file
    // as it was. An empty path means the connection's own file.
    void CompressDBBtnClick(const QString &databasePath);

    // Imports the Bank of Russia's БИК directory from a file the user picks
    // (the ED807 XML or its .zip), with progress and "Отмена"; ends with
    // how many banks were read, added, changed and closed. A broken file or
    // a stop leaves the stored directory as it was.
    void importBankDirectory();

    TUserManagerForm *usersForm() const { return m_users; }
    TDataBasePathForm *dataBasePathForm() const { return m_dataBasePath; }

signals:
    // The connection now works on another file.
    void databaseSwitched(const QString &path);

private:
    AdoConnection &m_connection;
    Seams m_seams;
    QWidget *m_window;
    int m_userId = 0;
    TUserManagerForm *m_users;
    TDataBasePathForm *m_dataBasePath;
};
