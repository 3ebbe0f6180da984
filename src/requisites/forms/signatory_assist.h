#pragma once

#include "requisites/name_inflector.h"
#include "requisites/signatory.h"

#include <QObject>

#include <optional>

class QPushButton;
class RequisitesEditor;

// The signatory fields of a card ("В лице", "на основании", the name for
// signature) proposed from a position and a name: the heading declined
// ("Генерального директора Иванова Ивана Ивановича"), the basis ("Устава",
// a power of attorney, a sole trader's registration) and "И.И. Иванов". A proposal goes only
// into an empty field; the user changes any of them as they like.
class SignatoryAssist : public QObject
{
    Q_OBJECT

public:
    // Puts "Предложить" on the caption line of "В лице:" and reads the name
    // rules from where the program keeps them (rulesPath; the default when
    // empty). Without the rules no heading is proposed.
    explicit SignatoryAssist(RequisitesEditor *editor, const QString &rulesPath = QString());

    QPushButton *button() const { return m_button; }
    bool hasRules() const { return m_inflector.has_value(); }

    // The proposals from these, each into its field when that is empty.
    void fillEmpty(const Signatory::Sources &sources);
    // "Предложить": from what the card holds. A heading typed in the
    // nominative ("Генеральный директор Иванов Иван Иванович") is declined
    // in place; else the name for signature gives the name; a sole trader
    // who signs himself loses the heading "индивидуального предпринимателя
    // …" proposed for him before. The signature goes only into an empty
    // field, the basis into an empty one or over one the program proposed
    // (isProposedBasis; a power of attorney only while the card gives its
    // number or date).
    void propose();

    // A basis as the program proposes it ("Устава", "Доверенности № …",
    // "листа записи ЕГРИП от …", "ОГРНИП …", the certificate without its
    // details as earlier programs proposed it), not one the user wrote.
    static bool isProposedBasis(const QString &basis);

private:
    Signatory::Sources cardSources() const;

    RequisitesEditor *m_editor;
    QPushButton *m_button;
    std::optional<NameInflector> m_inflector;
};
