#pragma once

#include "clients/client_store.h"
#include "ui/modal_runner.h"
#include "ui/seams.h"

#include <QDialog>

class ListSearch;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class TClientEditForm;

// The client register: the active clients by name, found by a part of the
// name or of the ИНН, and the commands to create, edit and deactivate
// them. "Показать удалённые" lists the deactivated ones too, marked, and
// "Восстановить" makes one active again.
class TClientManagerForm : public QDialog
{
    Q_OBJECT

public:
    TClientManagerForm(AdoConnection &connection, const Seams &seams, QWidget *parent = nullptr);

    TClientEditForm *editForm() const { return m_editForm; }
    // Also used by the card for the category window.
    void setModalRunner(ModalRunner runner);
    // A restricted status has no "Удалить".
    void setDeleteAllowed(bool allowed);

    // What activation does: empty search, the list reloaded, focus on it.
    void loadList();

    QLineEdit *ClientSearch = nullptr;
    QPushButton *NextSearch = nullptr;
    QListWidget *ClientListBox = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QCheckBox *ShowDeleted = nullptr;
    QPushButton *RestoreBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanel = nullptr;

    void NewBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void RestoreBtnClick();

    // What a deactivated client's entry reads: "Ромашка (удалён)".
    static QString deactivatedText(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateCount();
    // Fills the list from the register; selects the entry of selectId.
    void fillList(int selectId = 0);
    void updateRestore();
    // The selected entry of an active client; null for none.
    QListWidgetItem *selectedActive() const;

    ClientStore m_store;
    Seams m_seams;
    TClientEditForm *m_editForm;
    ListSearch *m_search;
    ModalRunner m_runModal;
};
