#pragma once

#include "ui/modal_runner.h"
#include "ui/seams.h"
#include "templates/template_store.h"
#include "templates/variable_store.h"
#include "items/item_store.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TStandardVariablesForm;
class TVarFieldForm;

// The card of one template: its title, the document stored with it and
// the template's own variables. A new template is saved as soon as a
// variable is added to it, since a variable needs the template's ID.
class TInfoPosEditForm : public QDialog
{
    Q_OBJECT

public:
    // The text of a document, or nothing when it cannot be read.
    using DocumentReader = std::function<std::optional<QString>(const QString &path)>;

    TInfoPosEditForm(AdoConnection &connection, const Seams &seams, QWidget *parent = nullptr);

    // Where "Открыть" writes the stored document (the run's documents
    // folder).
    void setDocumentsFolder(const QString &folder) { m_documentsFolder = folder; }
    // Reads a chosen document to warn about one without placeholders;
    // without a reader nothing is said.
    void setDocumentReader(DocumentReader reader) { m_readDocument = std::move(reader); }
    void setStandardVariablesForm(TStandardVariablesForm *form) { m_standardVariables = form; }
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    void prepareNew();
    void prepareEdit(const TemplateRecord &record);

    bool isEditMode() const { return m_editMode; }
    int templateId() const { return m_id; }
    TVarFieldForm *varFieldForm() const { return m_varFieldForm; }

    QLineEdit *Title = nullptr;
    QPushButton *RunFileBtn = nullptr;
    QLineEdit *Filename = nullptr;
    QToolButton *OpenFileBtn = nullptr;
    // How the item list's prices are typed for contracts of this
    // template: with VAT included (checked) or before VAT.
    QCheckBox *PricesWithVat = nullptr;
    QListWidget *AddVariablesList = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QLabel *StandardVariablesLink = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void OpenFileBtnClick();
    void RunFileBtnClick();
    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void StandardVariablesLinkClick();
    void OKBtnClick();

    static QString fileFilter();

    // "Отмена", Esc or the close box: says when edits made in an opened
    // copy of the document stay out of the database.
    void reject() override;

signals:
    // A template was written: the journal refreshes its selector.
    void templatesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A copy of the stored document written by "Открыть", and the bytes it
    // was written with: the office may change it on the user's save.
    struct OpenedCopy
    {
        QString path;
        QByteArray written;
    };

    // The opened copy the user changed (the latest saved one), if any.
    std::optional<QString> editedCopy() const;
    // Some opened copy is unchanged but still open in the office.
    bool copyStillOpen() const;
    // The copy as it is now counts as unchanged.
    void takeCopyAsSeen(const QString &path);
    void tellCopyNotKept();
    void loadVariables();
    int selectedVariable() const;
    bool saveEarly();
    void warnWithoutPlaceholders(const QString &path);
    void refuse(const QString &message);

    TemplateStore m_templates;
    VariableStore m_variables;
    ItemStore m_items;
    Seams m_seams;
    TVarFieldForm *m_varFieldForm;
    TStandardVariablesForm *m_standardVariables = nullptr;
    ModalRunner m_runModal;
    DocumentReader m_readDocument;
    QString m_documentsFolder;
    bool m_editMode = false;
    int m_id = 0;
    // The document chosen while the card is open; this, or an opened copy
    // the user edited, replaces the stored one.
    std::optional<QString> m_chosenFile;
    // By template ID, for the whole run: a copy edited after its card was
    // closed is still found when the card is opened again.
    QHash<int, QList<OpenedCopy>> m_openedCopies;
    // The stored document's file name, kept when an edited copy replaces it.
    QString m_registeredFileName;
    // The template as the card opened it: saving refuses when another user
    // changed it since.
    std::optional<TemplateSnapshot> m_opened;
    // Shown once a copy is open: what becomes of edits made in it.
    QLabel *m_copyNote = nullptr;
};
