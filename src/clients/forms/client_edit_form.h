#pragma once

#include "clients/client_store.h"
#include "clients/requisites_extractor.h"
#include "ui/modal_runner.h"
#include "ui/seams.h"

#include <QDialog>
#include <QUrl>

class QAction;

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class RequisitesEditor;
class SignatoryAssist;
class TGroupManagerForm;

// The card of one client, for creating or editing it; also reads a client
// for others (LoadData) without being shown. Its own are the short name,
// the category, the notes, the letter and the fill from the clipboard; the
// requisites are the shared editor's.
class TClientEditForm : public QDialog
{
    Q_OBJECT

public:
    TClientEditForm(AdoConnection &connection, const Seams &seams, QWidget *parent = nullptr);

    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
    // The name the card's letters are signed with (the current user's).
    void setUserFullName(const QString &name) { m_userFullName = name; }
    TGroupManagerForm *groupManagerForm() const { return m_groupManager; }
    RequisitesEditor *requisites() const { return m_requisites; }

    // Empty card, categories listed (the only one selected).
    void prepareNew();
    // The first active client of that name; false when there is none.
    bool prepareEdit(const QString &name);
    bool isEditMode() const { return m_editMode; }
    int recordId() const { return m_recordId; }

    // Loads client ID into the fields (not the category) and splits its
    // INN/KPP into INN and KPP, as generation does. False when the client
    // is not there (the fields are then empty).
    bool LoadData();
    int ID = 0;
    QString INN;
    QString KPP;

    // What the fields hold, as a record (the notes included).
    ClientRecord record() const;

    QLineEdit *ClientOrganization = nullptr;
    QComboBox *ClientGroup = nullptr;
    QPushButton *GroupManagerBtn = nullptr;
    QPushButton *SendBtn = nullptr;
    // The notes: no place in the card, kept as they are through every save.
    QString ClientContacts;
    QToolButton *FillCardBtn = nullptr;
    // Takes the last fill from the clipboard back; shown after one.
    QPushButton *UndoFillBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void OKBtnClick();
    void GroupManagerBtnClick();
    void SendBtnClick();
    void FillCardBtnClick();
    void UndoFillBtnClick();
    SignatoryAssist *signatoryAssist() const { return m_signatory; }

    // The letter "Сообщение" opens; an invalid link when the e-mail field
    // holds no plain address.
    static QUrl mailLink(const QString &email, const QString &userFullName);

signals:
    // A client was created under this name.
    void clientCreated(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHead();
    void buildButtons();
    void tellCut(const QString &notice);
    void fillGroups();
    void setFields(const ClientRecord &record);
    void clearFields();
    void forgetFill();
    // Another active client with this ИНН: the user says whether to save.
    bool confirmSameInn(const QString &name);

    ClientStore m_store;
    Seams m_seams;
    RequisitesExtractor m_extractor;
    TGroupManagerForm *m_groupManager;
    RequisitesEditor *m_requisites;
    SignatoryAssist *m_signatory;
    // What the card held before the last fill from the clipboard.
    std::optional<std::pair<QString, PartyRecord>> m_beforeFill;
    ModalRunner m_runModal;
    QString m_userFullName;
    bool m_editMode = false;
    int m_recordId = 0;
    // The client as the card loaded it: saving refuses when another user
    // changed it since.
    std::optional<ClientRecord> m_opened;
};
