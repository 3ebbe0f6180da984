// seprana-cli template run as an administrator would, on database files of
// the test's own.
#include "support/cli_fixture.h"

#include "data/ado_query.h"
#include "items/item_store.h"
#include "templates/template_store.h"
#include "templates/variable_store.h"
#include "support/test_database.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Setup
{
    Setup()
    {
        db = dir.filePath(u"QV.DBQ"_s);
        QFile::copy(connectionDb.path(), db);
    }

    CliFixture::Result cli(QStringList args, bool withDb = true)
    {
        if (withDb)
            args << u"--db"_s << db;
        return CliFixture::run(CliFixture::builtCli(), args, dir.filePath(u"home"_s));
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    // The database as it stands, through a connection of the test's own.
    QList<TemplateRecord> templates()
    {
        AdoConnection connection(u"check-"_s + QString::number(++checks));
        connection.open(db);
        return TemplateStore(connection).all();
    }

    QList<VariableRecord> variables(int templateId)
    {
        AdoConnection connection(u"check-"_s + QString::number(++checks));
        connection.open(db);
        return VariableStore(connection).forTemplate(templateId);
    }

    QByteArray fileBytes(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    TestDatabase connectionDb; // a fresh supplied database to copy
    QTemporaryDir dir;
    QString db;
    int checks = 0;
};

} // namespace

class TestTemplateCli : public QObject
{
    Q_OBJECT

private slots:
    void addListAndExport();
    void addRefusals_data();
    void addRefusals();
    void variableWithValues();
    void variableRefusals_data();
    void variableRefusals();
    void exportRefusals();
    void pricesWithOrBeforeVat();
    void helpAndUsage();
    void titlesAndNamesAreTrimmed();
    void checkListsBrokenCodes();
};

void TestTemplateCli::addListAndExport()
{
    Setup s;
    const QByteArray bytes("\xD0\xCF\x11\xE0\x00\x01binary\r\n", 14);
    const QString doc = s.file(u"Договор 'Альфа'.doc"_s, bytes);
    const CliFixture::Result added = s.cli({u"template"_s, u"add"_s, u"--title"_s, u"Договор 'Альфа'"_s, u"--file"_s, doc});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const QList<TemplateRecord> before = s.templates();
    const int id = before.last().id;
    QCOMPARE(added.out, u"template ID=%1\n"_s.arg(id));
    QCOMPARE(before.last().title, u"Договор 'Альфа'"_s);

    const CliFixture::Result list = s.cli({u"template"_s, u"list"_s});
    QCOMPARE(list.exitCode, 0);
    QStringList expected;
    for (const TemplateRecord &record : before)
        expected << QString::number(record.id) + u'\t' + record.title + u'\t' + record.fileName;
    QCOMPARE(list.out, expected.join(u'\n') + u'\n');
    QVERIFY(list.out.endsWith(u"\tДоговор 'Альфа'\tДоговор 'Альфа'.doc\n"_s));

    const QString out = s.dir.filePath(u"copy.doc"_s);
    const CliFixture::Result exported =
        s.cli({u"template"_s, u"export"_s, u"--template"_s, QString::number(id), u"--out"_s, out});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QCOMPARE(s.fileBytes(out), bytes);
}

void TestTemplateCli::addRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("title in other case") << QStringList{u"--title"_s, u"ОБРАЗЕЦ ДОГОВОРА"_s, u"--file"_s, u"ok"_s}
                                         << u"Шаблон с данным наименованием уже существует!"_s;
    QTest::newRow("missing file") << QStringList{u"--title"_s, u"Новый"_s, u"--file"_s, u"missing"_s}
                                  << u"не найден"_s;
    QTest::newRow("folder as file") << QStringList{u"--title"_s, u"Новый"_s, u"--file"_s, u"folder"_s}
                                    << u"не найден"_s;
    QTest::newRow("empty title") << QStringList{u"--title"_s, QString(), u"--file"_s, u"ok"_s}
                                 << u"Все обязательные поля"_s;
    QTest::newRow("no title") << QStringList{u"--file"_s, u"ok"_s} << u"--title is required"_s;
    QTest::newRow("unknown option") << QStringList{u"--titel"_s, u"x"_s} << u"titel"_s;
}

void TestTemplateCli::addRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    Setup s;
    QDir(s.dir.path()).mkdir(u"folder"_s);
    const QString ok = s.file(u"ok.doc"_s, "x");
    for (QString &arg : args) {
        if (arg == u"ok"_s)
            arg = ok;
        else if (arg == u"missing"_s || arg == u"folder"_s)
            arg = s.dir.filePath(arg);
    }
    const int before = s.templates().size();
    const CliFixture::Result result = s.cli(QStringList{u"template"_s, u"add"_s} + args);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(error), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(s.templates().size(), before);
}

void TestTemplateCli::variableWithValues()
{
    Setup s;
    const int id = s.templates().first().id;
    const QString values = s.file(u"values.txt"_s, "\xEF\xBB\xBFналичными\r\nпо безналичному расчёту\n\nчастями\n");
    const CliFixture::Result added = s.cli({u"template"_s, u"var"_s, u"--template"_s, QString::number(id),
                                            u"--name"_s, u"Способ оплаты"_s, u"--code"_s, u"$ОПЛАТА$"_s,
                                            u"--values-file"_s, values});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const VariableRecord variable = s.variables(id).last();
    QCOMPARE(added.out, u"variable ID=%1\n"_s.arg(variable.id));
    QCOMPARE(variable.values, (QStringList{u"наличными"_s, u"по безналичному расчёту"_s, u"частями"_s}));

    AdoConnection connection(u"raw"_s);
    connection.open(s.db);
    AdoQuery raw(connection);
    raw.setText(u"SELECT ValuesList FROM Переменные WHERE ID=:ID"_s);
    raw.paramByName(u"ID"_s).setValue(variable.id);
    raw.open();
    QCOMPARE(raw.fieldByName(u"ValuesList"_s).asString(),
             u"наличными\r\nпо безналичному расчёту\r\nчастями\r\n"_s);

    // Without a values file: a free text field.
    const CliFixture::Result bare = s.cli({u"template"_s, u"var"_s, u"--template"_s, QString::number(id),
                                           u"--name"_s, u"Примечание"_s, u"--code"_s, u"$ПРИМ$"_s});
    QVERIFY2(bare.exitCode == 0, qPrintable(bare.err));
    QCOMPARE(s.variables(id).last().values, QStringList());
}

void TestTemplateCli::variableRefusals_data()
{
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("dollars alone") << u"first"_s << u"Новая"_s << u"$$"_s << u"Все обязательные поля"_s;
    QTest::newRow("name before code") << u"first"_s << u"Срок"_s << u"$СРОК$"_s
                                      << u"Переменная с данным наименованием уже существует!"_s;
    QTest::newRow("code of another template") << u"first"_s << u"Новая"_s << u"$срок$"_s
                                              << u"Переменная с данным кодом уже существует!"_s;
    QTest::newRow("no such template") << u"999"_s << u"Новая"_s << u"$НОВАЯ$"_s << u"не найден"_s;
    QTest::newRow("a blank code") << u"first"_s << u"Новая"_s << u" "_s
                                  << u"должен начинаться и заканчиваться знаком доллара"_s;
    QTest::newRow("blanks between dollars") << u"first"_s << u"Новая"_s << u"$ $"_s
                                            << u"Между знаками доллара в коде переменной должно стоять имя"_s;
    QTest::newRow("a line break") << u"first"_s << u"Новая"_s << u"$А\nБ$"_s
                                  << u"Код переменной не может содержать перенос строки."_s;
    QTest::newRow("fixed placeholder") << u"first"_s << u"Номер"_s << u"$НОМЕР$"_s
                                       << u"Код $НОМЕР$ — стандартная переменная"_s;
    QTest::newRow("blank name") << u"first"_s << u"  "_s << u"$НОВАЯ$"_s << u"Все обязательные поля"_s;
    QTest::newRow("template not a number") << u"abc"_s << u"Новая"_s << u"$НОВАЯ$"_s << u"positive whole number"_s;
}

void TestTemplateCli::variableRefusals()
{
    QFETCH(QString, templateId);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, error);
    Setup s;
    const int first = s.templates().first().id;
    {
        AdoConnection connection(u"fixture"_s);
        connection.open(s.db);
        TemplateStore store(connection);
        const int other = *store.create(u"Другой"_s, s.file(u"other.doc"_s, "x"));
        QVERIFY(VariableStore(connection).create(other, u"Срок"_s, u"$СРОК$"_s, {}).has_value());
    }
    if (templateId == u"first"_s)
        templateId = QString::number(first);
    const int before = s.variables(first).size();
    const CliFixture::Result result = s.cli({u"template"_s, u"var"_s, u"--template"_s, templateId, u"--name"_s,
                                             name, u"--code"_s, code});
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(error), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(s.variables(first).size(), before);
}

void TestTemplateCli::exportRefusals()
{
    Setup s;
    const QString out = s.dir.filePath(u"never.doc"_s);
    const CliFixture::Result missing =
        s.cli({u"template"_s, u"export"_s, u"--template"_s, u"999"_s, u"--out"_s, out});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(u"999"_s), qPrintable(missing.err));
    QVERIFY(!QFile::exists(out));
    const CliFixture::Result badFolder = s.cli({u"template"_s, u"export"_s, u"--template"_s,
                                                QString::number(s.templates().first().id), u"--out"_s,
                                                s.dir.filePath(u"no/such/folder/x.doc"_s)});
    QCOMPARE(badFolder.exitCode, 1);
    QVERIFY2(badFolder.err.contains(u"Не удается записать файл"_s), qPrintable(badFolder.err));
    const CliFixture::Result noDatabase =
        s.cli({u"template"_s, u"list"_s, u"--db"_s, s.dir.filePath(u"none.DBQ"_s)}, false);
    QVERIFY(noDatabase.exitCode != 0);
    QVERIFY(!noDatabase.err.isEmpty());
    QVERIFY(!QFile::exists(s.dir.filePath(u"none.DBQ"_s)));
}

void TestTemplateCli::pricesWithOrBeforeVat()
{
    Setup s;
    const QString id = QString::number(s.templates().first().id);
    const auto prices = [&](const QStringList &more = {}) {
        return s.cli(QStringList{u"template"_s, u"prices"_s, u"--template"_s, id} + more);
    };
    // A template's prices include VAT until told otherwise.
    QCOMPARE(prices().out, u"prices=included\n"_s);
    const CliFixture::Result set = prices({u"--vat"_s, u"excluded"_s});
    QCOMPARE(set.exitCode, 0);
    QCOMPARE(set.out, u"prices=excluded\n"_s);
    QCOMPARE(prices().out, u"prices=excluded\n"_s);
    {
        AdoConnection connection(u"check-prices"_s);
        connection.open(s.db);
        QCOMPARE(ItemStore(connection).priceMode(id.toInt()), PriceMode::BeforeVat);
    }
    QCOMPARE(prices({u"--vat"_s, u"included"_s}).out, u"prices=included\n"_s);

    // Refused, nothing changed.
    prices({u"--vat"_s, u"excluded"_s});
    const CliFixture::Result badWord = prices({u"--vat"_s, u"yes"_s});
    QCOMPARE(badWord.exitCode, 2);
    QVERIFY2(badWord.err.contains(u"included"_s), qPrintable(badWord.err));
    QVERIFY(badWord.out.isEmpty());
    const CliFixture::Result missing = s.cli({u"template"_s, u"prices"_s, u"--template"_s, u"999"_s, u"--vat"_s,
                                              u"included"_s});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(u"999"_s), qPrintable(missing.err));
    QCOMPARE(prices().out, u"prices=excluded\n"_s);
}

void TestTemplateCli::helpAndUsage()
{
    Setup s;
    for (const QString &sub : {u"add"_s, u"var"_s, u"list"_s, u"export"_s, u"prices"_s}) {
        const CliFixture::Result help = s.cli({u"template"_s, sub, u"--help"_s}, false);
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(u"usage: seprana-cli template "_s + sub), qPrintable(help.out));
        QVERIFY(help.out.contains(u"--db"_s));
    }
    const CliFixture::Result bare = s.cli({u"template"_s}, false);
    QCOMPARE(bare.exitCode, 2);
    QVERIFY(bare.err.contains(u"usage: seprana-cli template"_s));
    const CliFixture::Result unknown = s.cli({u"template"_s, u"remove"_s}, false);
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY(unknown.err.contains(u"remove"_s));
}

void TestTemplateCli::titlesAndNamesAreTrimmed()
{
    Setup s;
    const CliFixture::Result added = s.cli({u"template"_s, u"add"_s, u"--title"_s, u"  Акт сверки \t"_s, u"--file"_s,
                                            s.file(u"act.doc"_s, "x")});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const TemplateRecord act = s.templates().last();
    QCOMPARE(act.title, u"Акт сверки"_s);
    const CliFixture::Result again = s.cli({u"template"_s, u"add"_s, u"--title"_s, u"Акт сверки "_s, u"--file"_s,
                                            s.file(u"act2.doc"_s, "y")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(u"Шаблон с данным наименованием уже существует!"_s), qPrintable(again.err));
    const CliFixture::Result blank = s.cli({u"template"_s, u"add"_s, u"--title"_s, u"   "_s, u"--file"_s,
                                            s.file(u"blank.doc"_s, "z")});
    QCOMPARE(blank.exitCode, 1);
    QVERIFY2(blank.err.contains(u"Все обязательные поля"_s), qPrintable(blank.err));

    const CliFixture::Result variable = s.cli({u"template"_s, u"var"_s, u"--template"_s, QString::number(act.id),
                                               u"--name"_s, u" Период "_s, u"--code"_s, u"$ПЕРИОД$"_s});
    QVERIFY2(variable.exitCode == 0, qPrintable(variable.err));
    QCOMPARE(s.variables(act.id).last().name, u"Период"_s);
}

void TestTemplateCli::checkListsBrokenCodes()
{
    Setup s;
    const CliFixture::Result sound = s.cli({u"check"_s});
    QVERIFY2(sound.exitCode == 0, qPrintable(sound.err));
    QCOMPARE(sound.out, u"ok\n"_s);
    int blank = 0;
    {
        // Codes written before the rule, or by another tool.
        AdoConnection connection(u"fixture"_s);
        connection.open(s.db);
        const int id = *TemplateStore(connection).create(u"Договор аренды"_s, s.file(u"rent.doc"_s, "x"));
        for (const auto &[name, code] : {std::pair{u"Пусто"_s, u" "_s}, std::pair{u"Номер"_s, u"$НОМЕР$"_s},
                                         std::pair{u"Срок"_s, u"$СРОК$"_s}}) {
            AdoQuery insert(connection);
            insert.setText(u"INSERT INTO Переменные (Шаблон_ID, VarName, VarCode, ValuesList) "
                           u"VALUES (:Шаблон_ID, :VarName, :VarCode, '')"_s);
            insert.paramByName(u"Шаблон_ID"_s).setValue(id);
            insert.paramByName(u"VarName"_s).setValue(name);
            insert.paramByName(u"VarCode"_s).setValue(code);
            insert.execSql();
            if (code == u" "_s)
                blank = int(insert.lastInsertId());
        }
    }
    QVERIFY(blank > 0);
    const CliFixture::Result broken = s.cli({u"check"_s});
    QCOMPARE(broken.exitCode, 1);
    QCOMPARE(broken.out, QString());
    QVERIFY2(broken.err.startsWith(u"check: В базе данных есть неверно записанные коды переменных: 2 "
                                   u"(шаблон «Договор аренды»)."_s),
             qPrintable(broken.err));
    QVERIFY2(broken.err.contains(u"  Шаблон «Договор аренды», переменная «Пусто», код « »: "_s), qPrintable(broken.err));
    QVERIFY2(broken.err.contains(u"  Шаблон «Договор аренды», переменная «Номер», код «$НОМЕР$»: Код $НОМЕР$ — "
                                 u"стандартная переменная"_s),
             qPrintable(broken.err));
    QVERIFY(!broken.err.contains(u"«Срок»"_s));
}

QTEST_GUILESS_MAIN(TestTemplateCli)
#include "tst_template_cli.moc"
