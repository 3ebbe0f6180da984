// writers_bench: 2, 4 and 8 workstations creating contracts on one template
// at the same time, each its own process with its own connection, saving
// through the same writer as the wizard and `seprana-cli contract new`
// (no number given: each takes the template's next one while saving).
//
//   writers_bench                      a fresh database in a temporary folder
//   writers_bench --db PATH            an existing database (opened as
//                                      seprana-cli opens --db); a firm, a
//                                      client and a template of its own are
//                                      added to it
//   writers_bench --seconds S          how long each round writes (60)
//   writers_bench --writers 2,4,8      the rounds
//
// One line per round:
//   writers=N seconds=S saved=K per_second=R duplicated_numbers=D
//   lost_saves=L failed_saves=F refused_opens=O load_average=A
// saved: saves the writers reported done; duplicated_numbers: contracts of
// the template whose number another one has too; lost_saves: saves
// reported done whose row is not there with the number reported;
// failed_saves: saves that reported an error (each said on stderr, nothing
// written); refused_opens: a writer's opening of the database refused as
// busy (it tries three times).

#include "contracts/contract_writer.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "common/seprana_error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kFirm = u"Фирма нагрузки"_s;
const QString kClient = u"Клиент нагрузки"_s;
const QString kTemplate = u"Шаблон нагрузки"_s;

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

int scalar(AdoConnection &connection, const QString &sql, const QString &parameter = {}, const QVariant &value = {})
{
    AdoQuery query(connection);
    query.setText(sql);
    if (!parameter.isEmpty())
        query.paramByName(parameter).setValue(value.toString());
    query.open();
    return query.fieldByName(u"N"_s).asInteger();
}

void insertIfMissing(AdoConnection &connection, const QString &lookup, const QString &insert, const QString &name)
{
    if (scalar(connection, lookup, u"Name"_s, name) > 0)
        return;
    AdoQuery query(connection);
    query.setText(insert);
    query.paramByName(u"Name"_s).setValue(name);
    query.execSql();
}

// The firm, client and template the writers use.
int prepare(AdoConnection &connection)
{
    insertIfMissing(connection, u"SELECT count(*) AS N FROM Фирмы WHERE Firm=:Name AND Active=True"_s,
                    u"INSERT INTO Фирмы (Firm, FirmFullName) VALUES (:Name, :Name)"_s, kFirm);
    insertIfMissing(connection, u"SELECT count(*) AS N FROM Клиенты WHERE Организация=:Name AND Активно=True"_s,
                    u"INSERT INTO Клиенты (Организация, ПолноеНаим) VALUES (:Name, :Name)"_s, kClient);
    insertIfMissing(connection, u"SELECT count(*) AS N FROM Шаблоны WHERE Шаблон=:Name"_s,
                    u"INSERT INTO Шаблоны (Шаблон, Описание) VALUES (:Name, 'нагрузка.doc')"_s, kTemplate);
    return scalar(connection, u"SELECT max(ID) AS N FROM Шаблоны WHERE Шаблон=:Name"_s, u"Name"_s, kTemplate);
}

// One workstation: saves until the time is up, printing "id number" for
// every save done, and one line on stderr for every save refused.
int work(const QString &db, int seconds, int author)
{
    AdoConnection connection(u"writer"_s);
    // Opening reads the schema, and a reader waits for the writers as a
    // writer does: a workstation starting among busy ones may be told the
    // file is busy. Each refusal is counted; the third one ends the writer.
    for (int attempt = 1;; ++attempt) {
        try {
            connection.open(db);
            break;
        } catch (const SepranaError &e) {
            std::fprintf(stderr, "open refused: %s\n", qPrintable(e.message()));
            if (attempt == 3)
                return 1;
        }
    }
    ContractWriter writer(connection);
    ContractDraft draft;
    draft.firm = kFirm;
    draft.client = kClient;
    draft.templateTitle = kTemplate;
    QElapsedTimer timer;
    timer.start();
    for (int n = 1; timer.elapsed() < qint64(seconds) * 1000; ++n) {
        draft.date = QDateTime::currentDateTime();
        draft.amount = double(n);
        try {
            const Expected<SavedContract> saved = writer.save(draft, author);
            if (saved) {
                std::printf("%d %d\n", saved->id, saved->number);
                continue;
            }
            std::fprintf(stderr, "refused: %s\n", qPrintable(saved.error()));
        } catch (const SepranaError &e) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(e.message()));
        }
    }
    std::fflush(stdout);
    return 0;
}

struct Round
{
    int saved = 0;
    int failed = 0;
    int duplicated = 0;
    int lost = 0;
    int refusedOpens = 0;
};

Round runRound(const QString &program, const QString &db, int writers, int seconds, int templateId)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < writers; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments({u"--worker"_s, u"--db"_s, db, u"--seconds"_s, QString::number(seconds)});
        processes.push_back(std::move(process));
    }
    for (auto &process : processes)
        process->start();

    Round round;
    QHash<int, int> reported; // contract ID -> number
    for (auto &process : processes) {
        if (!process->waitForFinished((seconds + 120) * 1000)) {
            process->kill();
            process->waitForFinished();
        }
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2) {
                reported.insert(parts.at(0).toInt(), parts.at(1).toInt());
                ++round.saved;
            }
        }
        const QByteArray errors = process->readAllStandardError();
        for (const QByteArray &line : errors.split('\n')) {
            if (line.startsWith("failed: ") || line.startsWith("refused: "))
                ++round.failed;
            else if (line.startsWith("open refused: "))
                ++round.refusedOpens;
        }
        if (!errors.isEmpty())
            std::fputs(errors.constData(), stderr);
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            std::fprintf(stderr, "a writer ended with code %d\n", process->exitCode());
    }

    AdoConnection connection(u"check"_s);
    connection.open(db);
    AdoQuery stored(connection);
    stored.setText(u"SELECT ID, НомерДок FROM Контракты WHERE Шаблон_ID=:Шаблон_ID"_s);
    stored.paramByName(u"Шаблон_ID"_s).setValue(templateId);
    stored.open();
    QHash<int, int> rows;
    QHash<int, int> byNumber;
    for (; !stored.eof(); stored.next()) {
        const int number = stored.fieldByName(u"НомерДок"_s).asInteger();
        rows.insert(stored.fieldByName(u"ID"_s).asInteger(), number);
        ++byNumber[number];
    }
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        if (it.value() > 1)
            round.duplicated += it.value();
    }
    for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
        if (rows.value(it.key(), -1) != it.value())
            ++round.lost;
    }
    // Two writers reporting the same ID would be a lost save as well.
    round.lost += round.saved - int(reported.size());
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Several writers creating contracts on one template at once."_s);
    parser.addHelpOption();
    const QCommandLineOption dbOption(u"db"_s, u"The database (as seprana-cli --db takes it)."_s, u"PATH"_s);
    const QCommandLineOption secondsOption(u"seconds"_s, u"How long each round writes (60)."_s, u"S"_s, u"60"_s);
    const QCommandLineOption writersOption(u"writers"_s, u"The rounds (2,4,8)."_s, u"LIST"_s, u"2,4,8"_s);
    const QCommandLineOption workerOption(u"worker"_s, u"One writer (used by the rounds)."_s);
    parser.addOptions({dbOption, secondsOption, writersOption, workerOption});
    parser.process(app);

    bool ok = false;
    const int seconds = parser.value(secondsOption).toInt(&ok);
    if (!ok || seconds <= 0) {
        std::fprintf(stderr, "writers_bench: --seconds needs a whole number of seconds\n");
        return 2;
    }
    if (parser.isSet(workerOption))
        return work(parser.value(dbOption), seconds, 1);

    QList<int> rounds;
    for (const QString &count : parser.value(writersOption).split(u',')) {
        const int writers = count.toInt(&ok);
        if (!ok || writers <= 0) {
            std::fprintf(stderr, "writers_bench: --writers needs whole numbers, such as 2,4,8\n");
            return 2;
        }
        rounds.append(writers);
    }

    QTemporaryDir dir;
    QString db = parser.value(dbOption);
    int templateId = 0;
    try {
        if (db.isEmpty()) {
            db = dir.filePath(u"QV.DBQ"_s);
            DatabaseBuilder::createSupplied(db, u"sepadmin"_s);
        }
        AdoConnection connection(u"prepare"_s);
        connection.open(db);
        templateId = prepare(connection);
    } catch (const SepranaError &e) {
        std::fprintf(stderr, "writers_bench: %s\n", qPrintable(e.message()));
        return 1;
    }

    int status = 0;
    for (const int writers : std::as_const(rounds)) {
        const Round round = runRound(QCoreApplication::applicationFilePath(), db, writers, seconds, templateId);
        std::printf("writers=%d seconds=%d saved=%d per_second=%.1f duplicated_numbers=%d lost_saves=%d "
                    "failed_saves=%d refused_opens=%d load_average=%.2f\n",
                    writers, seconds, round.saved, double(round.saved) / seconds, round.duplicated, round.lost,
                    round.failed, round.refusedOpens, loadAverage());
        std::fflush(stdout);
        if (round.duplicated != 0 || round.lost != 0)
            status = 1;
    }
    return status;
}
