// The journal window's "База Клиентов": the client register with its card
// and categories.
#include "app/main_window.h"

#include "clients/forms/client_edit_form.h"
#include "clients/forms/client_manager_form.h"
#include "clients/forms/group_manager_form.h"

#include <QAction>

void TMainForm::connectClientCommands()
{
    m_clients = new TClientManagerForm(ADOConnection1, m_context.seams, this);
    m_clients->editForm()->groupManagerForm()->setProgramFolder(m_context.programDir);

    ClientManagerBtn->setEnabled(true);
    connect(ClientManagerBtn, &QAction::triggered, this, [this] {
        // A restricted status deactivates no client; letters are signed by
        // whoever is logged in.
        m_clients->setDeleteAllowed(!m_user.isRestricted());
        m_clients->editForm()->setUserFullName(m_user.fullName);
        m_clients->exec();
    });
}
