// Names declined by the petrovich rules shipped beside the program, the
// name read from what people type, and the signatory proposed from it.
#include "requisites/name_inflector.h"
#include "requisites/person_name.h"
#include "requisites/signatory.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Registered so that Signatory::Sources can be a column type in bases_data and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Signatory::Sources)

class TestNameInflector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void genitive_data();
    void genitive();
    void otherCases_data();
    void otherCases();
    void readsTheName_data();
    void readsTheName();
    void badRulesAreRefused_data();
    void badRulesAreRefused();
    void positions_data();
    void positions();
    void splitsTheHeading_data();
    void splitsTheHeading();
    void knowsAHeadingInTheGenitive_data();
    void knowsAHeadingInTheGenitive();
    void proposals_data();
    void proposals();
    void noRulesNoHeading();
    void bases_data();
    void bases();
    void genderOfName_data();
    void genderOfName();
    void genderOfHeading_data();
    void genderOfHeading();
    void declinedInTheGenderSet_data();
    void declinedInTheGenderSet();

private:
    // Set once by initTestCase and read by later slots as &*m_inflector; if initTestCase fails,
    // QtTest runs none of the other slots, so they never dereference an empty optional.
    std::optional<NameInflector> m_inflector;
};

void TestNameInflector::initTestCase()
{
    // The rules the build put into the program's folder, as the program
    // reads them.
    const QString path = QStringLiteral(SEPRANA_PROGRAM_DIR "/petrovich/rules.json");
    // Both the rules file and the LICENSE beside it must be present before loading is attempted.
    QVERIFY2(QFile::exists(path), "the name rules are missing: run scripts/fetch-petrovich.sh and configure again");
    QVERIFY(QFile::exists(QStringLiteral(SEPRANA_PROGRAM_DIR "/petrovich/LICENSE")));
    // load returns an Expected that converts to false on failure and then carries a readable
    // message in error().
    const Expected<NameInflector> loaded = NameInflector::load(path);
    QVERIFY2(loaded, qPrintable(loaded.error()));
    // The loaded value is copied into the member so it outlives this slot.
    m_inflector = *loaded;
}

void TestNameInflector::genitive_data()
{
    // Each row pairs a typed name with its expected genitive; the rows are grouped by men, women,
    // hyphenated names, names that stay undeclined, initials and capitals.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("genitive");
    // Men
    QTest::newRow("Иванов Иван Иванович") << u"Иванов Иван Иванович"_s << u"Иванова Ивана Ивановича"_s;
    QTest::newRow("Петров Пётр Сергеевич") << u"Петров Пётр Сергеевич"_s << u"Петрова Петра Сергеевича"_s;
    // Adjective-like surnames take adjective endings (-ой becomes -ого), and Лев loses its
    // fleeting vowel to become Льва.
    QTest::newRow("Толстой Лев Николаевич") << u"Толстой Лев Николаевич"_s << u"Толстого Льва Николаевича"_s;
    QTest::newRow("Достоевский Фёдор Михайлович") << u"Достоевский Фёдор Михайлович"_s
                                                  << u"Достоевского Фёдора Михайловича"_s;
    QTest::newRow("Горький Алексей Максимович") << u"Горький Алексей Максимович"_s
                                                << u"Горького Алексея Максимовича"_s;
    QTest::newRow("Ковальчук Павел Ильич") << u"Ковальчук Павел Ильич"_s << u"Ковальчука Павла Ильича"_s;
    QTest::newRow("Зайчик Игорь Олегович") << u"Зайчик Игорь Олегович"_s << u"Зайчика Игоря Олеговича"_s;
    QTest::newRow("Головач Илья Кузьмич") << u"Головач Илья Кузьмич"_s << u"Головача Ильи Кузьмича"_s;
    QTest::newRow("Цой Виктор Робертович") << u"Цой Виктор Робертович"_s << u"Цоя Виктора Робертовича"_s;
    // Women
    QTest::newRow("Иванова Мария Петровна") << u"Иванова Мария Петровна"_s << u"Ивановой Марии Петровны"_s;
    // A feminine adjective-like surname takes -ой, the same form as the masculine nominative
    // Толстой above.
    QTest::newRow("Толстая Анна Львовна") << u"Толстая Анна Львовна"_s << u"Толстой Анны Львовны"_s;
    QTest::newRow("Куприна Любовь Андреевна") << u"Куприна Любовь Андреевна"_s << u"Куприной Любови Андреевны"_s;
    // Given name first: the word order is kept in the output, and only each word's ending changes.
    QTest::newRow("Ольга Сергеевна Смирнова") << u"Ольга Сергеевна Смирнова"_s << u"Ольги Сергеевны Смирновой"_s;
    // Hyphenated
    QTest::newRow("Петров-Водкин Кузьма Сергеевич") << u"Петров-Водкин Кузьма Сергеевич"_s
                                                    << u"Петрова-Водкина Кузьмы Сергеевича"_s;
    // Each half of a hyphenated surname is declined on its own.
    QTest::newRow("Римский-Корсаков Николай Андреевич") << u"Римский-Корсаков Николай Андреевич"_s
                                                        << u"Римского-Корсакова Николая Андреевича"_s;
    QTest::newRow("Салтыкова-Щедрина Ирина Ивановна") << u"Салтыкова-Щедрина Ирина Ивановна"_s
                                                      << u"Салтыковой-Щедриной Ирины Ивановны"_s;
    // Бонч keeps its form, and only the second half declines.
    QTest::newRow("Бонч-Бруевич Владимир Дмитриевич") << u"Бонч-Бруевич Владимир Дмитриевич"_s
                                                      << u"Бонч-Бруевича Владимира Дмитриевича"_s;
    // Names that do not decline
    QTest::newRow("Шевченко Тарас Григорьевич") << u"Шевченко Тарас Григорьевич"_s
                                                << u"Шевченко Тараса Григорьевича"_s;
    // Surnames in -енко and -ых stay as typed, while the given name and patronymic still decline.
    QTest::newRow("Черных Олег Петрович") << u"Черных Олег Петрович"_s << u"Черных Олега Петровича"_s;
    // A woman's surname ending in a consonant stays as typed, though declinedInTheGenderSet shows
    // the same surname declining for a man.
    QTest::newRow("Шульц Анна Карловна") << u"Шульц Анна Карловна"_s << u"Шульц Анны Карловны"_s;
    QTest::newRow("Дюма Александр") << u"Дюма Александр"_s << u"Дюма Александра"_s;
    // Here both the surname and the given name keep their form; only the patronymic declines.
    QTest::newRow("Гогия Шота Иванович") << u"Гогия Шота Иванович"_s << u"Гогия Шота Ивановича"_s;
    // The particle оглы and the father's name before it are left as they are.
    QTest::newRow("Алиев Рашид Мамед оглы") << u"Алиев Рашид Мамед оглы"_s << u"Алиева Рашида Мамед оглы"_s;
    // Initials stay
    QTest::newRow("Иванов И.И.") << u"Иванов И.И."_s << u"Иванова И.И."_s;
    // Initials glued together as ИИ come out dotted as И.И.; the spaced form below is closed up
    // the same way, and the initials keep their place in the word order.
    QTest::newRow("Иванова ИИ (as extracted)") << u"Иванова ИИ"_s << u"Ивановой И.И."_s;
    QTest::newRow("И. И. Сидоров") << u"И. И. Сидоров"_s << u"И.И. Сидорова"_s;
    // Capitals kept
    QTest::newRow("ИВАНОВ ИВАН ИВАНОВИЧ") << u"ИВАНОВ ИВАН ИВАНОВИЧ"_s << u"ИВАНОВА ИВАНА ИВАНОВИЧА"_s;
    // An empty name comes back as an empty text.
    QTest::newRow("empty") << QString() << QString();
}

void TestNameInflector::genitive()
{
    QFETCH(QString, name);
    QFETCH(QString, genitive);
    // The typed text is first split into parts by PersonName::parse and then declined; only the
    // joined text() is compared.
    QCOMPARE(m_inflector->inflect(PersonName::parse(name), NameInflector::Case::Genitive).text(), genitive);
}

void TestNameInflector::otherCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<NameInflector::Case>("grammaticalCase");
    QTest::addColumn<QString>("expected");
    using C = NameInflector::Case;
    // Each row pairs one grammatical case with either a man's or a woman's name.
    QTest::newRow("dative man") << u"Иванов Иван Иванович"_s << C::Dative << u"Иванову Ивану Ивановичу"_s;
    QTest::newRow("accusative woman") << u"Иванова Мария Петровна"_s << C::Accusative << u"Иванову Марию Петровну"_s;
    QTest::newRow("instrumental man") << u"Иванов Иван Иванович"_s << C::Instrumental
                                      << u"Ивановым Иваном Ивановичем"_s;
    QTest::newRow("prepositional woman") << u"Толстая Анна Львовна"_s << C::Prepositional
                                         << u"Толстой Анне Львовне"_s;
}

void TestNameInflector::otherCases()
{
    QFETCH(QString, name);
    QFETCH(NameInflector::Case, grammaticalCase);
    QFETCH(QString, expected);
    QCOMPARE(m_inflector->inflect(PersonName::parse(name), grammaticalCase).text(), expected);
}

void TestNameInflector::readsTheName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<PersonName::Gender>("gender");
    using G = PersonName::Gender;
    // signature is the signing form: the initials of the given name and patronymic, then the
    // surname.
    QTest::newRow("full") << u"Иванов Иван Иванович"_s << u"Иванов"_s << u"Иван"_s << u"И.И. Иванов"_s << G::Male;
    QTest::newRow("given name first") << u"Мария Петровна Иванова"_s << u"Иванова"_s << u"Мария"_s
                                      << u"М.П. Иванова"_s << G::Female;
    // Initials are stored with their dot, so the first part reads А. even when it was typed glued,
    // as АА.
    QTest::newRow("initials after") << u"Петрова А.А."_s << u"Петрова"_s << u"А."_s << u"А.А. Петрова"_s
                                    << G::Female;
    QTest::newRow("initials glued") << u"Петров АА"_s << u"Петров"_s << u"А."_s << u"А.А. Петров"_s << G::Male;
    // The doubled space is dropped in the signature.
    QTest::newRow("initials before") << u"С.С.  Сидоров"_s << u"Сидоров"_s << u"С."_s << u"С.С. Сидоров"_s
                                     << G::Male;
    QTest::newRow("surname and name") << u"Липатов Иван"_s << u"Липатов"_s << u"Иван"_s << u"И. Липатов"_s
                                      << G::Male;
    // With only a surname there is no given name to read, so the gender stays Unknown and the
    // signature is the bare surname.
    QTest::newRow("surname only") << u"Шульц"_s << u"Шульц"_s << QString() << u"Шульц"_s << G::Unknown;
    // Шульц tells nothing, so the gender comes from the given name; the next row shows that a
    // final -я, as in Илья, is not read as female on its own.
    QTest::newRow("woman by her name") << u"Шульц Анна"_s << u"Шульц"_s << u"Анна"_s << u"А. Шульц"_s << G::Female;
    QTest::newRow("man named Илья") << u"Шульц Илья"_s << u"Шульц"_s << u"Илья"_s << u"И. Шульц"_s << G::Male;
    // кызы marks a woman, and Рашид before it still supplies the second initial.
    QTest::newRow("kyzy") << u"Алиева Айгюль Рашид кызы"_s << u"Алиева"_s << u"Айгюль"_s << u"А.Р. Алиева"_s
                          << G::Female;
}

void TestNameInflector::readsTheName()
{
    QFETCH(QString, typed);
    const PersonName name = PersonName::parse(typed);
    QTEST(name.part(PersonName::Role::Last), "last");
    QTEST(name.part(PersonName::Role::First), "first");
    QTEST(name.signature(), "signature");
    QTEST(name.gender(), "gender");
}

void TestNameInflector::badRulesAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    // Each row breaks one thing the loader checks: the syntax, a top-level object, the firstname
    // section, the number of forms a rule carries, and the rule's gender.
    QTest::newRow("not json") << "{lastname:"_ba;
    QTest::newRow("not an object") << "[]"_ba;
    QTest::newRow("no firstname") << R"({"lastname":{"suffixes":[]},"middlename":{"suffixes":[]}})"_ba;
    // This rule has four mods, where the "no gender" row, refused only for its gender, carries
    // five.
    QTest::newRow("four cases") << R"({"lastname":{"suffixes":[{"gender":"male","test":["в"],"mods":["а","у","а","ым"]}]},
                                      "firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})"_ba;
    QTest::newRow("no gender") << R"({"lastname":{"suffixes":[{"test":["в"],"mods":["а","у","а","ым","е"]}]},
                                     "firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})"_ba;
}

void TestNameInflector::badRulesAreRefused()
{
    QFETCH(QByteArray, json);
    const Expected<NameInflector> loaded = NameInflector::fromJson(json, u"rules.json"_s);
    QVERIFY(!loaded);
    // The second argument of fromJson names the source in the message, so the error says which
    // file is damaged.
    QVERIFY2(loaded.error().contains(u"\"rules.json\" повреждён"_s), qPrintable(loaded.error()));
    // A path that does not exist fails too, and its kind() is File.
    const Expected<NameInflector> missing = NameInflector::load(u"/nonexistent/rules.json"_s);
    QVERIFY(!missing);
    QCOMPARE(missing.kind(), ErrorKind::File);
}

void TestNameInflector::positions_data()
{
    // Titles in the table map to fixed forms; other titles have their leading adjectives and first
    // noun declined.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("genitive");
    QTest::newRow("Генеральный директор") << u"Генеральный директор"_s << u"Генерального директора"_s;
    // Lower case and a doubled space in the input still give the capitalised table form.
    QTest::newRow("генеральный  директор") << u"генеральный  директор"_s << u"Генерального директора"_s;
    QTest::newRow("Директор") << u"Директор"_s << u"Директора"_s;
    QTest::newRow("Управляющий") << u"Управляющий"_s << u"Управляющего"_s;
    QTest::newRow("Президент") << u"Президент"_s << u"Президента"_s;
    // The sole-trader title and its abbreviation ИП both give the same lower-case phrase.
    QTest::newRow("Индивидуальный предприниматель") << u"Индивидуальный предприниматель"_s
                                                    << u"индивидуального предпринимателя"_s;
    QTest::newRow("ИП") << u"ИП"_s << u"индивидуального предпринимателя"_s;
    // The abbreviated form is expanded to the full title.
    QTest::newRow("Ген. дир.") << u"Ген. дир."_s << u"Генерального директора"_s;
    // Only the leading noun changes; правления is already genitive and stays.
    QTest::newRow("Председатель правления") << u"Председатель правления"_s << u"Председателя правления"_s;
    QTest::newRow("not in the table: Директор по развитию") << u"Директор по развитию"_s
                                                            << u"Директора по развитию"_s;
    // Off the table, every adjective before the first noun is declined along with that noun, and
    // whatever follows the noun, as in отдела продаж, is kept.
    QTest::newRow("not in the table: Старший управляющий партнёр") << u"Старший управляющий партнёр"_s
                                                                   << u"Старшего управляющего партнёра"_s;
    QTest::newRow("not in the table: Начальник отдела продаж") << u"Начальник отдела продаж"_s
                                                               << u"Начальника отдела продаж"_s;
    // A title ending in -а takes -ы.
    QTest::newRow("not in the table: Глава") << u"Глава"_s << u"Главы"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestNameInflector::positions()
{
    QFETCH(QString, position);
    QTEST(Signatory::positionGenitive(position), "genitive");
}

void TestNameInflector::splitsTheHeading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    // The boundary between title and name is found in the text itself; a colon, initials or a full
    // name after the title each mark it.
    QTest::newRow("position and full name") << u"Генеральный директор Иванов Иван Иванович"_s
                                            << u"Генеральный директор"_s << u"Иванов Иван Иванович"_s;
    QTest::newRow("with a colon") << u"Директор: Петрова А.А."_s << u"Директор"_s << u"Петрова А.А."_s;
    QTest::newRow("initials before") << u"Директор по развитию И.И. Иванов"_s << u"Директор по развитию"_s
                                     << u"И.И. Иванов"_s;
    // After a title from the table, a lone surname is still taken as the name.
    QTest::newRow("table position, surname only") << u"Президент Сидоров"_s << u"Президент"_s << u"Сидоров"_s;
    // When no part reads as a title, the whole text is the name; the next row shows the reverse,
    // when nothing reads as a name.
    QTest::newRow("name only") << u"Иванов Иван Иванович"_s << QString() << u"Иванов Иван Иванович"_s;
    QTest::newRow("position only") << u"Генеральный директор"_s << u"Генеральный директор"_s << QString();
}

void TestNameInflector::splitsTheHeading()
{
    QFETCH(QString, text);
    const Signatory::Heading heading = Signatory::split(text);
    QTEST(heading.position, "position");
    QTEST(heading.name, "name");
}

void TestNameInflector::knowsAHeadingInTheGenitive_data()
{
    // isGenitive tells a heading already typed in the genitive from one in the nominative, judging
    // by both the title and the name.
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("genitive");
    QTest::newRow("table position") << u"Генерального директора Иванова И.И."_s << true;
    QTest::newRow("sole trader") << u"индивидуального предпринимателя Липатова"_s << true;
    // An adjective ending in -его marks the genitive even for a title not in the table.
    QTest::newRow("adjective in front") << u"Старшего менеджера Петрова П.П."_s << true;
    QTest::newRow("patronymic declined") << u"Начальника отдела Иванова Ивана Ивановича"_s << true;
    QTest::newRow("woman's patronymic declined") << u"Начальника отдела Ивановой Марии Петровны"_s << true;
    QTest::newRow("nominative") << u"Генеральный директор Иванов Иван Иванович"_s << false;
    // Иванова could be a man's surname in the genitive, but the nominative title and patronymic
    // make the heading nominative.
    QTest::newRow("nominative woman") << u"Начальник отдела Иванова Мария Петровна"_s << false;
    // A heading without a title is not reported as genitive.
    QTest::newRow("name only") << u"Иванов Иван Иванович"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestNameInflector::knowsAHeadingInTheGenitive()
{
    QFETCH(QString, heading);
    QTEST(Signatory::isGenitive(heading), "genitive");
}

void TestNameInflector::proposals_data()
{
    // Each row gives the five typed sources and the three texts propose fills: director is the
    // title and name in the genitive, basis is what the signatory acts on, and signature is the
    // signing form.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("ogrn");
    QTest::addColumn<QString>("director");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<QString>("signature");
    // An organisation with a title and a name gets a genitive heading and the charter (Устава) as
    // its basis.
    QTest::newRow("organisation") << u"Генеральный директор"_s << u"Иванов Иван Иванович"_s << u"ООО «Ромашка»"_s
                                  << u"7701234560/770101001"_s << u"1027700123450"_s
                                  << u"Генерального директора Иванова Ивана Ивановича"_s << u"Устава"_s
                                  << u"И.И. Иванов"_s;
    QTest::newRow("organisation, woman director") << u"Директор"_s << u"Смирнова Ольга Сергеевна"_s
                                                  << u"ЗАО «Лютик»"_s << QString() << QString()
                                                  << u"Директора Смирновой Ольги Сергеевны"_s << u"Устава"_s
                                                  << u"О.С. Смирнова"_s;
    // A sole trader signs himself: in no one's person. No certificate has
    // been issued since 2017; without the ЕГРИП sheet's date the ОГРНИП alone.
    QTest::newRow("sole trader from the firm's name") << QString() << QString() << u"ИП Липатов Иван Петрович"_s
                                                      << u"780212345678"_s << u"304780000000012"_s << QString()
                                                      << u"ОГРНИП 304780000000012"_s << u"И.П. Липатов"_s;
    // With a twelve-digit INN the signer is treated as a sole trader: no director heading is made,
    // and with no OGRNIP there is no basis either.
    QTest::newRow("sole trader by the INN alone") << QString() << u"Сидорова Анна Ивановна"_s << u"Сидорова"_s
                                                  << u"780212345678"_s << QString() << QString() << QString()
                                                  << u"А.И. Сидорова"_s;
    // Without a title, the heading is the name alone in the genitive.
    QTest::newRow("no position") << QString() << u"Петров Пётр"_s << u"ООО «Ромашка»"_s << QString() << QString()
                                 << u"Петрова Петра"_s << u"Устава"_s << u"П. Петров"_s;
    // Without a name, neither a heading nor a signature is made, though the firm still gets the
    // charter as its basis.
    QTest::newRow("no name: only the basis") << u"Директор"_s << QString() << u"ООО «Ромашка»"_s << QString()
                                             << QString() << QString() << u"Устава"_s << QString();
    QTest::newRow("nothing at all") << QString() << QString() << QString() << QString() << QString() << QString()
                                    << QString() << QString();
}

void TestNameInflector::proposals()
{
    QFETCH(QString, position);
    QFETCH(QString, name);
    QFETCH(QString, firm);
    QFETCH(QString, inn);
    QFETCH(QString, ogrn);
    const Signatory::Proposal proposal =
        Signatory::propose({position, name, firm, inn, ogrn}, &*m_inflector);
    QTEST(proposal.director, "director");
    QTEST(proposal.basis, "basis");
    QTEST(proposal.signature, "signature");
}

void TestNameInflector::noRulesNoHeading()
{
    const Signatory::Proposal proposal =
        Signatory::propose({u"Директор"_s, u"Иванов Иван Иванович"_s, u"ООО «Ромашка»"_s, {}, {}}, nullptr);
    QCOMPARE(proposal.director, QString());
    QCOMPARE(proposal.basis, u"Устава"_s);
    QCOMPARE(proposal.signature, u"И.И. Иванов"_s);
}

// What a signatory acts on: the charter, a power of attorney, a sole
// trader's certificate, ЕГРИП record sheet or ОГРНИП.
void TestNameInflector::bases_data()
{
    // Each row passes a whole Sources value, built below by copying an earlier case and changing a
    // few fields.
    QTest::addColumn<Signatory::Sources>("sources");
    QTest::addColumn<QString>("director");
    QTest::addColumn<QString>("basis");
    const QString certificate =
        u"Свидетельства о государственной регистрации физического лица в качестве индивидуального предпринимателя"_s;

    Signatory::Sources soleTrader;
    soleTrader.firmName = u"ИП Петрова Анна Сергеевна"_s;
    soleTrader.inn = u"780212345678"_s;
    soleTrader.ogrn = u"324784700123456"_s;
    soleTrader.egripDate = u"12.03.2024"_s;
    // With the ЕГРИП sheet's date, the sheet is the basis, and the OGRNIP follows in brackets.
    QTest::newRow("sole trader of 2024: the record sheet")
        << soleTrader << QString() << u"листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s;
    Signatory::Sources sheetOnly = soleTrader;
    sheetOnly.ogrn.clear();
    QTest::newRow("the sheet without an ОГРНИП") << sheetOnly << QString() << u"листа записи ЕГРИП от 12.03.2024"_s;
    Signatory::Sources wrongOgrnip = soleTrader;
    wrongOgrnip.egripDate.clear();
    wrongOgrnip.ogrn = u"32478470012345"_s;
    // Fourteen digits is one short of an OGRNIP, so the number is not named, and with the date
    // cleared no basis remains.
    QTest::newRow("an ОГРНИП of fourteen digits is not named") << wrongOgrnip << QString() << QString();
    Signatory::Sources registeredBefore = soleTrader;
    registeredBefore.ogrn = u"304770000123453"_s;
    registeredBefore.certificateSeries = u" 77 "_s;
    registeredBefore.certificateNumber = u"№ 012345678"_s;
    registeredBefore.certificateDate = u"15.05.2012"_s;
    // registeredBefore still carries soleTrader's sheet date, yet the certificate wins; the series
    // is trimmed, and the number's own № is not doubled.
    QTest::newRow("a certificate entered")
        << registeredBefore << QString()
        << certificate + u" серии 77 № 012345678 от 15.05.2012, ОГРНИП 304770000123453"_s;
    Signatory::Sources numberOnly = soleTrader;
    numberOnly.certificateNumber = u"012345678"_s;
    // The number alone is enough to name the certificate, again ahead of the sheet date.
    QTest::newRow("a certificate's number alone")
        << numberOnly << QString() << certificate + u" № 012345678, ОГРНИП 324784700123456"_s;

    Signatory::Sources attorney;
    attorney.position = u"Коммерческий директор"_s;
    attorney.name = u"Орлов Дмитрий Юрьевич"_s;
    attorney.firmName = u"ООО «Ромашка»"_s;
    attorney.attorneyNumber = u"15"_s;
    attorney.attorneyDate = u"10.01.2026"_s;
    // A power of attorney is named with its number and its date.
    QTest::newRow("power of attorney") << attorney << u"Коммерческого директора Орлова Дмитрия Юрьевича"_s
                                       << u"Доверенности № 15 от 10.01.2026"_s;
    Signatory::Sources attorneyDateOnly = attorney;
    attorneyDateOnly.attorneyNumber = u"  "_s;
    // A number made only of spaces counts as none, leaving the date alone.
    QTest::newRow("power of attorney, its date alone")
        << attorneyDateOnly << u"Коммерческого директора Орлова Дмитрия Юрьевича"_s
        << u"Доверенности от 10.01.2026"_s;
    Signatory::Sources forSoleTrader = soleTrader;
    forSoleTrader.position = u"Управляющий"_s;
    forSoleTrader.name = u"Орлов Дмитрий Юрьевич"_s;
    forSoleTrader.attorneyNumber = u"N 7"_s;
    // When someone else acts for a sole trader, a heading is made and the power of attorney is the
    // basis; N 7 is written as № 7.
    QTest::newRow("someone acts for a sole trader")
        << forSoleTrader << u"Управляющего Орлова Дмитрия Юрьевича"_s << u"Доверенности № 7"_s;
    Signatory::Sources charter = attorney;
    charter.attorneyNumber.clear();
    charter.attorneyDate.clear();
    // With the attorney fields cleared, the organisation falls back to the charter.
    QTest::newRow("the charter") << charter << u"Коммерческого директора Орлова Дмитрия Юрьевича"_s << u"Устава"_s;
}

void TestNameInflector::bases()
{
    QFETCH(Signatory::Sources, sources);
    const Signatory::Proposal proposal = Signatory::propose(sources, &*m_inflector);
    QTEST(proposal.director, "director");
    QTEST(proposal.basis, "basis");
}

void TestNameInflector::genderOfName_data()
{
    QTest::addColumn<QString>("name");
    // Each name is read twice, once with the rules and once without, to show what the rules add.
    QTest::addColumn<PersonName::Gender>("withRules");
    QTest::addColumn<PersonName::Gender>("withoutRules");
    using G = PersonName::Gender;
    QTest::newRow("-вич") << u"Иванов Иван Иванович"_s << G::Male << G::Male;
    QTest::newRow("-ьич") << u"Петров Пётр Кузьмич"_s << G::Male << G::Male;
    QTest::newRow("-вна") << u"Петрова Анна Сергеевна"_s << G::Female << G::Female;
    QTest::newRow("-чна") << u"Лукина Анна Ильинична"_s << G::Female << G::Female;
    QTest::newRow("кызы") << u"Алиева Айгюль Рашид кызы"_s << G::Female << G::Female;
    QTest::newRow("оглы") << u"Мамедов Эльчин Рашид оглы"_s << G::Male << G::Male;
    // The patronymic tells over the surname's ending.
    QTest::newRow("patronymic first") << u"Шульц Саша Петровна"_s << G::Female << G::Female;
    // No patronymic: the rules know a few names of one gender.
    QTest::newRow("Нинель by the rules") << u"Шульц Нинель"_s << G::Female << G::Male;
    // Лев comes out Male either way, while Нинель is Female only when the rules are given.
    QTest::newRow("Лев by the rules") << u"Шульц Лев"_s << G::Male << G::Male;
    // Initials offer no ending to read, so the gender stays Unknown.
    QTest::newRow("initials tell nothing") << u"Шульц А.Б."_s << G::Unknown << G::Unknown;
    QTest::newRow("nothing") << QString() << G::Unknown << G::Unknown;
}

void TestNameInflector::genderOfName()
{
    QFETCH(QString, name);
    QTEST(Signatory::genderOfName(name, &*m_inflector), "withRules");
    QTEST(Signatory::genderOfName(name, nullptr), "withoutRules");
}

void TestNameInflector::genderOfHeading_data()
{
    // genderOfHeading takes no rules; the rows show it reading the patronymic's ending, whether
    // declined or not.
    QTest::addColumn<QString>("heading");
    QTest::addColumn<PersonName::Gender>("gender");
    using G = PersonName::Gender;
    QTest::newRow("man") << u"Генерального директора Иванова Ивана Ивановича"_s << G::Male;
    QTest::newRow("woman") << u"Директора Петровой Анны Сергеевны"_s << G::Female;
    QTest::newRow("woman, -чны") << u"Директора Лукиной Анны Ильиничны"_s << G::Female;
    QTest::newRow("kyzy") << u"Директора Алиевой Айгюль Рашид кызы"_s << G::Female;
    // A heading in the nominative is read the same way.
    QTest::newRow("nominative") << u"Директор Петрова Анна Сергеевна"_s << G::Female;
    // A surname in the genitive misleads ("Иванова"): nothing is told.
    QTest::newRow("initials") << u"Директора Иванова И.И."_s << G::Unknown;
    QTest::newRow("empty") << QString() << G::Unknown;
}

void TestNameInflector::genderOfHeading()
{
    QFETCH(QString, heading);
    QTEST(Signatory::genderOfHeading(heading), "gender");
}

// The card's "Пол подписанта" where the name does not tell.
void TestNameInflector::declinedInTheGenderSet_data()
{
    // gender is the card's field as typed, empty when not set.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("director");
    // With the field empty, the gender comes from the name; Шульц А. is taken as a man's, so the
    // surname declines.
    QTest::newRow("by the name: a man's") << u"Шульц А."_s << QString() << u"Директора Шульца А."_s;
    // A set ж overrides that and leaves the surname undeclined; the next row shows the letter is
    // matched regardless of case.
    QTest::newRow("set: a woman") << u"Шульц А."_s << u"ж"_s << u"Директора Шульц А."_s;
    QTest::newRow("set in capitals") << u"Шульц А."_s << u"Ж"_s << u"Директора Шульц А."_s;
    // A set м declines Шульц even though Женя alone reads as a woman's name.
    QTest::newRow("set: a man") << u"Шульц Женя"_s << u"м"_s << u"Директора Шульца Жени"_s;
    QTest::newRow("by the name: a woman") << u"Шульц Женя"_s << QString() << u"Директора Шульц Жени"_s;
    // Нинель is found female through the rules, so Шульц stays as typed.
    QTest::newRow("Нинель by the rules") << u"Шульц Нинель"_s << QString() << u"Директора Шульц Нинель"_s;
}

void TestNameInflector::declinedInTheGenderSet()
{
    QFETCH(QString, name);
    QFETCH(QString, gender);
    Signatory::Sources sources;
    sources.position = u"Директор"_s;
    sources.name = name;
    sources.firmName = u"ООО «Ромашка»"_s;
    sources.gender = gender;
    QTEST(Signatory::propose(sources, &*m_inflector).director, "director");
}

QTEST_GUILESS_MAIN(TestNameInflector)
#include "tst_name_inflector.moc"
