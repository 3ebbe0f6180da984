// The searched texts and values of one generation, worked out without the
// office: INN/KPP, requisites blocks, amount and date forms, the order of
// the 46 fixed placeholders and the template's variables.
#include "generation_fixture.h"

#include "data/ado_query.h"
#include "documents/contract_loader.h"
#include "documents/generation_values.h"
#include "documents/replacement_plan.h"
#include "documents/standard_placeholders.h"
#include "items/item_store.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"
#include "support/test_database.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Pairs = QList<QPair<QString, QString>>;

namespace {

// Pairs each plan entry's search text with the text its value() yields. The cases that use this
// have the language file in place, so every value is expected to succeed.
Pairs evaluate(const QVector<Replacement> &plan)
{
    Pairs pairs;
    for (const Replacement &r : plan)
        pairs.append({r.search, r.value().value()});
    return pairs;
}

} // namespace

// Checks the parts that make up one generation's replacement plan: code splitting, requisites
// blocks, amount and date text, the fixed placeholder order, and the loader reading contracts,
// parties and variables from a test database.
class TestReplacementPlan : public QObject
{
    Q_OBJECT

private slots:
    void innKpp_data();
    void innKpp();
    void requisitesBlock_data();
    void requisitesBlock();
    void plainAmount_data();
    void plainAmount();
    void dateDigits_data();
    void dateDigits();
    void fixedPlaceholdersOrder();

    void fullPlanInOrder();
    void variablesTakeThisContractsValues();
    void inactivePartiesAreStillRead();
    void missingPartyGivesEmptyValues();
    void missingContract();
    void contractWithoutTemplate();
    void namesWithQuotesAreHarmless();
    void amountInWords_data();
    void amountInWords();
    void missingLanguageFileFailsAtTheAmountOnly();
    void invalidLanguageFileFails();
};

// The code is split at its first slash: the left part is the INN, the right part the KPP. With no
// slash the whole text is the INN, whatever its length or characters. "a/b/c" gives "a" and "b/c";
// "/" alone gives two empty strings.
void TestReplacementPlan::innKpp_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::newRow("7701234567/770101001") << u"7701234567/770101001"_s << u"7701234567"_s << u"770101001"_s;
    // No slash, no КПП: a document prints nothing for it, never "0".
    QTest::newRow("7701234567 (no slash)") << u"7701234567"_s << u"7701234567"_s << QString();
    QTest::newRow("780212345678 (sole trader, no slash)") << u"780212345678"_s << u"780212345678"_s << QString();
    QTest::newRow("78021234567 (eleven digits, no slash)") << u"78021234567"_s << u"78021234567"_s << QString();
    QTest::newRow("78021234567x (not digits, no slash)") << u"78021234567x"_s << u"78021234567x"_s << QString();
    QTest::newRow("7701234567/ (ends in slash)") << u"7701234567/"_s << u"7701234567"_s << QString();
    QTest::newRow("/770101001") << u"/770101001"_s << QString() << u"770101001"_s;
    QTest::newRow("a/b/c (first slash)") << u"a/b/c"_s << u"a"_s << u"b/c"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("slash only") << u"/"_s << QString() << QString();
    // The KPP is cut to 255 characters: 300 nines after the slash come back as 255.
    QTest::newRow("KPP over 255") << (u"1/"_s + QString(300, u'9')) << u"1"_s << QString(255, u'9');
}

void TestReplacementPlan::innKpp()
{
    QFETCH(QString, code);
    const InnKpp split = InnKpp::split(code);
    QTEST(split.inn, "inn");
    QTEST(split.kpp, "kpp");
}

// Block lines are joined by CR LF. A field that is empty drops its whole line, label included. The
// director and the actual and postal addresses are never part of the block, even when filled.
void TestReplacementPlan::requisitesBlock_data()
{
    QTest::addColumn<PartyRequisites>("party");
    QTest::addColumn<QString>("block");

    PartyRequisites full;
    full.fullName = u"ООО \"Ромашка\""_s;
    full.ogrn = u"1027700000001"_s;
    full.inn = u"7701234567"_s;
    full.kpp = u"770101001"_s;
    full.legalAddress = u"г. Москва"_s;
    full.actualAddress = u"не в блоке"_s;
    full.postalAddress = u"не в блоке"_s;
    full.phone = u"111"_s;
    full.fax = u"222"_s;
    full.email = u"info@romashka.example"_s;
    full.account = u"407"_s;
    full.bank = u"ПАО Банк"_s;
    full.corAccount = u"301"_s;
    full.bik = u"044"_s;
    full.director = u"не в блоке"_s;
    // Lines divided, none after the last: the block ends where its
    // placeholder stood.
    QTest::newRow("every line") << full
        << u"ООО \"Ромашка\"\r\nОГРН 1027700000001\r\nИНН 7701234567\r\nКПП 770101001\r\nАдрес: г. Москва\r\n"
           "Тел.: 111\r\nФакс: 222\r\nE-mail: info@romashka.example\r\nр/с 407\r\nПАО Банк\r\nк/с 301\r\nБИК 044"_s;

    // Clearing fax and e-mail removes both labelled lines. The remaining lines keep their order.
    PartyRequisites noFax = full;
    noFax.fax.clear();
    noFax.email.clear();
    QTest::newRow("no fax, no e-mail") << noFax
        << u"ООО \"Ромашка\"\r\nОГРН 1027700000001\r\nИНН 7701234567\r\nКПП 770101001\r\nАдрес: г. Москва\r\n"
           "Тел.: 111\r\nр/с 407\r\nПАО Банк\r\nк/с 301\r\nБИК 044"_s;

    PartyRequisites nameOnly;
    nameOnly.fullName = u"Иванов"_s;
    QTest::newRow("name only") << nameOnly << u"Иванов"_s;

    PartyRequisites noSlash;
    noSlash.fullName = u"ООО Ромашка"_s;
    // The party is built through InnKpp::split, which ties this row to the split's own rules: no
    // slash gives an empty KPP, and so no КПП line.
    const InnKpp codes = InnKpp::split(u"7701234567"_s);
    noSlash.inn = codes.inn;
    noSlash.kpp = codes.kpp;
    QTest::newRow("code without slash has no КПП line") << noSlash << u"ООО Ромашка\r\nИНН 7701234567"_s;

    PartyRequisites soleTrader;
    soleTrader.fullName = u"Иванов"_s;
    const InnKpp soleCodes = InnKpp::split(u"780212345678"_s);
    soleTrader.inn = soleCodes.inn;
    soleTrader.kpp = soleCodes.kpp;
    QTest::newRow("sole trader has no КПП line") << soleTrader << u"Иванов\r\nИНН 780212345678"_s;

    PartyRequisites emptyKpp = soleTrader;
    emptyKpp.kpp = InnKpp::split(u"780212345678/"_s).kpp;
    QTest::newRow("code ending in slash has no КПП line") << emptyKpp << u"Иванов\r\nИНН 780212345678"_s;

    // A sole trader's registration number is an ОГРНИП, told by the ИНН,
    // by the fifteen digits or by the name.
    PartyRequisites registered = soleTrader;
    registered.ogrn = u"324784700123456"_s;
    QTest::newRow("sole trader's ОГРНИП") << registered
                                          << u"Иванов\r\nОГРНИП 324784700123456\r\nИНН 780212345678"_s;
    PartyRequisites byName;
    byName.fullName = u"ИП Иванов Иван Иванович"_s;
    // A thirteen-digit number with a ten-digit INN is labelled ОГРН, as in the full row. Here
    // there is no INN and the number has thirteen digits, so only the "ИП" at the start of the
    // name switches the label.
    byName.ogrn = u"3247847001234"_s;
    QTest::newRow("sole trader by the name") << byName << u"ИП Иванов Иван Иванович\r\nОГРНИП 3247847001234"_s;
    PartyRequisites byDigits;
    byDigits.fullName = u"Иванов"_s;
    byDigits.ogrn = u"324784700123456"_s;
    QTest::newRow("sole trader by the fifteen digits") << byDigits << u"Иванов\r\nОГРНИП 324784700123456"_s;

    // An empty party gives an empty string, not a lone line break.
    QTest::newRow("nothing") << PartyRequisites() << QString();
}

void TestReplacementPlan::requisitesBlock()
{
    QFETCH(PartyRequisites, party);
    QTEST(party.requisitesBlock(), "block");
}

// The plain form has no grouping, no trailing zeros and no exponent, and takes the separator from
// the caller. 0.1 + 0.2 is not exactly 0.3 in binary, yet it must print as "0,3". Negative zero
// prints without a sign.
void TestReplacementPlan::plainAmount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("1500") << 1500.0 << u","_s << u"1500"_s;
    QTest::newRow("1500.5 comma") << 1500.5 << u","_s << u"1500,5"_s;
    QTest::newRow("1500.5 point") << 1500.5 << u"."_s << u"1500.5"_s;
    QTest::newRow("1500.50 no trailing zero") << 1500.50 << u","_s << u"1500,5"_s;
    QTest::newRow("0") << 0.0 << u","_s << u"0"_s;
    QTest::newRow("-0") << -0.0 << u","_s << u"0"_s;
    QTest::newRow("0.05") << 0.05 << u","_s << u"0,05"_s;
    QTest::newRow("0.1+0.2 (binary noise)") << (0.1 + 0.2) << u","_s << u"0,3"_s;
    QTest::newRow("1234567.89 no grouping") << 1234567.89 << u","_s << u"1234567,89"_s;
    QTest::newRow("999999999999.99") << 999999999999.99 << u","_s << u"999999999999,99"_s;
    QTest::newRow("1e15 no exponent") << 1e15 << u","_s << u"1000000000000000"_s;
    QTest::newRow("-5.25") << -5.25 << u","_s << u"-5,25"_s;
}

void TestReplacementPlan::plainAmount()
{
    QFETCH(double, amount);
    QFETCH(QString, separator);
    QTEST(StandardPlaceholders::plainAmount(amount, separator), "text");
}

// Day and month are padded to two digits and the year to four, so a three-digit year gains a
// leading zero. An invalid QDateTime gives an empty string.
void TestReplacementPlan::dateDigits_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("2020-03-05 with time") << QDateTime(QDate(2020, 3, 5), QTime(17, 45, 12)) << u"05.03.2020"_s;
    QTest::newRow("2024-12-31") << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << u"31.12.2024"_s;
    QTest::newRow("0999-01-02 four digits") << QDateTime(QDate(999, 1, 2), QTime(0, 0)) << u"02.01.0999"_s;
    QTest::newRow("no date") << QDateTime() << QString();
}

void TestReplacementPlan::dateDigits()
{
    QFETCH(QDateTime, date);
    QTEST(StandardPlaceholders::dateDigits(date), "text");
}

// Positions are fixed as blocks: 0 to 5 general, 6 to 25 supplier, 26 to 45 client, 46 to 52
// totals, 53 to 56 VAT. The four party words may sit anywhere from index 53 on, but must stay
// together.
void TestReplacementPlan::fixedPlaceholdersOrder()
{
    const QStringList names = StandardPlaceholders::texts();
    // The names have no duplicates: a set built from them is exactly as large as the list.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    const QRegularExpression shape(u"^\\$[A-ZА-Я_]+\\$$"_s);
    for (const QString &name : names)
        QVERIFY2(shape.match(name).hasMatch(), qPrintable(name));
    QCOMPARE(names.mid(0, 6), (QStringList{u"$НОМЕР$"_s, u"$ГОРОД$"_s, u"$ДАТА$"_s, u"$ДАТА_ПРОПИСЬЮ$"_s,
                                            u"$СУММА$"_s, u"$СУММА_ПРОПИСЬЮ$"_s}));
    const QStringList supplier{
        u"$ПОСТАВЩИК$"_s, u"$ПОСТАВЩИК_РУКОВОДИТЕЛЬ$"_s, u"$ПОСТАВЩИК_ОСНОВАНИЕ$"_s,
        u"$ПОСТАВЩИК_ПОДПИСЬ$"_s, u"$ПОСТАВЩИК_ЮРИД_АДРЕС$"_s, u"$ПОСТАВЩИК_ФАКТ_АДРЕС$"_s,
        u"$ПОСТАВЩИК_ПОЧТ_АДРЕС$"_s, u"$ПОСТАВЩИК_ИНН$"_s, u"$ПОСТАВЩИК_КПП$"_s,
        u"$ПОСТАВЩИК_ОГРН$"_s, u"$ПОСТАВЩИК_ОКАТО$"_s, u"$ПОСТАВЩИК_ОКПО$"_s,
        u"$ПОСТАВЩИК_ТЕЛ$"_s, u"$ПОСТАВЩИК_ФАКС$"_s, u"$ПОСТАВЩИК_EMAIL$"_s,
        u"$ПОСТАВЩИК_РС$"_s, u"$ПОСТАВЩИК_БАНК$"_s, u"$ПОСТАВЩИК_КС$"_s,
        u"$ПОСТАВЩИК_БИК$"_s, u"$ПОСТАВЩИК_РЕКВИЗИТЫ$"_s};
    QCOMPARE(names.mid(6, 20), supplier);
    // The client block must mirror the supplier block exactly: the same twenty names, in the same
    // order, with only the prefix swapped.
    QStringList client = supplier;
    client.replaceInStrings(u"ПОСТАВЩИК"_s, u"КЛИЕНТ"_s);
    QCOMPARE(names.mid(26, 20), client);
    // The amounts in full and the item list's totals come after the
    // parties; a line's own placeholders are the repeated row's, not the
    // plan's.
    QCOMPARE(names.mid(46, 7), (QStringList{u"$СУММА_ЧИСЛОМ$"_s, u"$СУММА_ПРОПИСЬЮ_ПОЛНОСТЬЮ$"_s, u"$ИТОГО$"_s,
                                            u"$ИТОГО_ПРОПИСЬЮ$"_s, u"$ИТОГО_НДС$"_s, u"$ИТОГО_НДС_ПРОПИСЬЮ$"_s,
                                            u"$ПОЗ_КОЛИЧЕСТВО_СТРОК$"_s}));
    // The contract's VAT came later and keeps the older ones in place.
    QCOMPARE(names.mid(53, 4), (QStringList{u"$СТАВКА_НДС$"_s, u"$СУММА_НДС$"_s, u"$СУММА_НДС_ПРОПИСЬЮ$"_s,
                                            u"$В_ТОМ_ЧИСЛЕ_НДС$"_s}));
    // The words that agree with a party came later still: one block of
    // their own after every older row.
    const QStringList partyWords{u"$ПОСТАВЩИК_ИМЕНУЕМЫЙ$"_s, u"$ПОСТАВЩИК_ПОЛНОМОЧИЯ$"_s, u"$КЛИЕНТ_ИМЕНУЕМЫЙ$"_s,
                                 u"$КЛИЕНТ_ПОЛНОМОЧИЯ$"_s};
    const qsizetype wordsAt = names.indexOf(partyWords.first());
    // indexOf returns -1 when the first party word is missing, and that also fails here.
    QVERIFY2(wordsAt >= 53, qPrintable(QString::number(wordsAt)));
    QCOMPARE(names.mid(wordsAt, 4), partyWords);
    const QStringList row = StandardPlaceholders::itemRowTexts();
    QCOMPARE(row, (QStringList{u"$ПОЗ_НОМЕР$"_s, u"$ПОЗ_НАИМЕНОВАНИЕ$"_s, u"$ПОЗ_ЕД$"_s, u"$ПОЗ_КОЛ$"_s,
                               u"$ПОЗ_ЦЕНА$"_s, u"$ПОЗ_СТАВКА_НДС$"_s, u"$ПОЗ_НДС$"_s, u"$ПОЗ_СУММА$"_s}));
    // The item-row names share the shape but never appear in the fixed list. all() must hold
    // exactly the two lists together, which the size check below confirms.
    for (const QString &name : row)
        QVERIFY2(shape.match(name).hasMatch() && !names.contains(name), qPrintable(name));
    QCOMPARE(StandardPlaceholders::all().size(), names.size() + row.size());
}

void TestReplacementPlan::fullPlanInOrder()
{
    TestDatabase db;
    const int firm = GenerationFixture::addFullFirm(db);
    const int client = GenerationFixture::addFullClient(db);
    const int tpl = db.addTemplate(u"Договор поставки"_s, QByteArray("doc"), u"Поставка.doc"_s);
    const int term = db.addVariable(tpl, u"Срок"_s, u"$СРОК$"_s, u"10 дней\r\n20 дней\r\n"_s);
    const int place = db.addVariable(tpl, u"Место"_s, u"$МЕСТО$"_s);
    const int contract = db.addContract(firm, client, tpl, 17, QDateTime(QDate(2020, 3, 5), QTime(9, 30)), 1500.5);
    db.setValue(contract, term, u"20 дней"_s);
    db.setValue(contract, place, u"склад\r\nПокупателя"_s);
    // Two lines of the item list, prices with VAT: 12 000,00 with
    // 2 000,00 of VAT, and 100,00 with 16,67.
    ItemStore(db.connection())
        .replace(contract, ItemCalculation::compute(
                               {{u"Монтаж"_s, u"усл"_s, Quantity::whole(1), Money::fromKopecks(1200000), VatRate::ofPercent(20)},
                                {u"Кабель"_s, u"м"_s, *Quantity::parse(u"2,5"_s), Money::fromKopecks(4000),
                                 VatRate::ofPercent(20)}},
                               {}));

    // Loads the contract from the test database. The plan is then built with the fixture's
    // language folder and a comma as decimal separator.
    const Expected<ContractData> data = ContractLoader(db.connection()).load(contract);
    QVERIFY(data);
    TInWord speller;
    const Pairs actual = evaluate(
        GenerationValues::plan(*data, speller, GenerationFixture::languageFolder(), u","_s));

    // The item totals are sums of the two lines. 2.5 m at 40,00 is 100,00, and 12 000,00 + 100,00
    // = 12 100,00. The VAT is included at 20 %, a sixth of each price: 2 000,00 + 16,67 = 2
    // 016,67. $СУММА_ЧИСЛОМ$ still follows the contract's own 1500.5, grouped and with two
    // decimals. The template's variables come last.
    const Pairs expected{
        {u"$НОМЕР$"_s, u"17"_s},
        {u"$ГОРОД$"_s, u"Москва"_s},
        {u"$ДАТА$"_s, u"05.03.2020"_s},
        {u"$ДАТА_ПРОПИСЬЮ$"_s, u"«05» марта 2020 г."_s},
        {u"$СУММА$"_s, u"1500,5"_s},
        {u"$СУММА_ПРОПИСЬЮ$"_s, u"одна тысяча пятьсот рублей, 50 копеек"_s},
        {u"$ПОСТАВЩИК$"_s, u"ООО \"Альфа-Сервис\""_s},
        {u"$ПОСТАВЩИК_РУКОВОДИТЕЛЬ$"_s, u"генерального директора Петрова Петра Петровича"_s},
        {u"$ПОСТАВЩИК_ОСНОВАНИЕ$"_s, u"Устава"_s},
        {u"$ПОСТАВЩИК_ПОДПИСЬ$"_s, u"П.П. Петров"_s},
        {u"$ПОСТАВЩИК_ЮРИД_АДРЕС$"_s, u"125009, г. Москва, ул. Тверская, д. 1"_s},
        {u"$ПОСТАВЩИК_ФАКТ_АДРЕС$"_s, u"125009, г. Москва, ул. Тверская, д. 2"_s},
        {u"$ПОСТАВЩИК_ПОЧТ_АДРЕС$"_s, u"125009, г. Москва, а/я 15"_s},
        {u"$ПОСТАВЩИК_ИНН$"_s, u"7701234567"_s},
        {u"$ПОСТАВЩИК_КПП$"_s, u"770101001"_s},
        {u"$ПОСТАВЩИК_ОГРН$"_s, u"1027700000001"_s},
        {u"$ПОСТАВЩИК_ОКАТО$"_s, u"45286555000"_s},
        {u"$ПОСТАВЩИК_ОКПО$"_s, u"12345678"_s},
        {u"$ПОСТАВЩИК_ТЕЛ$"_s, u"+7 495 111-22-33"_s},
        {u"$ПОСТАВЩИК_ФАКС$"_s, u"+7 495 111-22-34"_s},
        {u"$ПОСТАВЩИК_EMAIL$"_s, u"office@alfa.example"_s},
        {u"$ПОСТАВЩИК_РС$"_s, u"40702810900000000001"_s},
        {u"$ПОСТАВЩИК_БАНК$"_s, u"ПАО \"Банк\" г. Москва"_s},
        {u"$ПОСТАВЩИК_КС$"_s, u"30101810400000000225"_s},
        {u"$ПОСТАВЩИК_БИК$"_s, u"044525225"_s},
        {u"$ПОСТАВЩИК_РЕКВИЗИТЫ$"_s, GenerationFixture::firmBlock()},
        {u"$КЛИЕНТ$"_s, u"ИП Сидоров Сергей Сергеевич"_s},
        {u"$КЛИЕНТ_РУКОВОДИТЕЛЬ$"_s, u"Сидорова Сергея Сергеевича"_s},
        {u"$КЛИЕНТ_ОСНОВАНИЕ$"_s, u"свидетельства 77 № 000123"_s},
        {u"$КЛИЕНТ_ПОДПИСЬ$"_s, u"С.С. Сидоров"_s},
        {u"$КЛИЕНТ_ЮРИД_АДРЕС$"_s, u"190000, г. Санкт-Петербург, Невский пр., д. 10"_s},
        {u"$КЛИЕНТ_ФАКТ_АДРЕС$"_s, u"190000, г. Санкт-Петербург, Невский пр., д. 12"_s},
        {u"$КЛИЕНТ_ПОЧТ_АДРЕС$"_s, u"190000, г. Санкт-Петербург, а/я 7"_s},
        {u"$КЛИЕНТ_ИНН$"_s, u"780212345678"_s},
        {u"$КЛИЕНТ_КПП$"_s, QString()}, // a sole trader has none
        {u"$КЛИЕНТ_ОГРН$"_s, u"304780000000012"_s},
        {u"$КЛИЕНТ_ОКАТО$"_s, u"40298566000"_s},
        {u"$КЛИЕНТ_ОКПО$"_s, u"0123456789"_s},
        {u"$КЛИЕНТ_ТЕЛ$"_s, u"+7 812 222-33-44"_s},
        {u"$КЛИЕНТ_ФАКС$"_s, QString()},
        {u"$КЛИЕНТ_EMAIL$"_s, u"sidorov@client.example"_s},
        {u"$КЛИЕНТ_РС$"_s, u"40802810500000000002"_s},
        {u"$КЛИЕНТ_БАНК$"_s, u"АО \"Северный банк\""_s},
        {u"$КЛИЕНТ_КС$"_s, u"30101810900000000790"_s},
        {u"$КЛИЕНТ_БИК$"_s, u"044030790"_s},
        {u"$КЛИЕНТ_РЕКВИЗИТЫ$"_s, GenerationFixture::clientBlock()},
        {u"$СУММА_ЧИСЛОМ$"_s, u"1 500,50"_s},
        {u"$СУММА_ПРОПИСЬЮ_ПОЛНОСТЬЮ$"_s, u"Одна тысяча пятьсот рублей 50 копеек"_s},
        {u"$ИТОГО$"_s, u"12 100,00"_s},
        {u"$ИТОГО_ПРОПИСЬЮ$"_s, u"Двенадцать тысяч сто рублей 00 копеек"_s},
        {u"$ИТОГО_НДС$"_s, u"2 016,67"_s},
        {u"$ИТОГО_НДС_ПРОПИСЬЮ$"_s, u"Две тысячи шестнадцать рублей 67 копеек"_s},
        {u"$ПОЗ_КОЛИЧЕСТВО_СТРОК$"_s, u"2"_s},
        {u"$СТАВКА_НДС$"_s, u"20 %"_s},
        {u"$СУММА_НДС$"_s, u"2 016,67"_s},
        {u"$СУММА_НДС_ПРОПИСЬЮ$"_s, u"Две тысячи шестнадцать рублей 67 копеек"_s},
        {u"$В_ТОМ_ЧИСЛЕ_НДС$"_s, u"в том числе НДС 20 % — 2 016,67 (Две тысячи шестнадцать рублей 67 копеек)"_s},
        {u"$ПОСТАВЩИК_ИМЕНУЕМЫЙ$"_s, u"именуемое"_s},
        {u"$ПОСТАВЩИК_ПОЛНОМОЧИЯ$"_s,
         u"в лице генерального директора Петрова Петра Петровича, действующего на основании Устава"_s},
        // The sole trader signs himself (his initials under the signature).
        {u"$КЛИЕНТ_ИМЕНУЕМЫЙ$"_s, u"именуемый"_s},
        {u"$КЛИЕНТ_ПОЛНОМОЧИЯ$"_s, u"действующий на основании свидетельства 77 № 000123"_s},
        {u"$СРОК$"_s, u"20 дней"_s},
        {u"$МЕСТО$"_s, u"склад\r\nПокупателя"_s},
    };
    // Comparing the sizes first reports a missing or extra entry as such. The per-index loop then
    // names the first search text whose value differs.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual.at(i).first, expected.at(i).first);
        QCOMPARE(actual.at(i).second, expected.at(i).second);
    }
}

// Two contracts share one template, and a third variable belongs to another template. Only this
// template's variables are returned, each with this contract's value. They come in the order the
// variables were added, not the order the values were saved.
void TestReplacementPlan::variablesTakeThisContractsValues()
{
    TestDatabase db;
    const int firm = db.addFirm(u"Ф"_s);
    const int client = db.addClient(u"К"_s);
    const int tpl = db.addTemplate(u"Т"_s);
    const int other = db.addTemplate(u"Другой"_s);
    const int a = db.addVariable(tpl, u"А"_s, u"$А$"_s);
    db.addVariable(other, u"Чужая"_s, u"$ЧУЖАЯ$"_s);
    const int b = db.addVariable(tpl, u"Б"_s, u"$Б$"_s);
    const int c = db.addVariable(tpl, u"В"_s, u"$В$"_s);
    const int mine = db.addContract(firm, client, tpl, 1, QDateTime::currentDateTime(), 0);
    const int theirs = db.addContract(firm, client, tpl, 2, QDateTime::currentDateTime(), 0);
    db.setValue(theirs, a, u"чужое"_s);
    db.setValue(mine, c, u"в"_s);
    db.setValue(mine, a, u"а"_s);
    db.setValue(theirs, b, u"чужое б"_s);

    const Expected<QVector<TemplateVariable>> read = ContractLoader(db.connection()).readVariables(tpl, mine);
    QVERIFY2(read, qPrintable(read.error()));
    const QVector<TemplateVariable> &variables = *read;
    QCOMPARE(variables.size(), 3);
    QCOMPARE(variables.at(0).id, a);
    QCOMPARE(variables.at(0).code, u"$А$"_s);
    QCOMPARE(variables.at(0).value, u"а"_s);
    QCOMPARE(variables.at(1).id, b);
    QCOMPARE(variables.at(1).value, QString()); // nothing saved for this contract
    QCOMPARE(variables.at(2).id, c);
    QCOMPARE(variables.at(2).value, u"в"_s);

    // A template without variables gets the fixed set only.
    const int bare = db.addTemplate(u"Без переменных"_s);
    const int plain = db.addContract(firm, client, bare, 3, QDateTime::currentDateTime(), 0);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(plain);
    QVERIFY(data);
    TInWord speller;
    QCOMPARE(GenerationValues::plan(*data, speller, GenerationFixture::languageFolder(), u","_s).size(),
             StandardPlaceholders::texts().size());
}

// The parties are loaded by the ids stored on the contract, whatever flags they were created with.
void TestReplacementPlan::inactivePartiesAreStillRead()
{
    TestDatabase db;
    const int firm = db.addFirm(u"Закрытая"_s, false, false);
    const int client = db.addClient(u"Ушедший"_s, 0, false);
    const int tpl = db.addTemplate(u"Т"_s);
    const int contract = db.addContract(firm, client, tpl, 1, QDateTime::currentDateTime(), 0);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(contract);
    QVERIFY(data);
    QCOMPARE(data->firm.fullName, u"ООО \"Закрытая\""_s);
    QCOMPARE(data->client.fullName, u"Ушедший"_s);
    // Parties with only a name: the block is that name.
    QCOMPARE(data->client.requisitesBlock(), u"Ушедший"_s);
    QCOMPARE(data->firm.requisitesBlock(), u"ООО \"Закрытая\""_s);
}

// The firm and client ids point to no rows. Loading still succeeds, and every party field, the
// city and the requisites block come back empty instead of failing.
void TestReplacementPlan::missingPartyGivesEmptyValues()
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Т"_s);
    const int contract = db.addContract(9999, 8888, tpl, 1, QDateTime::currentDateTime(), 0);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(contract);
    QVERIFY(data);
    QCOMPARE(data->firm.fullName, QString());
    QCOMPARE(data->city, QString());
    QCOMPARE(data->firm.inn, QString());
    QCOMPARE(data->firm.kpp, QString()); // no code at all: no KPP either
    QCOMPARE(data->client.requisitesBlock(), QString());
}

// An unknown contract id gives a NotFound error whose message names the id. Both readContract and
// the full load report the same kind.
void TestReplacementPlan::missingContract()
{
    TestDatabase db;
    const Expected<ContractHeader> header = ContractLoader(db.connection()).readContract(12345);
    QVERIFY(!header);
    QCOMPARE(header.kind(), ErrorKind::NotFound);
    QVERIFY2(header.error().contains(u"нет контракта с кодом 12345"_s), qPrintable(header.error()));
    const Expected<ContractData> data = ContractLoader(db.connection()).load(12345);
    QVERIFY(!data);
    QCOMPARE(data.kind(), ErrorKind::NotFound);
}

// The contract points to template id 7777, which does not exist. Reading it fails as NotFound,
// with a message saying the template was removed from the database.
void TestReplacementPlan::contractWithoutTemplate()
{
    TestDatabase db;
    const int contract = db.addContract(db.addFirm(u"Ф"_s), db.addClient(u"К"_s), 7777, 1,
                                        QDateTime::currentDateTime(), 0);
    const Expected<ContractHeader> header = ContractLoader(db.connection()).readContract(contract);
    QVERIFY(!header);
    QCOMPARE(header.kind(), ErrorKind::NotFound);
    QVERIFY2(header.error().contains(u"удален из базы данных"_s), qPrintable(header.error()));
}

// Apostrophes, double quotes, semicolons and a comment marker in names and in a variable code come
// back unchanged. The contracts table still counts one row afterwards, so none of that text ran as
// a statement of its own.
void TestReplacementPlan::namesWithQuotesAreHarmless()
{
    TestDatabase db;
    const int firm = db.addFirm(u"O'Brien"_s);
    const int client = db.addClient(u"Д'Артаньян"_s);
    const int tpl = db.addTemplate(u"Договор 'особый' ; DROP TABLE Контракты; --"_s, QByteArray("x"),
                                   u"Особый.doc"_s);
    db.addVariable(tpl, u"П"_s, u"$П'$"_s);
    const int contract = db.addContract(firm, client, tpl, 5, QDateTime::currentDateTime(), 10);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(contract);
    QVERIFY(data);
    QCOMPARE(data->header.templateName, u"Договор 'особый' ; DROP TABLE Контракты; --"_s);
    QCOMPARE(data->header.fileName, u"Особый.doc"_s);
    QCOMPARE(data->header.blank, QByteArray("x"));
    QCOMPARE(data->firm.fullName, u"ООО \"O'Brien\""_s);
    QCOMPARE(data->variables.size(), 1);
    QCOMPARE(data->variables.first().code, u"$П'$"_s);
    AdoQuery count(db.connection());
    count.setText(u"SELECT count(*) AS n FROM Контракты"_s);
    count.open();
    QCOMPARE(count.fieldByName(u"n"_s).asInteger(), 1);
}

// A whole amount is spelled without currency words; an amount with kopecks names both rubles and
// kopecks. Zero is "ноль". An amount as large as 1e12 comes out as a row of asterisks instead of
// words.
void TestReplacementPlan::amountInWords_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("1500 whole: no currency") << 1500.0 << u"одна тысяча пятьсот"_s;
    QTest::newRow("100.50 keeps kopecks") << 100.5 << u"сто рублей, 50 копеек"_s;
    QTest::newRow("0") << 0.0 << u"ноль"_s;
    QTest::newRow("21 masculine from the file") << 21.0 << u"двадцать один"_s;
    QTest::newRow("1e12 asterisks") << 1e12 << u"******************"_s;
}

void TestReplacementPlan::amountInWords()
{
    QFETCH(double, amount);
    TInWord speller;
    const Expected<QString> words = GenerationValues::amountInWords(speller, GenerationFixture::languageFolder(), amount);
    QVERIFY2(words, qPrintable(words.error()));
    QTEST(*words, "words");
}

// The plan is still built when the language folder is empty, and each entry's value is its own
// Expected. The first five succeed, the amount in words fails as a Spelling error, and the entry
// after it still yields the firm's name.
void TestReplacementPlan::missingLanguageFileFailsAtTheAmountOnly()
{
    TestDatabase db;
    const int contract = db.addContract(db.addFirm(u"Ф"_s), db.addClient(u"К"_s), db.addTemplate(u"Т"_s),
                                        1, QDateTime::currentDateTime(), 100);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(contract);
    QVERIFY(data);
    QTemporaryDir empty;
    TInWord speller;
    const QVector<Replacement> plan = GenerationValues::plan(*data, speller, empty.path(), u","_s);
    // Everything before the amount in words is worked out; the amount fails.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(plan.at(i).value(), qPrintable(plan.at(i).search));
    QCOMPARE(plan.at(5).search, u"$СУММА_ПРОПИСЬЮ$"_s);
    const Expected<QString> amount = plan.at(5).value();
    QVERIFY(!amount);
    QCOMPARE(amount.kind(), ErrorKind::Spelling);
    QCOMPARE(plan.at(6).value().value(), u"ООО \"Ф\""_s);
}

// The file is written at the exact path the program reads. Its single line is not accepted as a
// language file, so spelling fails as a Spelling error with the program's own message.
void TestReplacementPlan::invalidLanguageFileFails()
{
    QTemporaryDir folder;
    QFile file(GenerationValues::languageFilePath(folder.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("One=один;два\r\n");
    file.close();
    TInWord speller;
    const Expected<QString> words = GenerationValues::amountInWords(speller, folder.path(), 5);
    QVERIFY2(!words, "an invalid language file was accepted");
    QCOMPARE(words.kind(), ErrorKind::Spelling);
    QVERIFY2(words.error().contains(u"Это не файл поддержки языка!"_s), qPrintable(words.error()));
}

QTEST_GUILESS_MAIN(TestReplacementPlan)
#include "tst_replacement_plan.moc"
