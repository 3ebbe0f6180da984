// The requisites editor alone, offscreen: its fields as the column table
// names and bounds them, the record through it, the marks, the make-equal
// buttons and the places a card fills.
#include "requisites/forms/requisites_editor.h"

#include "banks/bank_import.h"
#include "registers/typed_length.h"
#include "requisites/forms/card_look.h"
#include "support/ed807_fixture.h"
#include "support/test_database.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

class TestRequisitesEditor : public QObject
{
    Q_OBJECT

private slots:
    void fieldsFollowTheTable();
    void recordGoesThroughUnchanged();
    void marksFollowTheBik();
    void bankDirectoryFillsAndMarks();
    void equalButtons();
    void cardPlaces();
    void genderChoice_data();
    void genderChoice();
    void signatoryAndRegistrationRows();
    void newMarks_data();
    void newMarks();
};

void TestRequisitesEditor::fieldsFollowTheTable()
{
    QStringList notices;
    RequisitesEditor editor([&notices](const QString &notice) { notices.append(notice); });
    QList<QWidget *> expectedOrder;
    for (const PartyColumn &column : partyColumns()) {
        if (column.input == RequisiteInput::Gender) {
            // Chosen, not typed.
            QCOMPARE(editor.field(column.field), nullptr);
            QCOMPARE(editor.genderChoice()->objectName(), QString::fromUtf16(column.name));
            expectedOrder.append(editor.genderChoice());
            continue;
        }
        QLineEdit *field = editor.field(column.field);
        QVERIFY(field);
        QCOMPARE(field->objectName(), QString::fromUtf16(column.name));
        QCOMPARE(editor.field(QString::fromUtf16(column.name)), field);
        QCOMPARE(qobject_cast<const TypedLengthValidator *>(field->validator())->maxLength(), column.typedLength);
        expectedOrder.append(field);
    }
    // The Tab key goes as the fields stand: the left column, then the right.
    QStringList tabNames;
    for (const QWidget *widget : editor.tabOrder())
        tabNames.append(widget->objectName());
    QCOMPARE(tabNames, (QStringList{u"FullName"_s, u"Address"_s, u"FaktAddress"_s, u"PostAddress"_s,
                                    u"ClientDirector"_s, u"ClientBasis"_s, u"DirMark"_s, u"AttorneyNumber"_s,
                                    u"AttorneyDate"_s, u"SignatoryGender"_s, u"INNKPP"_s, u"OGRN"_s, u"OKATO"_s,
                                    u"OKPO"_s, u"EgripDate"_s, u"CertificateSeries"_s, u"CertificateNumber"_s,
                                    u"CertificateDate"_s, u"Phone"_s, u"Fax"_s, u"EMAIL"_s, u"BankAccount"_s,
                                    u"BankName"_s, u"CorAccount"_s, u"BIK"_s}));
    std::sort(expectedOrder.begin(), expectedOrder.end());
    QList<QWidget *> everyField = editor.tabOrder();
    std::sort(everyField.begin(), everyField.end());
    QCOMPARE(everyField, expectedOrder);
    QCOMPARE(editor.field(u"Firm"_s), nullptr);

    // A paste cut to fit is told through the card.
    editor.field(&PartyRecord::phone)->insert(QString(60, u'7'));
    QCOMPARE(editor.field(&PartyRecord::phone)->text(), QString(50, u'7'));
    QTRY_COMPARE(notices, QStringList{CardFields::cutNotice(50, 50, 60)});
}

void TestRequisitesEditor::recordGoesThroughUnchanged()
{
    RequisitesEditor editor({});
    PartyRecord party;
    int n = 0;
    for (const PartyColumn &column : partyColumns())
        party.*column.field = QString::fromUtf16(column.name) + u' ' + QString(300, QChar(char16_t(u'А' + n++)));
    party.signatoryGender = u"ж"_s;
    editor.setParty(party);
    const PartyRecord back = editor.party();
    for (const PartyColumn &column : partyColumns())
        QCOMPARE(back.*column.field, party.*column.field);
    editor.clear();
    for (const PartyColumn &column : partyColumns()) {
        if (column.input == RequisiteInput::Gender)
            QCOMPARE(editor.genderChoice()->currentIndex(), 0);
        else
            QVERIFY(editor.field(column.field)->text().isEmpty());
    }
    QCOMPARE(editor.party().signatoryGender, QString());
}

void TestRequisitesEditor::marksFollowTheBik()
{
    RequisitesEditor editor({});
    QLineEdit *account = editor.field(&PartyRecord::account);
    account->setText(u"40702810200000012345"_s);
    QCOMPARE(editor.problemOf(account), QString());
    // Right for this БИК, wrong for another: the mark follows the БИК.
    editor.field(&PartyRecord::bik)->setText(u"044525225"_s);
    QCOMPARE(editor.problemOf(account), QString());
    editor.field(&PartyRecord::bik)->setText(u"044525226"_s);
    QVERIFY2(editor.problemOf(account).contains(u"БИК 044525226"_s), qPrintable(editor.problemOf(account)));
    QCOMPARE(account->toolTip(), editor.problemOf(account));
    editor.field(&PartyRecord::bik)->setText(u"044525225"_s);
    QCOMPARE(editor.problemOf(account), QString());
    QCOMPARE(account->toolTip(), QString());
    // Fields without a check are never marked.
    editor.field(&PartyRecord::okpo)->setText(u"не код"_s);
    QCOMPARE(editor.problemOf(editor.field(&PartyRecord::okpo)), QString());
}

// The БИК directory behind the bank fields: nothing without an imported
// directory; then a typed or pasted БИК fills what is empty, and the
// fields that disagree, or a closed bank, are marked beside the key check.
void TestRequisitesEditor::bankDirectoryFillsAndMarks()
{
    TestDatabase db;
    RequisitesEditor editor({});
    editor.useBankDirectory(db.connection());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QLineEdit *bik = editor.field(&PartyRecord::bik);
    QLineEdit *bank = editor.field(&PartyRecord::bank);
    QLineEdit *cor = editor.field(&PartyRecord::corAccount);
    QLineEdit *account = editor.field(&PartyRecord::account);
    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    const BankEntry &second = banks.at(1); // 044525301, АО "ТЕСТБАНК-2", г. Москва

    // No directory yet: typing a БИК fills and marks nothing.
    QTest::keyClicks(bik, second.bik);
    QCOMPARE(bank->text(), QString());
    QCOMPARE(cor->text(), QString());
    QCOMPARE(editor.problemOf(bik), QString());
    cor->setText(u"30101810400000000225"_s);
    QVERIFY(!editor.problemOf(cor).contains(u"справочник"_s));
    editor.clear();

    QTemporaryDir dir;
    const QString path = dir.filePath(u"ed807.xml"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks), Ed807Fixture::Encoding::Windows1251));
    file.close();
    QVERIFY(BankImport::importFile(db.connection(), path));

    // Typed: the empty fields take the directory's bank, nothing is marked.
    bik->setFocus();
    QTest::keyClicks(bik, second.bik);
    QCOMPARE(bank->text(), u"АО \"ТЕСТБАНК-2\", г. Москва"_s);
    QCOMPARE(cor->text(), second.corAccount);
    for (QLineEdit *field : {bik, bank, cor})
        QCOMPARE(editor.problemOf(field), QString());

    // Pasted over a filled card: what the user wrote stays, and is marked
    // where the directory says otherwise.
    bik->clear();
    bank->setText(u"ПАО Другой банк"_s);
    cor->setText(second.corAccount);
    QApplication::clipboard()->setText(banks.at(4).bik);
    bik->paste();
    QCOMPARE(bik->text(), banks.at(4).bik);
    QCOMPARE(bank->text(), u"ПАО Другой банк"_s);
    QCOMPARE(cor->text(), second.corAccount);
    QVERIFY2(editor.problemOf(bank).startsWith(u"Банк не совпадает со справочником БИК"_s),
             qPrintable(editor.problemOf(bank)));
    QVERIFY2(editor.problemOf(cor).contains(u"к/с не совпадает со справочником БИК"_s), qPrintable(editor.problemOf(cor)));
    QVERIFY(editor.problemOf(cor).contains(banks.at(4).corAccount));
    QCOMPARE(cor->toolTip(), editor.problemOf(cor));
    // Set right, the marks go.
    bank->setText(u"АО «Тестбанк-5»"_s);
    cor->setText(banks.at(4).corAccount);
    QCOMPARE(editor.problemOf(bank), QString());
    QCOMPARE(editor.problemOf(cor), QString());

    // Pasted into an empty card: filled as when typed.
    editor.clear();
    QApplication::clipboard()->setText(banks.at(5).bik);
    bik->paste();
    QCOMPARE(bank->text(), banks.at(5).cardName());
    QCOMPARE(cor->text(), banks.at(5).corAccount);

    // The account key check stays beside the directory's word.
    account->setText(u"40702810200000012345"_s);
    QVERIFY2(editor.problemOf(account).contains(u"контрольный ключ"_s), qPrintable(editor.problemOf(account)));

    // A closed bank is marked on its БИК; a bank without a correspondent
    // account leaves "К/с" empty.
    editor.clear();
    QTest::keyClicks(bik, u"044525999"_s);
    QVERIFY2(editor.problemOf(bik).contains(u"закрыт"_s), qPrintable(editor.problemOf(bik)));
    QCOMPARE(bank->text(), u"КБ «ЗАКРЫТЫЙ» (ООО), г. Москва"_s);
    editor.clear();
    QCOMPARE(editor.problemOf(bik), QString());
    QTest::keyClicks(bik, u"044525000"_s);
    QCOMPARE(bank->text(), u"ГУ БАНКА РОССИИ ПО ЦФО, г. Москва"_s);
    QCOMPARE(cor->text(), QString());
    QCOMPARE(editor.problemOf(cor), QString());
    // A БИК the directory does not know.
    editor.clear();
    QTest::keyClicks(bik, u"044525111"_s);
    QCOMPARE(bank->text(), QString());
    QVERIFY(editor.problemOf(bik).contains(u"нет в справочнике"_s));

    // A loaded record is marked but never filled: stored values stay as
    // they were.
    PartyRecord stored;
    stored.bik = second.bik;
    stored.corAccount = u"30101810400000000225"_s;
    editor.setParty(stored);
    QCOMPARE(bank->text(), QString());
    QCOMPARE(editor.party().bank, QString());
    QVERIFY(editor.problemOf(cor).contains(u"к/с не совпадает со справочником БИК"_s));
}

void TestRequisitesEditor::equalButtons()
{
    RequisitesEditor editor({});
    const QList<std::pair<QToolButton *, QString>> buttons = {{editor.phoneFaxButton(), u"EqualBtn1"_s},
                                                              {editor.actualAddressButton(), u"EqualBtn2"_s},
                                                              {editor.postalAddressButton(), u"EqualBtn3"_s}};
    for (const auto &[button, name] : buttons) {
        QCOMPARE(button->objectName(), name);
        QCOMPARE(button->toolTip(), u"Приравнять"_s);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->autoRaise());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    editor.field(&PartyRecord::legalAddress)->setText(u"Москва"_s);
    editor.postalAddressButton()->click();
    QCOMPARE(editor.field(&PartyRecord::postalAddress)->text(), u"Москва"_s);
    editor.field(&PartyRecord::fax)->setText(u"222"_s);
    editor.phoneFaxButton()->click();
    QCOMPARE(editor.field(&PartyRecord::phone)->text(), u"222"_s);
}

void TestRequisitesEditor::cardPlaces()
{
    RequisitesEditor editor({});
    auto *name = new QLineEdit(&editor);
    editor.head()->addWidget(name);
    auto *button = new QToolButton(&editor);
    editor.addToCaption(&PartyRecord::email, button);
    auto *city = new QLineEdit(&editor);
    editor.addBeside(&PartyRecord::innKpp,
                     CardLook::captioned(CardLook::captionLine(CardLook::caption(u"Город:"_s, &editor)), city), 2, 1);
    editor.resize(800, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const auto top = [&editor](QWidget *widget) { return widget->mapTo(&editor, QPoint()).y(); };
    const auto left = [&editor](QWidget *widget) { return widget->mapTo(&editor, QPoint()).x(); };
    QLineEdit *fullName = editor.field(&PartyRecord::fullName);
    QLineEdit *email = editor.field(&PartyRecord::email);
    QLineEdit *innKpp = editor.field(&PartyRecord::innKpp);
    // The head above the full name, in the left column.
    QVERIFY(top(name) < top(fullName));
    QCOMPARE(left(name), left(fullName));
    // The button on the e-mail's caption line, at its right end.
    QVERIFY(top(button) < top(email));
    QVERIFY(left(button) > left(email));
    // The box beside ИНН/КПП on its row, a third of it.
    QCOMPARE(top(city), top(innKpp));
    QVERIFY(left(city) > left(innKpp));
    QVERIFY(city->width() < innKpp->width());
}

// "Пол подписанта": by the name, "м" or "ж"; anything else stored reads as
// "by the name". What was stored comes back untouched until another gender
// is chosen.
void TestRequisitesEditor::genderChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("chosen");   // the item chosen then
    QTest::addColumn<QString>("saved"); // after that choice
    QTest::newRow("by the name") << QString() << u"по ФИО"_s << 2 << u"ж"_s;
    QTest::newRow("male") << u"м"_s << u"мужской"_s << 0 << QString();
    QTest::newRow("female") << u"ж"_s << u"женский"_s << 1 << u"м"_s;
    QTest::newRow("capital") << u"Ж"_s << u"женский"_s << 0 << QString();
    QTest::newRow("unknown") << u"x"_s << u"по ФИО"_s << 1 << u"м"_s;
}

void TestRequisitesEditor::genderChoice()
{
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    RequisitesEditor editor({});
    editor.genderChoice()->setCurrentIndex(1);
    PartyRecord party;
    party.signatoryGender = stored;
    editor.setParty(party);
    QTEST(editor.genderChoice()->currentText(), "shown");
    QCOMPARE(editor.party().signatoryGender, stored);
    editor.genderChoice()->setCurrentIndex(chosen);
    QTEST(editor.party().signatoryGender, "saved");
}

// The power of attorney and the gender under the signatory; a sole
// trader's registration under the codes.
void TestRequisitesEditor::signatoryAndRegistrationRows()
{
    RequisitesEditor editor({});
    editor.resize(850, 500);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const auto top = [&editor](QWidget *widget) { return widget->mapTo(&editor, QPoint()).y(); };
    const auto left = [&editor](QWidget *widget) { return widget->mapTo(&editor, QPoint()).x(); };
    QLineEdit *signature = editor.field(&PartyRecord::signature);
    QLineEdit *number = editor.field(&PartyRecord::attorneyNumber);
    QLineEdit *date = editor.field(&PartyRecord::attorneyDate);
    QVERIFY(top(number) > top(signature));
    QCOMPARE(left(number), left(signature));
    QCOMPARE(top(date), top(number));
    QCOMPARE(top(editor.genderChoice()), top(number));
    QVERIFY(left(date) < left(editor.genderChoice()));
    QLineEdit *ogrn = editor.field(&PartyRecord::ogrn);
    QLineEdit *sheet = editor.field(&PartyRecord::egripDate);
    QVERIFY(top(sheet) > top(ogrn));
    QVERIFY(top(sheet) < top(editor.field(&PartyRecord::phone)));
    QCOMPARE(left(sheet), left(ogrn));
    for (QString PartyRecord::*member :
         {&PartyRecord::certificateSeries, &PartyRecord::certificateNumber, &PartyRecord::certificateDate})
        QCOMPARE(top(editor.field(member)), top(sheet));
    // Every field fits the card's width.
    for (QWidget *widget : editor.tabOrder())
        QVERIFY2(left(widget) + widget->width() <= editor.width(), qPrintable(widget->objectName()));
}

void TestRequisitesEditor::newMarks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem"); // part of the reason; empty: no mark
    QTest::newRow("organisation without КПП") << u"INNKPP"_s << u"7707083893"_s << u"КПП не указан"_s;
    QTest::newRow("organisation with КПП") << u"INNKPP"_s << u"7707083893/773601001"_s << QString();
    QTest::newRow("sole trader has none") << u"INNKPP"_s << u"500100732259"_s << QString();
    QTest::newRow("sheet's date right") << u"EgripDate"_s << u"12.03.2024"_s << QString();
    QTest::newRow("sheet's date wrong") << u"EgripDate"_s << u"12/03/2024"_s << u"ДД.ММ.ГГГГ"_s;
    QTest::newRow("certificate's date wrong") << u"CertificateDate"_s << u"31.04.2012"_s << u"ДД.ММ.ГГГГ"_s;
    QTest::newRow("attorney's date wrong") << u"AttorneyDate"_s << u"10.13.2026"_s << u"ДД.ММ.ГГГГ"_s;
    QTest::newRow("attorney's number unchecked") << u"AttorneyNumber"_s << u"б/н"_s << QString();
}

void TestRequisitesEditor::newMarks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    RequisitesEditor editor({});
    QLineEdit *edit = editor.field(field);
    QVERIFY(edit);
    edit->setText(value);
    const QString marked = editor.problemOf(edit);
    if (problem.isEmpty())
        QCOMPARE(marked, QString());
    else
        QVERIFY2(marked.contains(problem), qPrintable(marked));
    edit->clear();
    QCOMPARE(editor.problemOf(edit), QString());
}

QTEST_MAIN(TestRequisitesEditor)
#include "tst_requisites_editor.moc"
