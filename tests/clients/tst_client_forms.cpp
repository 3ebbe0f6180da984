// The client windows driven offscreen: the register, the card with its
// categories, clipboard fill, equalisers, letter and checks, and the
// category window.
#include "clients/forms/client_edit_form.h"
#include "clients/forms/client_manager_form.h"
#include "clients/forms/group_manager_form.h"

#include "banks/bank_import.h"
#include "clients/client_messages.h"
#include "clients/client_store.h"
#include "info/mail_link.h"
#include "registers/typed_length.h"
#include "requisites/forms/requisites_editor.h"
#include "requisites/forms/signatory_assist.h"
#include "data/ado_query.h"
#include "support/ed807_fixture.h"
#include "support/fake_seams.h"
#include "support/tab_chain.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The register with a scripted modal runner: each window shown runs the
// next step of the script instead of blocking.
struct Clients
{
    Clients()
        : form(db.connection(), fakes.seams())
    {
        form.setModalRunner([this](QDialog &dialog) {
            shownWindows.append(dialog.objectName());
            if (!steps.isEmpty())
                steps.dequeue()(dialog);
        });
    }

    TClientEditForm &card() { return *form.editForm(); }
    QStringList entries() const
    {
        QStringList out;
        for (int row = 0; row < form.ClientListBox->count(); ++row)
            out.append(form.ClientListBox->item(row)->text());
        return out;
    }
    void select(const QString &name)
    {
        const auto found = form.ClientListBox->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        form.ClientListBox->setCurrentItem(found.first());
    }

    TestDatabase db;
    FakeSeams fakes;
    TClientManagerForm form;
    QQueue<std::function<void(QDialog &)>> steps;
    QStringList shownWindows;
};

// A requisite field of the card, from the editor it shares with the firm
// card.
QLineEdit *requisite(TClientEditForm &card, QString PartyRecord::*member)
{
    return card.requisites()->field(member);
}

void setInnKpp(TestDatabase &db, int id, const QString &code)
{
    AdoQuery query(db.connection());
    query.setText(u"UPDATE Клиенты SET ИННКПП=:ИННКПП WHERE ID=:ID"_s);
    query.paramByName(u"ИННКПП"_s).setValue(code);
    query.paramByName(u"ID"_s).setValue(id);
    query.execSql();
}

int activeClients(TestDatabase &db)
{
    AdoQuery query(db.connection());
    query.setText(u"SELECT ID FROM Клиенты WHERE Активно=True"_s);
    query.open();
    return query.recordCount();
}

} // namespace

class TestClientForms : public QObject
{
    Q_OBJECT

private slots:
    void listShowsActiveClientsSortedWithCount();
    void searchAndNextDoNotWrap();
    void searchFindsTheInn();
    void sameInnWarnsAndMayStillSave_data();
    void sameInnWarnsAndMayStillSave();
    void deletedClientsShownAndRestored();
    void cardFillsTheBankFromTheDirectory();
    void deletingAUsedCategorySaysWhatHappens();
    void createThroughTheCard();
    void createRefusals_data();
    void createRefusals();
    void createdNameIsTrimmed();
    void editKeepsTheNotes();
    void categoryGoneMeansNoSelection();
    void groupManagerRefill_data();
    void groupManagerRefill();
    void deleteAsksAndDeactivatesNamesakes();
    void restrictedListHasNoDelete();
    void cardLayout();
    void typedLengthOnlyBoundsTyping();
    void pasteIsCutToFit();
    void typedApostropheIsSwallowed();
    void equalisers_data();
    void equalisers();
    void mailLink();
    void mailLinkRefusesWhatIsNoAddress_data();
    void mailLinkRefusesWhatIsNoAddress();
    void fillFromTheClipboard();
    void fillKeepsWhatTheTextLacksAndUndoes_data();
    void fillKeepsWhatTheTextLacksAndUndoes();
    void fillProposesTheSignatory_data();
    void fillProposesTheSignatory();
    void proposeButton_data();
    void proposeButton();
    void oneLineClipboardShowsTheSample();
    void requisitesAreMarked_data();
    void requisitesAreMarked();
    void loadDataSplits_data();
    void loadDataSplits();

    void categoriesCreateRenameDelete();
    void categoryDialogs_data();
    void categoryDialogs();
    void categoryNamesAreTrimmed();
    void f1OpensTheManual();
};

void TestClientForms::listShowsActiveClientsSortedWithCount()
{
    Clients c;
    c.db.addClient(u"ромашка"_s);
    c.db.addClient(u"Астра"_s);
    c.db.addClient(u"Бегония"_s, 0, false);
    c.db.addClient(u"Берёза"_s);
    c.form.ClientSearch->setText(u"xyz"_s);
    c.form.loadList();
    QCOMPARE(c.entries(), (QStringList{u"Астра"_s, u"Берёза"_s, u"ромашка"_s}));
    QCOMPARE(c.form.StatusPanel->text(), u"Всего клиентов:  3"_s);
    QVERIFY(c.form.ClientSearch->text().isEmpty());
    QCOMPARE(c.form.windowTitle(), u"Клиенты"_s);
}

void TestClientForms::searchAndNextDoNotWrap()
{
    Clients c;
    c.db.addClient(u"Abc"_s);
    c.db.addClient(u"Cab"_s);
    c.db.addClient(u"Xyz"_s);
    c.form.loadList();
    QTest::keyClicks(c.form.ClientSearch, u"ab"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Abc"_s);
    c.form.NextSearch->click();
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Cab"_s);
    c.form.NextSearch->click();
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Cab"_s);
    QTest::keyClick(c.form.ClientSearch, Qt::Key_Backspace, Qt::ControlModifier);
    QVERIFY(c.form.ClientSearch->text().isEmpty());
}

// The search field takes an ИНН as well as a part of the name; "далее"
// goes on through both.
void TestClientForms::searchFindsTheInn()
{
    Clients c;
    setInnKpp(c.db, c.db.addClient(u"Альфа"_s), u"5024000000/502401001"_s);
    setInnKpp(c.db, c.db.addClient(u"Сбербанк"_s), u"7707083893/773601001"_s);
    setInnKpp(c.db, c.db.addClient(u"Ромашка"_s), u"770708"_s);
    c.db.addClient(u"Лютик"_s);
    c.form.loadList();
    QTest::keyClicks(c.form.ClientSearch, u"7707083893"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Сбербанк"_s);
    // The КПП is not the ИНН: the selection stays.
    c.form.ClientSearch->clear();
    c.form.ClientListBox->setCurrentRow(0);
    c.form.ClientSearch->setText(u"773601001"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Альфа"_s);
    // A part of an ИНН, then the next client with it.
    c.form.ClientSearch->clear();
    QTest::keyClicks(c.form.ClientSearch, u"77070"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Ромашка"_s);
    c.form.NextSearch->click();
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Сбербанк"_s);
    // The name, as before.
    c.form.ClientSearch->clear();
    c.form.ClientSearch->setText(u"лют"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Лютик"_s);
    // A client created through the card is found by its ИНН at once.
    c.db.addGroup(u"Покупатели"_s);
    c.steps.enqueue([&c](QDialog &) {
        c.card().ClientOrganization->setText(u"Василёк"_s);
        requisite(c.card(), &PartyRecord::innKpp)->setText(u"500100732259"_s);
        c.card().OKBtnClick();
    });
    c.form.NewBtnClick();
    c.form.ClientListBox->setCurrentRow(0);
    c.form.ClientSearch->clear();
    QTest::keyClicks(c.form.ClientSearch, u"500100732259"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Василёк"_s);
}

void TestClientForms::sameInnWarnsAndMayStillSave_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning"); // empty: saved without a word
    QTest::addColumn<bool>("answer");
    QTest::newRow("new, same ИНН and КПП, saved anyway")
        << false << u"7707083893/773601001"_s
        << u"Клиент с ИНН 7707083893/773601001 уже есть: «Сбербанк».\nВсё равно сохранить?"_s << true;
    QTest::newRow("new, same ИНН and КПП, not saved")
        << false << u"7707083893/773601001"_s
        << u"Клиент с ИНН 7707083893/773601001 уже есть: «Сбербанк».\nВсё равно сохранить?"_s << false;
    QTest::newRow("new, ИНН alone meets both")
        << false << u"7707083893"_s
        << u"Клиент с ИНН 7707083893 уже есть: «Сбербанк», «Сбер, филиал».\nВсё равно сохранить?"_s << true;
    QTest::newRow("new branch: another КПП") << false << u"7707083893/784243002"_s << QString() << true;
    QTest::newRow("new, another ИНН") << false << u"7707083894/773601001"_s << QString() << true;
    QTest::newRow("edit, taking another's ИНН")
        << true << u"7707083893/784243001"_s
        << u"Клиент с ИНН 7707083893/784243001 уже есть: «Сбер, филиал».\nВсё равно сохранить?"_s << false;
    QTest::newRow("edit, keeping its own ИНН") << true << u"5024000000"_s << QString() << true;
}

void TestClientForms::sameInnWarnsAndMayStillSave()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(bool, answer);
    Clients c;
    c.db.addGroup(u"Покупатели"_s);
    setInnKpp(c.db, c.db.addClient(u"Сбербанк"_s, 1), u"7707083893/773601001"_s);
    setInnKpp(c.db, c.db.addClient(u"Сбер, филиал"_s, 1), u"7707083893/784243001"_s);
    setInnKpp(c.db, c.db.addClient(u"Сбер удалённый"_s, 1, false), u"7707083893/784243002"_s);
    const int own = c.db.addClient(u"Лютик"_s, 1);
    setInnKpp(c.db, own, u"5024000000"_s);
    c.form.loadList();
    c.fakes.messages.answers.enqueue(answer);
    int result = -1;
    c.steps.enqueue([&](QDialog &) {
        TClientEditForm &card = c.card();
        if (!editing)
            card.ClientOrganization->setText(u"Новый"_s);
        requisite(card, &PartyRecord::innKpp)->setText(typed);
        card.OKBtnClick();
        result = card.result();
        if (card.result() != QDialog::Accepted)
            card.reject();
    });
    if (editing) {
        c.select(u"Лютик"_s);
        c.form.EditBtnClick();
    } else {
        c.form.NewBtnClick();
    }
    const int saved = [&] {
        AdoQuery query(c.db.connection());
        query.setText(u"SELECT ID FROM Клиенты WHERE ИННКПП=:ИННКПП AND Организация IN ('Новый', 'Лютик')"_s);
        query.paramByName(u"ИННКПП"_s).setValue(typed);
        query.open();
        return query.recordCount();
    }();
    if (warning.isEmpty()) {
        QVERIFY(c.fakes.messages.shown.isEmpty());
        QCOMPARE(saved, 1);
        QCOMPARE(result, int(QDialog::Accepted));
        return;
    }
    QCOMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().kind, u"question"_s);
    QCOMPARE(c.fakes.messages.shown.first().caption, u"Сообщение"_s);
    QCOMPARE(c.fakes.messages.shown.first().text, warning);
    QCOMPARE(saved, answer ? 1 : 0);
    // Not saved: the card stayed open with what was typed.
    QCOMPARE(result, answer ? int(QDialog::Accepted) : 0);
}

void TestClientForms::deletedClientsShownAndRestored()
{
    Clients c;
    c.db.addClient(u"Астра"_s);
    const int gone = c.db.addClient(u"Бегония"_s, 0, false);
    setInnKpp(c.db, gone, u"500100732259"_s);
    c.db.addClient(u"Астра"_s, 0, false); // an active client has its name now
    c.form.loadList();
    QVERIFY(!c.form.RestoreBtn->isVisibleTo(&c.form));
    QCOMPARE(c.entries(), QStringList{u"Астра"_s});

    c.form.ShowDeleted->setChecked(true);
    QVERIFY(c.form.RestoreBtn->isVisibleTo(&c.form));
    QCOMPARE(c.entries(), (QStringList{u"Астра"_s, u"Астра (удалён)"_s, u"Бегония (удалён)"_s}));
    QCOMPARE(c.form.StatusPanel->text(), u"Всего клиентов:  1, удалённых: 2"_s);
    // Found by its ИНН too.
    QTest::keyClicks(c.form.ClientSearch, u"5001007"_s);
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Бегония (удалён)"_s);
    QVERIFY(c.form.RestoreBtn->isEnabled());
    // Neither edited nor deleted as it is.
    c.form.EditBtnClick();
    c.form.DeleteBtnClick();
    QVERIFY(c.shownWindows.isEmpty());
    QVERIFY(c.fakes.messages.shown.isEmpty());

    c.form.RestoreBtn->click();
    QCOMPARE(c.entries(), (QStringList{u"Астра"_s, u"Астра (удалён)"_s, u"Бегония"_s}));
    QCOMPARE(c.form.ClientListBox->currentItem()->text(), u"Бегония"_s);
    QVERIFY(!c.form.RestoreBtn->isEnabled());
    QVERIFY(ClientStore(c.db.connection()).byName(u"Бегония"_s));

    // The deleted namesake of an active client is refused with the reason.
    c.select(u"Астра (удалён)"_s);
    c.form.RestoreBtn->click();
    QCOMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().text, ClientMessages::duplicateClient());
    QCOMPARE(activeClients(c.db), 2);

    c.form.ShowDeleted->setChecked(false);
    QCOMPARE(c.entries(), (QStringList{u"Астра"_s, u"Бегония"_s}));
    QCOMPARE(c.form.StatusPanel->text(), u"Всего клиентов:  2"_s);
}

// The client card shares the editor's use of the БИК directory.
void TestClientForms::cardFillsTheBankFromTheDirectory()
{
    Clients c;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bik.zip"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QList<BankEntry> banks = Ed807Fixture::sampleBanks();
    file.write(Ed807Fixture::zip({{u"ED807.xml"_s, Ed807Fixture::encoded(Ed807Fixture::directoryXml(banks),
                                                                        Ed807Fixture::Encoding::Windows1251)}}));
    file.close();
    QVERIFY(BankImport::importFile(c.db.connection(), path));
    c.card().prepareNew();
    QTest::keyClicks(requisite(c.card(), &PartyRecord::bik), banks.at(0).bik);
    QCOMPARE(requisite(c.card(), &PartyRecord::bank)->text(), u"АО \"ТЕСТБАНК-1\", г. Москва"_s);
    QCOMPARE(requisite(c.card(), &PartyRecord::corAccount)->text(), banks.at(0).corAccount);
}

void TestClientForms::deletingAUsedCategorySaysWhatHappens()
{
    TestDatabase db;
    FakeSeams fakes;
    TGroupManagerForm form(db.connection(), fakes.seams());
    const int group = db.addGroup(u"Покупатели"_s);
    db.addClient(u"Ромашка"_s, group);
    db.addClient(u"Лютик"_s, group);
    db.addClient(u"Астра"_s, group, false);
    form.loadList();
    form.GroupListBox->setCurrentRow(0);
    fakes.messages.answers.enqueue(false);
    form.DeleteBtnClick();
    QCOMPARE(fakes.messages.shown.last().caption, u"Удаление группы"_s);
    const QString question = fakes.messages.shown.last().text;
    QVERIFY2(question.startsWith(u"В категории «Покупатели» 3 клиента."_s), qPrintable(question));
    QVERIFY(question.contains(u"без категории"_s));
    QVERIFY(question.endsWith(u"Вы действительно хотите удалить группу?"_s));
    QCOMPARE(form.GroupListBox->count(), 1); // No: nothing deleted
    fakes.messages.answers.enqueue(true);
    form.DeleteBtnClick();
    QCOMPARE(form.GroupListBox->count(), 0);
}

void TestClientForms::createThroughTheCard()
{
    Clients c;
    c.db.addGroup(u"Покупатели"_s);
    c.db.addClient(u"Астра"_s);
    c.form.loadList();
    c.steps.enqueue([&c](QDialog &) {
        TClientEditForm &card = c.card();
        QCOMPARE(card.windowTitle(), u"Создание Клиента"_s);
        QCOMPARE(card.OKBtn->text(), u"Создать"_s);
        // The only category is chosen already.
        QCOMPARE(card.ClientGroup->currentText(), u"Покупатели"_s);
        card.ClientOrganization->setText(u"Ромашка"_s);
        requisite(card, &PartyRecord::phone)->setText(u"111"_s);
        card.OKBtnClick();
        QCOMPARE(card.result(), int(QDialog::Accepted));
    });
    c.form.NewBtnClick();
    QCOMPARE(c.shownWindows, QStringList{u"TClientEditForm"_s});
    QCOMPARE(c.entries(), (QStringList{u"Астра"_s, u"Ромашка"_s}));
    QCOMPARE(c.form.StatusPanel->text(), u"Всего клиентов:  2"_s);
    const auto stored = ClientStore(c.db.connection()).byName(u"Ромашка"_s);
    QVERIFY(stored);
    QCOMPARE(stored->fullName, u"Ромашка"_s);
    QCOMPARE(stored->phone, u"111"_s);
    QVERIFY(c.fakes.messages.shown.isEmpty());
}

void TestClientForms::createRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chooseGroup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("no name") << QString() << true << u"warning"_s << ClientMessages::incomplete();
    QTest::newRow("no category") << u"Новый"_s << false << u"warning"_s << ClientMessages::incomplete();
    QTest::newRow("duplicate") << u"Астра"_s << true << u"information"_s << ClientMessages::duplicateClient();
    QTest::newRow("only blanks") << u"    "_s << true << u"warning"_s << ClientMessages::incomplete();
    QTest::newRow("duplicate with blanks around") << u" Астра  "_s << true << u"information"_s
                                                  << ClientMessages::duplicateClient();
}

void TestClientForms::createRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, chooseGroup);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    Clients c;
    c.db.addGroup(u"Покупатели"_s);
    c.db.addGroup(u"Поставщики"_s);
    c.db.addClient(u"Астра"_s);
    c.form.loadList();
    c.steps.enqueue([&](QDialog &) {
        TClientEditForm &card = c.card();
        QCOMPARE(card.ClientGroup->currentIndex(), -1); // two categories: none chosen
        card.ClientOrganization->setText(name);
        if (chooseGroup)
            card.ClientGroup->setCurrentIndex(0);
        card.setResult(QDialog::Rejected);
        card.OKBtnClick();
        QCOMPARE(card.result(), int(QDialog::Rejected));
    });
    c.form.NewBtnClick();
    QCOMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().kind, kind);
    QCOMPARE(c.fakes.messages.shown.first().caption, u"Сообщение"_s);
    QCOMPARE(c.fakes.messages.shown.first().text, text);
    QCOMPARE(activeClients(c.db), 1);
}

void TestClientForms::createdNameIsTrimmed()
{
    Clients c;
    c.db.addGroup(u"Покупатели"_s);
    c.db.addClient(u"Астра"_s);
    c.form.loadList();
    c.steps.enqueue([&c](QDialog &) {
        c.card().ClientOrganization->setText(u"  Ромашка \t"_s);
        c.card().OKBtnClick();
        QCOMPARE(c.card().result(), int(QDialog::Accepted));
    });
    c.form.NewBtnClick();
    QCOMPARE(c.entries(), (QStringList{u"Астра"_s, u"Ромашка"_s}));
    const auto stored = ClientStore(c.db.connection()).byName(u"Ромашка"_s);
    QVERIFY(stored);
    QCOMPARE(stored->fullName, u"Ромашка"_s);
}

void TestClientForms::editKeepsTheNotes()
{
    Clients c;
    const int group = c.db.addGroup(u"Покупатели"_s);
    c.db.addGroup(u"Поставщики"_s);
    const int id = c.db.addClient(u"Астра"_s, group);
    AdoQuery notes(c.db.connection());
    notes.setText(u"UPDATE Клиенты SET Контакты=:n WHERE ID=:ID"_s);
    notes.paramByName(u"n"_s).setValue(u"звонить\r\nпосле обеда"_s);
    notes.paramByName(u"ID"_s).setValue(id);
    notes.execSql();
    c.form.loadList();
    for (int round = 0; round < 2; ++round) {
        c.select(u"Астра"_s);
        c.steps.enqueue([&c, round](QDialog &) {
            TClientEditForm &card = c.card();
            QCOMPARE(card.windowTitle(), u"Редактирование Клиента"_s);
            QCOMPARE(card.OKBtn->text(), u"Сохранить"_s);
            QCOMPARE(card.ClientGroup->currentText(), u"Покупатели"_s);
            QCOMPARE(card.ClientContacts, u"звонить\r\nпосле обеда"_s);
            requisite(card, &PartyRecord::fax)->setText(u"22%1"_s.arg(round));
            card.OKBtnClick();
            QCOMPARE(card.result(), int(QDialog::Accepted));
        });
        c.form.EditBtnClick();
    }
    const auto stored = ClientStore(c.db.connection()).byId(id);
    QCOMPARE(stored->contacts, u"звонить\r\nпосле обеда"_s);
    QCOMPARE(stored->fax, u"221"_s);
    QCOMPARE(stored->groupId, group);

    // No selection: nothing opens.
    c.form.ClientListBox->clearSelection();
    c.form.ClientListBox->setCurrentItem(nullptr);
    c.shownWindows.clear();
    c.form.EditBtnClick();
    QVERIFY(c.shownWindows.isEmpty());
}

void TestClientForms::categoryGoneMeansNoSelection()
{
    Clients c;
    const int group = c.db.addGroup(u"Покупатели"_s);
    c.db.addGroup(u"Поставщики"_s);
    c.db.addClient(u"Астра"_s, group);
    AdoQuery remove(c.db.connection());
    remove.setText(u"DELETE FROM Группы WHERE ID=:ID"_s);
    remove.paramByName(u"ID"_s).setValue(group);
    remove.execSql();
    c.form.loadList();
    c.select(u"Астра"_s);
    c.steps.enqueue([&c](QDialog &) {
        TClientEditForm &card = c.card();
        QCOMPARE(card.ClientGroup->currentIndex(), -1);
        card.setResult(QDialog::Rejected);
        card.OKBtnClick();
        QCOMPARE(card.result(), int(QDialog::Rejected));
    });
    c.form.EditBtnClick();
    QCOMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().text, ClientMessages::incomplete());
}

void TestClientForms::groupManagerRefill_data()
{
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<QString>("selected");
    QTest::newRow("one category in the end") << QStringList{u"Оптовики"_s} << u"Оптовики"_s;
    QTest::newRow("two categories") << QStringList{u"розница"_s, u"Оптовики"_s} << QString();
}

void TestClientForms::groupManagerRefill()
{
    QFETCH(QStringList, created);
    QFETCH(QString, selected);
    Clients c;
    c.steps.enqueue([&](QDialog &) {
        TClientEditForm &card = c.card();
        QCOMPARE(card.ClientGroup->count(), 0);
        c.steps.enqueue([&](QDialog &dialog) {
            auto &groups = static_cast<TGroupManagerForm &>(dialog);
            groups.loadList();
            for (const QString &name : created) {
                c.fakes.input.answers.enqueue(name);
                groups.NewBtnClick();
            }
        });
        card.GroupManagerBtnClick();
        QCOMPARE(card.ClientGroup->count(), created.size());
        QCOMPARE(card.ClientGroup->currentText(), selected);
        if (created.size() == 2) {
            QCOMPARE(card.ClientGroup->itemText(0), u"Оптовики"_s);
            QCOMPARE(card.ClientGroup->itemText(1), u"розница"_s);
        }
    });
    c.form.NewBtnClick();
    QCOMPARE(c.shownWindows, (QStringList{u"TClientEditForm"_s, u"TGroupManagerForm"_s}));
}

void TestClientForms::deleteAsksAndDeactivatesNamesakes()
{
    Clients c;
    c.db.addClient(u"Астра"_s);
    c.db.addClient(u"Астра"_s);
    c.db.addClient(u"Берёза"_s);
    c.form.loadList();
    QCOMPARE(c.form.StatusPanel->text(), u"Всего клиентов:  3"_s);
    c.select(u"Астра"_s);
    c.fakes.messages.answers.enqueue(false);
    c.form.DeleteBtnClick();
    QCOMPARE(activeClients(c.db), 3);
    QCOMPARE(c.fakes.messages.shown.last().caption, u"Подтверждение удаления"_s);
    QCOMPARE(c.fakes.messages.shown.last().text, u"Вы действительно хотите удалить Клиента?"_s);
    c.fakes.messages.answers.enqueue(true);
    c.form.DeleteBtnClick();
    QCOMPARE(activeClients(c.db), 1);
    QCOMPARE(c.entries(), QStringList{u"Берёза"_s});
    QCOMPARE(c.form.StatusPanel->text(), u"Всего клиентов:  1"_s);
}

void TestClientForms::restrictedListHasNoDelete()
{
    Clients c;
    c.db.addClient(u"Астра"_s);
    c.form.setDeleteAllowed(false);
    c.form.show();
    QVERIFY(!c.form.DeleteBtn->isVisible());
    c.select(u"Астра"_s);
    c.form.DeleteBtnClick();
    QVERIFY(c.fakes.messages.shown.isEmpty());
    QCOMPARE(activeClients(c.db), 1);
}

void TestClientForms::cardLayout()
{
    Clients c;
    TClientEditForm &card = c.card();
    QCOMPARE(card.size(), QSize(850, 520));
    using P = PartyRecord;
    const QList<std::tuple<QString P::*, QString>> colours = {
        {&P::fullName, u"#ffefe6"_s},   {&P::legalAddress, u"#ffffdf"_s}, {&P::actualAddress, u"#ffffdf"_s},
        {&P::postalAddress, u"#ffffdf"_s}, {&P::director, u"#f0f8ff"_s},  {&P::basis, u"#f0f8ff"_s},
        {&P::signature, u"#f0f8ff"_s},  {&P::innKpp, u"#f2f2f2"_s},       {&P::ogrn, u"#f2f2f2"_s},
        {&P::okato, u"#f2f2f2"_s},      {&P::okpo, u"#f2f2f2"_s},         {&P::phone, u"#ffffdf"_s},
        {&P::fax, u"#ffffdf"_s},        {&P::email, u"#ffffdf"_s},        {&P::account, u"#f0fff0"_s},
        {&P::bank, u"#f0fff0"_s},       {&P::corAccount, u"#f0fff0"_s},   {&P::bik, u"#f0fff0"_s}};
    QCOMPARE(card.ClientOrganization->palette().color(QPalette::Base).name(), u"#ffefe6"_s);
    for (const auto &[member, colour] : colours)
        QCOMPARE(requisite(card, member)->palette().color(QPalette::Base).name(), colour);
    QCOMPARE(card.ClientGroup->palette().color(QPalette::Base).name(), u"#ffefe6"_s);
    QCOMPARE(card.FillCardBtn->size(), QSize(41, 41));
    QCOMPARE(card.FillCardBtn->toolTip(), u"Заполнить данными из буфера обмена"_s);
    const RequisitesEditor &requisites = *card.requisites();
    for (QToolButton *equal :
         {requisites.phoneFaxButton(), requisites.actualAddressButton(), requisites.postalAddressButton()})
        QCOMPARE(equal->toolTip(), u"Приравнять"_s);
    QCOMPARE(card.SendBtn->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(card.CancelBtn->text(), u"Отмена"_s);
    QVERIFY(card.OKBtn->isDefault());
    QStringList captions;
    for (const QLabel *label : card.findChildren<QLabel *>())
        captions.append(label->text());
    for (const QString &caption : {u"Полное наименование организации:"_s, u"Юридический адрес:"_s,
                                   u"Фактический адрес: "_s, u"Почтовый адрес: "_s, u"В лице:"_s, u"на основании:"_s,
                                   u"ФИО руководителя для подписи:"_s, u"ИНН/КПП:"_s, u"ОГРН:"_s, u"ОКАТО:"_s,
                                   u"ОКПО:"_s, u"Телефон:"_s, u"Факс:"_s, u"E-mail:"_s, u"Р/с:"_s, u"Банк:"_s,
                                   u"К/с:"_s, u"БИК:"_s, u"Доверенность №:"_s, u"Пол подписанта:"_s,
                                   u"Лист ЕГРИП от:"_s, u"Свид-во ИП: серия"_s})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
    QVERIFY(captions.contains(u"<span style=\"color:red\">*</span> Клиент:"_s));
    QVERIFY(captions.contains(u"<span style=\"color:red\">*</span> Категория:"_s));
    // The Tab key skips "Сообщение" and the make-equal buttons.
    QCOMPARE(tabChain(card.ClientOrganization),
             (QStringList{u"ClientOrganization"_s, u"ClientGroup"_s, u"GroupManagerBtn"_s, u"FullName"_s,
                          u"Address"_s, u"FaktAddress"_s, u"PostAddress"_s, u"ClientDirector"_s, u"ClientBasis"_s,
                          u"DirMark"_s, u"AttorneyNumber"_s, u"AttorneyDate"_s, u"SignatoryGender"_s,
                          u"FillCardBtn"_s, u"INNKPP"_s, u"OGRN"_s, u"OKATO"_s, u"OKPO"_s, u"EgripDate"_s,
                          u"CertificateSeries"_s, u"CertificateNumber"_s, u"CertificateDate"_s, u"Phone"_s,
                          u"Fax"_s, u"EMAIL"_s, u"BankAccount"_s, u"BankName"_s, u"CorAccount"_s, u"BIK"_s,
                          u"OKBtn"_s, u"CancelBtn"_s}));
}

void TestClientForms::typedLengthOnlyBoundsTyping()
{
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    QTest::keyClicks(card.ClientOrganization, QString(60, u'z'));
    QCOMPARE(card.ClientOrganization->text().size(), 50);
    QTest::keyClicks(requisite(card, &PartyRecord::innKpp), QString(60, u'1'));
    QCOMPARE(requisite(card, &PartyRecord::innKpp)->text().size(), 50);
    QTest::keyClicks(requisite(card, &PartyRecord::ogrn), QString(260, u'1'));
    QCOMPARE(requisite(card, &PartyRecord::ogrn)->text().size(), 255);
    // Put there by the program: kept whole, and still editable.
    card.ClientOrganization->setText(QString(70, u'Ж'));
    QCOMPARE(card.ClientOrganization->text().size(), 70);
    card.ClientOrganization->setFocus();
    card.ClientOrganization->end(false);
    QTest::keyClick(card.ClientOrganization, Qt::Key_Backspace);
    QCOMPARE(card.ClientOrganization->text().size(), 69);
    QTest::keyClicks(card.ClientOrganization, u"q"_s);
    QCOMPARE(card.ClientOrganization->text().size(), 69);
}

void TestClientForms::pasteIsCutToFit()
{
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    card.show();
    card.ClientOrganization->setFocus();
    // What a paste does: the clipboard's text inserted at the caret.
    card.ClientOrganization->insert(QString(73, u'Ю'));
    QCOMPARE(card.ClientOrganization->text(), QString(50, u'Ю'));
    QTRY_COMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().kind, u"information"_s);
    QCOMPARE(c.fakes.messages.shown.first().caption, u"Сообщение"_s);
    QCOMPARE(c.fakes.messages.shown.first().text, CardFields::cutNotice(50, 50, 73));
    QVERIFY(c.fakes.messages.shown.first().text.contains(u"вставлено 50 из 73"_s));

    // Into the middle of a text, replacing a selection: what fits goes in
    // where the caret is.
    c.fakes.messages.shown.clear();
    QLineEdit *phone = requisite(card, &PartyRecord::phone);
    phone->setText(u"+7 (495) 000-00-00, доб. 1"_s); // 26 of 50
    phone->setSelection(20, 6);                       // "доб. 1"
    phone->insert(u"добавочный номер 12345 или 67890 и ещё 11111"_s);
    QCOMPARE(phone->text(), u"+7 (495) 000-00-00, добавочный номер 12345 или 678"_s);
    QCOMPARE(phone->cursorPosition(), 50);
    QTRY_COMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().text, CardFields::cutNotice(50, 30, 44));

    // A full field takes nothing and says so; the text stays.
    c.fakes.messages.shown.clear();
    phone->end(false);
    phone->insert(u"123"_s);
    QCOMPARE(phone->text(), u"+7 (495) 000-00-00, добавочный номер 12345 или 678"_s);
    QTRY_COMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().text, CardFields::cutNotice(50, 0, 3));
}

void TestClientForms::typedApostropheIsSwallowed()
{
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    QTest::keyClicks(card.ClientOrganization, u"O'Neil"_s);
    QCOMPARE(card.ClientOrganization->text(), u"ONeil"_s);
    QTest::keyClicks(requisite(card, &PartyRecord::fullName), u"O'Neil"_s);
    QCOMPARE(requisite(card, &PartyRecord::fullName)->text(), u"O'Neil"_s);
}

void TestClientForms::equalisers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("before"); // phone, fax, legal, actual, postal
    QTest::addColumn<QStringList>("after");
    QTest::newRow("phone to fax") << 1 << QStringList{u"1"_s, u"2"_s, {}, {}, {}} << QStringList{u"1"_s, u"1"_s, {}, {}, {}};
    QTest::newRow("fax to phone") << 1 << QStringList{{}, u"2"_s, {}, {}, {}} << QStringList{u"2"_s, u"2"_s, {}, {}, {}};
    QTest::newRow("both empty") << 1 << QStringList{{}, {}, {}, {}, {}} << QStringList{{}, {}, {}, {}, {}};
    QTest::newRow("legal to actual") << 2 << QStringList{{}, {}, u"L"_s, u"A"_s, {}} << QStringList{{}, {}, u"L"_s, u"L"_s, {}};
    QTest::newRow("empty legal to actual") << 2 << QStringList{{}, {}, {}, u"A"_s, {}} << QStringList{{}, {}, {}, {}, {}};
    QTest::newRow("actual to postal") << 3 << QStringList{{}, {}, u"L"_s, u"A"_s, u"P"_s} << QStringList{{}, {}, u"L"_s, u"A"_s, u"A"_s};
    QTest::newRow("legal to postal") << 3 << QStringList{{}, {}, u"L"_s, {}, u"P"_s} << QStringList{{}, {}, u"L"_s, {}, u"L"_s};
}

void TestClientForms::equalisers()
{
    QFETCH(int, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    Clients c;
    TClientEditForm &card = c.card();
    QList<QLineEdit *> fields;
    for (QString PartyRecord::*member : {&PartyRecord::phone, &PartyRecord::fax, &PartyRecord::legalAddress,
                                         &PartyRecord::actualAddress, &PartyRecord::postalAddress})
        fields.append(requisite(card, member));
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setText(before.at(i));
    const RequisitesEditor &requisites = *card.requisites();
    (button == 1   ? requisites.phoneFaxButton()
     : button == 2 ? requisites.actualAddressButton()
                   : requisites.postalAddressButton())
        ->click();
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields.at(i)->text(), after.at(i));
}

void TestClientForms::mailLink()
{
    Clients c;
    TClientEditForm &card = c.card();
    // Characters that end a body or start another field when glued in raw.
    const QString user = u"Иванов & Сын #1 100%0d+"_s;
    card.setUserFullName(user);
    card.SendBtnClick();
    QVERIFY(c.fakes.shell.opened.isEmpty());
    requisite(card, &PartyRecord::email)->setText(u"client@пример.рф"_s);
    card.SendBtnClick();
    QVERIFY(c.fakes.messages.shown.isEmpty());
    QCOMPARE(c.fakes.shell.opened.size(), 1);
    const QUrl opened = c.fakes.shell.opened.first();
    QCOMPARE(opened, TClientEditForm::mailLink(u"client@пример.рф"_s, user));
    QVERIFY(opened.isValid());
    QCOMPARE(opened.scheme(), u"mailto"_s);
    QCOMPARE(opened.path(), u"client@пример.рф"_s);
    QVERIFY(!opened.hasFragment());
    // Through the text a mail program is handed, and back.
    const QUrlQuery query(QUrl(opened.toString(QUrl::FullyEncoded), QUrl::StrictMode));
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Сообщение"_s);
    QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
             u"Здравствуйте!\r\r\r\r\r\rС уважением,\r"_s + user);

    // Several addresses go to every one of them.
    c.fakes.shell.opened.clear();
    requisite(card, &PartyRecord::email)->setText(u"a@x.ru; b@y.ru"_s);
    card.SendBtnClick();
    QCOMPARE(c.fakes.shell.opened.size(), 1);
    QCOMPARE(c.fakes.shell.opened.first().path(), u"a@x.ru,b@y.ru"_s);
}

void TestClientForms::mailLinkRefusesWhatIsNoAddress_data()
{
    QTest::addColumn<QString>("email");
    QTest::newRow("fields glued on") << u"info@x.ru?attach=/etc/passwd&bcc=spy@y.ru"_s;
    QTest::newRow("a second field") << u"info@x.ru&cc=spy@y.ru"_s;
    QTest::newRow("a fragment") << u"info@x.ru#top"_s;
    QTest::newRow("an escape") << u"info%40x.ru"_s;
    QTest::newRow("no at sign") << u"офис ромашки"_s;
    QTest::newRow("blank inside") << u"info @x.ru"_s;
    QTest::newRow("a line break") << u"info@x.ru\r\nbcc: spy@y.ru"_s;
    QTest::newRow("an empty address in a list") << u"a@x.ru,,b@y.ru"_s;
}

void TestClientForms::mailLinkRefusesWhatIsNoAddress()
{
    QFETCH(QString, email);
    Clients c;
    TClientEditForm &card = c.card();
    card.setUserFullName(u"Иванов Иван"_s);
    requisite(card, &PartyRecord::email)->setText(email);
    card.SendBtnClick();
    QVERIFY(c.fakes.shell.opened.isEmpty());
    QCOMPARE(c.fakes.messages.shown.size(), 1);
    QCOMPARE(c.fakes.messages.shown.first().kind, u"warning"_s);
    QCOMPARE(c.fakes.messages.shown.first().caption, u"Сообщение"_s);
    QCOMPARE(c.fakes.messages.shown.first().text, MailLink::notAnAddress(email));
    QVERIFY(!TClientEditForm::mailLink(email, u"Иванов Иван"_s).isValid());
}

void TestClientForms::fillFromTheClipboard()
{
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    requisite(card, &PartyRecord::director)->setText(u"директора"_s);
    card.ClientContacts = u"заметки"_s;
    const QString longName = u"Общество с ограниченной ответственностью \"%1\""_s.arg(QString(60, u'Ю'));
    c.fakes.clipboard.content = longName + u"\r\nИНН 7707083893\r\nТел.: 111\r\nДиректор: Петров П.П.\r\n"_s;
    card.FillCardBtnClick();
    QVERIFY(c.fakes.messages.shown.isEmpty());
    QCOMPARE(card.ClientOrganization->text(), u"ООО «%1»"_s.arg(QString(60, u'Ю')));
    // The full name spells the legal form out; the short one keeps it short.
    QCOMPARE(requisite(card, &PartyRecord::fullName)->text(),
             u"Общество с ограниченной ответственностью «%1»"_s.arg(QString(60, u'Ю')));
    QCOMPARE(requisite(card, &PartyRecord::innKpp)->text(), u"7707083893"_s); // no KPP: no slash
    QCOMPARE(requisite(card, &PartyRecord::phone)->text(), u"111"_s);
    // The director's name for signature, as a signature reads.
    QCOMPARE(requisite(card, &PartyRecord::signature)->text(), u"П.П. Петров"_s);
    QCOMPARE(requisite(card, &PartyRecord::basis)->text(), u"Устава"_s);
    QCOMPARE(requisite(card, &PartyRecord::bik)->text(), QString());
    // Left alone.
    QCOMPARE(requisite(card, &PartyRecord::director)->text(), u"директора"_s);
    QCOMPARE(card.ClientContacts, u"заметки"_s);
}

// A card filled in part; a text naming some of its fields. Each row: the
// field, what it held, what it holds after the fill.
void TestClientForms::fillKeepsWhatTheTextLacksAndUndoes_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("after"); // "Field=value" for every field that was filled before or after
    const QString text = u"ООО «Лютик»\r\nИНН 7707083893\r\nТел.: 111-22-33\r\nр/с 40702810938000000001 в ПАО Сбербанк\r\n"_s;
    QTest::newRow("text names some fields")
        << text
        << QStringList{u"ClientOrganization=ООО «Лютик»"_s,
                       u"FullName=Общество с ограниченной ответственностью «Лютик»"_s, u"INNKPP=7707083893"_s,
                       u"Phone=111-22-33"_s, u"BankAccount=40702810938000000001"_s, u"BankName=ПАО Сбербанк"_s,
                       u"Fax=222"_s, u"EMAIL=old@example.ru"_s, u"BIK=044525225"_s,
                       u"Address=190000, Санкт-Петербург"_s, u"ClientBasis=Устава"_s};
    QTest::newRow("text without a name keeps the name")
        << u"КПП 773601001\r\nФакс: 333\r\n"_s
        << QStringList{u"ClientOrganization=Старое"_s, u"FullName=ООО «Старое»"_s, u"INNKPP=7701234560/773601001"_s,
                       u"Phone=000"_s, u"Fax=333"_s, u"EMAIL=old@example.ru"_s, u"BIK=044525225"_s,
                       u"BankName=Старый банк"_s, u"Address=190000, Санкт-Петербург"_s, u"ClientBasis=Устава"_s};
}

void TestClientForms::fillKeepsWhatTheTextLacksAndUndoes()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, after);
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    QVERIFY(!card.UndoFillBtn->isVisibleTo(&card));
    const QStringList before = {u"ClientOrganization=Старое"_s, u"FullName=ООО «Старое»"_s,
                                u"INNKPP=7701234560"_s, u"Phone=000"_s, u"Fax=222"_s, u"EMAIL=old@example.ru"_s,
                                u"BIK=044525225"_s, u"BankName=Старый банк"_s, u"Address=190000, Санкт-Петербург"_s};
    const auto fieldNamed = [&card](const QString &name) {
        return name == u"ClientOrganization" ? card.ClientOrganization : card.requisites()->field(name);
    };
    for (const QString &pair : before)
        fieldNamed(pair.section(u'=', 0, 0))->setText(pair.section(u'=', 1));
    const auto everyField = [&] {
        QStringList filled;
        QList<QLineEdit *> fields = {card.ClientOrganization};
        for (QWidget *widget : card.requisites()->tabOrder())
            fields.append(qobject_cast<QLineEdit *>(widget));
        for (QLineEdit *field : fields) {
            if (field && !field->text().isEmpty())
                filled.append(field->objectName() + u'=' + field->text());
        }
        filled.sort();
        return filled;
    };
    const QStringList filledBefore = everyField();

    c.fakes.clipboard.content = pasted;
    card.FillCardBtnClick();
    QStringList expected = after;
    expected.sort();
    QCOMPARE(everyField(), expected);
    QVERIFY(card.UndoFillBtn->isVisibleTo(&card));

    // One "Отменить" takes the whole fill back.
    QTest::mouseClick(card.UndoFillBtn, Qt::LeftButton);
    QCOMPARE(everyField(), filledBefore);
    QVERIFY(!card.UndoFillBtn->isVisibleTo(&card));
}

void TestClientForms::fillProposesTheSignatory_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("director");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<QString>("signature");
    QTest::newRow("organisation")
        << u"ООО «Лютик»\r\nИНН 7707083893\r\nГенеральный директор: Иванов Иван Иванович\r\n"_s
        << u"Генерального директора Иванова Ивана Ивановича"_s << u"Устава"_s << u"И.И. Иванов"_s;
    QTest::newRow("woman director")
        << u"ЗАО «Лютик»\r\nДиректор: Смирнова Ольга Сергеевна\r\n"_s
        << u"Директора Смирновой Ольги Сергеевны"_s << u"Устава"_s << u"О.С. Смирнова"_s;
    // He signs himself: in no one's person; no certificate is issued since
    // 2017, so none is named unless entered.
    QTest::newRow("sole trader")
        << u"Индивидуальный предприниматель Липатов Иван Петрович\r\nИНН 780212345678\r\nОГРНИП 304780000000012\r\n"_s
        << QString() << u"ОГРНИП 304780000000012"_s << u"И.П. Липатов"_s;
}

void TestClientForms::fillProposesTheSignatory()
{
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    QVERIFY(card.signatoryAssist()->hasRules());
    QFETCH(QString, pasted);
    c.fakes.clipboard.content = pasted;
    card.FillCardBtnClick();
    QTEST(requisite(card, &PartyRecord::director)->text(), "director");
    QTEST(requisite(card, &PartyRecord::basis)->text(), "basis");
    QTEST(requisite(card, &PartyRecord::signature)->text(), "signature");
    QCOMPARE(requisite(card, &PartyRecord::innKpp)->text().contains(u'/'), false);

    // A second fill changes none of them once they are filled.
    requisite(card, &PartyRecord::director)->setText(u"своё"_s);
    card.FillCardBtnClick();
    QCOMPARE(requisite(card, &PartyRecord::director)->text(), u"своё"_s);
    QTEST(requisite(card, &PartyRecord::signature)->text(), "signature");
}

// "Предложить" over "В лице:", from what the card holds.
void TestClientForms::proposeButton_data()
{
    QTest::addColumn<QStringList>("typed"); // "Field=value"
    QTest::addColumn<QString>("director");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<QString>("signature");
    QTest::newRow("heading typed in the nominative")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Генеральный директор Иванов Иван Иванович"_s}
        << u"Генерального директора Иванова Ивана Ивановича"_s << u"Устава"_s << u"И.И. Иванов"_s;
    QTest::newRow("position typed, name for signature")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Президент"_s, u"DirMark=Петров Пётр Петрович"_s}
        << u"Президента Петрова Петра Петровича"_s << u"Устава"_s << u"Петров Пётр Петрович"_s;
    QTest::newRow("name for signature only")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"DirMark=Смирнова Ольга Сергеевна"_s}
        << u"Смирновой Ольги Сергеевны"_s << u"Устава"_s << u"Смирнова Ольга Сергеевна"_s;
    const QString certificate = u"Свидетельства о государственной регистрации физического лица в качестве "
                                u"индивидуального предпринимателя"_s;
    QTest::newRow("sole trader registered in 2024")
        << QStringList{u"FullName=ИП Сидоров Сергей Сергеевич"_s, u"INNKPP=780212345678"_s,
                       u"OGRN=324784700123456"_s, u"EgripDate=12.03.2024"_s}
        << QString() << u"листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s << u"С.С. Сидоров"_s;
    QTest::newRow("sole trader without the sheet's date")
        << QStringList{u"FullName=ИП Сидоров Сергей Сергеевич"_s, u"OGRN=324784700123456"_s}
        << QString() << u"ОГРНИП 324784700123456"_s << u"С.С. Сидоров"_s;
    QTest::newRow("sole trader with a certificate entered")
        << QStringList{u"FullName=ИП Сидоров Сергей Сергеевич"_s, u"OGRN=304770000123453"_s,
                       u"EgripDate=12.03.2024"_s, u"CertificateSeries=77"_s, u"CertificateNumber=012345678"_s,
                       u"CertificateDate=15.05.2012"_s}
        << QString() << certificate + u" серии 77 № 012345678 от 15.05.2012, ОГРНИП 304770000123453"_s
        << u"С.С. Сидоров"_s;
    QTest::newRow("sole trader's older proposal follows the sheet")
        << QStringList{u"FullName=ИП Сидоров Сергей Сергеевич"_s, u"OGRN=324784700123456"_s,
                       u"EgripDate=12.03.2024"_s,
                       u"ClientDirector=индивидуального предпринимателя Сидорова Сергея Сергеевича"_s,
                       u"ClientBasis="_s + certificate}
        << QString() << u"листа записи ЕГРИП от 12.03.2024 (ОГРНИП 324784700123456)"_s << u"С.С. Сидоров"_s;
    QTest::newRow("by power of attorney")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Коммерческий директор Орлов Дмитрий Юрьевич"_s,
                       u"AttorneyNumber=15"_s, u"AttorneyDate=10.01.2026"_s}
        << u"Коммерческого директора Орлова Дмитрия Юрьевича"_s << u"Доверенности № 15 от 10.01.2026"_s
        << u"Д.Ю. Орлов"_s;
    QTest::newRow("power of attorney over the charter proposed before")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Коммерческого директора Орлова Д.Ю."_s,
                       u"ClientBasis=Устава"_s, u"AttorneyNumber=№ 15"_s, u"AttorneyDate=10.01.2026"_s}
        << u"Коммерческого директора Орлова Д.Ю."_s << u"Доверенности № 15 от 10.01.2026"_s << QString();
    QTest::newRow("sole trader's representative by power of attorney")
        << QStringList{u"FullName=ИП Сидоров Сергей Сергеевич"_s, u"INNKPP=780212345678"_s,
                       u"ClientDirector=Управляющий Орлов Дмитрий Юрьевич"_s, u"AttorneyNumber=7"_s}
        << u"Управляющего Орлова Дмитрия Юрьевича"_s << u"Доверенности № 7"_s << u"Д.Ю. Орлов"_s;
    QTest::newRow("a woman the name does not tell, set on the card")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Директор Шульц А."_s, u"SignatoryGender=ж"_s}
        << u"Директора Шульц А."_s << u"Устава"_s << u"А. Шульц"_s;
    QTest::newRow("a man the name does not tell")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Директор Шульц А."_s}
        << u"Директора Шульца А."_s << u"Устава"_s << u"А. Шульц"_s;
    QTest::newRow("a basis the user wrote stays")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientBasis=Устава и решения совета № 3"_s,
                       u"AttorneyNumber=15"_s}
        << QString() << u"Устава и решения совета № 3"_s << QString();
    QTest::newRow("heading already in the genitive is not declined again")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Начальника отдела Иванова Ивана Ивановича"_s}
        << u"Начальника отдела Иванова Ивана Ивановича"_s << u"Устава"_s << QString();
    QTest::newRow("filled fields stay")
        << QStringList{u"FullName=ООО «Лютик»"_s, u"ClientDirector=Генерального директора Иванова И.И."_s,
                       u"ClientBasis=Доверенности № 5"_s, u"DirMark=Иванов И.И."_s}
        << u"Генерального директора Иванова И.И."_s << u"Доверенности № 5"_s << u"Иванов И.И."_s;
}

void TestClientForms::proposeButton()
{
    QFETCH(QStringList, typed);
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    for (const QString &pair : std::as_const(typed)) {
        if (pair.startsWith(u"SignatoryGender="_s)) {
            QComboBox *gender = card.requisites()->genderChoice();
            gender->setCurrentIndex(gender->findData(pair.section(u'=', 1)));
            continue;
        }
        card.requisites()->field(pair.section(u'=', 0, 0))->setText(pair.section(u'=', 1));
    }
    auto *button = card.findChild<QPushButton *>(u"ProposeSignatoryBtn"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTEST(requisite(card, &PartyRecord::director)->text(), "director");
    QTEST(requisite(card, &PartyRecord::basis)->text(), "basis");
    QTEST(requisite(card, &PartyRecord::signature)->text(), "signature");
    QVERIFY(c.fakes.messages.shown.isEmpty());
}

void TestClientForms::oneLineClipboardShowsTheSample()
{
    Clients c;
    TClientEditForm &card = c.card();
    card.prepareNew();
    c.fakes.clipboard.content = u"ООО «Лютик» ИНН 7707083893 КПП 773601001"_s;
    card.FillCardBtnClick();
    QCOMPARE(c.fakes.clipboard.content, RequisitesExtractor::Example());
    QCOMPARE(c.fakes.messages.shown.size(), 2);
    QCOMPARE(c.fakes.messages.shown.at(0).kind, u"information"_s);
    QCOMPARE(c.fakes.messages.shown.at(0).caption, u"Сообщение"_s);
    QCOMPARE(c.fakes.messages.shown.at(0).text,
             u"Буфер обмена не содержит реквизитов для автозаполнения.\n\nС целью демонстрации использования "
             "данной возможности,\nв качестве примера, в буфер обмена будут помещены реквизиты фирмы \"Ромашка\"."_s);
    QCOMPARE(c.fakes.messages.shown.at(1).caption, u"Содержимое буфера обмена"_s);
    QCOMPARE(c.fakes.messages.shown.at(1).text, RequisitesExtractor::Example());
    QCOMPARE(card.ClientOrganization->text(), u"ООО «РОМАШКА»"_s);
    QCOMPARE(requisite(card, &PartyRecord::innKpp)->text(), u"7701234560/770101001"_s);
    QCOMPARE(requisite(card, &PartyRecord::bank)->text(), u"«КРЕДИТ-ЦЕНТР» (ПАО) г. Москва"_s);
    // The sample's codes are all right: no field is marked.
    for (QString PartyRecord::*member : {&PartyRecord::innKpp, &PartyRecord::ogrn, &PartyRecord::bik,
                                         &PartyRecord::account, &PartyRecord::corAccount})
        QCOMPARE(card.requisites()->problemOf(requisite(card, member)), QString());
}

void TestClientForms::requisitesAreMarked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem"); // part of the reason; empty: no mark
    QTest::newRow("inn kpp right") << u"INNKPP"_s << u"7707083893/773601001"_s << QString();
    QTest::newRow("inn wrong") << u"INNKPP"_s << u"7707083894/773601001"_s << u"ИНН"_s;
    QTest::newRow("kpp wrong") << u"INNKPP"_s << u"7707083893/77360100"_s << u"КПП"_s;
    QTest::newRow("inn alone") << u"INNKPP"_s << u"770123456703"_s << QString();
    QTest::newRow("organisation without kpp") << u"INNKPP"_s << u"7707083893"_s << u"КПП не указан"_s;
    QTest::newRow("attorney's date wrong") << u"AttorneyDate"_s << u"31.02.2026"_s << u"ДД.ММ.ГГГГ"_s;
    QTest::newRow("record sheet's date right") << u"EgripDate"_s << u"12.03.2024"_s << QString();
    QTest::newRow("empty") << u"INNKPP"_s << QString() << QString();
    QTest::newRow("ogrn wrong") << u"OGRN"_s << u"1027700132196"_s << u"ОГРН"_s;
    QTest::newRow("ogrnip right") << u"OGRN"_s << u"304770000123453"_s << QString();
    QTest::newRow("bik short") << u"BIK"_s << u"04452522"_s << u"БИК"_s;
    QTest::newRow("account wrong") << u"BankAccount"_s << u"40702810200000012346"_s << u"БИК 044525225"_s;
    QTest::newRow("account right") << u"BankAccount"_s << u"40702810200000012345"_s << QString();
    QTest::newRow("cor account wrong") << u"CorAccount"_s << u"30101810400000000226"_s << u"контрольный ключ"_s;
}

void TestClientForms::requisitesAreMarked()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    Clients c;
    c.db.addGroup(u"Покупатели"_s);
    c.steps.enqueue([&](QDialog &) {
        TClientEditForm &card = c.card();
        requisite(card, &PartyRecord::bik)->setText(u"044525225"_s);
        auto *edit = card.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(u"0"_s); // a change, so that an empty value is checked again
        edit->setText(value);
        if (problem.isEmpty()) {
            QCOMPARE(card.requisites()->problemOf(edit), QString());
            QCOMPARE(edit->toolTip(), QString());
        } else {
            const QString marked = card.requisites()->problemOf(edit);
            QVERIFY2(marked.contains(problem), qPrintable(marked));
            QCOMPARE(edit->toolTip(), marked);
        }
        // A mark never stops the save.
        card.ClientOrganization->setText(u"Ромашка"_s);
        card.OKBtnClick();
        QCOMPARE(card.result(), int(QDialog::Accepted));
    });
    c.form.NewBtnClick();
    QCOMPARE(activeClients(c.db), 1);
}

void TestClientForms::loadDataSplits_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::newRow("slash") << u"7707083893/773601001"_s << u"7707083893"_s << u"773601001"_s;
    QTest::newRow("no slash: no КПП, never \"0\"") << u"7707083893"_s << u"7707083893"_s << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("two slashes") << u"7707083893/773601001/x"_s << u"7707083893"_s << u"773601001/x"_s;
}

void TestClientForms::loadDataSplits()
{
    QFETCH(QString, code);
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    Clients c;
    const int id = c.db.addClient(u"Астра"_s, 0, false);
    AdoQuery query(c.db.connection());
    query.setText(u"UPDATE Клиенты SET ИННКПП=:c, Банк=:b WHERE ID=:ID"_s);
    query.paramByName(u"c"_s).setValue(code);
    query.paramByName(u"b"_s).setValue(u"Лес"_s);
    query.paramByName(u"ID"_s).setValue(id);
    query.execSql();
    TClientEditForm &card = c.card();
    card.ID = id;
    QVERIFY(card.LoadData());
    QCOMPARE(card.INN, inn);
    QCOMPARE(card.KPP, kpp);
    QCOMPARE(card.recordId(), id);
    QCOMPARE(requisite(card, &PartyRecord::innKpp)->text(), code);
    QCOMPARE(requisite(card, &PartyRecord::bank)->text(), u"Лес"_s);
    QCOMPARE(card.ClientOrganization->text(), u"Астра"_s);
    QVERIFY(!card.isVisible());
}

void TestClientForms::categoriesCreateRenameDelete()
{
    TestDatabase db;
    FakeSeams fakes;
    TGroupManagerForm form(db.connection(), fakes.seams());
    db.addGroup(u"Покупатели"_s);
    form.loadList();
    QCOMPARE(form.windowTitle(), u"Категории клиентов"_s);
    QCOMPARE(form.StatusPanel->text(), u"Всего групп: 1"_s);

    fakes.input.answers.enqueue(u"Аптеки"_s);
    form.NewBtnClick();
    QCOMPARE(fakes.input.asked.last(), u"Новая группа|Наименование:|"_s);
    fakes.input.answers.enqueue(u"  Автобазы "_s);
    form.NewBtnClick();
    QCOMPARE(form.StatusPanel->text(), u"Всего групп: 3"_s);
    QCOMPARE(form.GroupListBox->item(1)->text(), u"Аптеки"_s);
    QCOMPARE(form.GroupListBox->currentItem()->text(), u"Автобазы"_s); // without the blanks around it

    form.GroupListBox->setCurrentRow(1);
    fakes.input.answers.enqueue(u"Ясли"_s);
    form.EditBtnClick();
    QCOMPARE(fakes.input.asked.last(), u"Переименование|Новое наименование:|Аптеки"_s);
    QCOMPARE(form.GroupListBox->item(2)->text(), u"Ясли"_s);
    QCOMPARE(form.StatusPanel->text(), u"Всего групп: 3"_s);

    form.GroupListBox->setCurrentRow(0);
    QCOMPARE(form.GroupListBox->currentItem()->text(), u"Автобазы"_s);
    fakes.messages.answers.enqueue(true);
    form.DeleteBtnClick();
    QCOMPARE(fakes.messages.shown.last().caption, u"Удаление группы"_s);
    QCOMPARE(fakes.messages.shown.last().text, u"Вы действительно хотите удалить группу?"_s);
    QCOMPARE(form.StatusPanel->text(), u"Всего групп: 2"_s);
    form.loadList();
    QCOMPARE(form.GroupListBox->count(), 2);
}

void TestClientForms::categoryDialogs_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("answer"); // empty: the dialog is cancelled
    QTest::addColumn<bool>("refused");
    QTest::newRow("create cancelled") << false << QString() << false;
    QTest::newRow("create duplicate other case") << false << u"ПОКУПАТЕЛИ"_s << true;
    QTest::newRow("rename cancelled") << true << QString() << false;
    QTest::newRow("rename case only") << true << u"ПОКУПАТЕЛИ"_s << true;
    QTest::newRow("rename onto another") << true << u"поставщики"_s << true;
    QTest::newRow("rename emptied") << true << u"\x01"_s << false;
}

void TestClientForms::categoryDialogs()
{
    QFETCH(bool, rename);
    QFETCH(QString, answer);
    QFETCH(bool, refused);
    TestDatabase db;
    FakeSeams fakes;
    TGroupManagerForm form(db.connection(), fakes.seams());
    db.addGroup(u"Покупатели"_s);
    db.addGroup(u"Поставщики"_s);
    form.loadList();
    form.GroupListBox->setCurrentRow(0);
    if (answer == u"\x01")
        fakes.input.answers.enqueue(QString());
    else if (!answer.isEmpty())
        fakes.input.answers.enqueue(answer);
    rename ? form.EditBtnClick() : form.NewBtnClick();
    QCOMPARE(fakes.input.asked.size(), 1);
    if (refused) {
        QCOMPARE(fakes.messages.shown.size(), 1);
        QCOMPARE(fakes.messages.shown.first().kind, u"warning"_s);
        QCOMPARE(fakes.messages.shown.first().caption, u"Ошибка"_s);
        QCOMPARE(fakes.messages.shown.first().text, u"Группа с данным наименованием уже существует!"_s);
    } else {
        QVERIFY(fakes.messages.shown.isEmpty());
    }
    form.loadList();
    QStringList names;
    for (int row = 0; row < form.GroupListBox->count(); ++row)
        names.append(form.GroupListBox->item(row)->text());
    QCOMPARE(names, (QStringList{u"Покупатели"_s, u"Поставщики"_s}));
}

void TestClientForms::categoryNamesAreTrimmed()
{
    TestDatabase db;
    FakeSeams fakes;
    TGroupManagerForm form(db.connection(), fakes.seams());
    db.addGroup(u"Покупатели"_s);
    form.loadList();
    const auto names = [&form] {
        QStringList out;
        for (int row = 0; row < form.GroupListBox->count(); ++row)
            out.append(form.GroupListBox->item(row)->text());
        return out;
    };

    fakes.input.answers.enqueue(u"   "_s);
    form.NewBtnClick();
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().caption, u"Ошибка"_s);
    QCOMPARE(fakes.messages.shown.first().text, ClientMessages::emptyGroupName());
    QCOMPARE(names(), QStringList{u"Покупатели"_s});

    fakes.messages.shown.clear();
    fakes.input.answers.enqueue(u"  Оптовики "_s);
    form.NewBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(names(), (QStringList{u"Оптовики"_s, u"Покупатели"_s}));
    QCOMPARE(form.StatusPanel->text(), u"Всего групп: 2"_s);

    form.GroupListBox->setCurrentRow(1);
    fakes.input.answers.enqueue(u"Покупатели "_s); // the same name once trimmed
    form.EditBtnClick();
    QVERIFY(fakes.messages.shown.isEmpty());
    form.loadList();
    QCOMPARE(names(), (QStringList{u"Оптовики"_s, u"Покупатели"_s}));
}

void TestClientForms::f1OpensTheManual()
{
    TestDatabase db;
    FakeSeams fakes;
    TGroupManagerForm form(db.connection(), fakes.seams());
    form.setProgramFolder(db.folder());
    form.show();
    QTest::keyClick(form.GroupListBox, Qt::Key_F1);
    QCOMPARE(fakes.shell.opened.size(), 1);
    QVERIFY2(fakes.shell.opened.first().toLocalFile().endsWith(u"Инструкция.doc"_s),
             qPrintable(fakes.shell.opened.first().toString()));
    QTest::keyClick(form.NewBtn, Qt::Key_F1);
    QCOMPARE(fakes.shell.opened.size(), 2);
}

QTEST_MAIN(TestClientForms)
#include "tst_client_forms.moc"
