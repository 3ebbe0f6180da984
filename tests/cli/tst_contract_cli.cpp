// seprana-cli contract new run as a script would, on database files of the
// test's own: numbering per template, the values of the template's
// variables, every refusal leaving the file as it was, and runs at the same
// moment each getting a number of its own.
#include "support/cli_fixture.h"

#include "data/ado_query.h"
#include "data/sample_template.h"
#include "data/stored_date.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One row of Контракты as Setup::contract reads it; all zeros and a null date when no row has the
// ID.
struct Saved
{
    int firm = 0;
    int client = 0;
    int templateId = 0;
    int number = 0;
    QDateTime date;
    double amount = 0;
    int author = 0;
};

// Each test builds its own seeded TestDatabase and a temporary folder that serves as the home of
// every run; db is declared before dir, so it is built first.
struct Setup
{
    // Seeds an active firm and client, a firm and a client that the refusal rows expect to be
    // refused as not active, a free-text variable on the sample template, a second template "Акт"
    // and a second user.
    Setup()
    {
        firm = db.addFirm(u"Альфа"_s);
        db.addFirm(u"Закрытая"_s, false, false);
        client = db.addClient(u"Бета"_s);
        db.addClient(u"Бывший"_s, 0, false);
        AdoQuery query(db.connection());
        query.setText(u"SELECT ID FROM Шаблоны WHERE Шаблон=:Шаблон"_s);
        query.paramByName(u"Шаблон"_s).setValue(SampleTemplate::name());
        query.open();
        // The sample template is already in the database when Setup starts; its ID is looked up by
        // title.
        sample = query.fieldByName(u"ID"_s).asInteger();
        // The sample's variable takes one of its values; this one any text.
        freeVariable = db.addVariable(sample, u"Срок поставки"_s, u"$СРОК_ПОСТАВКИ$"_s);
        other = db.addTemplate(u"Акт"_s);
        // The sample's own list-valued variable, looked up by its code; it was there before
        // freeVariable was added.
        listVariable = variableId(SampleTemplate::variableCode());
        // The user whose login the "another author" row passes in another letter case; the usual
        // author "admin" is expected to be ID 1.
        author = db.addUser(u"Петров Пётр"_s, u"petrov"_s, u"secret"_s, 2);
    }

    CliFixture::Result cli(const QStringList &args)
    {
        // Puts "contract new" first and "--db path" last, so every run goes to this test's own
        // file whatever args hold.
        return CliFixture::run(CliFixture::builtCli(), QStringList{u"contract"_s, u"new"_s} + args +
                                                           QStringList{u"--db"_s, db.path()},
                               dir.filePath(u"home"_s));
    }

    // The usual parties with the sample template, then args.
    CliFixture::Result make(const QStringList &args = {})
    {
        // args come after the usual parties, so a --firm or --template in args overrides the usual
        // one.
        return cli(QStringList{u"--firm"_s, u"Альфа"_s, u"--client"_s, u"Бета"_s, u"--template"_s,
                               SampleTemplate::name(), u"--author"_s, u"admin"_s} +
                   args);
    }

    int variableId(const QString &code)
    {
        // Returns the first row with that code, and 0 when none matches.
        AdoQuery query(db.connection());
        query.setText(u"SELECT ID FROM Переменные WHERE VarCode=:VarCode"_s);
        query.paramByName(u"VarCode"_s).setValue(code);
        query.open();
        return query.fieldByName(u"ID"_s).asInteger();
    }

    Saved contract(int id)
    {
        AdoQuery query(db.connection());
        query.setText(u"SELECT * FROM Контракты WHERE ID=:ID"_s);
        query.paramByName(u"ID"_s).setValue(id);
        query.open();
        Saved saved;
        // A missing row gives the default Saved, so a wrong ID shows up as a failed field
        // comparison and not as a crash.
        if (query.eof())
            return saved;
        saved.firm = query.fieldByName(u"Фирма_ID"_s).asInteger();
        saved.client = query.fieldByName(u"Клиент_ID"_s).asInteger();
        saved.templateId = query.fieldByName(u"Шаблон_ID"_s).asInteger();
        saved.number = query.fieldByName(u"НомерДок"_s).asInteger();
        // ДатаДок is read as text and turned into a moment by StoredDate::moment, so the test
        // compares only its date part.
        saved.date = StoredDate::moment(query.fieldByName(u"ДатаДок"_s).asString());
        saved.amount = query.fieldByName(u"СуммаДок"_s).asFloat();
        saved.author = query.fieldByName(u"Автор_ID"_s).asInteger();
        return saved;
    }

    // Variable ID -> value, every row of the contract.
    QMap<int, QString> values(int contractId)
    {
        AdoQuery query(db.connection());
        query.setText(u"SELECT Переменная_ID, Значение FROM Значения WHERE Контракт_ID=:ID ORDER BY ID"_s);
        query.paramByName(u"ID"_s).setValue(contractId);
        query.open();
        // QMap orders by variable ID, not by row ID, and a second row for the same variable would
        // replace the first.
        QMap<int, QString> found;
        for (; !query.eof(); query.next())
            found.insert(query.fieldByName(u"Переменная_ID"_s).asInteger(),
                         query.fieldByName(u"Значение"_s).asString());
        return found;
    }

    int count(const QString &table)
    {
        AdoQuery query(db.connection());
        // The table name is joined into the SQL text, so only the literal table names used here
        // are passed in.
        query.setText(u"SELECT count(*) AS N FROM "_s + table);
        query.open();
        return query.fieldByName(u"N"_s).asInteger();
    }

    QByteArray fileHash()
    {
        QFile file(db.path());
        // An unreadable file gives an empty hash, which compares equal to another unreadable read.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // SHA-256 of the whole file, so refusalsWriteNothing sees any byte the run changed, not
        // only new rows.
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    TestDatabase db;
    QTemporaryDir dir;
    int firm = 0;
    int client = 0;
    int sample = 0;
    int other = 0;
    int listVariable = 0;
    int freeVariable = 0;
    int author = 0;
};

// "contract ID=<id> number=<n>" read back; {0, 0} when the line is not that.
std::pair<int, int> printed(const QString &out)
{
    // Anchored at both ends, so the output must be exactly this one line: "contract ID=7
    // number=3\n" gives {7, 3}, and any extra line gives {0, 0}.
    static const QRegularExpression line(u"^contract ID=([0-9]+) number=([0-9]+)\n$"_s);
    const QRegularExpressionMatch match = line.match(out);
    if (!match.hasMatch())
        return {0, 0};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace

class TestContractCli : public QObject
{
    Q_OBJECT

private slots:
    void numbersRunPerTemplate();
    void savesTheContract_data();
    void savesTheContract();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void missingDatabaseIsNotCreated();
    void runsAtTheSameMomentNeverShareANumber_data();
    void runsAtTheSameMomentNeverShareANumber();
    void usedNumberIsWarnedNotRefused();
    void helpAndUsage();
};

// Trace: sample 1, 2; Акт given 50; sample 3; Акт 51, then "акт" 52, since titles match in any
// letter case; sample given 10, then 11; Акт given 1, then 53, so the next number is the
// template's highest plus one, not the last plus one.
void TestContractCli::numbersRunPerTemplate()
{
    Setup s;
    struct Step
    {
        QString templateTitle;
        QString number; // given; empty: none
        int expected;
    };
    // The other template's numbers never count; a given number moves the
    // template's own count on.
    const Step steps[] = {
        {SampleTemplate::name(), {}, 1}, {SampleTemplate::name(), {}, 2}, {u"Акт"_s, u"50"_s, 50},
        {SampleTemplate::name(), {}, 3}, {u"Акт"_s, {}, 51},               {u"акт"_s, {}, 52},
        {SampleTemplate::name(), u"10"_s, 10}, {SampleTemplate::name(), {}, 11}, {u"Акт"_s, u"1"_s, 1},
        {u"Акт"_s, {}, 53},
    };
    for (const Step &step : steps) {
        QStringList args{u"--firm"_s, u"Альфа"_s, u"--client"_s, u"Бета"_s, u"--template"_s, step.templateTitle,
                         u"--author"_s, u"admin"_s};
        if (!step.number.isEmpty())
            args << u"--number"_s << step.number;
        const CliFixture::Result r = s.cli(args);
        // err is checked to be empty as well, so none of these steps may print a warning.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        const auto [id, number] = printed(r.out);
        QVERIFY2(id > 0, qPrintable(r.out));
        QCOMPARE(number, step.expected);
        const Saved saved = s.contract(id);
        QCOMPARE(saved.number, step.expected);
        // "акт" differs from the sample's title, so it is expected to be the other template.
        QCOMPARE(saved.templateId, step.templateTitle == SampleTemplate::name() ? s.sample : s.other);
    }
    // One contract for each step, ten in all, none lost or doubled.
    QCOMPARE(s.count(u"Контракты"_s), int(std::size(steps)));
}

void TestContractCli::savesTheContract_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QDate>("date"); // null: today
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("listValue");
    QTest::addColumn<QString>("freeValue");
    QTest::addColumn<bool>("byPetrov");

    // The second of the values the sample's list variable allows.
    const QString term = SampleTemplate::variableValues().at(1);
    QTest::newRow("nothing but the parties") << QStringList() << QDate() << 0.0 << QString() << QString() << false;
    // A point and a comma as decimal separator both give 1234.5.
    QTest::newRow("amount with a point") << QStringList{u"--amount"_s, u"1234.5"_s} << QDate() << 1234.5
                                         << QString() << QString() << false;
    QTest::newRow("amount with a comma") << QStringList{u"--amount"_s, u"1234,50"_s} << QDate() << 1234.5
                                         << QString() << QString() << false;
    // A leap day in a leap year is accepted, in the YYYY-MM-DD form only.
    QTest::newRow("whole amount, a date") << QStringList{u"--amount"_s, u"7"_s, u"--date"_s, u"2024-02-29"_s}
                                          << QDate(2024, 2, 29) << 7.0 << QString() << QString() << false;
    // Only the first '=' splits code from value, so the free value keeps its inner " = ".
    QTest::newRow("both variables")
        << QStringList{u"--var"_s, SampleTemplate::variableCode() + u'=' + term, u"--var"_s,
                       u"$СРОК_ПОСТАВКИ$=30 дней, с = внутри"_s}
        << QDate() << 0.0 << term << u"30 дней, с = внутри"_s << false;
    // The code matches in any letter case, and an empty value is accepted and stored as empty
    // text.
    QTest::newRow("code in other letter case, empty value")
        << QStringList{u"--var"_s, u"$срок_поставки$="_s} << QDate() << 0.0 << QString() << QString() << false;
    // Firm, client, template title and login all match in any letter case.
    QTest::newRow("names in other letter case, another author")
        << QStringList{u"--firm"_s, u"АЛЬФА"_s, u"--client"_s, u"бета"_s, u"--template"_s, u"ОБРАЗЕЦ ДОГОВОРА"_s,
                       u"--author"_s, u"PETROV"_s}
        << QDate() << 0.0 << QString() << QString() << true;
}

void TestContractCli::savesTheContract()
{
    QFETCH(QStringList, args);
    QFETCH(QDate, date);
    QFETCH(double, amount);
    QFETCH(QString, listValue);
    QFETCH(QString, freeValue);
    QFETCH(bool, byPetrov);
    Setup s;
    // Taken before the run, so a run that crosses midnight still falls inside the range checked
    // below.
    const QDate before = QDate::currentDate();
    // Later options win over the usual ones.
    const CliFixture::Result r = s.make(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto [id, number] = printed(r.out);
    QVERIFY2(id > 0, qPrintable(r.out));
    // Number 1 for every row, since each row has a fresh database with no contracts of this
    // template.
    QCOMPARE(number, 1);

    const Saved saved = s.contract(id);
    QCOMPARE(saved.firm, s.firm);
    QCOMPARE(saved.client, s.client);
    QCOMPARE(saved.templateId, s.sample);
    QCOMPARE(saved.amount, amount);
    // Without the second user, the contract is expected to belong to "admin", ID 1.
    QCOMPARE(saved.author, byPetrov ? s.author : 1);
    if (date.isNull())
        QVERIFY(saved.date.date() >= before && saved.date.date() <= QDate::currentDate());
    else
        QCOMPARE(saved.date.date(), date);

    // As the wizard's grid: a row for every variable of the template, the
    // ones not given empty.
    const QMap<int, QString> values = s.values(id);
    // Keys are in ascending ID order, so this also expects listVariable's ID below freeVariable's.
    QCOMPARE(values.keys(), (QList<int>{s.listVariable, s.freeVariable}));
    QCOMPARE(values.value(s.listVariable), listValue);
    QCOMPARE(values.value(s.freeVariable), freeValue);
}

void TestContractCli::refusalsWriteNothing_data()
{
    // Exit 1 for names the database does not hold, exit 2 for arguments that are malformed on
    // their own.
    QTest::addColumn<QStringList>("args"); // after the usual parties
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown firm") << QStringList{u"--firm"_s, u"Гамма"_s} << 1
                                  << u"Фирмы «Гамма» нет среди действующих фирм."_s;
    QTest::newRow("switched-off firm") << QStringList{u"--firm"_s, u"Закрытая"_s} << 1
                                       << u"Фирмы «Закрытая» нет среди действующих фирм."_s;
    QTest::newRow("unknown client") << QStringList{u"--client"_s, u"Гамма"_s} << 1
                                    << u"Клиента «Гамма» нет среди действующих клиентов."_s;
    QTest::newRow("switched-off client") << QStringList{u"--client"_s, u"Бывший"_s} << 1
                                         << u"Клиента «Бывший» нет среди действующих клиентов."_s;
    // A trailing blank is not trimmed, so the name no longer matches.
    QTest::newRow("name with a blank more") << QStringList{u"--client"_s, u"Бета "_s} << 1
                                            << u"Клиента «Бета » нет"_s;
    QTest::newRow("unknown template") << QStringList{u"--template"_s, u"Счёт"_s} << 1
                                      << u"Шаблона «Счёт» нет в базе данных."_s;
    QTest::newRow("unknown author") << QStringList{u"--author"_s, u"ivanov"_s} << 1
                                    << u"Пользователь с логином «ivanov» не найден."_s;
    QTest::newRow("code of no variable") << QStringList{u"--var"_s, u"$СРОК$=10 дней"_s} << 1
                                         << u"нет переменной с кодом $СРОК$"_s;
    // The dollar signs are part of the code; without them no variable matches.
    QTest::newRow("code without its dollar signs") << QStringList{u"--var"_s, u"СРОК_ПОСТАВКИ=10 дней"_s} << 1
                                                   << u"нет переменной с кодом СРОК_ПОСТАВКИ"_s;
    QTest::newRow("code of another template's variable")
        << QStringList{u"--template"_s, u"Акт"_s, u"--var"_s, u"$СРОК_ПОСТАВКИ$=10 дней"_s} << 1
        << u"У шаблона «Акт» нет переменной с кодом $СРОК_ПОСТАВКИ$."_s;
    QTest::newRow("value outside the allowed ones")
        << QStringList{u"--var"_s, SampleTemplate::variableCode() + u"=завтра"_s} << 1
        << u"Значение «завтра» не входит в список значений переменной «Срок оплаты»"_s;
    // One bad --var refuses the whole contract, so the good value before it is not saved either.
    QTest::newRow("one good value, one bad")
        << QStringList{u"--var"_s, u"$СРОК_ПОСТАВКИ$=10 дней"_s, u"--var"_s, u"$НЕТ$=1"_s} << 1
        << u"нет переменной с кодом $НЕТ$"_s;
    QTest::newRow("variable without a value") << QStringList{u"--var"_s, u"$СРОК_ПОСТАВКИ$"_s} << 2
                                              << u"нужно КОД=ЗНАЧЕНИЕ"_s;
    QTest::newRow("variable without a code") << QStringList{u"--var"_s, u"=10 дней"_s} << 2
                                             << u"нужно КОД=ЗНАЧЕНИЕ"_s;
    // Duplicates are found in any letter case and refused with exit 2, and the message quotes the
    // second spelling.
    QTest::newRow("variable twice")
        << QStringList{u"--var"_s, u"$СРОК_ПОСТАВКИ$=1"_s, u"--var"_s, u"$срок_поставки$=2"_s} << 2
        << u"Переменная $срок_поставки$ задана дважды."_s;
    // The allowed range is 1 to 2147483647, the largest 32-bit signed integer.
    QTest::newRow("number 0") << QStringList{u"--number"_s, u"0"_s} << 2
                              << u"Номер документа 0 вне допустимых пределов: номер должен быть от 1 до 2147483647."_s;
    QTest::newRow("number past what the database holds") << QStringList{u"--number"_s, u"2147483648"_s} << 2
                                                         << u"Номер документа 2147483648 вне допустимых пределов"_s;
    // A number too long for any integer gets the same range message, not a parse error.
    QTest::newRow("number beyond any integer") << QStringList{u"--number"_s, u"99999999999999999999999"_s} << 2
                                               << u"Номер документа 99999999999999999999999 вне допустимых"_s;
    // A negative number gets the "whole number" message, not the range message.
    QTest::newRow("negative number") << QStringList{u"--number"_s, u"-5"_s} << 2
                                     << u"Номер документа должен быть целым числом от 1 до 2147483647, а не «-5»."_s;
    QTest::newRow("number with a fraction") << QStringList{u"--number"_s, u"5.5"_s} << 2 << u"а не «5.5»"_s;
    QTest::newRow("empty number") << QStringList{u"--number"_s, QString()} << 2 << u"а не «»"_s;
    // 2023 is not a leap year, so 29 February is refused.
    QTest::newRow("day that does not exist") << QStringList{u"--date"_s, u"2023-02-29"_s} << 2
                                             << u"Дата документа «2023-02-29» не распознана"_s;
    // Only YYYY-MM-DD is read: no dotted form, no time part, and month and day need two digits
    // each.
    QTest::newRow("date as the journal shows it") << QStringList{u"--date"_s, u"15.03.2024"_s} << 2
                                                  << u"Дата документа «15.03.2024» не распознана"_s;
    QTest::newRow("date with a time") << QStringList{u"--date"_s, u"2024-03-15T10:00"_s} << 2
                                      << u"не распознана"_s;
    QTest::newRow("short date") << QStringList{u"--date"_s, u"2024-3-5"_s} << 2 << u"не распознана"_s;
    // An amount is read as digits with at most one separator, followed by one or two decimals,
    // with no sign or grouping.
    QTest::newRow("three decimals") << QStringList{u"--amount"_s, u"12.345"_s} << 2
                                    << u"Сумма документа «12.345» не распознана"_s;
    QTest::newRow("thousands separated") << QStringList{u"--amount"_s, u"1 234,50"_s} << 2
                                         << u"Сумма документа «1 234,50» не распознана"_s;
    QTest::newRow("negative amount") << QStringList{u"--amount"_s, u"-5"_s} << 2 << u"не распознана"_s;
    QTest::newRow("two separators") << QStringList{u"--amount"_s, u"1.234,5"_s} << 2 << u"не распознана"_s;
    QTest::newRow("amount in words") << QStringList{u"--amount"_s, u"сто"_s} << 2 << u"не распознана"_s;
    QTest::newRow("separator without decimals") << QStringList{u"--amount"_s, u"5,"_s} << 2
                                                << u"не распознана"_s;
    // An empty firm is refused as missing, with exit 2, before any lookup in the database.
    QTest::newRow("empty firm") << QStringList{u"--firm"_s, QString()} << 2 << u"Не указана фирма."_s;
    QTest::newRow("argument of no option") << QStringList{u"more"_s} << 2 << u"unexpected argument \"more\""_s;
    QTest::newRow("unknown option") << QStringList{u"--summ"_s, u"5"_s} << 2 << u"unknown option --summ"_s;
}

void TestContractCli::refusalsWriteNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Setup s;
    const QByteArray before = s.fileHash();
    const CliFixture::Result r = s.make(args);
    QCOMPARE(r.exitCode, exitCode);
    // Every refusal starts with the subcommand's name; the message may appear anywhere after it.
    QVERIFY2(r.err.startsWith(u"contract new: "_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(s.count(u"Контракты"_s), 0);
    QCOMPARE(s.count(u"Значения"_s), 0);
    // Unchanged bytes, not just unchanged row counts: a refused run must not even touch the file.
    QCOMPARE(s.fileHash(), before);
}

// A --db path that does not exist is refused with exit 1, and the message names the path; the file
// is not created.
void TestContractCli::missingDatabaseIsNotCreated()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"QV.DBQ"_s);
    const CliFixture::Result r = CliFixture::run(
        CliFixture::builtCli(),
        {u"contract"_s, u"new"_s, u"--firm"_s, u"Альфа"_s, u"--client"_s, u"Бета"_s, u"--template"_s, u"Акт"_s,
         u"--author"_s, u"admin"_s, u"--db"_s, missing},
        dir.filePath(u"home"_s));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(missing), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(missing));
}

void TestContractCli::runsAtTheSameMomentNeverShareANumber_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("twoTemplates");
    QTest::newRow("8 runs, two templates") << 8 << true;
    QTest::newRow("20 runs, one template") << 20 << false;
}

void TestContractCli::runsAtTheSameMomentNeverShareANumber()
{
    QFETCH(int, runs);
    QFETCH(bool, twoTemplates);
    Setup s;
    // Some contracts already there, so the numbers go on from them.
    QVERIFY(s.make({u"--number"_s, u"40"_s}).exitCode == 0);

    const QString home = s.dir.filePath(u"home"_s);
    // Made here because each process is given TMPDIR inside home.
    QDir().mkpath(home + u"/tmp"_s);
    QList<QProcess *> processes;
    // Runs on every exit, including an early return from a failed QVERIFY: it kills processes
    // still running, waits for them, then deletes all of them.
    const auto cleanup = qScopeGuard([&] {
        for (QProcess *process : std::as_const(processes)) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
            delete process;
        }
    });
    // All processes are set up before any is started, so the starts follow each other closely.
    for (int i = 0; i < runs; ++i) {
        auto *process = new QProcess;
        processes.append(process);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_s, home + u"/tmp"_s);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(home);
        // Half with the sample template, half with the other one: each
        // template's numbers must still run without a gap or a repeat.
        const QString title = !twoTemplates || i % 2 == 0 ? SampleTemplate::name() : u"Акт"_s;
        process->setProgram(CliFixture::builtCli());
        process->setArguments({u"contract"_s, u"new"_s, u"--firm"_s, u"Альфа"_s, u"--client"_s, u"Бета"_s,
                               u"--template"_s, title, u"--author"_s, u"admin"_s, u"--amount"_s,
                               QString::number(i + 1), u"--db"_s, s.db.path()});
    }
    for (QProcess *process : std::as_const(processes))
        process->start();

    QList<int> sampleNumbers;
    QList<int> otherNumbers;
    for (int i = 0; i < runs; ++i) {
        QProcess *process = processes.at(i);
        // Two minutes for each process; a run that hangs fails the test and is left to the cleanup
        // guard.
        QVERIFY(process->waitForFinished(120000));
        const QString err = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0, qPrintable(err));
        const auto [id, number] = printed(QString::fromUtf8(process->readAllStandardOutput()));
        QVERIFY(id > 0);
        // What was printed is what was stored, with this run's amount.
        const Saved saved = s.contract(id);
        QCOMPARE(saved.number, number);
        QCOMPARE(saved.amount, double(i + 1));
        (!twoTemplates || i % 2 == 0 ? sampleNumbers : otherNumbers).append(number);
    }
    std::sort(sampleNumbers.begin(), sampleNumbers.end());
    std::sort(otherNumbers.begin(), otherNumbers.end());
    QList<int> sampleExpected;
    QList<int> otherExpected;
    // Eight runs on two templates expect 41–44 for the sample and 1–4 for Акт; twenty on one
    // template expect 41–60 with no gap and no repeat.
    for (int i = 0; i < runs; ++i) {
        if (!twoTemplates || i % 2 == 0)
            sampleExpected.append(41 + int(sampleExpected.size()));
        else
            otherExpected.append(1 + int(otherExpected.size()));
    }
    QCOMPARE(sampleNumbers, sampleExpected);
    QCOMPARE(otherNumbers, otherExpected);
    // The runs plus the contract numbered 40 made first.
    QCOMPARE(s.count(u"Контракты"_s), runs + 1);
}

// A number already used on the same template is saved anyway with a warning on stderr and exit 0.
void TestContractCli::usedNumberIsWarnedNotRefused()
{
    Setup s;
    const QString warning = u"contract new: Номер 10001 уже есть у другого документа по шаблону «%1». "
                            u"Контракт сохранён с этим номером.\n"_s.arg(SampleTemplate::name());
    struct Step
    {
        QStringList args;
        int number;
        bool warned;
    };
    // Trace: 10001, then 10002; 10001 again is saved and warned; Акт 10001 passes quietly; then
    // the largest number, and the next run, having nothing past it, reuses 2147483647 with a
    // warning.
    const Step steps[] = {
        {{u"--number"_s, u"10001"_s}, 10001, false},
        {{}, 10002, false},
        {{u"--number"_s, u"10001"_s}, 10001, true},
        // Another template's numbers do not count.
        {{u"--template"_s, u"Акт"_s, u"--number"_s, u"10001"_s}, 10001, false},
        {{u"--number"_s, u"2147483647"_s}, 2147483647, false},
        // Past the largest number the largest is taken again, and said so.
        {{}, 2147483647, true},
    };
    for (const Step &step : steps) {
        const CliFixture::Result r = s.make(step.args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The warning for the largest number is the same text with the number swapped.
        QCOMPARE(r.err, step.warned ? (step.number == 10001 ? warning : QString(warning).replace(u"10001"_s, u"2147483647"_s))
                                    : QString());
        const auto [id, number] = printed(r.out);
        QVERIFY2(id > 0, qPrintable(r.out));
        QCOMPARE(number, step.number);
        QCOMPARE(s.contract(id).number, step.number);
    }
    QCOMPARE(s.count(u"Контракты"_s), int(std::size(steps)));
}

void TestContractCli::helpAndUsage()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(u"home"_s);
    // The help of contract new must name every option this file uses.
    const CliFixture::Result help = CliFixture::run(CliFixture::builtCli(), {u"contract"_s, u"new"_s, u"--help"_s}, home);
    QCOMPARE(help.exitCode, 0);
    for (const QString &option : {u"--firm"_s, u"--client"_s, u"--template"_s, u"--author"_s, u"--number"_s,
                                  u"--date"_s, u"--amount"_s, u"--var"_s, u"--db"_s})
        QVERIFY2(help.out.contains(option), qPrintable(option));

    // "contract" without a subcommand prints its usage on stderr and exits 2.
    const CliFixture::Result bare = CliFixture::run(CliFixture::builtCli(), {u"contract"_s}, home);
    QCOMPARE(bare.exitCode, 2);
    QVERIFY(bare.err.startsWith(u"usage: seprana-cli contract SUBCOMMAND"_s));

    // Without --client the run is refused with exit 2 before any contract is written.
    const CliFixture::Result missing = CliFixture::run(
        CliFixture::builtCli(), {u"contract"_s, u"new"_s, u"--firm"_s, u"Альфа"_s, u"--db"_s, u"x.DBQ"_s}, home);
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.startsWith(u"contract new: --client is required"_s), qPrintable(missing.err));

    // The top-level listing must include the contract command on a line of its own.
    const CliFixture::Result listed = CliFixture::run(CliFixture::builtCli(), {u"--help"_s}, home);
    QVERIFY(listed.out.contains(u"\n  contract "_s));
    // Nothing but the folders every run gets.
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"runtime"_s, u"tmp"_s}));
}

QTEST_GUILESS_MAIN(TestContractCli)
#include "tst_contract_cli.moc"
