#pragma once

#include "requisites/person_name.h"

#include <QString>

class NameInflector;
struct PartyRecord;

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
    // A sole trader's registration: the ЕГРИП record sheet's date, and the
    // certificate of one registered before 2017.
    QString egripDate;
    QString certificateSeries;
    QString certificateNumber;
    QString certificateDate;
    // A signatory acting by power of attorney.
    QString attorneyNumber;
    QString attorneyDate;
    // "м", "ж", or empty: by the name.
    QString gender;

    // The party's own (everything but the position and the name).
    static Sources of(const PartyRecord &party);
};

struct Proposal
{
    QString director;  // "В лице"; empty without a name or without the rules,
                       // and for a sole trader who signs himself
    QString basis;     // "на основании"
    QString signature; // "И.И. Иванов"
};

// A sole trader: a 12-digit ИНН, a 15-digit ОГРНИП or a name with "ИП".
bool isSoleTrader(const Sources &sources);
// A power of attorney's number or date is given.
bool actsByAttorney(const Sources &sources);
// "Доверенности № 15 от 10.01.2026"; empty without number and date.
QString attorneyBasis(const QString &number, const QString &date);
// What a sole trader acts on: a certificate the user entered ("Свидетельства
// о государственной регистрации … серии 77 № 123 от 15.05.2012, ОГРНИП …"),
// else the ЕГРИП record sheet ("листа записи ЕГРИП от 12.03.2024 (ОГРНИП
// …)"), else the ОГРНИП alone; empty when none is known.
QString soleTraderBasis(const Sources &sources);
// inflector may be null (no rules): then no "В лице" is proposed, as a
// name left in the nominative would read wrong in a contract.
Proposal propose(const Sources &sources, const NameInflector *inflector);

// The gender the card sets ("м", "ж"; anything else: Unknown) and back.
PersonName::Gender genderOfSetting(const QString &setting);
QString settingOf(PersonName::Gender gender);
// The gender a name in the nominative tells: by the patronymic, else by
// the rules' exceptions (inflector may be null), else by the surname's or
// the given name's ending.
PersonName::Gender genderOfName(const QString &name, const NameInflector *inflector);
// The gender a heading in any case tells by its patronymic alone
// ("… Ивановича", "… Сергеевны", "… кызы"): the surname's ending in the
// genitive misleads ("Иванова").
PersonName::Gender genderOfHeading(const QString &heading);
// The sole trader's name from "ИП Липатов Иван Петрович" or
// "Индивидуальный предприниматель …"; empty for any other name.
QString soleTraderName(const QString &firmName);

} // namespace Signatory
