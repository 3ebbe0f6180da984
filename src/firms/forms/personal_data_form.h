#pragma once

#include "ui/seams.h"
#include "firms/firm_store.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RequisitesEditor;

// The firm card: one firm for creation or editing. Its own are the short
// name with "Без НДС", the accountant's name for signature and the city;
// the requisites are the shared editor's.
class TPersonalDataForm : public QDialog
{
    Q_OBJECT

public:
    TPersonalDataForm(AdoConnection &connection, const Seams &seams, QWidget *parent = nullptr);

    // Empty fields, caption "Новая фирма".
    void prepareNew();
    // Edit mode for the firm ID (loaded by LoadData), caption
    // "Редактирование фирмы".
    void prepareEdit(int id);
    // Loads the firm ID into the fields, INN and KPP; the card may be hidden.
    void LoadData();

    bool isNew() const { return m_new; }
    int ID = 0;
    QString INN;
    QString KPP;

    RequisitesEditor *requisites() const { return m_requisites; }
    // The field of a text column of Фирмы; null for none.
    QLineEdit *field(const QString &column) const;
    QCheckBox *WithoutNDS = nullptr;
    QComboBox *OwnVatRate = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void SaveBtnClick();
    // The problem marked on the field of a column; empty when it is right.
    QString problemOf(const QString &column) const;

signals:
    // A firm was created or changed: the journal's selector follows.
    void firmsChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *ownField(const QString &column, int typedLength, const QColor &background);
    void buildOwnFields();
    void buildButtons();
    FirmRecord record() const;

    FirmStore m_store;
    Seams m_seams;
    bool m_new = true;
    // The firm as the card loaded it: saving refuses when another user
    // changed it since.
    std::optional<FirmRecord> m_opened;
    RequisitesEditor *m_requisites;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_accountant = nullptr;
    QLineEdit *m_city = nullptr;
};
