#pragma once

#include "journal/contract_store.h"
#include "production/kept_documents.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Свойства контракта": when and by whom the contract was created, and the
// documents kept each time it was exported or printed, each of which can
// be opened or saved again (the window grows to list them; without any it
// keeps its old size).
class TPropertiesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPropertiesForm(QWidget *parent = nullptr);

    void showProperties(const ContractProperties &properties);
    // The contract's kept documents, oldest first.
    void showKeptDocuments(const QVector<KeptDocument> &documents);
    // The kept document the list has current; 0 when none.
    int currentDocumentId() const;

    QLabel *Label4 = nullptr;
    QLineEdit *ID = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *DateTimeEdit = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *UserName = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLabel *KeptLabel = nullptr;
    QTreeWidget *KeptList = nullptr;
    QPushButton *OpenDocumentBtn = nullptr;
    QPushButton *SaveDocumentBtn = nullptr;

signals:
    void openDocumentRequested(int documentId);
    void saveDocumentRequested(int documentId);

public slots:
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
};
