// The firm card driven offscreen on a real database file: what it keeps of
// stored texts, and how it takes names.
#include "firms/firm_messages.h"
#include "firms/firm_store.h"
#include "firms/forms/personal_data_form.h"

#include "registers/typed_length.h"
#include "requisites/forms/requisites_editor.h"
#include "banks/bank_store.h"
#include "support/ed807_fixture.h"
#include "support/fake_seams.h"
#include "support/tab_chain.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFirmForms : public QObject
{
    Q_OBJECT

private slots:
    void storedTextsSurviveAnUnchangedSave();
    void nameIsTrimmed_data();
    void nameIsTrimmed();
    void pasteIsCutToFit();
    void cardLayout();
    void taxRegimeSavedAndShown_data();
    void taxRegimeSavedAndShown();
    void equalisers_data();
    void equalisers();
    void signatoryProposed();
    void bankFromTheDirectory();
};

// Builds each text column through the store, not the card, so the bounded columns can hold more
// than the card accepts from typing. "Firm" becomes "Firm " plus 60 'Щ', which is 65 characters,
// against a bound of 50. The card must show these texts in full, and saving them unchanged must
// write every column back as it was, with no message.
void TestFirmForms::storedTextsSurviveAnUnchangedSave()
{
    TestDatabase db;
    FakeSeams fakes;
    // Every field the card bounds at 50 typed characters, stored longer
    // (by an older version, or the requisites of a long-named firm).
    const QStringList bounded{u"Firm"_s, u"DirMark"_s, u"BuhMark"_s, u"INNKPP"_s, u"City"_s,
                              u"Phone"_s, u"Fax"_s, u"EMAIL"_s};
    FirmStore store(db.connection());
    const int id = db.addFirm(u"Временное"_s);
    FirmRecord firm = store.load(id);
    // Columns outside the bounded list get their own column name as their value, so every column
    // holds a distinct text and a mix-up between two columns would show in the final comparison.
    for (const FirmColumn &column : firmTextColumns()) {
        const QString &name = column.column;
        firm.*column.field = bounded.contains(name) ? name + u' ' + QString(60, u'Щ') : name;
    }
    QVERIFY(store.update(id, firm));

    TPersonalDataForm card(db.connection(), fakes.seams());
    // Opening the stored firm for editing must not shorten a loaded text. The 50-character cut
    // applies to input put into the field, as pasteIsCutToFit shows.
    card.prepareEdit(id);
    for (const QString &name : bounded)
        QCOMPARE(card.field(name)->text(), name + u' ' + QString(60, u'Щ'));
    // No message shown and an accepted dialog together mean the save took the over-long texts as
    // they were, with no warning or refusal.
    card.SaveBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(card.result(), int(QDialog::Accepted));
    const FirmRecord saved = store.load(id);
    // Compares every text column, not only the bounded ones, so the save must leave the other
    // columns untouched too.
    for (const FirmColumn &column : firmTextColumns())
        QCOMPARE(saved.*column.field, firm.*column.field);
}

// Only two cases: blanks around a name are dropped, and a name of blanks alone counts as no name.
void TestFirmForms::nameIsTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("blanks around") << u"  Гамма \t"_s << u"Гамма"_s;
    QTest::newRow("only blanks") << u"    "_s << QString();
}

// Saves a new card with only the short name typed. The stored name must be trimmed, and the full
// name, left empty, must take that trimmed name on the card and in the database.
void TestFirmForms::nameIsTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    card.prepareNew();
    card.field(u"Firm"_s)->setText(typed);
    card.SaveBtnClick();
    // Refused branch: exactly one warning carrying the no-name text, and no firm stored.
    if (stored.isEmpty()) {
        QCOMPARE(fakes.messages.shown.size(), 1);
        QCOMPARE(fakes.messages.shown.first().kind, u"warning"_s);
        QCOMPARE(fakes.messages.shown.first().text, FirmMessages::noName());
        QVERIFY(FirmStore(db.connection()).activeNames().isEmpty());
        return;
    }
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(FirmStore(db.connection()).activeNames(), QStringList{stored});
    QCOMPARE(card.field(u"FirmFullName"_s)->text(), stored);
    // card.ID holds the new row's id after a successful save, so the database copy of the full
    // name can be checked as well.
    QCOMPARE(FirmStore(db.connection()).load(card.ID).fullName, stored);
}

// Inserts 60 characters at once into the 50-character name field. The field must keep the first 50
// and show one information notice. QTRY_COMPARE keeps processing events while it waits, so the
// notice may come after insert returns.
void TestFirmForms::pasteIsCutToFit()
{
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    card.prepareNew();
    card.field(u"Firm"_s)->insert(QString(60, u'Ф'));
    QCOMPARE(card.field(u"Firm"_s)->text(), QString(50, u'Ф'));
    QTRY_COMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().kind, u"information"_s);
    QCOMPARE(fakes.messages.shown.first().text, CardFields::cutNotice(50, 50, 60));
}

// Checks the card's fixed size, the base colour of each field, the caption texts and the Tab order
// against exact values.
void TestFirmForms::cardLayout()
{
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    QCOMPARE(card.size(), QSize(849, 520));
    // Colours go by group: both names #ffefe6; addresses, phone, fax and e-mail #ffffdf; signatory
    // fields #f0f8ff; codes #f2f2f2; bank fields #f0fff0.
    const QList<std::pair<QString, QString>> colours = {
        {u"Firm"_s, u"#ffefe6"_s},       {u"FirmFullName"_s, u"#ffefe6"_s}, {u"Address"_s, u"#ffffdf"_s},
        {u"FaktAddress"_s, u"#ffffdf"_s}, {u"PostAddress"_s, u"#ffffdf"_s}, {u"ClientDirector"_s, u"#f0f8ff"_s},
        {u"ClientBasis"_s, u"#f0f8ff"_s}, {u"DirMark"_s, u"#f0f8ff"_s},     {u"BuhMark"_s, u"#f0f8ff"_s},
        {u"INNKPP"_s, u"#f2f2f2"_s},      {u"City"_s, u"#f2f2f2"_s},        {u"OGRN"_s, u"#f2f2f2"_s},
        {u"OKATO"_s, u"#f2f2f2"_s},       {u"OKPO"_s, u"#f2f2f2"_s},        {u"Phone"_s, u"#ffffdf"_s},
        {u"Fax"_s, u"#ffffdf"_s},         {u"EMAIL"_s, u"#ffffdf"_s},       {u"BankAccount"_s, u"#f0fff0"_s},
        {u"BankName"_s, u"#f0fff0"_s},    {u"CorAccount"_s, u"#f0fff0"_s},  {u"BIK"_s, u"#f0fff0"_s}};
    for (const auto &[column, colour] : colours) {
        // QVERIFY2 names the missing column and stops the test before the next line would
        // dereference a null field.
        QVERIFY2(card.field(column), qPrintable(column));
        QCOMPARE(card.field(column)->palette().color(QPalette::Base).name(), colour);
    }
    QStringList captions;
    for (const QLabel *label : card.findChildren<QLabel *>())
        captions.append(label->text());
    // Captions are compared as exact texts, so the trailing space in "Фактический адрес: " and
    // "Почтовый адрес: " must be kept.
    for (const QString &caption :
         {u"Полное наименование организации:"_s, u"Юридический адрес:"_s, u"Фактический адрес: "_s,
          u"Почтовый адрес: "_s, u"В лице:"_s, u"на основании:"_s, u"ФИО руководителя для подписи:"_s,
          u"ФИО бухгалтера для подписи:"_s, u"ИНН/КПП:"_s, u"Город:"_s, u"ОГРН:"_s, u"ОКАТО:"_s, u"ОКПО:"_s,
          u"Телефон:"_s, u"Факс:"_s, u"E-mail:"_s, u"Р/с:"_s, u"Банк:"_s, u"К/с:"_s, u"БИК:"_s})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
    // The required name's caption is rich text with a red asterisk, and it is matched as that raw
    // markup string.
    QVERIFY(captions.contains(u"<span style=\"color:red\">*</span> Наименование организации:"_s));
    QCOMPARE(card.WithoutNDS->text(), u"Без НДС"_s);
    QVERIFY(card.SaveBtn->isDefault());
    // The Tab key skips "Без НДС" and the make-equal buttons.
    QCOMPARE(tabChain(card.field(u"Firm"_s)),
             (QStringList{u"Firm"_s,        u"FullName"_s,   u"Address"_s,    u"FaktAddress"_s, u"PostAddress"_s,
                          u"ClientDirector"_s, u"ClientBasis"_s, u"DirMark"_s,  u"BuhMark"_s,
                          u"AttorneyNumber"_s, u"AttorneyDate"_s, u"SignatoryGender"_s, u"INNKPP"_s,
                          u"City"_s,        u"OGRN"_s,       u"OKATO"_s,      u"OKPO"_s,        u"EgripDate"_s,
                          u"CertificateSeries"_s, u"CertificateNumber"_s, u"CertificateDate"_s, u"Phone"_s,
                          u"Fax"_s,         u"EMAIL"_s,      u"BankAccount"_s, u"BankName"_s,   u"CorAccount"_s,
                          u"BIK"_s,         u"SaveBtn"_s,    u"CancelBtn"_s}));
}

// ownRate 0 stands for the general rate, because the saved rate is read with value_or(0). The
// exempt row keeps the general choice and only ticks the box.
void TestFirmForms::taxRegimeSavedAndShown_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("exempt");
    QTest::addColumn<int>("ownRate"); // 0: the general rate
    QTest::newRow("general") << u"НДС по общей ставке"_s << false << 0;
    QTest::newRow("simplified 5 %") << u"УСН, НДС 5 %"_s << false << 5;
    QTest::newRow("simplified 7 %") << u"УСН, НДС 7 %"_s << false << 7;
    QTest::newRow("exempt") << u"НДС по общей ставке"_s << true << 0;
}

void TestFirmForms::taxRegimeSavedAndShown()
{
    QFETCH(QString, choice);
    QFETCH(bool, exempt);
    QFETCH(int, ownRate);
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    card.prepareNew();
    // A new card starts on the general rate.
    QCOMPARE(card.OwnVatRate->currentText(), u"НДС по общей ставке"_s);
    card.field(u"Firm"_s)->setText(u"Гамма"_s);
    const int index = card.OwnVatRate->findText(choice);
    QVERIFY2(index >= 0, qPrintable(choice));
    card.OwnVatRate->setCurrentIndex(index);
    card.WithoutNDS->setChecked(exempt);
    // An exempt firm has no rate to choose.
    QCOMPARE(card.OwnVatRate->isEnabled(), !exempt);
    // The name is filled before saving, so the save is not refused for a missing name and the tax
    // fields are what gets checked.
    card.SaveBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    const FirmRecord saved = FirmStore(db.connection()).load(card.ID);
    QCOMPARE(saved.withoutVat, exempt);
    QCOMPARE(saved.ownVatRate.value_or(0), ownRate);

    // A second card, opened for editing, must show the same choice and tick box as the one that
    // was saved.
    TPersonalDataForm again(db.connection(), fakes.seams());
    again.prepareEdit(card.ID);
    QCOMPARE(again.OwnVatRate->currentText(), choice);
    QCOMPARE(again.WithoutNDS->isChecked(), exempt);
}

// In each row, "before" and "after" list phone, fax, legal, actual and postal. EqualBtn1 copies
// the phone to the fax, or the fax to an empty phone. EqualBtn2 copies the legal address to the
// actual one, even when the legal address is empty. EqualBtn3 copies the actual address to the
// postal one, or the legal address when the actual one is empty.
void TestFirmForms::equalisers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before"); // phone, fax, legal, actual, postal
    QTest::addColumn<QStringList>("after");
    QTest::newRow("phone to fax") << u"EqualBtn1"_s << QStringList{u"1"_s, u"2"_s, {}, {}, {}}
                                  << QStringList{u"1"_s, u"1"_s, {}, {}, {}};
    QTest::newRow("fax to phone") << u"EqualBtn1"_s << QStringList{{}, u"2"_s, {}, {}, {}}
                                  << QStringList{u"2"_s, u"2"_s, {}, {}, {}};
    QTest::newRow("empty legal to actual") << u"EqualBtn2"_s << QStringList{{}, {}, {}, u"A"_s, {}}
                                           << QStringList{{}, {}, {}, {}, {}};
    QTest::newRow("actual to postal") << u"EqualBtn3"_s << QStringList{{}, {}, u"L"_s, u"A"_s, u"P"_s}
                                      << QStringList{{}, {}, u"L"_s, u"A"_s, u"A"_s};
    QTest::newRow("legal to postal") << u"EqualBtn3"_s << QStringList{{}, {}, u"L"_s, {}, u"P"_s}
                                     << QStringList{{}, {}, u"L"_s, {}, u"L"_s};
}

void TestFirmForms::equalisers()
{
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    card.prepareNew();
    // Must follow the same order as the data rows, because values are matched by index.
    const QStringList columns{u"Phone"_s, u"Fax"_s, u"Address"_s, u"FaktAddress"_s, u"PostAddress"_s};
    for (int i = 0; i < columns.size(); ++i)
        card.field(columns.at(i))->setText(before.at(i));
    // Looks the button up by the object name given in the data row.
    auto *equal = card.findChild<QToolButton *>(button);
    QVERIFY(equal);
    QCOMPARE(equal->toolTip(), u"Приравнять"_s);
    equal->click();
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(card.field(columns.at(i))->text(), after.at(i));
}

// The firm's own signatory: "Предложить" declines what is typed into "В
// лице:" and proposes the basis and the signature into empty fields.
void TestFirmForms::signatoryProposed()
{
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    card.prepareNew();
    card.field(u"FirmFullName"_s)->setText(u"ООО «Альфа-Сервис»"_s);
    // The director is typed in the nominative case. The proposal must turn the whole text into the
    // genitive, title included, and put "Устава" into the empty basis field.
    card.field(u"ClientDirector"_s)->setText(u"Генеральный директор Петров Пётр Петрович"_s);
    card.field(u"DirMark"_s)->setText(u"Петров П.П."_s);
    auto *propose = card.findChild<QPushButton *>(u"ProposeSignatoryBtn"_s);
    QVERIFY(propose);
    QCOMPARE(propose->text(), u"Предложить"_s);
    // Pressing the button goes through a simulated mouse click on the widget.
    QTest::mouseClick(propose, Qt::LeftButton);
    QCOMPARE(card.field(u"ClientDirector"_s)->text(), u"Генерального директора Петрова Петра Петровича"_s);
    QCOMPARE(card.field(u"ClientBasis"_s)->text(), u"Устава"_s);
    QCOMPARE(card.field(u"DirMark"_s)->text(), u"Петров П.П."_s); // filled: left as it is
    // Declined once, a second press changes nothing.
    QTest::mouseClick(propose, Qt::LeftButton);
    // The proposal must not decline text that is already declined.
    QCOMPARE(card.field(u"ClientDirector"_s)->text(), u"Генерального директора Петрова Петра Петровича"_s);
    QVERIFY(fakes.messages.shown.isEmpty());
}

// The firm card shares the editor's use of the БИК directory: a typed БИК
// fills the bank, a closed bank is marked.
void TestFirmForms::bankFromTheDirectory()
{
    TestDatabase db;
    FakeSeams fakes;
    TPersonalDataForm card(db.connection(), fakes.seams());
    // The directory is filled after the card is built and still found on typing, so the lookup
    // reads the store when the БИК is entered.
    QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    QVERIFY(BankStore(db.connection()).replaceAll(banks));
    QLineEdit *bik = card.field(u"BIK"_s);
    // Types the БИК key by key. Once the third sample bank's БИК is complete, its name and
    // correspondent account must fill in.
    QTest::keyClicks(bik, banks.at(2).bik);
    QCOMPARE(card.field(u"BankName"_s)->text(), u"АО \"ТЕСТБАНК-3\", пгт Ильский"_s);
    QCOMPARE(card.field(u"CorAccount"_s)->text(), banks.at(2).corAccount);
    bik->clear();
    // A БИК the test expects to belong to a closed bank. The field then carries a problem text
    // mentioning "закрыт" and is left in place.
    QTest::keyClicks(bik, u"044525999"_s);
    QVERIFY(card.requisites()->problemOf(bik).contains(u"закрыт"_s));
}

// QTEST_MAIN, unlike the GUI-less store test, because these tests build widgets.
QTEST_MAIN(TestFirmForms)
#include "tst_firm_forms.moc"
