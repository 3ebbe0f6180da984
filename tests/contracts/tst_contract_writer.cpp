#include "contract_fixture.h"

#include "contracts/contract_book.h"
#include "contracts/contract_messages.h"
#include "contracts/contract_writer.h"
#include "data/ado_connection.h"
#include "data/database_error.h"

#include <QThread>
#include <QUuid>
#include <QtTest>

#include <atomic>

// Numbering, the all-or-nothing save and the values of a contract, with no
// window: what the wizard and the command line both rely on.
class TestContractWriter : public QObject
{
    Q_OBJECT

private slots:
    void numbersRunPerTemplate();
    void checksComeInOrder_data();
    void checksComeInOrder();
    void aVanishedPartyWritesNothing_data();
    void aVanishedPartyWritesNothing();
    void savingAgainUpdatesTheOneValueRow();
    void valuesOfTheFormerTemplateStay();
    void aFailurePartWayWritesNothing();
    void theNewIdIsTheInsertedRow();
    void twoConnectionsNeverShareANumber();
    void readingAContractByNames();
    void allowedValuesAreTheLines_data();
    void allowedValuesAreTheLines();
    void keptValuesAreNotWritten_data();
    void keptValuesAreNotWritten();
    void usedNumberIsReportedNotRefused();
};

namespace {

ContractDraft draftFor(const QString &templateTitle, std::optional<int> number = std::nullopt)
{
    ContractDraft draft;
    draft.firm = QStringLiteral("Альфа");
    draft.client = QStringLiteral("Бета");
    draft.templateTitle = templateTitle;
    draft.number = number;
    draft.date = QDateTime(QDate(2026, 3, 5), QTime(10, 15));
    draft.amount = 1500.5;
    return draft;
}

const QString kSupply = QStringLiteral("Договор поставки");
const QString kAct = QStringLiteral("Акт");

} // namespace

void TestContractWriter::numbersRunPerTemplate()
{
    ContractFixture f;
    ContractBook book(f.db.connection());
    ContractWriter writer(f.db.connection());
    QCOMPARE(book.proposedNumber(f.withVars), 1);

    const Expected<SavedContract> first = writer.save(draftFor(kSupply), 1);
    QVERIFY2(first, qPrintable(first.error()));
    QCOMPARE(first->number, 1);
    // Another template's large numbers do not count; this one's largest does.
    f.db.addContract(f.firm, f.client, f.plain, 500, QDateTime::currentDateTime(), 0);
    f.db.addContract(f.firm, f.client, f.withVars, 41, QDateTime::currentDateTime(), 0);
    QCOMPARE(book.proposedNumber(f.withVars), 42);
    const Expected<SavedContract> next = writer.save(draftFor(kSupply), 1);
    QVERIFY2(next, qPrintable(next.error()));
    QCOMPARE(next->number, 42);
    QCOMPARE(book.proposedNumber(f.plain), 501);
    // A number given is kept as it is.
    const Expected<SavedContract> given = writer.save(draftFor(kSupply, 7), 1);
    QVERIFY2(given, qPrintable(given.error()));
    QCOMPARE(given->number, 7);
    QCOMPARE(book.proposedNumber(f.withVars), 43);
}

void TestContractWriter::checksComeInOrder_data()
{
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("templateTitle");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing chosen") << QString() << QString() << QString() << ContractMessages::noFirm();
    QTest::newRow("no client, no template") << QStringLiteral("Альфа") << QString() << QString()
                                            << ContractMessages::noClient();
    QTest::newRow("no template") << QStringLiteral("Альфа") << QStringLiteral("Бета") << QString()
                                 << ContractMessages::noTemplate();
}

void TestContractWriter::checksComeInOrder()
{
    QFETCH(QString, firm);
    QFETCH(QString, client);
    QFETCH(QString, templateTitle);
    QFETCH(QString, message);
    ContractFixture f;
    ContractDraft draft = draftFor(templateTitle);
    draft.firm = firm;
    draft.client = client;
    const Expected<SavedContract> saved = ContractWriter(f.db.connection()).save(draft, 1);
    QVERIFY(!saved);
    QCOMPARE(saved.error(), message);
    QCOMPARE(f.count(QStringLiteral("Контракты")), 0);
}

void TestContractWriter::aVanishedPartyWritesNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("firm switched off") << QStringLiteral("UPDATE Фирмы SET Active=False WHERE Firm='Альфа'")
                                       << ContractMessages::firmGone(QStringLiteral("Альфа"));
    QTest::newRow("firm renamed") << QStringLiteral("UPDATE Фирмы SET Firm='Альфа-2' WHERE Firm='Альфа'")
                                  << ContractMessages::firmGone(QStringLiteral("Альфа"));
    QTest::newRow("client deactivated") << QStringLiteral("UPDATE Клиенты SET Активно=False WHERE Организация='Бета'")
                                        << ContractMessages::clientGone(QStringLiteral("Бета"));
    QTest::newRow("client deleted") << QStringLiteral("DELETE FROM Клиенты WHERE Организация='Бета'")
                                    << ContractMessages::clientGone(QStringLiteral("Бета"));
    QTest::newRow("template deleted") << QStringLiteral("DELETE FROM Шаблоны WHERE Шаблон='Договор поставки'")
                                      << ContractMessages::templateGone(kSupply);
}

void TestContractWriter::aVanishedPartyWritesNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    ContractFixture f;
    const int existing = f.db.addContract(f.firm, f.client, f.withVars, 3, QDateTime::currentDateTime(), 10);
    f.exec(change);
    ContractWriter writer(f.db.connection());

    ContractDraft fresh = draftFor(kSupply);
    fresh.saveValues = true;
    fresh.values = {{f.place, QStringLiteral("Тверь")}};
    const Expected<SavedContract> created = writer.save(fresh, 1);
    QVERIFY(!created);
    QCOMPARE(created.error(), message);

    ContractDraft edited = fresh;
    edited.id = existing;
    edited.amount = 99;
    const Expected<SavedContract> updated = writer.save(edited, 1);
    QVERIFY(!updated);
    QCOMPARE(updated.error(), message);

    QCOMPARE(f.count(QStringLiteral("Контракты")), 1);
    QCOMPARE(f.count(QStringLiteral("Значения")), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT СуммаДок AS V FROM Контракты")).toDouble(), 10.0);
}

void TestContractWriter::savingAgainUpdatesTheOneValueRow()
{
    ContractFixture f;
    ContractWriter writer(f.db.connection());
    ContractDraft draft = draftFor(kSupply);
    draft.saveValues = true;
    draft.values = {{f.place, QStringLiteral("Москва")}, {f.term, QString()}};
    const Expected<SavedContract> saved = writer.save(draft, 1);
    QVERIFY2(saved, qPrintable(saved.error()));

    draft.id = saved->id;
    draft.number = saved->number;
    draft.values = {{f.place, QStringLiteral("Тверь")}, {f.term, QStringLiteral("30 дней")}};
    const Expected<SavedContract> again = writer.save(draft, 1);
    QVERIFY2(again, qPrintable(again.error()));
    QCOMPARE(again->id, saved->id);

    QCOMPARE(f.count(QStringLiteral("Значения")), 2);
    const QVector<TemplateVariable> read = ContractBook(f.db.connection()).variables(f.withVars, saved->id);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).value, QStringLiteral("Тверь"));
    QCOMPARE(read.at(1).value, QStringLiteral("30 дней"));
    // An empty value is kept as the empty text.
    draft.values = {{f.term, QString()}};
    QVERIFY(writer.save(draft, 1));
    QCOMPARE(f.count(QStringLiteral("Значения"), QStringLiteral("Значение=''")), 1);
    QCOMPARE(f.count(QStringLiteral("Значения"), QStringLiteral("Значение IS NULL")), 0);
}

void TestContractWriter::valuesOfTheFormerTemplateStay()
{
    ContractFixture f;
    ContractWriter writer(f.db.connection());
    ContractDraft draft = draftFor(kSupply);
    draft.saveValues = true;
    draft.values = {{f.place, QStringLiteral("Москва")}};
    const Expected<SavedContract> saved = writer.save(draft, 1);
    QVERIFY(saved);

    // Moved to a template without variables: no values saved, none removed.
    draft.id = saved->id;
    draft.templateTitle = kAct;
    draft.saveValues = false;
    draft.values.clear();
    QVERIFY(writer.save(draft, 1));
    QCOMPARE(f.text(QStringLiteral("SELECT Шаблон_ID AS V FROM Контракты")).toInt(), f.plain);
    QCOMPARE(f.count(QStringLiteral("Значения")), 1);
    QCOMPARE(ContractBook(f.db.connection()).variables(f.withVars, saved->id).at(0).value, QStringLiteral("Москва"));
}

void TestContractWriter::aFailurePartWayWritesNothing()
{
    ContractFixture f;
    const int existing = f.db.addContract(f.firm, f.client, f.withVars, 3, QDateTime::currentDateTime(), 10);
    f.db.setValue(existing, f.place, QStringLiteral("Москва"));
    // The second value cannot be written: the contract row and the first
    // value before it must go too.
    if (f.db.isServer()) {
        f.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "IF NEW.Значение='нельзя' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"));
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Значения FOR EACH ROW EXECUTE FUNCTION refuse()"));
    } else {
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Значения WHEN NEW.Значение='нельзя' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    ContractWriter writer(f.db.connection());
    ContractDraft draft = draftFor(kSupply);
    draft.saveValues = true;
    draft.values = {{f.place, QStringLiteral("Тверь")}, {f.term, QStringLiteral("нельзя")}};
    QVERIFY_THROWS_EXCEPTION(DatabaseError, (void)writer.save(draft, 1));
    draft.id = existing;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, (void)writer.save(draft, 1));

    QCOMPARE(f.count(QStringLiteral("Контракты")), 1);
    QCOMPARE(f.text(QStringLiteral("SELECT СуммаДок AS V FROM Контракты")).toDouble(), 10.0);
    QCOMPARE(f.count(QStringLiteral("Значения")), 1);
    QCOMPARE(f.text(QStringLiteral("SELECT Значение AS V FROM Значения")), QStringLiteral("Москва"));
    // The connection is usable afterwards: nothing left half-open.
    draft.values = {{f.term, QStringLiteral("можно")}};
    QVERIFY(writer.save(draft, 1));
}

void TestContractWriter::theNewIdIsTheInsertedRow()
{
    ContractFixture f;
    // Someone else's save by the same author lands right after ours.
    if (f.db.isServer()) {
        f.exec(QStringLiteral("CREATE FUNCTION twin() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "IF NEW.НомерДок <> 999 THEN "
                              "INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID) "
                              "VALUES (NEW.Фирма_ID, NEW.Клиент_ID, NEW.Шаблон_ID, 999, NEW.ДатаДок, 0, NEW.Автор_ID); "
                              "END IF; RETURN NULL; END $$"));
        f.exec(QStringLiteral("CREATE TRIGGER twin AFTER INSERT ON Контракты FOR EACH ROW EXECUTE FUNCTION twin()"));
    } else {
        f.exec(QStringLiteral("CREATE TRIGGER twin AFTER INSERT ON Контракты WHEN NEW.НомерДок <> 999 BEGIN "
                              "INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID) "
                              "VALUES (NEW.Фирма_ID, NEW.Клиент_ID, NEW.Шаблон_ID, 999, NEW.ДатаДок, 0, NEW.Автор_ID); END"));
    }
    ContractDraft draft = draftFor(kSupply, 5);
    draft.saveValues = true;
    draft.values = {{f.place, QStringLiteral("Тверь")}};
    const Expected<SavedContract> saved = ContractWriter(f.db.connection()).save(draft, 1);
    QVERIFY2(saved, qPrintable(saved.error()));
    QCOMPARE(f.count(QStringLiteral("Контракты")), 2);
    QCOMPARE(f.text(QStringLiteral("SELECT НомерДок AS V FROM Контракты WHERE ID=%1").arg(saved->id)),
             QStringLiteral("5"));
    QCOMPARE(f.text(QStringLiteral("SELECT Контракт_ID AS V FROM Значения")).toInt(), saved->id);
}

void TestContractWriter::twoConnectionsNeverShareANumber()
{
    ContractFixture f;
    constexpr int kEach = 15;
    std::atomic<int> ready{0};
    QStringList failures[2];
    QList<int> numbers[2];
    const auto saver = [&](int which) {
        return QThread::create([&, which] {
            AdoConnection own(QStringLiteral("saver-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
            own.open(f.db.path());
            ContractWriter writer(own);
            // Both start together, so the saves interleave.
            ++ready;
            while (ready.load() < 2)
                QThread::yieldCurrentThread();
            for (int i = 0; i < kEach; ++i) {
                try {
                    const Expected<SavedContract> saved = writer.save(draftFor(kSupply), which + 1);
                    if (saved)
                        numbers[which].append(saved->number);
                    else
                        failures[which].append(saved.error());
                } catch (const SepranaError &error) {
                    failures[which].append(error.message());
                }
            }
        });
    };
    std::unique_ptr<QThread> first(saver(0));
    std::unique_ptr<QThread> second(saver(1));
    first->start();
    second->start();
    QVERIFY(first->wait(120000));
    QVERIFY(second->wait(120000));
    QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable((failures[0] + failures[1]).join(u'\n')));

    QList<int> all = numbers[0] + numbers[1];
    std::sort(all.begin(), all.end());
    QList<int> expected;
    for (int n = 1; n <= 2 * kEach; ++n)
        expected.append(n);
    QCOMPARE(all, expected);
    QCOMPARE(f.count(QStringLiteral("Контракты")), 2 * kEach);
}

void TestContractWriter::readingAContractByNames()
{
    ContractFixture f;
    const QDateTime when(QDate(2026, 2, 1), QTime(9, 30, 5));
    const int id = f.db.addContract(f.firm, f.otherClient, f.withVars, 12, when, 250.75);
    ContractBook book(f.db.connection());
    const std::optional<ContractDraft> read = book.read(id);
    QVERIFY(read);
    QCOMPARE(read->firm, QStringLiteral("Альфа"));
    QCOMPARE(read->client, QStringLiteral("Дельта"));
    QCOMPARE(read->templateTitle, kSupply);
    QCOMPARE(read->number, std::optional<int>(12));
    QCOMPARE(read->date, when);
    QCOMPARE(read->amount, 250.75);
    // A party whose row is gone reads as empty; the contract still opens.
    f.exec(QStringLiteral("DELETE FROM Клиенты WHERE Организация='Дельта'"));
    QVERIFY(book.read(id));
    QCOMPARE(book.read(id)->client, QString());
    QVERIFY(!book.read(id + 100));
    QCOMPARE(book.activeClients(), (QStringList{QStringLiteral("Бета")}));
}

void TestContractWriter::allowedValuesAreTheLines_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << QString() << QStringList();
    QTest::newRow("CR LF, the last one too") << QStringLiteral("А\r\nБ\r\n") << QStringList{QStringLiteral("А"), QStringLiteral("Б")};
    QTest::newRow("LF") << QStringLiteral("А\nБ") << QStringList{QStringLiteral("А"), QStringLiteral("Б")};
    QTest::newRow("CR") << QStringLiteral("А\rБ\r") << QStringList{QStringLiteral("А"), QStringLiteral("Б")};
    QTest::newRow("mixed") << QStringLiteral("А\r\nБ\rВ\nГ")
                           << QStringList{QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г")};
    QTest::newRow("blanks inside a value kept") << QStringLiteral(" 1 шт. \r\n")
                                                << QStringList{QStringLiteral(" 1 шт. ")};
}

void TestContractWriter::allowedValuesAreTheLines()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, lines);
    QCOMPARE(allowedValues(stored), lines);
}

void TestContractWriter::keptValuesAreNotWritten_data()
{
    QTest::addColumn<bool>("keepNumber");
    QTest::addColumn<bool>("keepDate");
    QTest::addColumn<bool>("keepAmount");
    QTest::addColumn<QString>("after"); // number | date | amount, as stored
    QTest::newRow("all kept") << true << true << true << QStringLiteral("0 | 'когда-нибудь' | -1500.5");
    QTest::newRow("number given") << false << true << true << QStringLiteral("12 | 'когда-нибудь' | -1500.5");
    QTest::newRow("date given") << true << false << true << QStringLiteral("0 | '2026-03-05 10:15:00' | -1500.5");
    QTest::newRow("amount given") << true << true << false << QStringLiteral("0 | 'когда-нибудь' | 1500.5");
    QTest::newRow("none kept") << false << false << false << QStringLiteral("12 | '2026-03-05 10:15:00' | 1500.5");
}

void TestContractWriter::keptValuesAreNotWritten()
{
    QFETCH(bool, keepNumber);
    QFETCH(bool, keepDate);
    QFETCH(bool, keepAmount);
    QFETCH(QString, after);
    ContractFixture f;
    if (f.db.isServer())
        QSKIP("a server's date column holds no such text, and reads no quote()");
    const int id = f.db.addContract(f.firm, f.client, f.plain, 3, QDateTime::currentDateTime(), 0);
    f.exec(QStringLiteral("UPDATE Контракты SET НомерДок=0, ДатаДок='когда-нибудь', СуммаДок=-1500.5 WHERE ID=%1").arg(id));

    ContractDraft draft = draftFor(kSupply, 12);
    draft.id = id;
    draft.keepNumber = keepNumber;
    draft.keepDate = keepDate;
    draft.keepAmount = keepAmount;
    // A kept value is not checked either: it is not the user's.
    if (keepDate)
        draft.date = QDateTime();
    if (keepNumber)
        draft.number = 0;
    const Expected<SavedContract> saved = ContractWriter(f.db.connection()).save(draft, 1);
    QVERIFY2(saved, qPrintable(saved ? QString() : saved.error()));
    QCOMPARE(f.text(QStringLiteral("SELECT quote(НомерДок) || ' | ' || quote(ДатаДок) || ' | ' || quote(СуммаДок) AS V "
                                   "FROM Контракты WHERE ID=%1").arg(id)),
             after);
    // The rest is written as ever.
    QCOMPARE(f.count(QStringLiteral("Контракты"), QStringLiteral("ID=%1 AND Шаблон_ID=%2").arg(id).arg(f.withVars)), 1);

    // A new contract has nothing stored to keep.
    ContractDraft fresh = draftFor(kAct, 5);
    fresh.keepNumber = fresh.keepDate = fresh.keepAmount = true;
    const Expected<SavedContract> made = ContractWriter(f.db.connection()).save(fresh, 1);
    QVERIFY(made);
    QCOMPARE(f.text(QStringLiteral("SELECT quote(НомерДок) || ' | ' || quote(СуммаДок) AS V FROM Контракты WHERE ID=%1")
                        .arg(made->id)),
             QStringLiteral("5 | 1500.5"));
}

void TestContractWriter::usedNumberIsReportedNotRefused()
{
    ContractFixture f;
    ContractWriter writer(f.db.connection());
    ContractBook book(f.db.connection());
    const Expected<SavedContract> first = writer.save(draftFor(kSupply, 10001), 1);
    QVERIFY(first);
    QCOMPARE(first->number, 10001);
    QVERIFY(!first->numberTaken);
    QVERIFY(!book.numberTaken(f.withVars, 10001, first->id));
    QVERIFY(book.numberTaken(f.withVars, 10001));

    const Expected<SavedContract> second = writer.save(draftFor(kSupply, 10001), 1);
    QVERIFY(second);
    QVERIFY(second->numberTaken);
    QCOMPARE(f.count(QStringLiteral("Контракты"), QStringLiteral("НомерДок=10001")), 2);
    // Another template's numbers do not count.
    const Expected<SavedContract> other = writer.save(draftFor(kAct, 10001), 1);
    QVERIFY(other && !other->numberTaken);

    // The largest number there is: the next proposed is that one again.
    const Expected<SavedContract> largest = writer.save(draftFor(kSupply, ContractWriter::MaxNumber), 1);
    QVERIFY(largest && !largest->numberTaken);
    QCOMPARE(book.proposedNumber(f.withVars), ContractWriter::MaxNumber);
    const Expected<SavedContract> next = writer.save(draftFor(kSupply), 1);
    QVERIFY(next);
    QCOMPARE(next->number, ContractWriter::MaxNumber);
    QVERIFY(next->numberTaken);
}

QTEST_MAIN(TestContractWriter)
#include "tst_contract_writer.moc"
