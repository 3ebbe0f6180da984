// The requisites extractor: the keyword tables, each cutting rule, the
// legal-address fallback, the head's titles, the legal forms spelled out,
// the demonstration and text it must survive.
#include "clients/requisites_extractor.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives RequisitesExtractor directly through its static splitLines and fullLegalName, through
// setText followed by ExtractBtnClick, and through extractFrom. Results are read from the public
// members or from results(), a list of name/value pairs. Most slots build a fresh extractor.
// secondRunStartsFromEmptyFields and randomInputsFinishInSeconds reuse one, so they also cover
// what is left over between runs.
class TestRequisitesExtractor : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtEveryKindOfLineBreak_data();
    void splitsAtEveryKindOfLineBreak();
    void sampleTextGivesEveryValue();
    void shortTextRunsTheDemonstration_data();
    void shortTextRunsTheDemonstration();
    void twoLinesAreParsedAsTheyAre();
    void secondRunStartsFromEmptyFields();
    void rules_data();
    void rules();
    void requisitesTexts_data();
    void requisitesTexts();
    void latinLettersOnlyWhereTheTablesHaveThem();
    void legalFormSpelledOut_data();
    void legalFormSpelledOut();
    void survivesAnyText_data();
    void survivesAnyText();
    void randomInputsFinishInSeconds();

private:
    // Looks a field up by name in results(). BossPosition is not among those pairs, so it is read
    // from its member. An unknown name returns a marker string that no expected value equals, so a
    // misspelt name in a data column fails the comparison instead of matching an empty
    // expectation.
    static QString field(const RequisitesExtractor &extractor, const QString &name)
    {
        for (const auto &[key, value] : extractor.results()) {
            if (key == name)
                return value;
        }
        if (name == u"BossPosition")
            return extractor.BossPosition;
        return u"<no such field>"_s;
    }
};

// Each row fixes a splitting rule. "\r\n", "\r" and "\n" each end one line. A break at the very
// end adds no empty line, yet a lone break gives one empty line. "\n\r" counts as two breaks, with
// an empty line between them. An empty text gives an empty list.
void TestRequisitesExtractor::splitsAtEveryKindOfLineBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line") << u"abc"_s << QStringList{u"abc"_s};
    QTest::newRow("final break not a line") << u"abc\n"_s << QStringList{u"abc"_s};
    QTest::newRow("windows") << u"a\r\nb\r\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("old mac") << u"a\rb\rc"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("empty lines kept") << u"a\n\nb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("lone break") << u"\n"_s << QStringList{QString()};
    QTest::newRow("lf cr is two breaks") << u"a\n\rb"_s << QStringList{u"a"_s, QString(), u"b"_s};
}

void TestRequisitesExtractor::splitsAtEveryKindOfLineBreak()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // splitLines is static, so no extractor is needed. A whole QStringList is compared, so empty
    // lines in the middle must be kept, not dropped.
    QCOMPARE(RequisitesExtractor::splitLines(text), lines);
}

void TestRequisitesExtractor::sampleTextGivesEveryValue()
{
    RequisitesExtractor extractor;
    extractor.setText(RequisitesExtractor::Example());
    // Example splits into sixteen lines. This is checked before extraction, so a change to the
    // sample text fails here before any field comparison does.
    QCOMPARE(extractor.lines().size(), 16);
    extractor.ExtractBtnClick();
    // Fax must equal Phone, and Buh must come out empty, whatever else the sample holds.
    // demonstrationMessage must end with a phrase naming the sample firm.
    QCOMPARE(extractor.Firm, u"ООО «РОМАШКА»"_s);
    QCOMPARE(extractor.INN, u"7701234560"_s);
    QCOMPARE(extractor.KPP, u"770101001"_s);
    QCOMPARE(extractor.OGRN, u"1027700123450"_s);
    QCOMPARE(extractor.OKPO, u"00032537"_s);
    QCOMPARE(extractor.OKATO, u"45293554000"_s);
    QCOMPARE(extractor.Address, u"117997, г. Москва, ул. Садовая, д. 19"_s);
    QCOMPARE(extractor.FaktAddress, u"117312, г. Москва, ул. Вавилова, д. 12, оф. 3"_s);
    QCOMPARE(extractor.PostAddress, u"117312, г. Москва, ул. Вавилова, д. 12, оф. 3"_s);
    QCOMPARE(extractor.Phone, u"(495) 500-55-50"_s);
    QCOMPARE(extractor.Fax, u"(495) 500-55-50"_s);
    QCOMPARE(extractor.BankAccount, u"40702810600000012345"_s);
    QCOMPARE(extractor.CorAccount, u"30101810600000000999"_s);
    QCOMPARE(extractor.Bank, u"«КРЕДИТ-ЦЕНТР» (ПАО) г. Москва"_s);
    QCOMPARE(extractor.BIK, u"044525999"_s);
    QCOMPARE(extractor.EMail, u"info@romashka-example.ru"_s);
    QCOMPARE(extractor.Boss, u"Иванов Пётр Сергеевич"_s);
    QCOMPARE(extractor.Buh, QString());
    QVERIFY(RequisitesExtractor::demonstrationMessage().endsWith(u"реквизиты фирмы \"Ромашка\"."_s));
    QVERIFY(RequisitesExtractor::Example().contains(u"РОМАШКА"_s));
}

// Rows that give at most one line after splitting. Each is an empty text, a complete one-line
// text, a line whose only break is the final one (which splitLines drops), or one line of 1 << 20
// = 1048576 characters.
void TestRequisitesExtractor::shortTextRunsTheDemonstration_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("empty") << QString();
    QTest::newRow("one complete line")
        << u"ООО «Лютик» ИНН 7707083893 КПП 773601001 р/с 40702810200000012345 БИК 044525225"_s;
    QTest::newRow("one line with a final break") << u"ИНН 7707083893\r\n"_s;
    QTest::newRow("one very long line") << QString(1 << 20, u'ж');
}

void TestRequisitesExtractor::shortTextRunsTheDemonstration()
{
    QFETCH(QString, pasted);
    RequisitesExtractor extractor;
    // extractFrom returns true when it has replaced the pasted text with Example. Afterwards the
    // extractor holds the sample's text and its values, never the pasted ones, even for the
    // complete line.
    QVERIFY(extractor.extractFrom(pasted));
    QCOMPARE(extractor.text(), RequisitesExtractor::Example());
    QCOMPARE(extractor.Firm, u"ООО «РОМАШКА»"_s);
    QCOMPARE(extractor.INN, u"7701234560"_s);
}

void TestRequisitesExtractor::twoLinesAreParsedAsTheyAre()
{
    // Two lines are enough to avoid the demonstration. extractFrom returns false, keeps the lines
    // exactly as pasted, and splits the "ИНН/КПП" value at its slash into INN and KPP.
    const QString pasted = u"ООО «Лютик»\nИНН/КПП 7707083893/773601001"_s;
    RequisitesExtractor extractor;
    QVERIFY(!extractor.extractFrom(pasted));
    QCOMPARE(extractor.lines(), (QStringList{u"ООО «Лютик»"_s, u"ИНН/КПП 7707083893/773601001"_s}));
    QCOMPARE(extractor.Firm, u"ООО «Лютик»"_s);
    QCOMPARE(extractor.INN, u"7707083893"_s);
    QCOMPARE(extractor.KPP, u"773601001"_s);
}

void TestRequisitesExtractor::secondRunStartsFromEmptyFields()
{
    RequisitesExtractor extractor;
    // One extractor, run twice. BIK being filled by the first run proves there is something that
    // must be cleared. After the second extractFrom, only the three values the new text gives may
    // be non-empty. Boss here is the surname that follows "ИП".
    QVERIFY(!extractor.extractFrom(RequisitesExtractor::Example()));
    QVERIFY(!extractor.BIK.isEmpty());
    QVERIFY(!extractor.extractFrom(u"ИП Сидоров\nТел. 123-45-67"_s));
    QCOMPARE(extractor.Firm, u"ИП Сидоров"_s);
    QCOMPARE(extractor.Phone, u"123-45-67"_s);
    QCOMPARE(extractor.Boss, u"Сидоров"_s);
    for (const auto &[name, value] : extractor.results()) {
        if (name != u"Firm" && name != u"Phone" && name != u"Boss")
            QVERIFY2(value.isEmpty(), qPrintable(name + u" = "_s + value));
    }
}

// Each row: a block of text, the field it is about, the value expected.
void TestRequisitesExtractor::rules_data()
{
    // rules() calls setText and ExtractBtnClick, not extractFrom, so even a one-line text such as
    // the first row is parsed as written and never replaced by the sample.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Legal form
    QTest::newRow("ooo in quotes") << u"ООО \"Ромашка\"\n"_s << u"Firm"_s << u"ООО «Ромашка»"_s;
    // A spelled-out legal form is shortened to its abbreviation. Straight, single or typographic
    // quotes around the name all become guillemets.
    QTest::newRow("full ooo") << u"Общество с ограниченной ответственностью \"Ромашка\"\nx"_s << u"Firm"_s
                              << u"ООО «Ромашка»"_s;
    // A question mark inside the quoted name is dropped from the result.
    QTest::newRow("zao") << u"ЗАО «Лютик?»\nx"_s << u"Firm"_s << u"ЗАО «Лютик»"_s;
    QTest::newRow("full zao") << u"Закрытое акционерное общество 'Лютик'\nx"_s << u"Firm"_s << u"ЗАО «Лютик»"_s;
    QTest::newRow("sole trader") << u"Индивидуальный предприниматель Петров Пётр\nx"_s << u"Firm"_s
                                 << u"ИП Петров Пётр"_s;
    // "ИП" counts only as a whole word, so the same letters inside a longer word do not make a
    // sole trader.
    QTest::newRow("ip inside a word is no sole trader") << u"Типография\nx"_s << u"Firm"_s << QString();
    // The first line carrying any legal form wins, even when a form found on a later line comes
    // earlier in the keyword table.
    QTest::newRow("earlier line wins over keyword order") << u"ИП Иванов\nООО «Ромашка»"_s << u"Firm"_s
                                                          << u"ИП Иванов"_s;
    // A form with no name still gets an empty pair of guillemets.
    QTest::newRow("only a label") << u"ООО\nx"_s << u"Firm"_s << u"ООО «»"_s;
    // Blanks just inside the quotes are kept as written, so the name between the guillemets still
    // has its spaces.
    QTest::newRow("name not trimmed after quotes go") << u"ООО « Ромашка »\nx"_s << u"Firm"_s
                                                      << u"ООО « Ромашка »"_s;

    // INN and KPP
    QTest::newRow("inn/kpp inn") << u"ИНН/КПП: 7707083893/773601001\nx"_s << u"INN"_s << u"7707083893"_s;
    // The value of "ИНН/КПП" is split at the slash: the first part goes to INN, the second to KPP.
    // Blanks around the slash are allowed.
    QTest::newRow("inn/kpp kpp") << u"ИНН/КПП: 7707083893/773601001\nx"_s << u"KPP"_s << u"773601001"_s;
    QTest::newRow("inn spaced slash") << u"ИНН / КПП 7707083893 / 773601001\nx"_s << u"INN"_s << u"7707083893"_s;
    // "№" and the dashes between digits are removed: "77-07-083893" becomes 7707083893.
    QTest::newRow("inn with dashes and No") << u"ИНН № 77-07-083893\nx"_s << u"INN"_s << u"7707083893"_s;
    // When INN and KPP share a line, each value stops at the other label, with or without a comma
    // between them, and in either order.
    QTest::newRow("inn then kpp on one line") << u"ИНН 7707083893 КПП 773601001\nx"_s << u"INN"_s
                                              << u"7707083893"_s;
    QTest::newRow("kpp of inn then kpp") << u"ИНН 7707083893, КПП 773601001\nx"_s << u"KPP"_s << u"773601001"_s;
    QTest::newRow("inn then kpp with a comma") << u"ИНН 7707083893, КПП 773601001\nx"_s << u"INN"_s
                                               << u"7707083893"_s;
    QTest::newRow("kpp then inn on one line") << u"КПП 773601001 ИНН 7707083893\nx"_s << u"KPP"_s
                                              << u"773601001"_s;
    // The spelled-out phrase for KPP is also a label.
    QTest::newRow("kpp full words") << u"Код причины постановки на учёт: 773601001\nx"_s << u"KPP"_s
                                    << u"773601001"_s;

    // Codes
    QTest::newRow("ogrnip loses ip") << u"ОГРНИП 304770000123453\nx"_s << u"OGRN"_s << u"304770000123453"_s;
    // ОГРНИП is read as the OGRN label, and its "ИП" does not stay in the value. A colon after the
    // label is dropped.
    QTest::newRow("ogrn after slash") << u"ОГРН: 1027700132195\nx"_s << u"OGRN"_s << u"1027700132195"_s;
    // Dashes between digit groups are removed, "12-34-5678" giving 12345678, and a short value is
    // not padded.
    QTest::newRow("okpo short kept") << u"ОКПО 12-34-5678\nx"_s << u"OKPO"_s << u"12345678"_s;
    // The OKPO value ends at a run of four blanks, and single blanks inside it are removed, so
    // "00032537 (код)" becomes "00032537(код)". The OKATO label after the gap is still found on
    // the same line.
    QTest::newRow("okpo before a gap") << u"ОКПО 00032537 (код)    ОКАТО 45293554000\nx"_s << u"OKPO"_s
                                       << u"00032537(код)"_s;
    QTest::newRow("okato after okpo on one line") << u"ОКПО 00032537 (код)    ОКАТО 45293554000\nx"_s
                                                  << u"OKATO"_s << u"45293554000"_s;
    // A gap followed by the value's own label does not end the value: everything to the end of the
    // line is joined without blanks, the lower-case label included.
    QTest::newRow("okpo gap leads to its own label") << u"ОКПО 00032537 код    окпо повтор\nx"_s << u"OKPO"_s
                                                     << u"00032537кодокпоповтор"_s;
    // OKPO and OKATO are not cut to a fixed length, unlike BIK, so longer digit runs are kept
    // whole.
    QTest::newRow("okpo long without a gap kept whole") << u"ОКПО 0003253712345\nx"_s << u"OKPO"_s
                                                        << u"0003253712345"_s;
    QTest::newRow("okato long without a gap kept whole") << u"ОКАТО 452935540001234\nx"_s << u"OKATO"_s
                                                         << u"452935540001234"_s;

    // Addresses
    QTest::newRow("legal address") << u"Юридический адрес: 123456, г. Москва, ул. Мира, 1\nx"_s << u"Address"_s
                                   << u"123456, г. Москва, ул. Мира, 1"_s;
    // With no legal-address line, a line labelled "Адрес" gives the legal address. The postal line
    // before it is not taken.
    QTest::newRow("fallback address") << u"Почт. адрес: 1\nАдрес: 654321, г. Омск\nx"_s << u"Address"_s
                                      << u"654321, г. Омск"_s;
    // The fallback takes an earlier line whose label merely contains "адрес", so the e-mail
    // address line wins over the later "Адрес:" line.
    QTest::newRow("fallback takes e-mail address line") << u"Электронный адрес: a@b.ru\nАдрес: 1\nx"_s
                                                        << u"Address"_s << u"a@b.ru"_s;
    // Actual and postal address lines never fill the legal address, so it stays empty.
    QTest::newRow("no address at all") << u"Факт. адрес: 1\nПочтовый адрес: 2"_s << u"Address"_s << QString();
    // A label with no blank after its dot is still recognised, and a doubled colon is stripped.
    QTest::newRow("actual address") << u"Фактич.адрес:: 1, 2\nx"_s << u"FaktAddress"_s << u"1, 2"_s;
    QTest::newRow("postal address") << u"Почтовый адрес: 3\nx"_s << u"PostAddress"_s << u"3"_s;

    // Phone and fax
    QTest::newRow("phone plus") << u"Тел.: +7 (495) 111-22-33\nx"_s << u"Phone"_s << u"+7 (495) 111-22-33"_s;
    // The phone value stops where the e-mail part starts, losing the comma before it, and the
    // e-mail is taken from the same line.
    QTest::newRow("phone stops at e-mail") << u"Тел.: +7 (812) 555-12-34, e-mail: info@sevveter.example\nx"_s
                                           << u"Phone"_s << u"+7 (812) 555-12-34"_s;
    QTest::newRow("e-mail of the phone line") << u"Тел.: +7 (812) 555-12-34, e-mail: info@sevveter.example\nx"_s
                                              << u"EMail"_s << u"info@sevveter.example"_s;
    // An extension after "доб." stays part of the phone.
    QTest::newRow("phone with its extension") << u"Телефон: +7 (495) 111-22-33 доб. 123\nx"_s << u"Phone"_s
                                              << u"+7 (495) 111-22-33 доб. 123"_s;
    // Dots between digit groups are kept in a phone, unlike in codes and accounts.
    QTest::newRow("phone dots kept") << u"Тел. 8.800.555.35.35\nx"_s << u"Phone"_s << u"8.800.555.35.35"_s;
    // A "Тел./факс" label fills both Phone and Fax with the same number, and both stop at the
    // e-mail part.
    QTest::newRow("tel/fax phone stops at e-mail") << u"Тел./факс: +7 (812) 555-12-34, E-mail: a@b.ru\nx"_s
                                                   << u"Phone"_s << u"+7 (812) 555-12-34"_s;
    QTest::newRow("tel/fax fax stops at e-mail") << u"Тел./факс: +7 (812) 555-12-34, E-mail: a@b.ru\nx"_s
                                                 << u"Fax"_s << u"+7 (812) 555-12-34"_s;
    // Fax stops at "сайт", dropping the semicolon before it.
    QTest::newRow("fax stops at a site") << u"Факс: +7 (812) 555-12-35; сайт: www.sevveter.example\nx"_s
                                         << u"Fax"_s << u"+7 (812) 555-12-35"_s;
    // Semicolons between phones become ", ", and a trailing one is dropped: "111-22-33;
    // 444-55-66;" gives "111-22-33, 444-55-66".
    QTest::newRow("phones with semicolons") << u"Телефон: 111-22-33; 444-55-66;\nx"_s << u"Phone"_s
                                            << u"111-22-33, 444-55-66"_s;
    // On a phone line, the phone stops at "факс", and the number after that word becomes Fax.
    QTest::newRow("phone stops at fax") << u"Телефон: 111-22-33 факс 444-55-66\nx"_s << u"Phone"_s
                                        << u"111-22-33"_s;
    QTest::newRow("fax of that line") << u"Телефон: 111-22-33 факс 444-55-66\nx"_s << u"Fax"_s
                                      << u"444-55-66"_s;
    // A "Телефон/факс" label also fills Fax.
    QTest::newRow("phone/fax both") << u"Телефон/факс: (495) 111-22-33\nx"_s << u"Fax"_s << u"(495) 111-22-33"_s;
    // Fax stops at "тел." the same way phone stops at "факс".
    QTest::newRow("fax stops at tel") << u"Факс: 444-55-66, тел. 111\nx"_s << u"Fax"_s << u"444-55-66"_s;
    // "тлф" is a phone label, and a leading dash before the number is removed.
    QTest::newRow("phone leading dash") << u"тлф -123\nx"_s << u"Phone"_s << u"123"_s;
    // A label followed by nothing gives an empty phone.
    QTest::newRow("phone empty value") << u"Тел.:\nx"_s << u"Phone"_s << QString();

    // Accounts
    QTest::newRow("account with groups") << u"Р/с: 40702 810-2 0000 0012345 99\nx"_s << u"BankAccount"_s
                                         << u"40702810200000012345"_s;
    // The blanks and dashes between groups are removed, and the account is cut to 20 digits.
    // "40702 810-2 0000 0012345 99" has 22 digits, and the first 20 are kept. A "р/сч" label
    // leaves no "ч" in front of the value.
    QTest::newRow("r/sch loses ch") << u"р/сч 40702810200000012345\nx"_s << u"BankAccount"_s
                                    << u"40702810200000012345"_s;
    // A Latin "c" in place of the Cyrillic one, or a label written wholly in Latin letters, is
    // still the bank-account label.
    QTest::newRow("r/c latin c") << u"\u0440/c 40702810200000012345\nx"_s << u"BankAccount"_s
                                 << u"40702810200000012345"_s;
    QTest::newRow("p/c all latin") << u"p/c 40702810200000012345\nx"_s << u"BankAccount"_s
                                   << u"40702810200000012345"_s;
    // "к/сч" is matched by the shorter "к/с", so the "ч" stays in front of the value. The result
    // is then cut to 20 characters: "ч" followed by the first 19 digits.
    QTest::newRow("k/sch matches k/s") << u"к/сч 30101810400000000225\nx"_s << u"CorAccount"_s
                                       << u"ч30101810400000000225"_s.left(20);
    QTest::newRow("k/c latin c") << u"\u043a/c 30101810400000000225\nx"_s << u"CorAccount"_s
                                 << u"30101810400000000225"_s;
    // BIK is cut to nine characters, so twelve digits give their first nine.
    QTest::newRow("bik nine") << u"БИК: 044525225123\nx"_s << u"BIK"_s << u"044525225"_s;

    // Bank
    QTest::newRow("bank line with bik") << u"в ПАО «Лес», БИК 044525225\nx"_s << u"Bank"_s << u"ПАО «Лес»"_s;
    // The bank name stops at ", БИК". A label word inside the name itself is not taken as a label.
    QTest::newRow("bank label inside the name") << u"в ПАО Сбербанк, БИК 044525225\nx"_s << u"Bank"_s
                                                << u"ПАО Сбербанк"_s;
    // A line starting with "в " is a bank line, and the trailing ", " is removed.
    QTest::newRow("bank by v") << u"в АО «Лес» г. Москва, \nx"_s << u"Bank"_s << u"АО «Лес» г. Москва"_s;
    // A "Филиал" line gives the bank name up to the BIK label.
    QTest::newRow("bank in branch") << u"Филиал «Северный» БИК 1\nx"_s << u"Bank"_s << u"«Северный»"_s;
    // The colon after the "Банк" label is removed.
    QTest::newRow("bank label's colon goes") << u"Банк: «Лес»\nx"_s << u"Bank"_s << u"«Лес»"_s;
    // Words inside guillemets, straight quotes or curly quotes belong to the name, even when they
    // match a label such as "Банк" or "Бик".
    QTest::newRow("a label word in guillemets is the name's")
        << u"Банк ПАО «Подмосковный Расчётный Банк» г. Москва\nx"_s << u"Bank"_s
        << u"ПАО «Подмосковный Расчётный Банк» г. Москва"_s;
    QTest::newRow("a label word in straight quotes is the name's")
        << u"в АО \"Расчётный Дом\", БИК 044525999\nx"_s << u"Bank"_s << u"АО \"Расчётный Дом\""_s;
    QTest::newRow("a label word in curly quotes is the name's")
        << u"Банк: АО “Бик-Инвест” г. Казань\nx"_s << u"Bank"_s << u"АО “Бик-Инвест” г. Казань"_s;
    // A quote that never closes protects nothing, so ", БИК" still ends the name.
    QTest::newRow("a quote that never closes hides nothing")
        << u"в АО «Лес, БИК 044525999\nx"_s << u"Bank"_s << u"АО «Лес"_s;

    // E-mail
    QTest::newRow("email") << u"E-mail: a.b@c.ru, \nx"_s << u"EMail"_s << u"a.b@c.ru"_s;
    // Only the first e-mail label is used. Its value has no "@", so E-mail stays empty even though
    // a later line holds a valid address.
    QTest::newRow("email without at stops") << u"Email: нет\nE-mail: a@b.ru"_s << u"EMail"_s << QString();
    // Spelled-out, capitalised and shortened Cyrillic labels are all e-mail labels.
    QTest::newRow("email full words") << u"Электронная почта: x@y.ru\nx"_s << u"EMail"_s << u"x@y.ru"_s;
    QTest::newRow("email label in capitals") << u"E-MAIL: info@romashka.example\nx"_s << u"EMail"_s
                                             << u"info@romashka.example"_s;
    QTest::newRow("email label Email in capitals") << u"EMAIL: info@romashka.example\nx"_s << u"EMail"_s
                                                   << u"info@romashka.example"_s;
    QTest::newRow("email label el. pochta") << u"Эл. почта: x@y.ru\nx"_s << u"EMail"_s << u"x@y.ru"_s;
    QTest::newRow("email label el.pochta") << u"Эл.почта x@y.ru\nx"_s << u"EMail"_s << u"x@y.ru"_s;
    // From a comma-separated list, only the first address is taken.
    QTest::newRow("email first of two") << u"E-mail: a@b.ru, c@d.ru\nx"_s << u"EMail"_s << u"a@b.ru"_s;
    // The address ends at the first blank, so a site after it is not included.
    QTest::newRow("email ends at a blank")
        << u"e-mail: a@b.ru сайт: www.b.ru\nx"_s << u"EMail"_s << u"a@b.ru"_s;
    // A line that is only an address is taken without any label, once surrounding blanks, a
    // trailing comma or angle brackets are removed.
    QTest::newRow("email alone on its line") << u"ООО «Лютик»\ninfo@lutik.example\nx"_s << u"EMail"_s
                                             << u"info@lutik.example"_s;
    QTest::newRow("email alone with a comma") << u"ООО «Лютик»\n  info@lutik.example,\nx"_s << u"EMail"_s
                                              << u"info@lutik.example"_s;
    QTest::newRow("email alone in angle brackets") << u"ООО «Лютик»\n<info@lutik.example>\nx"_s << u"EMail"_s
                                                   << u"info@lutik.example"_s;
    // A bare address without a dot in its domain is not taken.
    QTest::newRow("email alone needs a domain") << u"ООО «Лютик»\ninfo@lutik\nx"_s << u"EMail"_s << QString();

    // Names
    QTest::newRow("general director") << u"Генеральный директор: Иванов И.И.\nx"_s << u"Boss"_s << u"Иванов ИИ"_s;
    // Dots in the initials are removed: "И.И." becomes "ИИ".
    QTest::newRow("director") << u"Директор: Иванов И.И.\nx"_s << u"Boss"_s << u"Иванов ИИ"_s;
    // The longer deputy title is matched whole. The shorter title inside it does not cut the
    // position or the name.
    QTest::newRow("deputy general director's name")
        << u"Заместитель генерального директора: Орлов Дмитрий Юрьевич\nx"_s << u"Boss"_s
        << u"Орлов Дмитрий Юрьевич"_s;
    QTest::newRow("deputy general director's position")
        << u"Заместитель генерального директора: Орлов Дмитрий Юрьевич\nx"_s << u"BossPosition"_s
        << u"Заместитель генерального директора"_s;
    // From a line of the form "Title: Name", the title goes to BossPosition and the name to Boss.
    QTest::newRow("president") << u"Президент: Соколов Игорь Петрович\nx"_s << u"BossPosition"_s << u"Президент"_s;
    QTest::newRow("president's name") << u"Президент: Соколов Игорь Петрович\nx"_s << u"Boss"_s
                                      << u"Соколов Игорь Петрович"_s;
    // Titles are found without a colon too, and a two-word title keeps both words.
    QTest::newRow("manager") << u"Управляющий Смирнов Олег Ильич\nx"_s << u"BossPosition"_s << u"Управляющий"_s;
    QTest::newRow("chairman of the board") << u"Председатель правления Кузнецов Андрей Борисович\nx"_s
                                           << u"BossPosition"_s << u"Председатель правления"_s;
    QTest::newRow("chairman of the board's name") << u"Председатель правления Кузнецов Андрей Борисович\nx"_s
                                                  << u"Boss"_s << u"Кузнецов Андрей Борисович"_s;
    QTest::newRow("chairman") << u"Председатель: Волков Павел Ильич\nx"_s << u"BossPosition"_s
                              << u"Председатель"_s;
    // A dash also separates the title from the name.
    QTest::newRow("rector") << u"Ректор — Лебедев Николай Петрович\nx"_s << u"BossPosition"_s << u"Ректор"_s;
    QTest::newRow("chief physician") << u"Главный врач: Козлова Анна Петровна\nx"_s << u"BossPosition"_s
                                     << u"Главный врач"_s;
    // A word in front of "управляющий", or a word after it, makes a longer title that is kept
    // whole.
    QTest::newRow("receiver, not manager") << u"Конкурсный управляющий: Белов Семён Семёнович\nx"_s
                                           << u"BossPosition"_s << u"Конкурсный управляющий"_s;
    QTest::newRow("managing partner, not manager") << u"Управляющий партнёр: Зайцев Илья Ильич\nx"_s
                                                   << u"BossPosition"_s << u"Управляющий партнёр"_s;
    QTest::newRow("managing partner's name") << u"Управляющий партнёр: Зайцев Илья Ильич\nx"_s << u"Boss"_s
                                             << u"Зайцев Илья Ильич"_s;
    // The spelled-out sole-trader form is the position, and the name after it is Boss. The "ИП"
    // row below shows the short form kept as written.
    QTest::newRow("sole trader's name") << u"Индивидуальный предприниматель Липатов Иван Петрович\nx"_s
                                        << u"Boss"_s << u"Липатов Иван Петрович"_s;
    QTest::newRow("sole trader's position") << u"Индивидуальный предприниматель Липатов Иван Петрович\nx"_s
                                            << u"BossPosition"_s << u"Индивидуальный предприниматель"_s;
    QTest::newRow("ИП as written") << u"ИП Петров Пётр Петрович\nx"_s << u"BossPosition"_s << u"ИП"_s;
    // A title typed in lower case gets a capital first letter in BossPosition.
    QTest::newRow("title typed small gets its capital") << u"президент Соколов И.П.\nx"_s << u"BossPosition"_s
                                                        << u"Президент"_s;
    // After "в лице", the genitive "директора" is not a title, so Boss stays empty.
    QTest::newRow("director's genitive is no title") << u"в лице директора Иванова\nx"_s << u"Boss"_s
                                                     << QString();
    // Title words inside the firm's guillemets are part of its name, so the title on the next line
    // is the one taken.
    QTest::newRow("a title in quotes is the firm's name")
        << u"ООО «Генеральный Директор Плюс»\nПрезидент: Соколов Игорь Петрович"_s << u"BossPosition"_s
        << u"Президент"_s;
    // A title line with no name after it is skipped, and the next titled line gives Boss.
    QTest::newRow("a title without a name is passed") << u"Директор\nПрезидент: Соколов Игорь Петрович"_s
                                                      << u"Boss"_s << u"Соколов Игорь Петрович"_s;
    // The name ends at the first comma, so the phrase about the basis document after it is left
    // out.
    QTest::newRow("the name ends at a comma")
        << u"Генеральный директор: Иванов Иван Иванович, действующий на основании Устава\nx"_s << u"Boss"_s
        << u"Иванов Иван Иванович"_s;
    // The chief accountant's line fills Buh, with the dots in the initials removed. An abbreviated
    // label works too.
    QTest::newRow("chief accountant") << u"Главный бухгалтер: Петрова А.А.\nx"_s << u"Buh"_s << u"Петрова АА"_s;
    QTest::newRow("glav buh") << u"Глав. бух. Петрова\nx"_s << u"Buh"_s << u"Петрова"_s;

    // Line ends and trimming
    QTest::newRow("tabs trimmed") << u"\tИНН\t7707083893\t\r\nx"_s << u"INN"_s << u"7707083893"_s;
    // Tabs and "\r" around a line are trimmed. The sample pasted twice must give the same single
    // bank name as pasting it once.
    QTest::newRow("block pasted twice") << (RequisitesExtractor::Example() + RequisitesExtractor::Example())
                                        << u"Bank"_s << u"«КРЕДИТ-ЦЕНТР» (ПАО) г. Москва"_s;
    // Labels with no values on their lines leave BankAccount empty.
    QTest::newRow("only labels") << u"ИНН\nКПП\nОГРН\nр/с\nБИК\nE-mail\nДиректор"_s << u"BankAccount"_s
                                 << QString();
}

void TestRequisitesExtractor::rules()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    RequisitesExtractor extractor;
    extractor.setText(text);
    extractor.ExtractBtnClick();
    // Each row uses a fresh extractor, so nothing from an earlier row can leak into its field.
    QCOMPARE(field(extractor, name), expected);
}

// Whole blocks of requisites as people send them, each with the fields it
// must give ("Name=value"); every field not listed must come out empty.
void TestRequisitesExtractor::requisitesTexts_data()
{
    // The texts go through extractFrom. Every row has at least two lines, so none of them triggers
    // the demonstration.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // A non-breaking space after a label separates it like an ordinary blank.
    QTest::newRow("non-breaking space after the labels")
        << u"ООО «Ромашка»\nИНН\u00a07707083893\nр/с\u00a040702810938000000001\nБИК\u00a0044525225\n"
           "к/с\u00a030101810400000000225"_s
        << QStringList{u"Firm=ООО «Ромашка»"_s, u"INN=7707083893"_s, u"BankAccount=40702810938000000001"_s,
                       u"BIK=044525225"_s, u"CorAccount=30101810400000000225"_s};
    // Tabs inside the digits of an account or an "ИНН/КПП" pair are removed like blanks.
    QTest::newRow("tab after the labels")
        << u"ООО «Ромашка»\nр/с:\t4070 2810\t9380 0000 0001\nБИК\t044525225\nИНН/КПП\t7707083893/\t773601001"_s
        << QStringList{u"Firm=ООО «Ромашка»"_s, u"BankAccount=40702810938000000001"_s, u"BIK=044525225"_s,
                       u"INN=7707083893"_s, u"KPP=773601001"_s};
    // Thin spaces, narrow no-break spaces and figure spaces inside the BIK digits are removed.
    QTest::newRow("thin and narrow blanks")
        << u"ООО «Ромашка»\nБИК\u2009044\u202f525\u2007225"_s
        << QStringList{u"Firm=ООО «Ромашка»"_s, u"BIK=044525225"_s};
    // A sole trader's name line gives no Bank. A line starting with "в " does give one.
    QTest::newRow("sole trader: no bank from his name")
        << u"ИП Иванов Иван Иванович\nИНН 780212345678\nОГРНИП 304780000000012"_s
        << QStringList{u"Firm=ИП Иванов Иван Иванович"_s, u"INN=780212345678"_s, u"OGRN=304780000000012"_s,
                       u"Boss=Иванов Иван Иванович"_s, u"BossPosition=ИП"_s};
    QTest::newRow("sole trader with his bank")
        << u"ИП Иванов Иван Иванович\nИНН 780212345678\nр/с 40802810500000000002\nв ПАО Сбербанк г. Москва\n"
           "БИК 044525225"_s
        << QStringList{u"Firm=ИП Иванов Иван Иванович"_s, u"INN=780212345678"_s,
                       u"BankAccount=40802810500000000002"_s, u"Bank=ПАО Сбербанк г. Москва"_s, u"BIK=044525225"_s,
                       u"Boss=Иванов Иван Иванович"_s, u"BossPosition=ИП"_s};
    // A bank name after "в" on the account's own line is taken, and each value on a shared line
    // stops at the next label.
    QTest::newRow("bank after the account on its line")
        << u"ООО «Лютик»\nр/с 40702810938000000001 в ПАО Сбербанк"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"BankAccount=40702810938000000001"_s, u"Bank=ПАО Сбербанк"_s};
    QTest::newRow("bank and its codes on one line")
        << u"ООО «Лютик»\nр/с 40702810938000000001 в АО «Альфа-Банк», к/с 30101810200000000593, БИК 044525593"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"BankAccount=40702810938000000001"_s, u"Bank=АО «Альфа-Банк»"_s,
                       u"CorAccount=30101810200000000593"_s, u"BIK=044525593"_s};
    // An explicit "Банк:" line wins over a bank found after "в" on an earlier line.
    QTest::newRow("a Банк: line wins")
        << u"ООО «Лютик»\nр/с 40702810938000000001 в ПАО Сбербанк\nБанк: АО «Альфа-Банк»"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"BankAccount=40702810938000000001"_s, u"Bank=АО «Альфа-Банк»"_s};
    // "Банк получателя" is a bank label. A bare line holding a bank's name between the account and
    // the BIK is taken too.
    QTest::newRow("Банк получателя")
        << u"ООО «Лютик»\nБанк получателя: Банк ВТБ (ПАО)"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"Bank=Банк ВТБ (ПАО)"_s};
    QTest::newRow("a bank's name on a line of its own")
        << u"ООО «Лютик»\nр/с 40702810938000000001\nПАО Сбербанк\nБИК 044525225"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"BankAccount=40702810938000000001"_s, u"Bank=ПАО Сбербанк"_s,
                       u"BIK=044525225"_s};
    // A line starting with "Банк" and followed by a name is kept whole as the name, not stripped
    // as a label.
    QTest::newRow("Банк ВТБ is a name, not a label")
        << u"ООО «Лютик»\nБанк ВТБ (ПАО)\nБИК 044525187"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"Bank=Банк ВТБ (ПАО)"_s, u"BIK=044525187"_s};
    // A heading line about bank details gives no Bank, and "в" inside an address line gives no
    // bank line.
    QTest::newRow("a heading about the bank is no bank")
        << u"ООО «Лютик»\nБанковские реквизиты:\nр/с 40702810938000000001"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"BankAccount=40702810938000000001"_s};
    QTest::newRow("в inside an address is no bank")
        << u"ООО «Лютик»\nАдрес: 190000, в г. Санкт-Петербург"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"Address=190000, в г. Санкт-Петербург"_s};
    // The full sole-trader form is shortened in Firm, but BossPosition keeps it spelled out.
    QTest::newRow("Индивидуальный предприниматель Липатов")
        << u"Индивидуальный предприниматель Липатов\nИНН 780212345678"_s
        << QStringList{u"Firm=ИП Липатов"_s, u"INN=780212345678"_s, u"Boss=Липатов"_s,
                       u"BossPosition=Индивидуальный предприниматель"_s};
    QTest::newRow("Типография stays")
        << u"ООО «Типография»\nИНН 7707083893"_s
        << QStringList{u"Firm=ООО «Типография»"_s, u"INN=7707083893"_s};
    // A firm line with no recognised form is skipped, and the later "ИП" line gives Firm.
    QTest::newRow("Типография is no sole trader")
        << u"Типография «Печатный двор»\nИП Петров\nИНН 780212345678"_s
        << QStringList{u"Firm=ИП Петров"_s, u"INN=780212345678"_s, u"Boss=Петров"_s, u"BossPosition=ИП"_s};
    // Labels written with Latin look-alike letters are recognised. Firm comes out with the
    // Cyrillic "ООО".
    QTest::newRow("labels in Latin look-alike letters")
        << u"OOO «Ромашка»\nИHH 7707083893\nKПП 773601001\nOГPH 1027700132195\nP/C 40702810938000000001\n"
           "K/C 30101810400000000225\nБИK 044525225\nTeлeфoн: (495) 111-22-33"_s
        << QStringList{u"Firm=ООО «Ромашка»"_s, u"INN=7707083893"_s, u"KPP=773601001"_s, u"OGRN=1027700132195"_s,
                       u"BankAccount=40702810938000000001"_s, u"CorAccount=30101810400000000225"_s,
                       u"BIK=044525225"_s, u"Phone=(495) 111-22-33"_s};
    // For a sole trader with a twelve-digit INN, a missing KPP after "ИНН/КПП" or a KPP of "0"
    // leaves KPP empty.
    QTest::newRow("sole trader: ИНН/КПП without a КПП")
        << u"ИП Петров\nИНН/КПП 780212345678"_s
        << QStringList{u"Firm=ИП Петров"_s, u"INN=780212345678"_s, u"Boss=Петров"_s, u"BossPosition=ИП"_s};
    QTest::newRow("sole trader: КПП 0")
        << u"ИП Петров\nИНН 780212345678\nКПП 0"_s
        << QStringList{u"Firm=ИП Петров"_s, u"INN=780212345678"_s, u"Boss=Петров"_s, u"BossPosition=ИП"_s};
    QTest::newRow("organisation: ИНН/КПП without a КПП")
        << u"ООО «Лютик»\nИНН/КПП 7707083893"_s << QStringList{u"Firm=ООО «Лютик»"_s, u"INN=7707083893"_s};
    QTest::newRow("director with the position")
        << u"ООО «Лютик»\nГенеральный директор: Иванов Иван Иванович\nГлавный бухгалтер: Петрова А.А."_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"Boss=Иванов Иван Иванович"_s,
                       u"BossPosition=Генеральный директор"_s, u"Buh=Петрова АА"_s};
    // An abbreviated title is kept in BossPosition as written, dots included.
    QTest::newRow("director written short")
        << u"ООО «Лютик»\nГен. директор Сидоров С.С."_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"Boss=Сидоров СС"_s, u"BossPosition=Ген. директор"_s};
    QTest::newRow("a letterhead: quotes, a phone line with its e-mail, a deputy signing")
        << u"Общество с ограниченной ответственностью «Северный Ветер»\n"
           "ИНН 7801234567, КПП 780101001\n"
           "Р/с 40702810500000001234\n"
           "Банк ПАО «Подмосковный Расчётный Банк» г. Москва\n"
           "БИК 044525999\n"
           "Тел.: +7 (812) 555-12-34, e-mail: info@sevveter.example\n"
           "Заместитель генерального директора: Орлов Дмитрий Юрьевич"_s
        << QStringList{u"Firm=ООО «Северный Ветер»"_s, u"INN=7801234567"_s, u"KPP=780101001"_s,
                       u"BankAccount=40702810500000001234"_s, u"Bank=ПАО «Подмосковный Расчётный Банк» г. Москва"_s,
                       u"BIK=044525999"_s, u"Phone=+7 (812) 555-12-34"_s, u"EMail=info@sevveter.example"_s,
                       u"Boss=Орлов Дмитрий Юрьевич"_s, u"BossPosition=Заместитель генерального директора"_s};
    // Labels in capitals are recognised, and the capitals in the values are kept.
    QTest::newRow("tel/fax line in capitals")
        << u"ООО «Лютик»\nТЕЛ./ФАКС: 8 (495) 111-22-33 ДОБ. 4, E-MAIL: INFO@LUTIK.EXAMPLE"_s
        << QStringList{u"Firm=ООО «Лютик»"_s, u"Phone=8 (495) 111-22-33 ДОБ. 4"_s,
                       u"Fax=8 (495) 111-22-33 ДОБ. 4"_s, u"EMail=INFO@LUTIK.EXAMPLE"_s};
}

void TestRequisitesExtractor::requisitesTexts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    RequisitesExtractor extractor;
    // extractFrom must return false here, because two or more lines are parsed as given.
    QVERIFY(!extractor.extractFrom(text));
    QStringList names;
    for (const auto &[name, value] : extractor.results())
        names.append(name);
    // BossPosition is added because results() does not list it. Any name absent from the expected
    // list must come out empty, and if a name appears twice, the later pair sets the wanted value.
    names.append(u"BossPosition"_s);
    for (const QString &name : std::as_const(names)) {
        QString want;
        for (const QString &pair : std::as_const(expected)) {
            if (pair.startsWith(name + u'='))
                want = pair.mid(name.size() + 1);
        }
        QVERIFY2(field(extractor, name) == want,
                 qPrintable(name + u": got \""_s + field(extractor, name) + u"\", want \""_s + want + u'"'));
    }
}

void TestRequisitesExtractor::latinLettersOnlyWhereTheTablesHaveThem()
{
    // A Cyrillic р/с with a Latin с, and the reverse, are found; a Latin
    // label for the INN is not: the tables have no such keyword.
    RequisitesExtractor extractor;
    // The same extractor is reused for both texts through setText and ExtractBtnClick. The first
    // run finds no INN, and the second no e-mail.
    extractor.setText(u"INN 7707083893\nx"_s);
    extractor.ExtractBtnClick();
    QCOMPARE(extractor.INN, QString());
    extractor.setText(u"E\u043c\u0430il a@b.ru\nx"_s); // mixed letters: not "email"
    extractor.ExtractBtnClick();
    QCOMPARE(extractor.EMail, QString());
}

void TestRequisitesExtractor::legalFormSpelledOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("full");
    // Passes the tag through as a plain char pointer, so the Cyrillic tags reach QTest::newRow as
    // UTF-8 bytes.
    const auto row = [](const char *tag, const QString &name, const QString &full) {
        QTest::newRow(tag) << name << full;
    };
    row("ООО", u"ООО «Северный Ветер»"_s, u"Общество с ограниченной ответственностью «Северный Ветер»"_s);
    row("АО", u"АО «Лес»"_s, u"Акционерное общество «Лес»"_s);
    row("ПАО", u"ПАО «Лес»"_s, u"Публичное акционерное общество «Лес»"_s);
    row("ЗАО", u"ЗАО «Лес»"_s, u"Закрытое акционерное общество «Лес»"_s);
    row("ОАО", u"ОАО \"Лес\""_s, u"Открытое акционерное общество \"Лес\""_s);
    row("АНО", u"АНО «Лес»"_s, u"Автономная некоммерческая организация «Лес»"_s);
    row("НКО", u"НКО «Лес»"_s, u"Некоммерческая организация «Лес»"_s);
    row("ИП", u"ИП Петров Пётр Петрович"_s, u"Индивидуальный предприниматель Петров Пётр Петрович"_s);
    row("ФГУП", u"ФГУП «Почта»"_s, u"Федеральное государственное унитарное предприятие «Почта»"_s);
    row("МУП", u"МУП «Водоканал»"_s, u"Муниципальное унитарное предприятие «Водоканал»"_s);
    row("ГБУ", u"ГБУ «Жилищник»"_s, u"Государственное бюджетное учреждение «Жилищник»"_s);
    // With no blank before the quotes, one is inserted after the spelled-out form.
    row("no blank before the quotes", u"ООО«Лес»"_s, u"Общество с ограниченной ответственностью «Лес»"_s);
    // Latin look-alike letters in the form are still recognised and spelled out.
    row("Latin look-alike letters", u"OOO «Лес»"_s, u"Общество с ограниченной ответственностью «Лес»"_s);
    row("the form alone", u"ООО"_s, u"Общество с ограниченной ответственностью"_s);
    // Text already in full, a form that is not at the start, a form inside the quotes, or a longer
    // word beginning with the same letters are all returned unchanged.
    row("already in full", u"Общество с ограниченной ответственностью «Лес»"_s,
        u"Общество с ограниченной ответственностью «Лес»"_s);
    row("not at the start", u"Фирма ООО «Лес»"_s, u"Фирма ООО «Лес»"_s);
    row("inside the quotes", u"«ООО Лес»"_s, u"«ООО Лес»"_s);
    row("a longer word is no form", u"АОН «Лес»"_s, u"АОН «Лес»"_s);
    row("a name starting like a form", u"Ипподром «Лес»"_s, u"Ипподром «Лес»"_s);
    // Empty input gives empty output.
    row("empty", QString(), QString());
}

void TestRequisitesExtractor::legalFormSpelledOut()
{
    QFETCH(QString, name);
    QFETCH(QString, full);
    QCOMPARE(RequisitesExtractor::fullLegalName(name), full);
}

void TestRequisitesExtractor::survivesAnyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // "ИНН " followed by 1048576 sevens, so a single value is one megabyte long.
    QTest::newRow("one megabyte line") << (u"ИНН "_s + QString(1 << 20, u'7'));
    QString garbage;
    // A fixed seed makes the garbage the same on every run, so a failure repeats.
    QRandomGenerator random(7);
    for (int i = 0; i < 4096; ++i)
        garbage.append(QChar(char16_t(random.bounded(0, 0x10000))));
    QTest::newRow("binary garbage") << garbage;
    QTest::newRow("only breaks") << u"\r\r\n\n\r"_s;
    // Lower-case labels with no values, among them the four-blank gap between two OKPO labels.
    QTest::newRow("labels without values") << u"ооо\nинн/кпп\nокпо    окпо\nтелефон/факс\nв \nбик\ne-mail@"_s;
}

void TestRequisitesExtractor::survivesAnyText()
{
    QFETCH(QString, text);
    RequisitesExtractor extractor;
    QElapsedTimer timer;
    timer.start();
    extractor.setText(text);
    extractor.ExtractBtnClick();
    // One parse of any of these texts must finish within 5000 ms.
    QVERIFY2(timer.elapsed() < 5000, "one parse took more than five seconds");
    // Whatever the input, results() must still hold eighteen pairs.
    QCOMPARE(extractor.results().size(), 18);
}

void TestRequisitesExtractor::randomInputsFinishInSeconds()
{
    // Random texts built from the pieces requisites are made of, so that
    // labels, separators and line breaks meet in every combination.
    static const QStringList pieces = {
        u"ООО"_s, u"ИП"_s, u"ИНН/КПП"_s, u"инн"_s, u"кпп"_s, u"огрнип"_s, u"окпо"_s, u"окато"_s, u"адрес"_s,
        u"юр. адрес"_s, u"факс"_s, u"тел."_s, u"р/с"_s, u"к/c"_s, u"банк"_s, u"в "_s, u"бик"_s, u"e-mail"_s,
        u"@"_s, u"директор"_s, u"бухгалтер"_s, u"/"_s, u":"_s, u";"_s, u","_s, u"-"_s, u"+"_s, u"."_s,
        u"№"_s, u"«"_s, u"»"_s, u"\""_s, u"    "_s, u" "_s, u"\t"_s, u"\r"_s, u"\n"_s, u"\r\n"_s,
        u"0123456789"_s, u"Ё"_s, u"ß"_s, u"\u0130"_s, u"\U0001F600"_s, QString(QChar(0))};
    // A fixed seed makes the 10000 texts the same on every run, so a failure repeats.
    QRandomGenerator random(20240613);
    QElapsedTimer timer;
    timer.start();
    RequisitesExtractor extractor;
    for (int run = 0; run < 10000; ++run) {
        QString text;
        // Each text joins 0 to 39 pieces, because bounded excludes 40.
        const int count = random.bounded(0, 40);
        for (int i = 0; i < count; ++i)
            text += pieces.at(random.bounded(0, int(pieces.size())));
        // The one extractor is reused, so ClearFields runs before each parse.
        extractor.ClearFields();
        extractor.setText(text);
        extractor.ExtractBtnClick();
        // The caps must hold for any input: BankAccount at most 20 characters and BIK at most 9.
        QVERIFY(extractor.BankAccount.size() <= 20);
        QVERIFY(extractor.BIK.size() <= 9);
    }
    // All 10000 parses must take under 20000 ms, an average below 2 ms each.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(u"10000 parses took %1 ms"_s.arg(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TestRequisitesExtractor)
#include "tst_requisites_extractor.moc"
