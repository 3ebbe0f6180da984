// seprana-cli extract: what the client card would fill from a text of
// requisites, and whether the codes in it hold together.
#include "cli/cli_command.h"
#include "cli/command_line.h"

#include "clients/requisites_extractor.h"
#include "requisites/name_inflector.h"
#include "requisites/requisites_checks.h"
#include "requisites/signatory.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

const char *const kSynopsis = "extract [--check | --json] FILE";
const char *const kDescription =
    "  reads FILE (UTF-8 text) as the client card reads the clipboard, without\n"
    "  the sample shown for a short clipboard, and prints the eighteen values as\n"
    "  Name=value lines. With --check, one more line for each INN, KPP, OGRN,\n"
    "  BIK, BankAccount and CorAccount found: \"check NAME ok\" or\n"
    "  \"check NAME bad: REASON\".\n"
    "  With --json, one JSON object instead: each of the eighteen values by its\n"
    "  name as {\"value\": ...}, the checked ones with \"check\": \"ok\", \"bad\"\n"
    "  (and \"problem\": the reason) or \"empty\"; \"BossPosition\", and\n"
    "  \"Signatory\" with the \"director\" (\"В лице\"), \"basis\" (\"на основании\")\n"
    "  and \"signature\" the client card would propose.\n";

// The findings of the checks by the names of the values they are about.
QHash<QString, QString> checkFindings(const RequisitesExtractor &extractor)
{
    RequisitesChecks::Values values;
    values.inn = extractor.INN;
    values.kpp = extractor.KPP;
    values.ogrn = extractor.OGRN;
    values.bik = extractor.BIK;
    values.bankAccount = extractor.BankAccount;
    values.corAccount = extractor.CorAccount;
    QHash<QString, QString> findings;
    for (const RequisitesChecks::Result &result : RequisitesChecks::checkAll(values))
        findings.insert(result.name, result.problem);
    return findings;
}

QByteArray asJson(const RequisitesExtractor &extractor)
{
    static const QStringList checked = {QStringLiteral("INN"), QStringLiteral("KPP"), QStringLiteral("OGRN"),
                                        QStringLiteral("BIK"), QStringLiteral("BankAccount"),
                                        QStringLiteral("CorAccount")};
    const QHash<QString, QString> findings = checkFindings(extractor);
    QJsonObject object;
    for (const auto &[name, value] : extractor.results()) {
        QJsonObject field{{QStringLiteral("value"), value}};
        if (checked.contains(name)) {
            if (!findings.contains(name)) {
                field.insert(QStringLiteral("check"), QStringLiteral("empty"));
            } else if (findings.value(name).isEmpty()) {
                field.insert(QStringLiteral("check"), QStringLiteral("ok"));
            } else {
                field.insert(QStringLiteral("check"), QStringLiteral("bad"));
                field.insert(QStringLiteral("problem"), findings.value(name));
            }
        }
        object.insert(name, field);
    }
    object.insert(QStringLiteral("BossPosition"), QJsonObject{{QStringLiteral("value"), extractor.BossPosition}});

    const Expected<NameInflector> inflector = NameInflector::load(NameInflector::defaultRulesPath());
    const Signatory::Proposal proposal = Signatory::propose(
        {extractor.BossPosition, extractor.Boss, extractor.Firm, extractor.INN, extractor.OGRN},
        inflector ? &*inflector : nullptr);
    object.insert(QStringLiteral("Signatory"), QJsonObject{{QStringLiteral("director"), proposal.director},
                                                           {QStringLiteral("basis"), proposal.basis},
                                                           {QStringLiteral("signature"), proposal.signature}});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

int runExtract(const QStringList &args, CliStreams io)
{
    CommandLine line("extract", kSynopsis, kDescription, io);
    const QCommandLineOption check =
        line.addFlag(QStringLiteral("check"), QStringLiteral("Check the codes' form and control digits."));
    const QCommandLineOption json = line.addFlag(
        QStringLiteral("json"), QStringLiteral("Print every value by its name, with the checks' findings, as JSON."));
    // Accepted as by every command; the text alone is read.
    line.addDatabaseOption();
    if (const auto stop = line.parse(args))
        return *stop;
    if (line.positional().size() != 1)
        return line.refuse(QStringLiteral("give exactly one FILE"));
    if (line.isSet(check) && line.isSet(json))
        return line.refuse(QStringLiteral("--json already carries the checks: give --check or --json"));

    const QString path = line.positional().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return line.fail(QStringLiteral("Не удается прочитать файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());

    RequisitesExtractor extractor;
    extractor.ClearFields();
    extractor.setText(text);
    extractor.ExtractBtnClick();
    if (line.isSet(json)) {
        io.out << QString::fromUtf8(asJson(extractor));
        return 0;
    }
    for (const auto &[name, value] : extractor.results())
        io.out << name << '=' << value << '\n';

    if (line.isSet(check)) {
        RequisitesChecks::Values values;
        values.inn = extractor.INN;
        values.kpp = extractor.KPP;
        values.ogrn = extractor.OGRN;
        values.bik = extractor.BIK;
        values.bankAccount = extractor.BankAccount;
        values.corAccount = extractor.CorAccount;
        // In the order of the values, as before.
        for (const RequisitesChecks::Result &result : RequisitesChecks::checkAll(values)) {
            io.out << "check " << result.name;
            if (result.problem.isEmpty())
                io.out << " ok\n";
            else
                io.out << " bad: " << result.problem << '\n';
        }
    }
    return 0;
}
