// The requisites checks on known good codes and on the same codes spoilt,
// alone and as a card asks them of a party.
#include "requisites/requisites_checks.h"

#include "requisites/party_requisites.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace RequisitesChecks;

// Each "_data" slot fills named rows, and QtTest runs the slot of the same name once per row,
// fetching its columns.
class TestRequisitesChecks : public QObject
{
    Q_OBJECT

private slots:
    void inn_data();
    void inn();
    void kpp_data();
    void kpp();
    void ogrn_data();
    void ogrn();
    void bik_data();
    void bik();
    void accounts_data();
    void accounts();
    void checkAllSkipsEmptyValues();
    void partyProblems_data();
    void partyProblems();
    void innKppJoinsWhatItSplits_data();
    void innKppJoinsWhatItSplits();
};

void TestRequisitesChecks::inn_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    // A ten-digit ИНН belongs to an organisation and a twelve-digit one to a person; changing
    // either of the person's last two digits, as the next rows do, must fail on the control digit.
    QTest::newRow("organisation") << u"7707083893"_s << true << QString();
    QTest::newRow("organisation 2") << u"7701234560"_s << true << QString();
    QTest::newRow("person") << u"770123456703"_s << true << QString();
    QTest::newRow("organisation control spoilt") << u"7707083894"_s << false << u"контрольное"_s;
    QTest::newRow("person first control spoilt") << u"770123456713"_s << false << u"контрольное"_s;
    QTest::newRow("person second control spoilt") << u"770123456704"_s << false << u"контрольное"_s;
    // Swapping two neighbouring digits must be caught as well, not only a changed digit.
    QTest::newRow("two digits swapped") << u"7707038893"_s << false << u"контрольное"_s;
    // A wrong length, a letter or a non-ASCII digit all fail on the form before any control check;
    // the Arabic-Indic seven counts as a digit for QChar::isDigit, yet must be refused here.
    QTest::newRow("eleven digits") << u"77070838931"_s << false << u"10 цифр"_s;
    QTest::newRow("letter") << u"77070838a3"_s << false << u"10 цифр"_s;
    QTest::newRow("arabic-indic digits") << u"\u0667707083893"_s << false << u"10 цифр"_s;
}

void TestRequisitesChecks::inn()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QString, reason);
    const Outcome outcome = checkInn(value);
    QCOMPARE(bool(outcome), valid);
    // Valid rows have an empty reason, and QString::contains of an empty string is true, so this
    // line only tests the reasons of failing rows.
    QVERIFY2(outcome.error().contains(reason), qPrintable(outcome.error()));
}

void TestRequisitesChecks::kpp_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("digits") << u"773601001"_s << true;
    // A КПП is nine characters where only the fifth and sixth may be Latin capitals; lower case,
    // Cyrillic lookalikes and letters elsewhere fail, as do eight or ten characters.
    QTest::newRow("latin capitals") << u"7736AB001"_s << true;
    QTest::newRow("lower latin") << u"7736ab001"_s << false;
    QTest::newRow("cyrillic capitals") << u"7736АВ001"_s << false;
    QTest::newRow("letter in first four") << u"77A601001"_s << false;
    QTest::newRow("letter in last three") << u"77360100Z"_s << false;
    QTest::newRow("eight") << u"77360100"_s << false;
    QTest::newRow("ten") << u"7736010010"_s << false;
}

void TestRequisitesChecks::kpp()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(bool(checkKpp(value)), valid);
    // Every failing КПП, whatever the cause, gives the same reason naming "9 знаков".
    if (!valid)
        QVERIFY(checkKpp(value).error().contains(u"9 знаков"_s));
}

void TestRequisitesChecks::ogrn_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    // An ОГРН has thirteen digits and an ОГРНИП fifteen; a spoilt one names which of the two it
    // was read as, and the full stop in "ОГРН." keeps it from matching "ОГРНИП.".
    QTest::newRow("ogrn") << u"1027700132195"_s << true << QString();
    QTest::newRow("ogrn 2") << u"1027700123450"_s << true << QString();
    QTest::newRow("ogrnip") << u"304770000123453"_s << true << QString();
    QTest::newRow("ogrn spoilt") << u"1027700132196"_s << false << u"ОГРН."_s;
    QTest::newRow("ogrn digit changed") << u"1027700132295"_s << false << u"ОГРН."_s;
    QTest::newRow("ogrnip spoilt") << u"304770000123454"_s << false << u"ОГРНИП."_s;
    // Fourteen digits, or the letter O in place of a zero, fail on the form with "13 цифр".
    QTest::newRow("fourteen") << u"10277001321950"_s << false << u"13 цифр"_s;
    QTest::newRow("letters") << u"102770013219O"_s << false << u"13 цифр"_s;
}

void TestRequisitesChecks::ogrn()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QString, reason);
    const Outcome outcome = checkOgrn(value);
    QCOMPARE(bool(outcome), valid);
    QVERIFY2(outcome.error().contains(reason), qPrintable(outcome.error()));
}

void TestRequisitesChecks::bik_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("nine digits") << u"044525225"_s << true;
    QTest::newRow("eight") << u"04452522"_s << false;
    QTest::newRow("letter") << u"04452522O"_s << false;
}

void TestRequisitesChecks::bik()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(bool(checkBik(value)), valid);
}

void TestRequisitesChecks::accounts_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("bik");
    QTest::addColumn<bool>("settlement");
    QTest::addColumn<bool>("correspondent");
    // The account's check depends on the БИК, so the same twenty digits pass with one БИК and fail
    // with another; a settlement account is never accepted as a correspondent one, nor the
    // reverse.
    QTest::newRow("settlement right") << u"40702810200000012345"_s << u"044525225"_s << true << false;
    QTest::newRow("settlement other bank") << u"40702810200000012345"_s << u"044525999"_s << false << false;
    QTest::newRow("settlement 2") << u"40702810600000012345"_s << u"044525999"_s << true << false;
    QTest::newRow("settlement spoilt") << u"40702810200000012346"_s << u"044525225"_s << false << false;
    QTest::newRow("correspondent right") << u"30101810400000000225"_s << u"044525225"_s << false << true;
    QTest::newRow("correspondent spoilt") << u"30101810400000000226"_s << u"044525225"_s << false << false;
    QTest::newRow("correspondent 2") << u"30101810600000000999"_s << u"044525999"_s << false << true;
    QTest::newRow("nineteen digits") << u"4070281020000001234"_s << u"044525225"_s << false << false;
    // A БИК too short to check against leaves only the account's form to test, so even a spoilt
    // account passes both checks.
    QTest::newRow("bad bik leaves only the form") << u"40702810200000012346"_s << u"0445"_s << true << true;
}

void TestRequisitesChecks::accounts()
{
    QFETCH(QString, account);
    QFETCH(QString, bik);
    QFETCH(bool, settlement);
    QFETCH(bool, correspondent);
    const Outcome settlementOutcome = checkSettlementAccount(account, bik);
    const Outcome correspondentOutcome = checkCorrespondentAccount(account, bik);
    QCOMPARE(bool(settlementOutcome), settlement);
    QCOMPARE(bool(correspondentOutcome), correspondent);
    // A twenty-digit account that fails must name the БИК in its reason, and an account of any
    // other length must name "20 цифр".
    if (account.size() == 20 && !settlement)
        QVERIFY2(settlementOutcome.error().contains(u"БИК"_s), qPrintable(settlementOutcome.error()));
    if (account.size() != 20)
        QVERIFY(settlementOutcome.error().contains(u"20 цифр"_s));
}

void TestRequisitesChecks::checkAllSkipsEmptyValues()
{
    // Only three values are filled; the ИНН has its last digit changed.
    Values values;
    values.inn = u"7707083894"_s;
    values.bik = u"044525225"_s;
    values.corAccount = u"30101810400000000225"_s;
    // checkAll returns one result per filled value, named by its column and in the order shown,
    // with an empty problem when the value is right; a Values with nothing filled gives an empty
    // list.
    const QList<Result> results = checkAll(values);
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0).name, u"INN"_s);
    QVERIFY(!results.at(0).problem.isEmpty());
    QCOMPARE(results.at(1).name, u"BIK"_s);
    QVERIFY(results.at(1).problem.isEmpty());
    QCOMPARE(results.at(2).name, u"CorAccount"_s);
    QVERIFY(results.at(2).problem.isEmpty());
    QVERIFY(checkAll(Values{}).isEmpty());
}

void TestRequisitesChecks::partyProblems_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("problems"); // parts of the reasons, one a line; empty: right
    // The kind is kept as an int so the column needs no meta-type for RequisiteCheck;
    // partyProblems casts it back.
    const int innKpp = int(RequisiteCheck::InnKpp);
    QTest::newRow("inn and kpp right") << innKpp << u"7707083893/773601001"_s << QStringList();
    QTest::newRow("inn wrong") << innKpp << u"7707083894/773601001"_s << QStringList{u"ИНН"_s};
    QTest::newRow("kpp wrong") << innKpp << u"7707083893/77360100"_s << QStringList{u"КПП"_s};
    // Each failing part gives its own line, the ИНН before the КПП.
    QTest::newRow("both wrong") << innKpp << u"7707083894/7736"_s << QStringList{u"ИНН"_s, u"КПП"_s};
    QTest::newRow("inn alone") << innKpp << u"770123456703"_s << QStringList();
    // An organisation (ten digits) has a КПП; a sole trader has none.
    QTest::newRow("organisation without kpp") << innKpp << u"7707083893"_s << QStringList{u"КПП не указан"_s};
    // A slash with nothing after it reads as no КПП at all.
    QTest::newRow("empty kpp after the slash") << innKpp << u"7707083893/"_s << QStringList{u"КПП не указан"_s};
    // A blank after the slash fails the КПП's form and still counts as missing, giving two lines.
    QTest::newRow("blank kpp after the slash") << innKpp << u"7707083893/ "_s
                                               << QStringList{u"КПП"_s, u"КПП не указан"_s};
    QTest::newRow("wrong inn without kpp") << innKpp << u"7707083894"_s
                                           << QStringList{u"контрольное"_s, u"КПП не указан"_s};
    // A КПП without an ИНН, and an empty value, raise nothing.
    QTest::newRow("kpp alone") << innKpp << u"/773601001"_s << QStringList();
    QTest::newRow("nothing") << innKpp << QString() << QStringList();
    QTest::newRow("ogrn wrong") << int(RequisiteCheck::Ogrn) << u"1027700132196"_s << QStringList{u"ОГРН"_s};
    QTest::newRow("bik short") << int(RequisiteCheck::Bik) << u"04452522"_s << QStringList{u"БИК"_s};
    // The account is checked against the БИК fixed in partyProblems, and the reason quotes that
    // БИК.
    QTest::newRow("account against the bik") << int(RequisiteCheck::SettlementAccount) << u"40702810200000012346"_s
                                             << QStringList{u"БИК 044525225"_s};
    QTest::newRow("account right") << int(RequisiteCheck::SettlementAccount) << u"40702810200000012345"_s
                                   << QStringList();
    QTest::newRow("cor account wrong") << int(RequisiteCheck::CorrespondentAccount) << u"30101810400000000226"_s
                                       << QStringList{u"контрольный ключ"_s};
    // None fills no column, so only the overall problemIn call runs, and it must report nothing.
    QTest::newRow("unchecked") << int(RequisiteCheck::None) << u"x"_s << QStringList();
    // The ЕГРИП sheet's, the certificate's and the power of attorney's dates.
    const int date = int(RequisiteCheck::Date);
    // Dates are ДД.ММ.ГГГГ and must be a real calendar day; blanks around them are allowed, while
    // a thirtieth of February, year-first order or a two-digit year fail with the format in the
    // reason.
    QTest::newRow("date right") << date << u"12.03.2024"_s << QStringList();
    QTest::newRow("date with blanks") << date << u" 10.01.2026 "_s << QStringList();
    QTest::newRow("no such day") << date << u"30.02.2024"_s << QStringList{u"ДД.ММ.ГГГГ"_s};
    QTest::newRow("date the other way") << date << u"2024-03-12"_s << QStringList{u"ДД.ММ.ГГГГ"_s};
    QTest::newRow("date short year") << date << u"12.03.24"_s << QStringList{u"ДД.ММ.ГГГГ"_s};
}

void TestRequisitesChecks::partyProblems()
{
    QFETCH(int, check);
    QFETCH(QString, value);
    QFETCH(QStringList, problems);
    PartyRecord party;
    // Fixed so that the account rows have a bank to be checked against.
    party.bik = u"044525225"_s;
    const auto kind = RequisiteCheck(check);
    QList<const PartyColumn *> checked;
    // Every column with the row's check gets the value; None is left out, so it fills nothing.
    for (const PartyColumn &column : partyColumns()) {
        if (column.check == kind && kind != RequisiteCheck::None) {
            party.*column.field = value;
            checked.append(&column);
        }
    }
    // The date check is shared by three columns, and this pins that count.
    if (kind == RequisiteCheck::Date)
        QCOMPARE(checked.size(), 3);
    // Each column that check looks at says the same of the same value.
    for (const PartyColumn *column : std::as_const(checked)) {
        // problemIn gives one reason per line; the lines are compared in order with the expected
        // fragments, and empty parts are dropped, so an empty result means no problem.
        const QStringList lines = RequisitesChecks::problemIn(party, *column).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), problems.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).contains(problems.at(i)), qPrintable(lines.at(i)));
    }
    // The overall problemIn for the kind must give as many lines as a single column; it is not
    // called for dates.
    if (kind != RequisiteCheck::Date) {
        const QString all = RequisitesChecks::problemIn(party, kind);
        QCOMPARE(all.split(u'\n', Qt::SkipEmptyParts).size(), problems.size());
    }
}

void TestRequisitesChecks::innKppJoinsWhatItSplits_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("joined");
    // The slash appears only with a КПП; with neither part the joined string is empty.
    QTest::newRow("both") << u"7707083893"_s << u"773601001"_s << u"7707083893/773601001"_s;
    QTest::newRow("no kpp: no slash") << u"7707083893"_s << QString() << u"7707083893"_s;
    QTest::newRow("nothing") << QString() << QString() << QString();
}

void TestRequisitesChecks::innKppJoinsWhatItSplits()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QString, joined);
    QCOMPARE((InnKpp{inn, kpp}.joined()), joined);
    // split is checked only when a КПП is present; without one the joined string is the bare ИНН.
    if (!kpp.isEmpty()) {
        const InnKpp split = InnKpp::split(joined);
        QCOMPARE(split.inn, inn);
        QCOMPARE(split.kpp, kpp);
    }
}

QTEST_GUILESS_MAIN(TestRequisitesChecks)
#include "tst_requisites_checks.moc"
