// The template register's rules on a real database file: titles, stored
// documents, variables and their value lists.
#include "templates/template_messages.h"
#include "templates/template_store.h"
#include "templates/variable_code.h"
#include "templates/variable_store.h"

#include "data/ado_query.h"
#include "common/seprana_error.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each test builds its own TestDatabase, so nothing carries over between tests. The count helper
// gives row totals that show refused operations wrote nothing.
class TestTemplateStore : public QObject
{
    Q_OBJECT

private slots:
    void createStoresTheDocumentUnderItsFileName();
    void createRefuses_data();
    void createRefuses();
    void renameAndReplaceTheDocument();
    void renameToAnotherTitleIsRefused();
    void removeKeepsVariablesAndContracts();
    void removalQuestionCountsTheContracts();
    void apostrophesAreData();

    void valuesJoinWithCrLf_data();
    void valuesJoinWithCrLf();
    void valuesSplitAtEveryLineBreak();
    void variableRoundTrip();
    void variableRefusals_data();
    void variableRefusals();
    void variableRenameChecksOthersOnly();
    void namesOfADeletedTemplateStayTaken();

    void titlesAndNamesAreTrimmed_data();
    void titlesAndNamesAreTrimmed();
    void editedCopyKeepsTheRegisteredName();
    void codeRule_data();
    void codeRule();
    void brokenStoredCodesAreFound();

private:
    // Writes the bytes to `name` in `dir` and returns the path, or an empty string when the file
    // cannot be opened. The file is closed when QFile goes out of scope.
    QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    // Runs `sql` and returns the number of rows it yields; the tests pass SELECT ID queries to
    // count records before and after an operation.
    int count(TestDatabase &db, const QString &sql)
    {
        AdoQuery query(db.connection());
        query.setText(sql);
        query.open();
        return query.recordCount();
    }
};

void TestTemplateStore::createStoresTheDocumentUnderItsFileName()
{
    TestDatabase db;
    QTemporaryDir dir;
    // The length 22 is given explicitly because the literal holds an embedded NUL that a
    // length-less constructor would stop at. The later comparison shows the stored document keeps
    // every byte, the NUL included.
    const QByteArray bytes("\xD0\xCF\x11\xE0 binary\0with nul", 22);
    const QString path = writeFile(dir, u"Договор поставки.doc"_s, bytes);
    TemplateStore store(db.connection());

    // The title is passed separately, and the stored file name is taken from the path's file name.
    const Expected<int> id = store.create(u"Договор поставки"_s, path);
    QVERIFY2(id.has_value(), qPrintable(id.error()));
    QVERIFY(*id > 0);
    const std::optional<TemplateRecord> record = store.byId(*id);
    QVERIFY(record);
    QCOMPARE(record->title, u"Договор поставки"_s);
    QCOMPARE(record->fileName, u"Договор поставки.doc"_s);
    QCOMPARE(store.document(*id), bytes);
    // Lookup by title ignores case: the upper-case title finds the same record.
    QCOMPARE(store.byTitle(u"ДОГОВОР ПОСТАВКИ"_s)->id, *id);
}

void TestTemplateStore::createRefuses_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("message");
    // An empty title and a missing file are both refused as incomplete. A title equal to the
    // existing "Акт" in any letter case is refused as a duplicate.
    QTest::newRow("empty title") << QString() << true << TemplateMessages::incomplete();
    QTest::newRow("no file") << u"Новый"_s << false << TemplateMessages::incomplete();
    QTest::newRow("same title") << u"Акт"_s << true << TemplateMessages::duplicateTitle();
    QTest::newRow("other case") << u"аКТ"_s << true << TemplateMessages::duplicateTitle();
}

void TestTemplateStore::createRefuses()
{
    QFETCH(QString, title);
    QFETCH(bool, withFile);
    QFETCH(QString, message);
    TestDatabase db;
    db.addTemplate(u"Акт"_s);
    // Comparing the row count before and after shows a refused create leaves the table unchanged.
    const int before = count(db, u"SELECT ID FROM Шаблоны"_s);
    QTemporaryDir dir;
    // Without a file, the path names a file in the directory that was never written.
    const QString path = withFile ? writeFile(dir, u"a.doc"_s, "doc") : dir.filePath(u"missing.doc"_s);
    TemplateStore store(db.connection());

    const Expected<int> id = store.create(title, path);
    QVERIFY(!id.has_value());
    QCOMPARE(id.error(), message);
    QCOMPARE(count(db, u"SELECT ID FROM Шаблоны"_s), before);
}

void TestTemplateStore::renameAndReplaceTheDocument()
{
    TestDatabase db;
    QTemporaryDir dir;
    TemplateStore store(db.connection());
    const int id = *store.create(u"Счёт"_s, writeFile(dir, u"old.doc"_s, "old bytes"));

    // A rename alone keeps the document, a case change of its own title too.
    QVERIFY(store.update(id, u"СЧЁТ на оплату"_s).has_value());
    // The title is stored exactly as typed, capitals included, while the bytes and the file name
    // stay from the first file.
    QCOMPARE(store.byId(id)->title, u"СЧЁТ на оплату"_s);
    QCOMPARE(store.document(id), QByteArray("old bytes"));
    QCOMPARE(store.byId(id)->fileName, u"old.doc"_s);

    // Changing only the letter case of its own title is accepted. Passing a file replaces both the
    // stored bytes and the stored file name with the new file's.
    QVERIFY(store.update(id, u"Счёт на оплату"_s, writeFile(dir, u"new.docx"_s, "new bytes")).has_value());
    QCOMPARE(store.document(id), QByteArray("new bytes"));
    QCOMPARE(store.byId(id)->fileName, u"new.docx"_s);

    // A chosen file that vanished is refused, and nothing changes.
    const Outcome gone = store.update(id, u"Другое"_s, dir.filePath(u"gone.doc"_s));
    // A file path that does not exist fails as incomplete, as it does on create, and the title
    // stays as it was.
    QCOMPARE(gone.error(), TemplateMessages::incomplete());
    QCOMPARE(store.byId(id)->title, u"Счёт на оплату"_s);
    // An empty title is refused as incomplete even when no file is given.
    QCOMPARE(store.update(id, QString()).error(), TemplateMessages::incomplete());
}

void TestTemplateStore::renameToAnotherTitleIsRefused()
{
    TestDatabase db;
    const int first = db.addTemplate(u"Договор"_s);
    const int second = db.addTemplate(u"Акт"_s);
    TemplateStore store(db.connection());
    // On update, titles are compared with other templates regardless of case; after the refusal
    // both templates keep their titles.
    QCOMPARE(store.update(second, u"договор"_s).error(), TemplateMessages::duplicateTitle());
    QCOMPARE(store.byId(second)->title, u"Акт"_s);
    QCOMPARE(store.byId(first)->title, u"Договор"_s);
}

void TestTemplateStore::removeKeepsVariablesAndContracts()
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Договор"_s);
    const int other = db.addTemplate(u"Акт"_s);
    db.addVariable(tpl, u"Срок"_s, u"$СРОК$"_s);
    db.addContract(db.addFirm(u"Фирма"_s), db.addClient(u"Клиент"_s), tpl, 1, QDateTime::currentDateTime(), 10);
    TemplateStore store(db.connection());

    // Removing a template leaves its rows in Переменные and Контракты still pointing at its ID, as
    // the counts below show.
    store.remove(tpl);
    QVERIFY(!store.byId(tpl));
    QVERIFY(store.byId(other));
    QCOMPARE(count(db, u"SELECT ID FROM Переменные WHERE Шаблон_ID="_s + QString::number(tpl)), 1);
    QCOMPARE(count(db, u"SELECT ID FROM Контракты WHERE Шаблон_ID="_s + QString::number(tpl)), 1);
}

void TestTemplateStore::removalQuestionCountsTheContracts()
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Договор"_s);
    const int unused = db.addTemplate(u"Акт"_s);
    const int firm = db.addFirm(u"Фирма"_s);
    const int client = db.addClient(u"Клиент"_s);
    // Five contracts for the first template and none for the second exercise both the count and
    // the wording of the question.
    for (int number = 1; number <= 5; ++number)
        db.addContract(firm, client, tpl, number, QDateTime::currentDateTime(), 10);
    TemplateStore store(db.connection());
    QCOMPARE(store.contractsUsing(tpl), 5);
    QCOMPARE(store.contractsUsing(unused), 0);
    // With no contracts, the question is only the confirmation sentence.
    QCOMPARE(store.removalQuestion(unused, u"Акт"_s), u"Вы действительно хотите удалить шаблон?"_s);
    const QString question = store.removalQuestion(tpl, u"Договор"_s);
    // For 5 contracts the plural wording is used; only the start and the closing confirmation line
    // are checked.
    QVERIFY2(question.startsWith(u"По шаблону «Договор» составлено 5 договоров. После удаления шаблона они "
                                 "пропадут из журнала"_s),
             qPrintable(question));
    QVERIFY(question.endsWith(u"\nВы действительно хотите удалить шаблон?"_s));
    db.addContract(firm, client, unused, 1, QDateTime::currentDateTime(), 10);
    // One contract switches the verb, noun and pronoun to the singular. The full text also says
    // the record stays in the database.
    QCOMPARE(store.removalQuestion(unused, u"Акт"_s),
             u"По шаблону «Акт» составлен 1 договор. После удаления шаблона он пропадёт из журнала и его документ "
             "нельзя будет сформировать; запись останется в базе данных.\nВы действительно хотите удалить шаблон?"_s);
}

void TestTemplateStore::apostrophesAreData()
{
    TestDatabase db;
    QTemporaryDir dir;
    TemplateStore templates(db.connection());
    // The title holds a quote, a parenthesis and an SQL statement. Finding it again by the exact
    // title, and getting a duplicate refusal on a second create, shows it was stored as plain text
    // and not run.
    const QString title = u"Договор 'Альфа'); DELETE FROM Шаблоны; --"_s;
    const Expected<int> id = templates.create(title, writeFile(dir, u"a.doc"_s, "x"));
    QVERIFY(id.has_value());
    QCOMPARE(templates.byTitle(title)->id, *id);
    QCOMPARE(templates.create(title, writeFile(dir, u"b.doc"_s, "y")).error(), TemplateMessages::duplicateTitle());

    VariableStore variables(db.connection());
    // Apostrophes in a name, code and value all round trip. The same name is refused even with a
    // different code.
    const Expected<int> variable = variables.create(*id, u"Срок O'Brien"_s, u"$O'B$"_s, {u"'"_s});
    QVERIFY(variable.has_value());
    QCOMPARE(variables.create(*id, u"Срок O'Brien"_s, u"$X$"_s, {}).error(),
             TemplateMessages::duplicateVariableName());
    QCOMPARE(variables.byId(*variable)->values, QStringList{u"'"_s});
}

void TestTemplateStore::valuesJoinWithCrLf_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("stored");
    // Each value is followed by CRLF, the last one too; an empty list joins to an empty string,
    // and that string splits back to an empty list.
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList{u"наличными"_s} << u"наличными\r\n"_s;
    QTest::newRow("two") << QStringList{u"А"_s, u"Б"_s} << u"А\r\nБ\r\n"_s;
}

void TestTemplateStore::valuesJoinWithCrLf()
{
    QFETCH(QStringList, values);
    QFETCH(QString, stored);
    QCOMPARE(VariableStore::joinValues(values), stored);
    QCOMPARE(VariableStore::splitValues(stored), values);
}

void TestTemplateStore::valuesSplitAtEveryLineBreak()
{
    // CR, LF and CRLF all separate values, and no empty value comes out, so a lone CRLF gives an
    // empty list.
    QCOMPARE(VariableStore::splitValues(u"А\rБ\nВ\r\nГ"_s), (QStringList{u"А"_s, u"Б"_s, u"В"_s, u"Г"_s}));
    QCOMPARE(VariableStore::splitValues(u"\r\n"_s), QStringList());
}

void TestTemplateStore::variableRoundTrip()
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Договор"_s);
    VariableStore store(db.connection());
    const Expected<int> id = store.create(tpl, u"Способ оплаты"_s, u"$ОПЛАТА$"_s, {u"А"_s, u"Б"_s});
    QVERIFY2(id.has_value(), qPrintable(id.error()));

    // Reads the row straight from the table, so the stored form is checked without going through
    // VariableStore's own reading.
    AdoQuery raw(db.connection());
    raw.setText(u"SELECT Шаблон_ID, ValuesList FROM Переменные WHERE ID=:ID"_s);
    raw.paramByName(u"ID"_s).setValue(*id);
    raw.open();
    QCOMPARE(raw.fieldByName(u"ValuesList"_s).asString(), u"А\r\nБ\r\n"_s);
    QCOMPARE(raw.fieldByName(u"Шаблон_ID"_s).asInteger(), tpl);

    // A variable created with no values reads back as an empty list.
    const int bare = *store.create(tpl, u"Примечание"_s, u"$ПРИМ$"_s, {});
    QCOMPARE(store.byId(bare)->values, QStringList());
    QVERIFY(store.update(*id, u"Оплата"_s, u"$ОПЛАТА$"_s, {u"В"_s}).has_value());
    const VariableRecord changed = *store.byId(*id);
    QCOMPARE(changed.name, u"Оплата"_s);
    QCOMPARE(changed.values, QStringList{u"В"_s});
    // forTemplate lists both of the template's variables, the first created first, and drops the
    // removed one.
    const QList<VariableRecord> all = store.forTemplate(tpl);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).id, *id);
    QCOMPARE(all.at(1).id, bare);
    store.remove(bare);
    QCOMPARE(store.forTemplate(tpl).size(), 1);
}

void TestTemplateStore::variableRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // "$$" counts as an empty code. A name or code already used by a variable of another template
    // is refused, the name compared regardless of case. When both repeat, the name refusal is
    // reported.
    QTest::newRow("empty name") << QString() << u"$НОВЫЙ$"_s << TemplateMessages::incomplete();
    QTest::newRow("empty code") << u"Новый"_s << QString() << TemplateMessages::incomplete();
    QTest::newRow("dollars alone") << u"Новый"_s << u"$$"_s << TemplateMessages::incomplete();
    QTest::newRow("name of another template") << u"срок"_s << u"$НОВЫЙ$"_s
                                              << TemplateMessages::duplicateVariableName();
    QTest::newRow("code of another template") << u"Новый"_s << u"$СРОК$"_s
                                              << TemplateMessages::duplicateVariableCode();
    QTest::newRow("name before code") << u"Срок"_s << u"$СРОК$"_s << TemplateMessages::duplicateVariableName();
}

void TestTemplateStore::variableRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, message);
    TestDatabase db;
    // The variable on the other template "Другой" is what the new variable's name or code repeats.
    db.addVariable(db.addTemplate(u"Другой"_s), u"Срок"_s, u"$СРОК$"_s);
    const int tpl = db.addTemplate(u"Договор"_s);
    const int before = count(db, u"SELECT ID FROM Переменные"_s);
    VariableStore store(db.connection());
    const Expected<int> id = store.create(tpl, name, code, {u"А"_s});
    QVERIFY(!id.has_value());
    QCOMPARE(id.error(), message);
    // Incomplete refusals get the caption "Сообщение"; all the other refusals get "Ошибка".
    QCOMPARE(TemplateMessages::captionFor(message),
             message == TemplateMessages::incomplete() ? u"Сообщение"_s : u"Ошибка"_s);
    QCOMPARE(count(db, u"SELECT ID FROM Переменные"_s), before);
}

void TestTemplateStore::variableRenameChecksOthersOnly()
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Договор"_s);
    const int first = db.addVariable(tpl, u"Срок"_s, u"$СРОК$"_s);
    const int second = db.addVariable(tpl, u"Оплата"_s, u"$ОПЛАТА$"_s);
    VariableStore store(db.connection());
    // Updating a variable with its own name and code is accepted, so the repeat checks skip the
    // record being changed.
    QVERIFY(store.update(first, u"Срок"_s, u"$СРОК$"_s, {u"1 год"_s}).has_value());
    QCOMPARE(store.update(second, u"Срок"_s, u"$ОПЛАТА$"_s, {}).error(), TemplateMessages::duplicateVariableName());
    QCOMPARE(store.update(second, u"Оплата"_s, u"$СРОК$"_s, {}).error(), TemplateMessages::duplicateVariableCode());
    // "$$" is refused as incomplete on update too, and none of the refused updates changed the
    // stored code.
    QCOMPARE(store.update(second, u"Оплата"_s, u"$$"_s, {}).error(), TemplateMessages::incomplete());
    QCOMPARE(store.byId(second)->code, u"$ОПЛАТА$"_s);
}

void TestTemplateStore::namesOfADeletedTemplateStayTaken()
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Договор"_s);
    db.addVariable(tpl, u"Срок"_s, u"$СРОК$"_s);
    // Variables of a removed template remain in the table, so their names and codes still block
    // new variables on other templates.
    TemplateStore(db.connection()).remove(tpl);
    const int fresh = db.addTemplate(u"Новый"_s);
    VariableStore store(db.connection());
    QCOMPARE(store.create(fresh, u"Срок"_s, u"$ДРУГОЙ$"_s, {}).error(), TemplateMessages::duplicateVariableName());
    QCOMPARE(store.create(fresh, u"Другой"_s, u"$СРОК$"_s, {}).error(), TemplateMessages::duplicateVariableCode());
}

void TestTemplateStore::titlesAndNamesAreTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty: refused as incomplete
    QTest::addColumn<bool>("duplicate"); // refused as a repeat of "Акт" / "Срок"
    // Blanks and tabs at the ends are trimmed, and a lone no-break space counts as blank. Inner
    // blanks stay, and "Акт " trims to a repeat of the existing title.
    QTest::newRow("blanks around") << u"  Счёт \t"_s << u"Счёт"_s << false;
    QTest::newRow("only blanks") << u"   "_s << QString() << false;
    QTest::newRow("no-break space alone") << u"\u00A0"_s << QString() << false;
    QTest::newRow("a repeat with a trailing blank") << u"Акт "_s << QString() << true;
    QTest::newRow("inner blanks stay") << u" Акт  сверки "_s << u"Акт  сверки"_s << false;
}

void TestTemplateStore::titlesAndNamesAreTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, duplicate);
    TestDatabase db;
    QTemporaryDir dir;
    // "Акт" is both a template title and a variable name here, so the typed text can repeat either
    // one. "Другой" and "Другая" are the records being renamed.
    const int act = db.addTemplate(u"Акт"_s);
    const int other = db.addTemplate(u"Другой"_s);
    db.addVariable(act, u"Акт"_s, u"$АКТ$"_s);
    const int variable = db.addVariable(act, u"Другая"_s, u"$ДРУГАЯ$"_s);
    const int templatesBefore = count(db, u"SELECT ID FROM Шаблоны"_s);
    TemplateStore templates(db.connection());
    VariableStore variables(db.connection());
    // When `stored` is empty, `duplicate` chooses between the duplicate refusals and the
    // incomplete ones.
    const QString refusal = duplicate ? TemplateMessages::duplicateTitle() : TemplateMessages::incomplete();
    const QString nameRefusal = duplicate ? TemplateMessages::duplicateVariableName() : TemplateMessages::incomplete();

    // The same typed text goes through all four entry points: template create and rename, variable
    // create and change.
    const Expected<int> created = templates.create(typed, writeFile(dir, u"a.doc"_s, "x"));
    const Outcome renamed = templates.update(other, typed);
    const Expected<int> made = variables.create(act, typed, u"$НОВАЯ$"_s, {});
    const Outcome changed = variables.update(variable, typed, u"$ДРУГАЯ$"_s, {});
    // In every refused case the titles, the names and the template count stay unchanged.
    if (stored.isEmpty()) {
        QCOMPARE(created.error(), refusal);
        QCOMPARE(renamed.error(), refusal);
        QCOMPARE(templates.byId(other)->title, u"Другой"_s);
        QCOMPARE(made.error(), nameRefusal);
        QCOMPARE(changed.error(), nameRefusal);
        QCOMPARE(variables.byId(variable)->name, u"Другая"_s);
        QCOMPARE(count(db, u"SELECT ID FROM Шаблоны"_s), templatesBefore);
        return;
    }
    QVERIFY2(created.has_value(), qPrintable(created.error()));
    QCOMPARE(templates.byId(*created)->title, stored);
    // The renamed one now repeats the created one: refused, as any repeat.
    QCOMPARE(renamed.error(), TemplateMessages::duplicateTitle());
    // Updating its own record with the untrimmed text succeeds, because the trimmed title equals
    // its own.
    QVERIFY2(templates.update(*created, typed).has_value(), "its own title, typed again");
    QVERIFY2(made.has_value(), qPrintable(made.error()));
    QCOMPARE(variables.byId(*made)->name, stored);
    // The changed variable's name now repeats the one just made on the same template.
    QCOMPARE(changed.error(), TemplateMessages::duplicateVariableName());
}

void TestTemplateStore::editedCopyKeepsTheRegisteredName()
{
    TestDatabase db;
    QTemporaryDir dir;
    const int id = db.addTemplate(u"Договор"_s, "old", u"Договор.doc"_s);
    TemplateStore store(db.connection());
    // "1-Договор.doc" is only where the office had the copy open.
    QVERIFY(store.update(id, u"Договор"_s, writeFile(dir, u"1-Договор.doc"_s, "edited"), u"Договор.doc"_s)
                .has_value());
    // The fourth argument sets the stored file name, so the bytes come from the temporary copy
    // while fileName stays the registered one.
    QCOMPARE(store.document(id), QByteArray("edited"));
    QCOMPARE(store.byId(id)->fileName, u"Договор.doc"_s);
}

void TestTemplateStore::codeRule_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message"); // empty: accepted
    // A code must be a non-blank name between two dollars, with no inner dollar, no line break and
    // no blank at the name's edges, and must not be a fixed code. Fixed codes are matched
    // case-sensitively, so "$номер$" is accepted.
    QTest::newRow("a name between dollars") << u"$СРОК_ДОСТАВКИ$"_s << QString();
    QTest::newRow("inner blanks") << u"$СРОК ОПЛАТЫ$"_s << QString();
    QTest::newRow("one letter") << u"$А$"_s << QString();
    QTest::newRow("latin and digits") << u"$Term2$"_s << QString();
    QTest::newRow("fixed one in other case") << u"$номер$"_s << QString();
    QTest::newRow("apostrophe") << u"$O'B$"_s << QString();
    QTest::newRow("empty") << QString() << TemplateMessages::incomplete();
    QTest::newRow("dollars alone") << u"$$"_s << TemplateMessages::incomplete();
    QTest::newRow("a blank") << u" "_s << TemplateMessages::codeNotDelimited(u" "_s);
    QTest::newRow("one dollar") << u"$"_s << TemplateMessages::codeNotDelimited(u"$"_s);
    QTest::newRow("no dollars") << u"СРОК"_s << TemplateMessages::codeNotDelimited(u"СРОК"_s);
    QTest::newRow("no closing dollar") << u"$СРОК"_s << TemplateMessages::codeNotDelimited(u"$СРОК"_s);
    QTest::newRow("blank outside") << u" $СРОК$"_s << TemplateMessages::codeNotDelimited(u" $СРОК$"_s);
    QTest::newRow("blank name") << u"$ $"_s << TemplateMessages::codeNameBlank();
    QTest::newRow("tab name") << u"$\t\t$"_s << TemplateMessages::codeNameBlank();
    QTest::newRow("dollar inside") << u"$А$Б$"_s << TemplateMessages::codeInnerDollar(u"$А$Б$"_s);
    QTest::newRow("three dollars") << u"$$$"_s << TemplateMessages::codeInnerDollar(u"$$$"_s);
    QTest::newRow("line feed") << u"$А\nБ$"_s << TemplateMessages::codeLineBreak();
    QTest::newRow("carriage return") << u"$А\r$"_s << TemplateMessages::codeLineBreak();
    QTest::newRow("paragraph separator") << u"$А\u2029Б$"_s << TemplateMessages::codeLineBreak();
    QTest::newRow("leading blank") << u"$ СРОК$"_s << TemplateMessages::codeEdgeBlanks(u"$ СРОК$"_s);
    QTest::newRow("trailing blank") << u"$СРОК $"_s << TemplateMessages::codeEdgeBlanks(u"$СРОК $"_s);
    QTest::newRow("number") << u"$НОМЕР$"_s << TemplateMessages::codeIsFixed(u"$НОМЕР$"_s);
    QTest::newRow("amount in words") << u"$СУММА_ПРОПИСЬЮ$"_s << TemplateMessages::codeIsFixed(u"$СУММА_ПРОПИСЬЮ$"_s);
    QTest::newRow("supplier") << u"$ПОСТАВЩИК$"_s << TemplateMessages::codeIsFixed(u"$ПОСТАВЩИК$"_s);
    QTest::newRow("client requisites") << u"$КЛИЕНТ_РЕКВИЗИТЫ$"_s
                                       << TemplateMessages::codeIsFixed(u"$КЛИЕНТ_РЕКВИЗИТЫ$"_s);
}

void TestTemplateStore::codeRule()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    // problem returns an empty string for an acceptable code and the refusal message otherwise.
    QCOMPARE(VariableCode::problem(code), message);

    // The store keeps to the rule, on creation and on change alike.
    TestDatabase db;
    const int tpl = db.addTemplate(u"Договор"_s);
    // The existing variable is changed to the code under test after a new variable is created with
    // that code.
    const int existing = db.addVariable(tpl, u"Прежняя"_s, u"$ПРЕЖНЯЯ$"_s);
    const int variablesBefore = count(db, u"SELECT ID FROM Переменные"_s);
    VariableStore store(db.connection());
    const Expected<int> created = store.create(tpl, u"Новая"_s, code, {});
    const Outcome changed = store.update(existing, u"Прежняя"_s, code, {});
    if (message.isEmpty()) {
        QVERIFY2(created.has_value(), qPrintable(created.error()));
        QCOMPARE(store.byId(*created)->code, code);
        // The created one has the code now: the change repeats it.
        QCOMPARE(changed.error(), TemplateMessages::duplicateVariableCode());
    } else {
        QCOMPARE(created.error(), message);
        QCOMPARE(changed.error(), message);
        // Refused both ways: no row was added, and the existing variable kept its code.
        QCOMPARE(count(db, u"SELECT ID FROM Переменные"_s), variablesBefore);
        QCOMPARE(store.byId(existing)->code, u"$ПРЕЖНЯЯ$"_s);
    }
}

void TestTemplateStore::brokenStoredCodesAreFound()
{
    TestDatabase db;
    const int contract = db.addTemplate(u"Договор поставки"_s);
    const int act = db.addTemplate(u"Акт"_s);
    const int gone = db.addTemplate(u"Удалённый"_s);
    db.addVariable(contract, u"Срок"_s, u"$СРОК$"_s);
    // Three codes break the rule: the blank one that is not delimited, the fixed $НОМЕР$, and the
    // one with a line break on a template removed below. The other two are valid.
    const int blank = db.addVariable(contract, u"Пусто"_s, u" "_s);
    const int number = db.addVariable(act, u"Номер"_s, u"$НОМЕР$"_s);
    db.addVariable(act, u"Место"_s, u"$МЕСТО$"_s);
    const int orphan = db.addVariable(gone, u"Сирота"_s, u"$А\r\nБ$"_s);
    TemplateStore(db.connection()).remove(gone);
    // findBroken returns the three in creation order here. It includes the variable whose template
    // was removed, which gets an empty template title.
    const QList<VariableCode::Broken> broken = VariableCode::findBroken(db.connection());
    QCOMPARE(broken.size(), 3);
    QCOMPARE(broken.at(0).variableId, blank);
    QCOMPARE(broken.at(0).templateTitle, u"Договор поставки"_s);
    QCOMPARE(broken.at(0).problem, TemplateMessages::codeNotDelimited(u" "_s));
    QCOMPARE(broken.at(1).variableId, number);
    QCOMPARE(broken.at(1).templateTitle, u"Акт"_s);
    QCOMPARE(broken.at(1).problem, TemplateMessages::codeIsFixed(u"$НОМЕР$"_s));
    QCOMPARE(broken.at(2).variableId, orphan);
    QCOMPARE(broken.at(2).templateTitle, QString());
    // describe joins the template title, the variable name, the code in guillemets and the
    // problem.
    QCOMPARE(VariableCode::describe(broken.at(0)),
             u"Шаблон «Договор поставки», переменная «Пусто», код « »: "_s + TemplateMessages::codeNotDelimited(u" "_s));
    // A code over several lines is shown on one.
    QVERIFY(!VariableCode::describe(broken.at(2)).contains(u'\n'));
    // A removed template is named by its ID instead of a title.
    QVERIFY(VariableCode::describe(broken.at(2)).contains(u"удалённый шаблон (код %1)"_s.arg(gone)));

    // The warning gives the count and lists each template once, in order of first appearance; an
    // empty list gives an empty warning.
    const QString warning = VariableCode::openingWarning(broken);
    QVERIFY2(warning.startsWith(u"В базе данных есть неверно записанные коды переменных: 3 (шаблоны "
                                u"«Договор поставки», «Акт», удалённый шаблон (код %1)).\n"_s.arg(gone)),
             qPrintable(warning));
    QCOMPARE(VariableCode::openingWarning({}), QString());
    // Two entries from one template give the count 2 but name the template once, with the singular
    // "шаблон".
    QVERIFY(VariableCode::openingWarning({broken.at(1), broken.at(1)}).contains(u": 2 (шаблон «Акт»)"_s));
}

QTEST_GUILESS_MAIN(TestTemplateStore)
#include "tst_template_store.moc"
