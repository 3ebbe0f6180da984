#pragma once

#include "banks/bank_store.h"
#include "requisites/party_requisites.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The requisites of one party in two columns divided by a thin line, as the
// firm card and the client card both show them: at the left the full name,
// the three addresses and the signatory with the power of attorney and the
// signatory's gender; at the right ИНН/КПП, the codes, a sole trader's
// registration (ЕГРИП record sheet, certificate), phone, fax, e-mail and the
// bank. Each field is named, bounded and checked
// by partyColumns(); a wrong requisite is marked with its reason as it is
// typed, never refused. With the БИК directory at hand, a БИК typed or
// pasted fills an empty "Банк" and "К/с" from it, and the bank fields are
// marked where they disagree with it or the bank is closed. A card puts its
// own rows and buttons into the places below.
class RequisitesEditor : public QWidget
{
    Q_OBJECT

public:
    // tellCut shows the notice of a paste cut to fit a field.
    explicit RequisitesEditor(std::function<void(const QString &)> tellCut, QWidget *parent = nullptr);

    // The line of a typed requisite; null for the signatory's gender, which
    // is chosen (genderChoice()).
    QLineEdit *field(QString PartyRecord::*member) const { return m_fields.value(&partyColumn(member)); }
    // "Пол подписанта": by the name (empty), male ("м"), female ("ж").
    QComboBox *genderChoice() const { return m_gender; }
    // The field of that name on the cards (its object name); null for none.
    QLineEdit *field(const QString &name) const;
    // The reason a field is marked; empty when it is not.
    QString problemOf(const QLineEdit *field) const;

    // Consults the БИК directory stored in that database; without an
    // imported directory nothing is filled or marked by it.
    void useBankDirectory(AdoConnection &connection);

    PartyRecord party() const;
    void setParty(const PartyRecord &party);
    void clear();

    // The make-equal buttons: phone and fax, the legal address into the
    // actual one, the actual (or else the legal) address into the postal one.
    QToolButton *phoneFaxButton() const { return m_phoneFax; }
    QToolButton *actualAddressButton() const { return m_actualAddress; }
    QToolButton *postalAddressButton() const { return m_postalAddress; }

    // The top of the left column, above the full name.
    QVBoxLayout *head() const { return m_head; }
    // A widget at the right end of a field's caption line.
    void addToCaption(QString PartyRecord::*member, QWidget *widget);
    // A captioned box on a field's row, beside the field, sharing the row
    // between them by the stretches.
    void addBeside(QString PartyRecord::*member, QLayout *box, int fieldStretch, int boxStretch);

    // Every field in the order the Tab key goes through them: the left
    // column from the top (its first seven, then the power of attorney and
    // the gender), then the right (ИНН/КПП, the three codes, the sole
    // trader's four, phone, fax, e-mail and the bank's four).
    QList<QWidget *> tabOrder() const;

private:
    QWidget *buildLeftColumn();
    QWidget *buildRightColumn();
    QVBoxLayout *captionedField(QString PartyRecord::*member, const QString &caption, const QColor &background,
                                QToolButton *equal = nullptr);
    void addRow(QVBoxLayout *column, QString PartyRecord::*member, const QString &caption,
                const QColor &background, QToolButton *equal = nullptr);
    QVBoxLayout *genderField();
    // The number and date of a signatory's power of attorney, and the gender.
    QHBoxLayout *signatoryDocumentsRow();
    // A sole trader's ЕГРИП record sheet and certificate.
    QHBoxLayout *registrationRow();
    void updateChecks();
    void fillFromBankDirectory();

    std::function<void(const QString &)> m_tellCut;
    QHash<const PartyColumn *, QLineEdit *> m_fields;
    QHash<const PartyColumn *, QHBoxLayout *> m_captionLines;
    QHash<const PartyColumn *, QHBoxLayout *> m_rows;
    QHash<const QLineEdit *, QAction *> m_marks;
    QComboBox *m_gender = nullptr;
    QString m_storedGender; // as setParty() had it
    QVBoxLayout *m_head = nullptr;
    QToolButton *m_phoneFax = nullptr;
    QToolButton *m_actualAddress = nullptr;
    QToolButton *m_postalAddress = nullptr;
    std::optional<BankStore> m_banks;
};
