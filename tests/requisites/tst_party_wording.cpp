// The words of a contract that agree with a party: "именуемое" by the legal
// form, "именуемая" for a woman who trades on her own, and the clause of
// who acts and on what, with the rules shipped beside the program.
#include "requisites/name_inflector.h"
#include "requisites/party_record.h"
#include "requisites/party_wording.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Registers PartyRecord as a meta-type so whole records can be row data in addColumn, newRow and
// QFETCH.
Q_DECLARE_METATYPE(PartyRecord)

namespace {

// Gives every organisation row the same ИНН/КПП and ОГРН, so rows differ only in the name, which
// sets the form's gender, and in the signatory and basis, which shape the authority clause.
// Signature and signatory gender stay empty, so any gender of the signatory must be read from the
// director's words.
PartyRecord organisation(const QString &name, const QString &director, const QString &basis)
{
    PartyRecord party;
    party.fullName = name;
    party.innKpp = u"7701234560/770101001"_s;
    party.ogrn = u"1027700132195"_s;
    party.director = director;
    party.basis = basis;
    return party;
}

// Gives a sole trader a twelve-digit ИНН without a КПП, a fifteen-digit ОГРНИП and a ЕГРИП sheet
// as basis; the authority rows expect that basis word for word after "на основании". The director
// is left empty, so the trader acts in her own person unless a row sets one.
PartyRecord soleTrader(const QString &name, const QString &signature)
{
    PartyRecord party;
    party.fullName = name;
    party.innKpp = u"780212345678"_s;
    party.ogrn = u"324784700123456"_s;
    party.egripDate = u"12.03.2024"_s;
    party.basis = u"листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s;
    party.signature = signature;
    return party;
}

} // namespace

class TestPartyWording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void legalForm_data();
    void legalForm();
    void named_data();
    void named();
    void authority_data();
    void authority();

private:
    // Empty until initTestCase loads the rules; named and authority dereference it and rely on
    // QtTest skipping every later test function when initTestCase fails.
    std::optional<NameInflector> m_inflector;
};

void TestPartyWording::initTestCase()
{
    // The rules are read from the program's directory, a string-literal macro pasted before the
    // relative path; on failure QVERIFY2 prints the loader's own error text.
    const Expected<NameInflector> loaded = NameInflector::load(QStringLiteral(SEPRANA_PROGRAM_DIR "/petrovich/rules.json"));
    QVERIFY2(loaded, qPrintable(loaded.error()));
    m_inflector = *loaded;
}

void TestPartyWording::legalForm_data()
{
    using F = PartyWording::FormGender;
    QTest::addColumn<QString>("name");
    QTest::addColumn<F>("gender");
    // Abbreviations and spelled-out words both set the form, and "ПАО in brackets" shows that the
    // form may come after the name.
    QTest::newRow("ООО") << u"ООО «Ромашка»"_s << F::Neuter;
    QTest::newRow("общество in words") << u"Общество с ограниченной ответственностью «Компания Ромашка»"_s
                                       << F::Neuter;
    QTest::newRow("ПАО in brackets") << u"Банк ВТБ (ПАО)"_s << F::Neuter;
    QTest::newRow("МУП") << u"МУП «Водоканал»"_s << F::Neuter;
    QTest::newRow("предприятие") << u"Муниципальное унитарное предприятие «Тепло»"_s << F::Neuter;
    QTest::newRow("ГБОУ") << u"ГБОУ «Школа № 1»"_s << F::Neuter;
    QTest::newRow("учреждение") << u"Федеральное государственное бюджетное учреждение науки"_s << F::Neuter;
    QTest::newRow("ТСЖ") << u"ТСЖ \"Берёзка\""_s << F::Neuter;
    QTest::newRow("партнёрство") << u"Некоммерческое партнёрство «Гильдия»"_s << F::Neuter;
    QTest::newRow("АНО") << u"АНО «Центр развития»"_s << F::Feminine;
    QTest::newRow("ассоциация") << u"Ассоциация «Союз строителей»"_s << F::Feminine;
    QTest::newRow("компания") << u"Акционерная компания «Алроса»"_s << F::Feminine;
    QTest::newRow("корпорация") << u"Государственная корпорация «Ростех»"_s << F::Feminine;
    QTest::newRow("организация") << u"Общественная организация ветеранов"_s << F::Feminine;
    QTest::newRow("фонд") << u"Благотворительный фонд «Добро»"_s << F::Masculine;
    QTest::newRow("кооператив") << u"Жилищно-строительный кооператив № 5"_s << F::Masculine;
    QTest::newRow("ЖСК") << u"ЖСК «Восход»"_s << F::Masculine;
    QTest::newRow("союз") << u"Союз «Торгово-промышленная палата»"_s << F::Masculine;
    // What the quotes hold is the name, not the form.
    QTest::newRow("form in the quotes only") << u"«Компания Ромашка»"_s << F::Neuter;
    // A name with no known form reads as neuter, the same as an ООО.
    QTest::newRow("nothing known") << u"Ромашка"_s << F::Neuter;
}

void TestPartyWording::legalForm()
{
    QFETCH(QString, name);
    // QTEST compares the result with the "gender" column by name, so that column needs no QFETCH.
    QTEST(PartyWording::legalFormGender(name), "gender");
}

void TestPartyWording::named_data()
{
    QTest::addColumn<PartyRecord>("party");
    QTest::addColumn<QString>("named");
    // For an organisation the word agrees with its form's gender: neuter "именуемое", feminine
    // "именуемая", masculine "именуемый".
    QTest::newRow("ООО") << organisation(u"ООО «Ромашка»"_s, {}, {}) << u"именуемое"_s;
    QTest::newRow("ассоциация") << organisation(u"Ассоциация юристов"_s, {}, {}) << u"именуемая"_s;
    QTest::newRow("кооператив") << organisation(u"Потребительский кооператив «Нива»"_s, {}, {}) << u"именуемый"_s;
    QTest::newRow("a man who trades") << soleTrader(u"ИП Иванов Иван Иванович"_s, {}) << u"именуемый"_s;
    QTest::newRow("a woman who trades") << soleTrader(u"ИП Петрова Анна Сергеевна"_s, {}) << u"именуемая"_s;
    // The full name here holds only the ИНН, so her gender has to come from the surname in the
    // signature.
    QTest::newRow("a woman by her signature")
        << soleTrader(u"780212345678"_s, u"А.С. Петрова"_s) << u"именуемая"_s;
    PartyRecord setOnCard = soleTrader(u"ИП Шульц А.Б."_s, {});
    // "Шульц" with initials tells no gender, so the card's "ж" decides.
    setOnCard.signatoryGender = u"ж"_s;
    QTest::newRow("a woman the name does not tell, set on the card") << setOnCard << u"именуемая"_s;
    setOnCard.signatoryGender.clear();
    // With the card's gender cleared and nothing else to go on, the masculine word is the default.
    QTest::newRow("nothing tells: a man's") << setOnCard << u"именуемый"_s;
    // She is named, not the man who acts for her.
    PartyRecord represented = soleTrader(u"ИП Петрова Анна Сергеевна"_s, u"Д.Ю. Орлов"_s);
    represented.director = u"Орлова Дмитрия Юрьевича"_s;
    represented.attorneyNumber = u"15"_s;
    // The card's "м" belongs to the representative and must not change her word, which still
    // follows the trader's own name.
    represented.signatoryGender = u"м"_s;
    QTest::newRow("a woman's representative") << represented << u"именуемая"_s;
}

void TestPartyWording::named()
{
    QFETCH(PartyRecord, party);
    // Passes a pointer to the inflector loaded in initTestCase.
    QTEST(PartyWording::named(party, &*m_inflector), "named");
}

void TestPartyWording::authority_data()
{
    QTest::addColumn<PartyRecord>("party");
    QTest::addColumn<QString>("clause");
    // An organisation's clause is "в лице" and the director's words as stored in the genitive, a
    // comma, then the participle agreeing with the signatory and "на основании" with the basis as
    // stored.
    QTest::newRow("general director")
        << organisation(u"ООО «Ромашка»"_s, u"Генерального директора Иванова Ивана Ивановича"_s, u"Устава"_s)
        << u"в лице Генерального директора Иванова Ивана Ивановича, действующего на основании Устава"_s;
    // The feminine "действующей" comes from the genitive surname "Петровой".
    QTest::newRow("a woman director")
        << organisation(u"ООО «Ромашка»"_s, u"Директора Петровой Анны Сергеевны"_s, u"Устава"_s)
        << u"в лице Директора Петровой Анны Сергеевны, действующей на основании Устава"_s;
    // The basis is taken as stored; the number and date also set on the record do not add a second
    // mention of the power of attorney.
    PartyRecord attorney =
        organisation(u"ООО «Ромашка»"_s, u"Коммерческого директора Орлова Дмитрия Юрьевича"_s,
                     u"Доверенности № 15 от 10.01.2026"_s);
    attorney.attorneyNumber = u"15"_s;
    attorney.attorneyDate = u"10.01.2026"_s;
    QTest::newRow("by power of attorney")
        << attorney
        << u"в лице Коммерческого директора Орлова Дмитрия Юрьевича, действующего на основании Доверенности № 15 "
           "от 10.01.2026"_s;
    // A sole trader signing in person gets no "в лице" part, and the participle is in the
    // nominative, agreeing with the trader: "действующий" for him, "действующая" for her.
    QTest::newRow("a sole trader")
        << soleTrader(u"ИП Иванов Иван Иванович"_s, u"И.И. Иванов"_s)
        << u"действующий на основании листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s;
    QTest::newRow("a woman who trades")
        << soleTrader(u"ИП Петрова Анна Сергеевна"_s, u"А.С. Петрова"_s)
        << u"действующая на основании листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s;
    PartyRecord olderCard = soleTrader(u"ИП Петрова Анна Сергеевна"_s, {});
    // A director that names the trader herself, with or without "индивидуального предпринимателя",
    // counts as no director, so the clause matches the row "a woman who trades".
    olderCard.director = u"индивидуального предпринимателя Петровой Анны Сергеевны"_s;
    QTest::newRow("an older card names her in her own person")
        << olderCard << u"действующая на основании листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s;
    PartyRecord byHerName = soleTrader(u"ИП Петрова Анна Сергеевна"_s, {});
    byHerName.director = u"Петровой Анны Сергеевны"_s;
    QTest::newRow("her own name in the genitive")
        << byHerName << u"действующая на основании листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s;
    // Someone else as director brings back "в лице", and the participle agrees with him, not with
    // the trader.
    PartyRecord represented = soleTrader(u"ИП Петрова Анна Сергеевна"_s, u"Д.Ю. Орлов"_s);
    represented.director = u"Орлова Дмитрия Юрьевича"_s;
    represented.basis = u"Доверенности № 7"_s;
    represented.attorneyNumber = u"7"_s;
    QTest::newRow("someone acts for her")
        << represented << u"в лице Орлова Дмитрия Юрьевича, действующего на основании Доверенности № 7"_s;
    // Neither "Шульц А." nor the signature tells a gender, so the masculine participle is used
    // until the card's gender is set below.
    PartyRecord unknown = organisation(u"ООО «Ромашка»"_s, u"Директора Шульц А."_s, u"Устава"_s);
    unknown.signature = u"А. Шульц"_s;
    QTest::newRow("nothing tells: a man's")
        << unknown << u"в лице Директора Шульц А., действующего на основании Устава"_s;
    unknown.signatoryGender = u"ж"_s;
    QTest::newRow("set on the card")
        << unknown << u"в лице Директора Шульц А., действующей на основании Устава"_s;
    // Initials in the director's words tell nothing; the surname in the signature gives the
    // feminine.
    PartyRecord bySignature = organisation(u"ООО «Ромашка»"_s, u"Директора Смирновой О.С."_s, u"Устава"_s);
    bySignature.signature = u"О.С. Смирнова"_s;
    QTest::newRow("by the name for signature")
        << bySignature << u"в лице Директора Смирновой О.С., действующей на основании Устава"_s;
    // A director and a basis that already begin with "в лице" and "на основании" are not prefixed
    // a second time.
    QTest::newRow("words a template writes itself are not doubled")
        << organisation(u"ООО «Ромашка»"_s, u"в лице Директора Петровой Анны Сергеевны"_s,
                        u"на основании Устава"_s)
        << u"в лице Директора Петровой Анны Сергеевны, действующей на основании Устава"_s;
    // Without a basis the clause stops after the name, with no participle.
    QTest::newRow("no basis")
        << organisation(u"ООО «Ромашка»"_s, u"Директора Петровой Анны Сергеевны"_s, {})
        << u"в лице Директора Петровой Анны Сергеевны"_s;
    // With no signatory the party itself acts, so the participle agrees with its form: neuter for
    // an ООО, masculine for a fund.
    QTest::newRow("no signatory: the organisation acts")
        << organisation(u"ООО «Ромашка»"_s, {}, u"Устава"_s) << u"действующее на основании Устава"_s;
    QTest::newRow("no signatory, a fund") << organisation(u"Фонд «Добро»"_s, {}, u"Устава"_s)
                                          << u"действующий на основании Устава"_s;
    // With neither signatory nor basis the clause is an empty string, not a bare "в лице"; the
    // same holds for a sole trader who has no basis.
    QTest::newRow("nothing") << organisation(u"ООО «Ромашка»"_s, {}, {}) << QString();
    PartyRecord noBasis = soleTrader(u"ИП Иванов Иван Иванович"_s, {});
    noBasis.basis.clear();
    QTest::newRow("a sole trader without a basis") << noBasis << QString();
}

void TestPartyWording::authority()
{
    QFETCH(PartyRecord, party);
    QTEST(PartyWording::authority(party, &*m_inflector), "clause");
}

QTEST_GUILESS_MAIN(TestPartyWording)
#include "tst_party_wording.moc"
