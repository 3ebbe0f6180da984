#pragma once

#include "cli/subcommands.h"

#include "common/expected.h"
#include "requisites/party_record.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>

class RequisitesExtractor;

// A party's requisites on seprana-cli's command line, for "client" and
// "firm" alike: one option per card field, named as `extract --json` names
// the value (Firm for the full name, INN, KPP, Address, Bank, EMail…) and,
// for the fields the extractor does not know, by the requisite's own name
// (Director, Basis, Signature, EgripDate, AttorneyNumber…). A requisite
// added to partyColumns() becomes an option of its own.
namespace PartyFields {

struct Field
{
    QString name;
    QString PartyRecord::*member = nullptr; // null for INN and KPP, kept together in innKpp
};

// Every requisite in the cards' order; INN and KPP in the place of the
// column that keeps them both.
const QList<Field> &fields();

// The options of every requisite, plus Boss and BossPosition (the head's
// name and position in the nominative, from which Director, Basis and
// Signature are proposed as the card's "Предложить" does, into empty
// fields only).
QList<SubcommandOption> options();

// The record with every given option set (an option given empty clears
// its field).
void apply(const QCommandLineParser &parser, PartyRecord &party);
// What a requisites text gives, as the client card fills from the
// clipboard: every value found, the full name with its legal form spelled
// out ("Общество с ограниченной ответственностью «…»").
void fillFrom(const RequisitesExtractor &extractor, PartyRecord &party);
// Director, Basis and Signature proposed from --Boss/--BossPosition (or
// the text's) into the fields left empty.
void propose(const QString &position, const QString &name, const QString &firmName, PartyRecord &party);

// The requisites by name, in the order of fields().
QList<std::pair<QString, QString>> shown(const PartyRecord &party);

// What the card marks as wrong (ИНН, КПП, ОГРН, БИК, accounts, dates), one
// sentence each, named by the option; empty when all is right.
QStringList problems(const PartyRecord &party);

// An option's value without blanks at its ends; empty when not given.
QString given(const QCommandLineParser &parser, const QString &name);

// The card's checks for a script: what the card marks stops the run unless
// --force says the values are meant so (each problem said on err); a
// missing КПП is only said. notWritten ends the refusal ("клиент не
// записан"). Whether the record may be written.
bool passesChecks(const PartyRecord &party, const QCommandLineParser &parser, CliStreams io, const QString &label,
                  const QString &notWritten);

// Name=value lines (line breaks in a value as blanks), or with --json one
// JSON object.
void print(const QList<std::pair<QString, QString>> &values, const QCommandLineParser &parser, CliStreams io);

} // namespace PartyFields
