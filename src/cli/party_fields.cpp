/*
 * Turns a party's card requisites into command-line options and back. fields() builds one list
 * from partyColumns(), giving each option name a PartyRecord member pointer, and splits the
 * combined INN/KPP column into two entries that have no member. options(), apply() and shown() all
 * walk that list, so names and order match across help, input and output. fillFrom() and propose()
 * fill a record from extracted text and from the head's name. problems() and passesChecks() run
 * the card's checks and decide whether the record may be written, and print() emits the values.
 */
#include "cli/party_fields.h"

#include "clients/requisites_extractor.h"
#include "requisites/name_inflector.h"
#include "requisites/party_requisites.h"
#include "requisites/requisites_checks.h"
#include "requisites/signatory.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace PartyFields {

namespace {

// The names `extract --json` gives the values it finds, by the requisite's
// own name; Director, Basis and Signature as its "Signatory" names them.
QString optionName(const PartyColumn &column)
{
    // Only the columns listed here get another name; value() falls back to the key, so every other
    // column keeps its own name.
    static const QHash<QString, QString> extractorNames = {
        {QStringLiteral("FullName"), QStringLiteral("Firm")},
        {QStringLiteral("EMAIL"), QStringLiteral("EMail")},
        {QStringLiteral("BankName"), QStringLiteral("Bank")},
        {QStringLiteral("ClientDirector"), QStringLiteral("Director")},
        {QStringLiteral("ClientBasis"), QStringLiteral("Basis")},
        {QStringLiteral("DirMark"), QStringLiteral("Signature")},
    };
    // The column keeps its name as UTF-16 data, so it is converted before the lookup.
    const QString own = QString::fromUtf16(column.name);
    return extractorNames.value(own, own);
}

// fields(), options(), apply() and shown() tell the two member-less entries apart by these names
// alone.
const QString kInn = QStringLiteral("INN");
const QString kKpp = QStringLiteral("KPP");

} // namespace

const QList<Field> &fields()
{
    // Built once, on the first call, as a function-local static. Its order follows partyColumns(),
    // with INN then KPP in the place of the InnKpp column.
    static const QList<Field> all = [] {
        QList<Field> list;
        for (const PartyColumn &column : partyColumns()) {
            if (column.check == RequisiteCheck::InnKpp) {
                list.append({kInn, nullptr});
                list.append({kKpp, nullptr});
            } else {
                list.append({optionName(column), column.field});
            }
        }
        return list;
    }();
    return all;
}

QList<SubcommandOption> options()
{
    QList<SubcommandOption> list;
    for (const Field &field : fields()) {
        // INN and KPP have no member to ask partyCaption() for, so their captions are fixed here.
        const QString caption = field.member ? partyCaption(field.member)
                                             : (field.name == kInn ? QStringLiteral("ИНН") : QStringLiteral("КПП"));
        // required and flag keep their false defaults, so every requisite option is optional and
        // takes a value.
        list.append({field.name, QStringLiteral("Реквизит «%1».").arg(caption), QStringLiteral("VALUE"),
                     QStringLiteral("значение")});
    }
    // Boss and BossPosition are not in fields(), so apply() and shown() ignore them; the caller
    // reads them itself and passes them to propose().
    list.append({QStringLiteral("Boss"),
                 QStringLiteral("ФИО руководителя в именительном падеже: из него предлагаются пустые Director, "
                                "Basis и Signature, как «Предложить» в карточке."),
                 QStringLiteral("NAME"), QStringLiteral("ФИО")});
    list.append({QStringLiteral("BossPosition"), QStringLiteral("Должность руководителя в именительном падеже, для Boss."),
                 QStringLiteral("POSITION"), QStringLiteral("должность")});
    return list;
}

void apply(const QCommandLineParser &parser, PartyRecord &party)
{
    // The stored pair is split first, so giving only --KPP keeps the INN the record already has.
    InnKpp codes = InnKpp::split(party.innKpp);
    bool codesGiven = false;
    for (const Field &field : fields()) {
        // An option that is not given leaves its field as it is. One given as empty or blank
        // clears the field, because the value is trimmed.
        if (!parser.isSet(field.name))
            continue;
        const QString value = parser.value(field.name).trimmed();
        if (field.member) {
            party.*field.member = value;
        } else {
            (field.name == kInn ? codes.inn : codes.kpp) = value;
            codesGiven = true;
        }
    }
    // innKpp is rebuilt only when INN or KPP was given. When both halves are empty it becomes an
    // empty string instead of joining two empty halves.
    if (codesGiven)
        party.innKpp = codes.inn.isEmpty() && codes.kpp.isEmpty() ? QString() : codes.joined();
}

void fillFrom(const RequisitesExtractor &extractor, PartyRecord &party)
{
    // Pairs each record member with what the extractor found. The full name is taken with its
    // legal form spelled out.
    const std::pair<QString PartyRecord::*, QString> found[] = {
        {&PartyRecord::fullName, RequisitesExtractor::fullLegalName(extractor.Firm)},
        {&PartyRecord::phone, extractor.Phone},
        {&PartyRecord::fax, extractor.Fax},              {&PartyRecord::email, extractor.EMail},
        {&PartyRecord::ogrn, extractor.OGRN},            {&PartyRecord::okato, extractor.OKATO},
        {&PartyRecord::okpo, extractor.OKPO},            {&PartyRecord::legalAddress, extractor.Address},
        {&PartyRecord::actualAddress, extractor.FaktAddress}, {&PartyRecord::postalAddress, extractor.PostAddress},
        {&PartyRecord::account, extractor.BankAccount},  {&PartyRecord::bank, extractor.Bank},
        {&PartyRecord::corAccount, extractor.CorAccount}, {&PartyRecord::bik, extractor.BIK},
    };
    for (const auto &[member, value] : found) {
        // An empty value never overwrites, so a text without a phone keeps the phone the record
        // has.
        if (!value.isEmpty())
            party.*member = value;
    }
    // INN and KPP are replaced together when either one is found. A text giving only an INN sets
    // the pair to that INN with an empty KPP.
    if (!extractor.INN.isEmpty() || !extractor.KPP.isEmpty())
        party.innKpp = InnKpp{extractor.INN, extractor.KPP}.joined();
}

void propose(const QString &position, const QString &name, const QString &firmName, PartyRecord &party)
{
    // With no name nothing can be proposed, and the record is left untouched.
    if (name.trimmed().isEmpty())
        return;
    // The sources start from the record; position and name then come from the arguments, even when
    // the position is empty.
    Signatory::Sources sources = Signatory::Sources::of(party);
    sources.position = position.trimmed();
    sources.name = name.trimmed();
    // firmName is used only when the record gives no firm name of its own.
    if (!firmName.isEmpty() && sources.firmName.isEmpty())
        sources.firmName = firmName;
    const Signatory::Proposal proposal = Signatory::propose(sources, NameInflector::shared());
    // Only empty fields are filled, so values set through options survive the proposal.
    if (party.director.isEmpty())
        party.director = proposal.director;
    if (party.basis.isEmpty())
        party.basis = proposal.basis;
    if (party.signature.isEmpty())
        party.signature = proposal.signature;
}

QList<std::pair<QString, QString>> shown(const PartyRecord &party)
{
    // The combined value is split back into INN and KPP, so they are shown as two entries, as
    // apply() reads them.
    const InnKpp codes = InnKpp::split(party.innKpp);
    QList<std::pair<QString, QString>> list;
    for (const Field &field : fields()) {
        if (field.member)
            list.append({field.name, party.*field.member});
        else
            list.append({field.name, field.name == kInn ? codes.inn : codes.kpp});
    }
    return list;
}

QStringList problems(const PartyRecord &party)
{
    QStringList found;
    // This walks the columns, not fields(), so one check covers INN and KPP together. Its caption
    // names the whole column.
    for (const PartyColumn &column : partyColumns()) {
        const QString problem = RequisitesChecks::problemIn(party, column);
        if (problem.isEmpty())
            continue;
        // A check can return several lines. Each becomes its own entry, as "Caption: line".
        for (const QString &line : problem.split(u'\n'))
            found.append(QStringLiteral("%1: %2").arg(partyCaption(column.field), line));
    }
    return found;
}

QString given(const QCommandLineParser &parser, const QString &name)
{
    // Trimmed like the values in apply(), so "  x " and "x" count the same.
    return parser.isSet(name) ? parser.value(name).trimmed() : QString();
}

bool passesChecks(const PartyRecord &party, const QCommandLineParser &parser, CliStreams io, const QString &label,
                  const QString &notWritten)
{
    QStringList refused;
    for (const QString &problem : problems(party)) {
        // A missing KPP is only a warning. It is printed even under --force and never refuses the
        // record.
        if (problem.endsWith(QStringLiteral("КПП не указан.")))
            io.err << label << ": " << QStringLiteral("предупреждение: ") << problem << '\n';
        else
            refused.append(problem);
    }
    // Under --force the refused problems are not printed at all; only the warnings above were.
    if (refused.isEmpty() || parser.isSet(QStringLiteral("force")))
        return true;
    for (const QString &problem : std::as_const(refused))
        io.err << label << ": " << problem << '\n';
    io.err << label << ": " << notWritten
           << QStringLiteral("; чтобы записать реквизиты как есть, добавьте --force.") << '\n';
    return false;
}

void print(const QList<std::pair<QString, QString>> &values, const QCommandLineParser &parser, CliStreams io)
{
    // QJsonObject keeps its keys sorted, so the JSON loses the fields() order that the plain
    // output keeps.
    if (parser.isSet(QStringLiteral("json"))) {
        QJsonObject object;
        for (const auto &[name, value] : values)
            object.insert(name, value);
        io.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return;
    }
    // CR and LF each become a blank so that each value stays on one line. For example, "a\r\nb"
    // prints as "a  b".
    for (const auto &[name, value] : values)
        io.out << name << '=' << QString(value).replace(u'\n', u' ').replace(u'\r', u' ') << '\n';
}

} // namespace PartyFields
