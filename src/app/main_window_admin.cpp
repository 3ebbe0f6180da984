// The journal window's administrative commands: firms, users, where the
// database is, and compacting it.
#include "app/main_window.h"

#include "app/data_base_path_form.h"
#include "data/database_compactor.h"
#include "firms/forms/firm_manager_form.h"
#include "users/forms/user_manager_form.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>

void TMainForm::connectAdminCommands()
{
    m_firms = new TFirmManagerForm(ADOConnection1, m_context.seams, this);
    m_users = new TUserManagerForm(ADOConnection1, m_context.seams, this);
    m_dataBasePath = new TDataBasePathForm(ADOConnection1, m_context.seams, m_context.programDir, this);
    // The journal's firm selector follows every change of the register.
    connect(m_firms, &TFirmManagerForm::firmsChanged, this, [this] { UpdateFirms(); });
    connect(m_dataBasePath, &TDataBasePathForm::databaseChanged, this, &TMainForm::databaseSwitched);

    for (QAction *action : {FirmManagerBtn, UserManagerBtn, DBPathBtn, CompressDBBtn})
        action->setEnabled(true);
    connect(FirmManagerBtn, &QAction::triggered, m_firms, &QDialog::exec);
    connect(UserManagerBtn, &QAction::triggered, this, [this] {
        m_users->setCurrentUserId(m_user.id);
        m_users->exec();
    });
    connect(DBPathBtn, &QAction::triggered, m_dataBasePath, &QDialog::exec);
    connect(CompressDBBtn, &QAction::triggered, this, &TMainForm::CompressDBBtnClick);
}

void TMainForm::CompressDBBtnClick()
{
    const QString path = MDB.isEmpty() ? ADOConnection1.filePath() : MDB;
    // The file must be free of our own connection too; it is opened again
    // whatever happens, on the same path.
    ADOConnection1.close();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Expected<DatabaseCompactor::Sizes> sizes = DatabaseCompactor::compact(path);
    QGuiApplication::restoreOverrideCursor();
    ADOConnection1.open(path);
    if (!sizes)
        m_context.seams.messages->error(this, QApplication::applicationName().isEmpty()
                                                  ? QStringLiteral("Сепрана")
                                                  : QApplication::applicationName(),
                                        sizes.error());
    else
        m_context.seams.messages->information(this, QStringLiteral("Сообщение"), DatabaseCompactor::describe(*sizes));
}
