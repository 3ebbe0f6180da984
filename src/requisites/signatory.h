#pragma once

#include "requisites/person_name.h"

#include <QString>

class NameInflector;

// The signatory as a contract names them: "в лице Генерального директора
// Иванова Ивана Ивановича, действующего на основании Устава", signed
// "И.И. Иванов". Proposed from the position and the name in the
// nominative; the card puts a proposal only into an empty field.
namespace Signatory {

// A position in the genitive: from a table of the usual ones ("Генеральный
// директор" → "Генерального директора", "Индивидуальный предприниматель" →
// "индивидуального предпринимателя"), else its leading adjectives and first
// noun declined ("Директор по развитию" → "Директора по развитию").
QString positionGenitive(const QString &position);
// A position written short ("Ген. дир.") in full; others as they are.
QString fullPosition(const QString &position);

// "Генеральный директор Иванов Иван Иванович" split into the position and
// the name; a text with no position is all name.
struct Heading
{
    QString position;
    QString name;
};
Heading split(const QString &text);
// Whether the text already names the position in the genitive (was
// proposed or typed so): a heading not to decline again.
bool isGenitive(const QString &heading);

// What the proposals are made from.
struct Sources
{
    QString position;  // nominative, may be empty
    QString name;      // the signatory's name in the nominative, may be empty
    QString firmName;  // "ИП Липатов Иван Петрович", "ООО «Ромашка»"
    QString inn;
    QString ogrn;
};

struct Proposal
{
    QString director;  // "В лице"; empty without a name or without the rules
    QString basis;     // "на основании"
    QString signature; // "И.И. Иванов"
};

// A sole trader: a 12-digit ИНН, a 15-digit ОГРНИП or a name with "ИП".
bool isSoleTrader(const Sources &sources);
// inflector may be null (no rules): then no "В лице" is proposed, as a
// name left in the nominative would read wrong in a contract.
Proposal propose(const Sources &sources, const NameInflector *inflector);

} // namespace Signatory
