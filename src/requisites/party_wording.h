#pragma once

#include "requisites/person_name.h"

#include <QString>

class NameInflector;
struct PartyRecord;

// The words of a contract that agree with a party, so that one template
// reads right for every client: "ООО «Ромашка», именуемое в дальнейшем …, в
// лице Генерального директора Иванова Ивана Ивановича, действующего на
// основании Устава", "ИП Петрова Анна Сергеевна, именуемая в дальнейшем …,
// действующая на основании листа записи ЕГРИП от 12.03.2024 (ОГРНИП …)".
// The inflector (may be null) only helps to tell a name's gender.
namespace PartyWording {

// The grammatical gender of the noun an organisation's legal form is named
// by: "общество", "предприятие", "учреждение", "товарищество", "партнёрство"
// are neuter; "компания", "ассоциация", "организация", "корпорация" feminine;
// "фонд", "кооператив", "союз" masculine.
enum class FormGender { Neuter, Masculine, Feminine };

// The first legal form the name gives outside its quotes, as a word
// ("Общество с ограниченной ответственностью") or as capitals ("ООО",
// "МУП", "ГБОУ", "АНО", "ЖСК"); neuter, as the commonest, when it gives
// none.
FormGender legalFormGender(const QString &name);

// A sole trader (Signatory::isSoleTrader) who signs the contract himself:
// nobody acts for him by power of attorney, and "В лице" is empty or names
// the sole trader himself ("индивидуального предпринимателя …", his name in
// the genitive, or the name for signature is his).
bool signsHimself(const PartyRecord &party, const NameInflector *inflector);

// The signatory's gender: as the card sets it ("Пол подписанта"), else as
// the sole trader's own name tells when he signs himself, else by the
// patronymic in "В лице", else by the name for signature. Unknown when
// nothing tells.
PersonName::Gender signatoryGender(const PartyRecord &party, const NameInflector *inflector);

// "именуемое", "именуемый" or "именуемая": an organisation by its legal
// form, a sole trader by his or her gender (a man's when it is unknown).
QString named(const PartyRecord &party, const NameInflector *inflector);

// Who acts for the party and on what: "в лице Директора Петровой Анны
// Сергеевны, действующей на основании Устава"; a sole trader who signs
// himself "действующий на основании …" (or "действующая"); without a basis
// only "в лице …"; empty when neither is known.
QString authority(const PartyRecord &party, const NameInflector *inflector);

} // namespace PartyWording
