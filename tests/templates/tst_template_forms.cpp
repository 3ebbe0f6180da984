// The template windows driven offscreen: the register, the card, the
// variable card and the standard variables, on a real database file.
#include "templates/forms/info_manager_form.h"
#include "templates/forms/info_pos_edit_form.h"
#include "items/item_store.h"

#include <QCheckBox>
#include "templates/forms/placeholder_label.h"
#include "templates/forms/standard_variables_form.h"
#include "templates/forms/var_field_form.h"
#include "templates/template_messages.h"
#include "templates/template_store.h"
#include "templates/variable_store.h"

#include "data/ado_query.h"
#include "documents/replacement_plan.h"
#include "documents/standard_placeholders.h"
#include "support/fake_seams.h"
#include "support/test_database.h"

#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

template <typename T>
QQueue<T> queued(std::initializer_list<T> items)
{
    QQueue<T> queue;
    for (const T &item : items)
        queue.enqueue(item);
    return queue;
}

// A register window over a database holding only the templates a test
// makes; every modal window is handed to `script` instead of blocking.
struct Register
{
    Register()
        : form(db.connection(), fakes.seams())
    {
        AdoQuery clear(db.connection());
        clear.setText(u"DELETE FROM Шаблоны"_s);
        clear.execSql();
        form.editForm()->setDocumentsFolder(dir.filePath(u"QV/"_s));
        form.setModalRunner([this](QDialog &dialog) {
            shown.append(dialog.windowTitle());
            if (script)
                script(dialog);
        });
    }

    QString file(const QString &name, const QByteArray &bytes = "document")
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    QStringList titles() const
    {
        QStringList out;
        for (int row = 0; row < form.ListBox->count(); ++row)
            out.append(form.ListBox->item(row)->text());
        return out;
    }

    void select(const QString &title)
    {
        const QList<QListWidgetItem *> found = form.ListBox->findItems(title, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        form.ListBox->setCurrentItem(found.first());
    }

    TInfoPosEditForm *card() const { return form.editForm(); }

    TestDatabase db;
    QTemporaryDir dir;
    FakeSeams fakes;
    TInfoManagerForm form;
    QStringList shown;
    std::function<void(QDialog &)> script;
};

} // namespace

class TestTemplateForms : public QObject
{
    Q_OBJECT

private slots:
    void emptyListCountsZero();
    void listIsSortedAndCounted();
    void searchNextAndClear();
    void createThroughTheCard();
    void createRefusals_data();
    void createRefusals();
    void renameAndReplaceTheDocument();
    void deleteAsksAndKeepsVariables();
    void deletingAUsedTemplateSaysWhatHappens();
    void earlySaveForAVariableThenCancel();
    void earlySaveRefusals_data();
    void earlySaveRefusals();
    void variableEditAndDelete();
    void openedDocumentGetsANumberedCopyWhileHeld();
    void titleSwallowsTheApostrophe();
    void documentWithoutPlaceholdersIsWarnedAbout_data();
    void documentWithoutPlaceholdersIsWarnedAbout();

    void codeFieldPutsTheCaretBetweenDollars();
    void valueListEditedThroughTheInputBox();
    void variableCardRefusals_data();
    void variableCardRefusals();
    void storedTextsSurviveAnUnchangedSave();
    void priceModeIsKeptWithTheTemplate();

    void openWritesIntoThePreparedFolder();
    void openRefusesAFolderNotOurOwn_data();
    void openRefusesAFolderNotOurOwn();
    void openThatTheSystemCannotDoIsTold();
    void editedCopyIsStoredOnSave_data();
    void editedCopyIsStoredOnSave();
    void copyNotKeptIsTold();
    void copyEditedAfterTheCardClosedIsFoundAgain();

    void standardVariablesCopyTheirText();
    void standardVariablesHover();
    void standardVariablesKeepTheLastPage();
    void standardVariablesAreWhatGenerationFills();
};

void TestTemplateForms::emptyListCountsZero()
{
    Register r;
    r.form.show();
    QCOMPARE(r.form.ListBox->count(), 0);
    QCOMPARE(r.form.StatusPanel->text(), u"Всего шаблонов:  0"_s);
    // Nothing selected: the commands do nothing.
    r.form.EditBtnClick();
    r.form.DeleteBtnClick();
    QVERIFY(r.shown.isEmpty());
    QVERIFY(r.fakes.messages.shown.isEmpty());
}

void TestTemplateForms::listIsSortedAndCounted()
{
    Register r;
    for (const QString &title : {u"счёт"_s, u"Акт"_s, u"Договор"_s, u"акт сверки"_s})
        r.db.addTemplate(title);
    r.form.show();
    QCOMPARE(r.titles(), (QStringList{u"Акт"_s, u"акт сверки"_s, u"Договор"_s, u"счёт"_s}));
    QCOMPARE(r.form.StatusPanel->text(), u"Всего шаблонов:  4"_s);
    QCOMPARE(r.form.ListBox->font().pixelSize(), 13);
}

void TestTemplateForms::searchNextAndClear()
{
    Register r;
    for (const QString &title : {u"Акт"_s, u"Договор аренды"_s, u"Договор поставки"_s, u"Счёт"_s})
        r.db.addTemplate(title);
    r.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.form));
    r.form.TitleSearch->setText(u"ДОГ"_s);
    QCOMPARE(r.form.ListBox->currentItem()->text(), u"Договор аренды"_s);
    QTest::mouseClick(r.form.NextSearch, Qt::LeftButton);
    QCOMPARE(r.form.ListBox->currentItem()->text(), u"Договор поставки"_s);
    QTest::mouseClick(r.form.NextSearch, Qt::LeftButton);
    QCOMPARE(r.form.ListBox->currentItem()->text(), u"Договор поставки"_s);
    r.form.TitleSearch->setText(u"накладная"_s);
    QCOMPARE(r.form.ListBox->currentItem()->text(), u"Договор поставки"_s);
    r.form.TitleSearch->setFocus();
    QTest::keyClick(r.form.TitleSearch, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(r.form.TitleSearch->text(), QString());
}

void TestTemplateForms::createThroughTheCard()
{
    Register r;
    QSignalSpy changed(&r.form, &TInfoManagerForm::templatesChanged);
    const QString path = r.file(u"Договор поставки.doc"_s, "the bytes");
    r.fakes.files.answers.enqueue(path);
    r.script = [&](QDialog &dialog) {
        auto *card = qobject_cast<TInfoPosEditForm *>(&dialog);
        QVERIFY(card);
        QCOMPARE(card->windowTitle(), u"Новый шаблон"_s);
        QCOMPARE(card->OKBtn->text(), u"Создать"_s);
        QVERIFY(card->RunFileBtn->isHidden());
        card->OpenFileBtnClick();
        QCOMPARE(card->Filename->text(), path);
        QCOMPARE(card->Title->text(), u"Договор поставки"_s);
        card->OKBtnClick();
        QCOMPARE(card->result(), int(QDialog::Accepted));
    };
    r.form.show();
    r.form.NewBtnClick();
    QCOMPARE(r.titles(), QStringList{u"Договор поставки"_s});
    QCOMPARE(r.form.ListBox->currentItem()->text(), u"Договор поставки"_s);
    QCOMPARE(r.form.StatusPanel->text(), u"Всего шаблонов:  1"_s);
    QCOMPARE(changed.count(), 1);
    const TemplateRecord stored = *TemplateStore(r.db.connection()).byTitle(u"Договор поставки"_s);
    QCOMPARE(stored.fileName, u"Договор поставки.doc"_s);
    QCOMPARE(TemplateStore(r.db.connection()).document(stored.id), QByteArray("the bytes"));
    QVERIFY(r.fakes.messages.shown.isEmpty());
}

void TestTemplateForms::createRefusals_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << u"Новый"_s << false << u"Сообщение"_s << TemplateMessages::incomplete();
    QTest::newRow("no title") << QString() << true << u"Сообщение"_s << TemplateMessages::incomplete();
    QTest::newRow("title taken") << u"ДОГОВОР"_s << true << u"Ошибка"_s << TemplateMessages::duplicateTitle();
}

void TestTemplateForms::createRefusals()
{
    QFETCH(QString, title);
    QFETCH(bool, chooseFile);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    Register r;
    r.db.addTemplate(u"Договор"_s);
    TInfoPosEditForm *card = r.card();
    card->prepareNew();
    if (chooseFile) {
        r.fakes.files.answers.enqueue(r.file(u"x.doc"_s));
        card->OpenFileBtnClick();
    }
    card->Title->setText(title);
    card->OKBtnClick();
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().caption, caption);
    QCOMPARE(r.fakes.messages.shown.first().text, message);
    QVERIFY(card->result() != QDialog::Accepted);
    QCOMPARE(TemplateStore(r.db.connection()).all().size(), 1);
}

void TestTemplateForms::renameAndReplaceTheDocument()
{
    Register r;
    const int id = r.db.addTemplate(u"Счёт"_s, "old", u"Счёт.doc"_s);
    // A file of the stored name in the current folder must not replace the
    // stored document: only a file chosen on the card does.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(r.dir.path());
    r.file(u"Счёт.doc"_s, "stranger");
    r.form.show();
    r.select(u"Счёт"_s);
    r.script = [&](QDialog &dialog) {
        auto *card = qobject_cast<TInfoPosEditForm *>(&dialog);
        QCOMPARE(card->windowTitle(), u"Редактирование шаблона"_s);
        QCOMPARE(card->OKBtn->text(), u"Сохранить"_s);
        QCOMPARE(card->Filename->text(), u"Счёт.doc"_s);
        QVERIFY(!card->RunFileBtn->isHidden());
        card->Title->setText(u"Счёт на оплату"_s);
        card->OKBtnClick();
    };
    r.form.EditBtnClick();
    QDir::setCurrent(previous);
    TemplateStore store(r.db.connection());
    QCOMPARE(store.byId(id)->title, u"Счёт на оплату"_s);
    QCOMPARE(store.document(id), QByteArray("old"));

    r.select(u"Счёт на оплату"_s);
    const QString replacement = r.file(u"Счёт-2024.docx"_s, "new");
    r.script = [&](QDialog &dialog) {
        auto *card = qobject_cast<TInfoPosEditForm *>(&dialog);
        r.fakes.files.answers.enqueue(replacement);
        card->OpenFileBtnClick();
        QCOMPARE(card->Title->text(), u"Счёт на оплату"_s); // a title is never overwritten
        card->OKBtnClick();
    };
    r.form.EditBtnClick();
    QCOMPARE(store.document(id), QByteArray("new"));
    QCOMPARE(store.byId(id)->fileName, u"Счёт-2024.docx"_s);
    QVERIFY(r.fakes.messages.shown.isEmpty());
}

void TestTemplateForms::deleteAsksAndKeepsVariables()
{
    Register r;
    const int id = r.db.addTemplate(u"Акт"_s);
    r.db.addTemplate(u"Договор"_s);
    r.db.addVariable(id, u"Срок"_s, u"$СРОК$"_s);
    QSignalSpy changed(&r.form, &TInfoManagerForm::templatesChanged);
    r.form.show();
    r.select(u"Акт"_s);
    r.fakes.messages.answers = queued({false, true});
    r.form.DeleteBtnClick();
    QCOMPARE(r.titles().size(), 2);
    r.form.DeleteBtnClick();
    QCOMPARE(r.titles(), QStringList{u"Договор"_s});
    QCOMPARE(r.form.StatusPanel->text(), u"Всего шаблонов:  1"_s);
    QCOMPARE(r.fakes.messages.shown.size(), 2);
    QCOMPARE(r.fakes.messages.shown.at(1).caption, u"Удаление"_s);
    QCOMPARE(r.fakes.messages.shown.at(1).text, u"Вы действительно хотите удалить шаблон?"_s);
    QVERIFY(!TemplateStore(r.db.connection()).byId(id));
    QCOMPARE(VariableStore(r.db.connection()).forTemplate(id).size(), 1);
    QCOMPARE(changed.count(), 1);
}

// A template contracts were made from: the question says how many and
// what becomes of them.
void TestTemplateForms::deletingAUsedTemplateSaysWhatHappens()
{
    Register r;
    const int id = r.db.addTemplate(u"Договор поставки"_s);
    const int firm = r.db.addFirm(u"Фирма"_s);
    const int client = r.db.addClient(u"Клиент"_s);
    for (int number = 1; number <= 3; ++number)
        r.db.addContract(firm, client, id, number, QDateTime::currentDateTime(), 100);
    r.form.show();
    r.select(u"Договор поставки"_s);
    r.fakes.messages.answers = queued({false});
    r.form.DeleteBtnClick();
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().caption, u"Удаление"_s);
    QCOMPARE(r.fakes.messages.shown.first().text,
             u"По шаблону «Договор поставки» составлено 3 договора. После удаления шаблона они пропадут из журнала "
             "и их документы нельзя будет сформировать; записи останутся в базе данных.\n"
             "Вы действительно хотите удалить шаблон?"_s);
    QVERIFY(TemplateStore(r.db.connection()).byId(id));
}

void TestTemplateForms::earlySaveForAVariableThenCancel()
{
    Register r;
    const QString path = r.file(u"Поставка.doc"_s, "bytes");
    r.script = [&](QDialog &dialog) {
        auto *card = qobject_cast<TInfoPosEditForm *>(&dialog);
        if (!card) {
            // The variable card, opened by "Добавить".
            auto *variable = qobject_cast<TVarFieldForm *>(&dialog);
            QVERIFY(variable);
            QCOMPARE(variable->windowTitle(), u"Новая переменная"_s);
            QCOMPARE(variable->OKBtn->text(), u"Создать"_s);
            QVERIFY(variable->Sample_ID > 0);
            variable->VarName->setText(u"Срок поставки"_s);
            variable->VarCode->setText(u"$СРОК$"_s);
            variable->OKBtnClick();
            return;
        }
        r.fakes.files.answers.enqueue(path);
        card->OpenFileBtnClick();
        card->AddBtnClick();
        QVERIFY(card->isEditMode());
        QCOMPARE(card->windowTitle(), u"Новый шаблон"_s);
        QCOMPARE(card->OKBtn->text(), u"Создать"_s);
        QVERIFY(card->RunFileBtn->isHidden());
        QCOMPARE(card->AddVariablesList->count(), 1);
        QCOMPARE(card->AddVariablesList->item(0)->text(), u"Срок поставки"_s);
        card->CancelBtn->click();
    };
    r.form.show();
    r.form.NewBtnClick();
    QCOMPARE(r.shown, (QStringList{u"Новый шаблон"_s, u"Новая переменная"_s}));
    QCOMPARE(r.titles(), QStringList{u"Поставка"_s});
    const TemplateRecord stored = *TemplateStore(r.db.connection()).byTitle(u"Поставка"_s);
    QCOMPARE(TemplateStore(r.db.connection()).document(stored.id), QByteArray("bytes"));
    const QList<VariableRecord> variables = VariableStore(r.db.connection()).forTemplate(stored.id);
    QCOMPARE(variables.size(), 1);
    QCOMPARE(variables.first().code, u"$СРОК$"_s);

    // The same card, saved after all, updates the template it made.
    TInfoPosEditForm *card = r.card();
    card->Title->setText(u"Поставка товара"_s);
    card->OKBtnClick();
    QCOMPARE(TemplateStore(r.db.connection()).all().size(), 1);
    QCOMPARE(TemplateStore(r.db.connection()).byId(stored.id)->title, u"Поставка товара"_s);
}

void TestTemplateForms::earlySaveRefusals_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << u"Новый"_s << QString() << TemplateMessages::incomplete();
    QTest::newRow("file gone") << u"Новый"_s << u"gone.doc"_s << TemplateMessages::incomplete();
    QTest::newRow("title taken") << u"договор"_s << u"x.doc"_s << TemplateMessages::duplicateTitle();
}

void TestTemplateForms::earlySaveRefusals()
{
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(QString, message);
    Register r;
    r.db.addTemplate(u"Договор"_s);
    TInfoPosEditForm *card = r.card();
    card->prepareNew();
    if (!file.isEmpty()) {
        const QString path = r.file(file);
        r.fakes.files.answers.enqueue(path);
        card->OpenFileBtnClick();
        if (file == u"gone.doc"_s)
            QFile::remove(path);
    }
    card->Title->setText(title);
    card->AddBtnClick();
    QVERIFY(r.shown.isEmpty()); // no variable card
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().text, message);
    QCOMPARE(r.fakes.messages.shown.first().caption, TemplateMessages::captionFor(message));
    QVERIFY(!card->isEditMode());
    QCOMPARE(TemplateStore(r.db.connection()).all().size(), 1);
}

void TestTemplateForms::variableEditAndDelete()
{
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s);
    const int variable = r.db.addVariable(id, u"Оплата"_s, u"$ОПЛАТА$"_s, u"нал\r\nбезнал\r\n"_s);
    r.db.addVariable(id, u"Срок"_s, u"$СРОК$"_s);
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    QCOMPARE(card->AddVariablesList->count(), 2);

    card->EditBtnClick(); // nothing selected
    card->DeleteBtnClick();
    QVERIFY(r.shown.isEmpty());
    QVERIFY(r.fakes.messages.shown.isEmpty());

    card->AddVariablesList->setCurrentRow(0);
    r.script = [&](QDialog &dialog) {
        auto *form = qobject_cast<TVarFieldForm *>(&dialog);
        QCOMPARE(form->windowTitle(), u"Редактирование переменной"_s);
        QCOMPARE(form->OKBtn->text(), u"Сохранить"_s);
        QCOMPARE(form->VarCode->text(), u"$ОПЛАТА$"_s);
        QCOMPARE(form->values(), (QStringList{u"нал"_s, u"безнал"_s}));
        form->VarName->setText(u"Способ оплаты"_s);
        form->OKBtnClick();
    };
    card->EditBtnClick();
    QCOMPARE(card->AddVariablesList->item(0)->text(), u"Способ оплаты"_s);
    QCOMPARE(VariableStore(r.db.connection()).byId(variable)->values, (QStringList{u"нал"_s, u"безнал"_s}));

    card->AddVariablesList->setCurrentRow(0);
    r.fakes.messages.answers = queued({false, true});
    card->DeleteBtnClick();
    QCOMPARE(card->AddVariablesList->count(), 2);
    card->DeleteBtnClick();
    QCOMPARE(card->AddVariablesList->count(), 1);
    QCOMPARE(r.fakes.messages.shown.last().caption, u"Подтверждение удаления"_s);
    QCOMPARE(r.fakes.messages.shown.last().text, u"Вы действительно хотите удалить переменную?"_s);
    QVERIFY(!VariableStore(r.db.connection()).byId(variable));
}

void TestTemplateForms::openedDocumentGetsANumberedCopyWhileHeld()
{
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s, "stored bytes", u"Договор.doc"_s);
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    // A newly chosen file does not change what "Открыть" shows.
    r.fakes.files.answers.enqueue(r.file(u"other.doc"_s, "other"));
    card->OpenFileBtnClick();

    const QString folder = r.dir.filePath(u"QV"_s);
    card->RunFileBtnClick();
    QCOMPARE(r.fakes.shell.opened.size(), 1);
    const QString first = r.fakes.shell.opened.at(0).toLocalFile();
    QCOMPARE(first, folder + u"/Договор.doc"_s);
    QFile copy(first);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("stored bytes"));

    // The office holds the first copy: the next one is numbered.
    QFile lock(folder + u"/.~lock.Договор.doc#"_s);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    card->RunFileBtnClick();
    QCOMPARE(r.fakes.shell.opened.size(), 2);
    QCOMPARE(r.fakes.shell.opened.at(1).toLocalFile(), folder + u"/1-Договор.doc"_s);
    QVERIFY(QFile::exists(first));
    QVERIFY(r.fakes.messages.shown.isEmpty());
}

void TestTemplateForms::titleSwallowsTheApostrophe()
{
    Register r;
    TInfoPosEditForm *card = r.card();
    card->prepareNew();
    card->show();
    card->Title->setFocus();
    QTest::keyClicks(card->Title, u"O'Neil"_s);
    QCOMPARE(card->Title->text(), u"ONeil"_s);
}

void TestTemplateForms::documentWithoutPlaceholdersIsWarnedAbout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("warned");
    QTest::newRow("plain text") << u"Просто письмо."_s << true << true;
    QTest::newRow("fixed placeholder") << u"Договор № $НОМЕР$"_s << true << false;
    QTest::newRow("own variable") << u"Срок: $СРОК$"_s << true << false;
    QTest::newRow("no office") << QString() << false << false;
}

void TestTemplateForms::documentWithoutPlaceholdersIsWarnedAbout()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(bool, warned);
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s);
    r.db.addVariable(id, u"Срок"_s, u"$СРОК$"_s);
    TInfoPosEditForm *card = r.card();
    QStringList read;
    card->setDocumentReader([&](const QString &path) -> std::optional<QString> {
        read.append(path);
        return readable ? std::optional<QString>(text) : std::nullopt;
    });
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    const QString path = r.file(u"Письмо.odt"_s);
    r.fakes.files.answers.enqueue(path);
    card->OpenFileBtnClick();
    QCOMPARE(read, QStringList{path});
    QCOMPARE(r.fakes.messages.shown.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(r.fakes.messages.shown.first().caption, u"Сообщение"_s);
        QVERIFY(r.fakes.messages.shown.first().text.contains(u"Письмо.odt"_s));
    }
    // A warning, never a refusal.
    card->OKBtnClick();
    QCOMPARE(TemplateStore(r.db.connection()).byId(id)->fileName, u"Письмо.odt"_s);
}

void TestTemplateForms::codeFieldPutsTheCaretBetweenDollars()
{
    TestDatabase db;
    FakeSeams fakes;
    TVarFieldForm form(db.connection(), fakes.seams());
    form.prepareNew(db.addTemplate(u"Договор"_s));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.VarName);
    form.VarCode->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.VarCode->text(), u"$$"_s);
    QTRY_VERIFY(!form.CaretTimer->isActive());
    QCOMPARE(form.VarCode->cursorPosition(), 1);
    QVERIFY(!form.VarCode->hasSelectedText());
    QTest::keyClicks(form.VarCode, u"SROK"_s);
    QCOMPARE(form.VarCode->text(), u"$SROK$"_s);

    // A field that already holds a code is left alone.
    form.VarName->setFocus();
    form.VarCode->setFocus();
    QCOMPARE(form.VarCode->text(), u"$SROK$"_s);
    QVERIFY(!form.CaretTimer->isActive());
}

void TestTemplateForms::valueListEditedThroughTheInputBox()
{
    TestDatabase db;
    FakeSeams fakes;
    TVarFieldForm form(db.connection(), fakes.seams());
    const int tpl = db.addTemplate(u"Договор"_s);
    form.prepareNew(tpl);
    // OK with a text, OK with an empty field, "Отмена" (the pre-filled text).
    fakes.input.answers = queued({u"А"_s, QString()});
    form.AddBtnClick();
    form.AddBtnClick();
    form.AddBtnClick();
    QCOMPARE(form.values(), QStringList{u"А"_s});
    QCOMPARE(fakes.input.asked.first(), u"Новый вариант|Значение:|"_s);
    fakes.input.answers = queued({u"Б"_s});
    form.AddBtnClick();

    form.EditBtnClick(); // nothing selected yet
    QCOMPARE(fakes.input.asked.size(), 4);
    form.ValuesList->setCurrentRow(0);
    form.EditBtnClick(); // "Отмена"
    QCOMPARE(fakes.input.asked.last(), u"Редактирование варианта|Значение:|А"_s);
    fakes.input.answers = queued({QString()});
    form.EditBtnClick(); // emptied: refused
    QCOMPARE(form.values(), (QStringList{u"А"_s, u"Б"_s}));
    fakes.input.answers = queued({u"А1"_s});
    form.EditBtnClick();
    QCOMPARE(form.values(), (QStringList{u"А1"_s, u"Б"_s}));

    form.ValuesList->setCurrentRow(1);
    fakes.messages.answers = queued({false});
    form.DeleteBtnClick();
    QCOMPARE(form.values().size(), 2);
    QCOMPARE(fakes.messages.shown.last().caption, u"Удаление"_s);
    QCOMPARE(fakes.messages.shown.last().text, u"Вы действительно хотите удалить вариант значения?"_s);
    fakes.input.answers = queued({u"В"_s});
    form.AddBtnClick();

    form.VarName->setText(u"Оплата"_s);
    form.VarCode->setText(u"$ОПЛАТА$"_s);
    form.OKBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    AdoQuery raw(db.connection());
    raw.setText(u"SELECT ValuesList FROM Переменные WHERE VarName=:VarName"_s);
    raw.paramByName(u"VarName"_s).setValue(u"Оплата"_s);
    raw.open();
    QCOMPARE(raw.fieldByName(u"ValuesList"_s).asString(), u"А1\r\nБ\r\nВ\r\n"_s);

    // Reopened for editing, the card shows the same values.
    form.prepareEdit(tpl, *VariableStore(db.connection()).byId(VariableStore(db.connection()).forTemplate(tpl).first().id));
    QCOMPARE(form.values(), (QStringList{u"А1"_s, u"Б"_s, u"В"_s}));
}

void TestTemplateForms::variableCardRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("dollars alone") << u"Новая"_s << u"$$"_s << u"Сообщение"_s << TemplateMessages::incomplete();
    QTest::newRow("no name") << QString() << u"$X$"_s << u"Сообщение"_s << TemplateMessages::incomplete();
    QTest::newRow("name and code taken") << u"Срок"_s << u"$СРОК$"_s << u"Ошибка"_s
                                         << TemplateMessages::duplicateVariableName();
    QTest::newRow("code taken") << u"Новая"_s << u"$СРОК$"_s << u"Ошибка"_s
                                << TemplateMessages::duplicateVariableCode();
    QTest::newRow("blank code") << u"Новая"_s << u" "_s << u"Сообщение"_s
                                << TemplateMessages::codeNotDelimited(u" "_s);
    QTest::newRow("blanks between dollars") << u"Новая"_s << u"$  $"_s << u"Сообщение"_s
                                            << TemplateMessages::codeNameBlank();
    QTest::newRow("blank at the name's end") << u"Новая"_s << u"$НОВАЯ $"_s << u"Сообщение"_s
                                             << TemplateMessages::codeEdgeBlanks(u"$НОВАЯ $"_s);
    QTest::newRow("fixed placeholder") << u"Номер договора"_s << u"$НОМЕР$"_s << u"Сообщение"_s
                                       << TemplateMessages::codeIsFixed(u"$НОМЕР$"_s);
    QTest::newRow("blank name") << u"   "_s << u"$НОВАЯ$"_s << u"Сообщение"_s << TemplateMessages::incomplete();
}

void TestTemplateForms::variableCardRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    TestDatabase db;
    FakeSeams fakes;
    db.addVariable(db.addTemplate(u"Другой"_s), u"Срок"_s, u"$СРОК$"_s);
    TVarFieldForm form(db.connection(), fakes.seams());
    const int tpl = db.addTemplate(u"Договор"_s);
    form.prepareNew(tpl);
    form.VarName->setText(name);
    form.VarCode->setText(code);
    form.OKBtnClick();
    QCOMPARE(fakes.messages.shown.size(), 1);
    QCOMPARE(fakes.messages.shown.first().kind, u"warning"_s);
    QCOMPARE(fakes.messages.shown.first().caption, caption);
    QCOMPARE(fakes.messages.shown.first().text, message);
    QVERIFY(form.result() != QDialog::Accepted);
    QVERIFY(VariableStore(db.connection()).forTemplate(tpl).isEmpty());
}

// Whether the item list's prices include VAT is the template's own
// setting: shown on its card and written with it.
void TestTemplateForms::priceModeIsKeptWithTheTemplate()
{
    Register r;
    const int id = r.db.addTemplate(u"Поставка"_s);
    ItemStore items(r.db.connection());
    QCOMPARE(items.priceMode(id), PriceMode::IncludingVat);
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    QVERIFY(card->PricesWithVat->isChecked());
    card->PricesWithVat->setChecked(false);
    card->OKBtnClick();
    QVERIFY(r.fakes.messages.shown.isEmpty());
    QCOMPARE(items.priceMode(id), PriceMode::BeforeVat);

    // Read back, and a new card starts from prices with VAT.
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    QVERIFY(!card->PricesWithVat->isChecked());
    card->prepareNew();
    QVERIFY(card->PricesWithVat->isChecked());
}

void TestTemplateForms::storedTextsSurviveAnUnchangedSave()
{
    // Longer than the 255 characters a field takes by typing: stored that
    // way by an older version or another tool.
    const QString title = u"Договор "_s + QString(292, u'Д');
    const QString name = QString(300, u'И');
    const QString code = u'$' + QString(298, u'К') + u'$';
    Register r;
    const int id = r.db.addTemplate(title);
    const int variable = r.db.addVariable(id, name, code);
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    QCOMPARE(card->Title->text(), title);
    card->OKBtnClick();
    QVERIFY(r.fakes.messages.shown.isEmpty());
    QCOMPARE(TemplateStore(r.db.connection()).byId(id)->title, title);

    TVarFieldForm *form = card->varFieldForm();
    form->prepareEdit(id, *VariableStore(r.db.connection()).byId(variable));
    QCOMPARE(form->VarName->text(), name);
    QCOMPARE(form->VarCode->text(), code);
    form->OKBtnClick();
    QVERIFY(r.fakes.messages.shown.isEmpty());
    const VariableRecord stored = *VariableStore(r.db.connection()).byId(variable);
    QCOMPARE(stored.name, name);
    QCOMPARE(stored.code, code); // closing dollar and all: it is still found in the document

    // Typing is still bounded: nothing more goes into the long title.
    card->show();
    card->Title->setFocus();
    card->Title->end(false);
    QTest::keyClicks(card->Title, u"zz"_s);
    QCOMPARE(card->Title->text(), title);
    card->Title->clear();
    QTest::keyClicks(card->Title, QString(260, u'z'));
    QCOMPARE(card->Title->text(), QString(255, u'z'));
    QVERIFY(r.fakes.messages.shown.isEmpty()); // one typed letter at a time: refused silently
}

namespace {

// A shell that finds no program for the file.
class RefusingShell final : public Shell
{
public:
    bool open(const QUrl &target) override
    {
        opened.append(target);
        return false;
    }
    QList<QUrl> opened;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void holdInTheOffice(const QString &path)
{
    QFile lock(QFileInfo(path).dir().filePath(u".~lock."_s + QFileInfo(path).fileName() + u'#'));
    QVERIFY(lock.open(QIODevice::WriteOnly));
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

void TestTemplateForms::openWritesIntoThePreparedFolder()
{
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s, "stored bytes", u"Договор.doc"_s);
    // A folder left open to everyone is closed before a copy goes in.
    const QString folder = r.dir.filePath(u"QV"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther));
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    QVERIFY(card->findChild<QLabel *>(u"OpenedCopyNote"_s)->isHidden());
    card->RunFileBtnClick();
    QVERIFY(r.fakes.messages.shown.isEmpty());
    QCOMPARE(r.fakes.shell.opened.size(), 1);
    const QString copy = r.fakes.shell.opened.first().toLocalFile();
    QCOMPARE(contentOf(copy), QByteArray("stored bytes"));
    QCOMPARE(QFileInfo(folder).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                 | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(QFileInfo(copy).permissions() & 0x7777, kOwnerOnly);
    // The card says what becomes of edits made in the copy.
    QVERIFY(!card->findChild<QLabel *>(u"OpenedCopyNote"_s)->isHidden());
}

void TestTemplateForms::openRefusesAFolderNotOurOwn_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a link to another folder") << true;
    QTest::newRow("a file in its place") << false;
}

void TestTemplateForms::openRefusesAFolderNotOurOwn()
{
    QFETCH(bool, link);
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s, "stored bytes", u"Договор.doc"_s);
    const QString elsewhere = r.dir.filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(elsewhere));
    const QString folder = r.dir.filePath(u"QV"_s);
    if (link)
        QVERIFY(QFile::link(elsewhere, folder));
    else
        overwrite(folder, "not a folder");
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->RunFileBtnClick();
    QVERIFY(r.fakes.shell.opened.isEmpty());
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().kind, u"error"_s);
    QVERIFY2(r.fakes.messages.shown.first().text.contains(u"не является папкой"_s),
             qPrintable(r.fakes.messages.shown.first().text));
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(link || contentOf(folder) == "not a folder");
}

void TestTemplateForms::openThatTheSystemCannotDoIsTold()
{
    Register r;
    RefusingShell shell;
    Seams seams = r.fakes.seams();
    seams.shell = &shell;
    TInfoPosEditForm card(r.db.connection(), seams);
    const QString folder = r.dir.filePath(u"QV"_s);
    card.setDocumentsFolder(folder);
    const int id = r.db.addTemplate(u"Договор"_s, "stored bytes", u"Договор.doc"_s);
    card.prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card.RunFileBtnClick();
    QCOMPARE(shell.opened.size(), 1);
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().kind, u"error"_s);
    QVERIFY2(r.fakes.messages.shown.first().text.startsWith(u"Не удается открыть документ \"Договор.doc\""_s),
             qPrintable(r.fakes.messages.shown.first().text));
    QVERIFY(r.fakes.messages.shown.first().text.contains(QDir::toNativeSeparators(folder)));
}

void TestTemplateForms::editedCopyIsStoredOnSave_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("stored") << true;
    QTest::newRow("declined") << false;
}

void TestTemplateForms::editedCopyIsStoredOnSave()
{
    QFETCH(bool, answer);
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s, "old text", u"Договор.doc"_s);
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    // Opened twice: the first copy is held, the second one is edited.
    card->RunFileBtnClick();
    holdInTheOffice(r.fakes.shell.opened.at(0).toLocalFile());
    card->RunFileBtnClick();
    const QString edited = r.fakes.shell.opened.at(1).toLocalFile();
    QCOMPARE(QFileInfo(edited).fileName(), u"1-Договор.doc"_s);
    overwrite(edited, "new text");

    r.fakes.messages.answers.enqueue(answer);
    card->OKBtnClick();
    QCOMPARE(card->result(), int(QDialog::Accepted));
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().kind, u"question"_s);
    QCOMPARE(r.fakes.messages.shown.first().text, u"Документ шаблона изменён — сохранить в базе?"_s);
    const TemplateStore store(r.db.connection());
    QCOMPARE(store.document(id), answer ? QByteArray("new text") : QByteArray("old text"));
    QCOMPARE(store.byId(id)->fileName, u"Договор.doc"_s);
}

void TestTemplateForms::copyNotKeptIsTold()
{
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s, "old text", u"Договор.doc"_s);
    TInfoPosEditForm *card = r.card();
    const auto toldNotKept = [&r] {
        return r.fakes.messages.shown.size() == 1 && r.fakes.messages.shown.first().kind == u"information"_s
               && r.fakes.messages.shown.first().text.startsWith(
                   u"Копия документа шаблона, открытая в текстовом редакторе, в базе не сохраняется"_s);
    };

    // Edited, then the card cancelled: the edits stay out, and it is said.
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->RunFileBtnClick();
    overwrite(r.fakes.shell.opened.last().toLocalFile(), "new text");
    card->reject();
    QVERIFY(toldNotKept());
    QCOMPARE(TemplateStore(r.db.connection()).document(id), QByteArray("old text"));

    // Unchanged but still open in the office when the card is saved.
    r.fakes.messages.shown.clear();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->RunFileBtnClick();
    holdInTheOffice(r.fakes.shell.opened.last().toLocalFile());
    card->OKBtnClick();
    QCOMPARE(card->result(), int(QDialog::Accepted));
    QVERIFY(toldNotKept());

    // The office closed it unchanged: nothing to say.
    QVERIFY(QFile::remove(r.dir.filePath(u"QV/.~lock.Договор.doc#"_s)));
    r.fakes.messages.shown.clear();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->OKBtnClick();
    card->reject();
    QVERIFY(r.fakes.messages.shown.isEmpty());
    QCOMPARE(TemplateStore(r.db.connection()).document(id), QByteArray("old text"));
}

void TestTemplateForms::copyEditedAfterTheCardClosedIsFoundAgain()
{
    Register r;
    const int id = r.db.addTemplate(u"Договор"_s, "old text", u"Договор.doc"_s);
    TInfoPosEditForm *card = r.card();
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->RunFileBtnClick();
    card->OKBtnClick(); // nothing edited yet, nothing held: closes quietly
    QVERIFY(r.fakes.messages.shown.isEmpty());
    overwrite(r.fakes.shell.opened.last().toLocalFile(), "edited later");

    // Another template's card knows nothing of it.
    const int other = r.db.addTemplate(u"Акт"_s, "act", u"Акт.doc"_s);
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(other));
    card->OKBtnClick();
    QVERIFY(r.fakes.messages.shown.isEmpty());

    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    QVERIFY(!card->findChild<QLabel *>(u"OpenedCopyNote"_s)->isHidden());
    r.fakes.messages.answers.enqueue(false);
    card->OKBtnClick();
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    QCOMPARE(r.fakes.messages.shown.first().text, u"Документ шаблона изменён — сохранить в базе?"_s);
    // Declined: the same edits are not asked about again; new ones are.
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->OKBtnClick();
    QCOMPARE(r.fakes.messages.shown.size(), 1);
    overwrite(r.fakes.shell.opened.last().toLocalFile(), "edited once more");
    card->prepareEdit(*TemplateStore(r.db.connection()).byId(id));
    card->OKBtnClick();
    QCOMPARE(r.fakes.messages.shown.size(), 2);
    QCOMPARE(TemplateStore(r.db.connection()).document(id), QByteArray("edited once more"));
}

void TestTemplateForms::standardVariablesCopyTheirText()
{
    FakeSeams fakes;
    fakes.clipboard.content = u"прежнее"_s;
    TStandardVariablesForm form(fakes.seams());
    QCOMPARE(form.windowTitle(), u"Стандартные переменные"_s);
    QCOMPARE(form.pages->count(), 6);
    QCOMPARE(form.pages->tabText(0), u"Поставщик"_s);
    QCOMPARE(form.pages->tabText(4), u"Общие"_s);
    QCOMPARE(form.pages->tabText(5), u"Спецификация"_s);
    QCOMPARE(form.placeholderLabels().size(), 69);
    QVERIFY(form.placeholderLabel(u"$ПОЗ_НАИМЕНОВАНИЕ$"_s));
    for (const QString &partyWords : {u"$ПОСТАВЩИК_ИМЕНУЕМЫЙ$"_s, u"$ПОСТАВЩИК_ПОЛНОМОЧИЯ$"_s,
                                      u"$КЛИЕНТ_ИМЕНУЕМЫЙ$"_s, u"$КЛИЕНТ_ПОЛНОМОЧИЯ$"_s})
        QVERIFY2(form.placeholderLabel(partyWords), qPrintable(partyWords));
    QVERIFY(form.placeholderLabel(u"$ИТОГО_ПРОПИСЬЮ$"_s));
    QVERIFY(form.placeholderLabel(u"$СУММА_ПРОПИСЬЮ_ПОЛНОСТЬЮ$"_s));
    form.show();
    form.pages->setCurrentIndex(4);
    PlaceholderLabel *label = form.placeholderLabel(u"$ДАТА_ПРОПИСЬЮ$"_s);
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(fakes.clipboard.content, u"$ДАТА_ПРОПИСЬЮ$"_s);
    QVERIFY(form.isVisible());
    form.pages->setCurrentIndex(1);
    QTest::mouseClick(form.placeholderLabel(u"$КЛИЕНТ_ПОЧТ_АДРЕС$"_s), Qt::LeftButton);
    QCOMPARE(fakes.clipboard.content, u"$КЛИЕНТ_ПОЧТ_АДРЕС$"_s);
}

void TestTemplateForms::standardVariablesHover()
{
    FakeSeams fakes;
    TStandardVariablesForm form(fakes.seams());
    PlaceholderLabel *label = form.placeholderLabel(u"$ИНН$"_s);
    QVERIFY(!label);
    label = form.placeholderLabel(u"$ПОСТАВЩИК_ИНН$"_s);
    QVERIFY(label);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label->toolTip(), u"Скопировать в буфер"_s);
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    QCOMPARE(label->palette().color(QPalette::WindowText), normal);
    QVERIFY(!label->font().underline());

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(label, &enter);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 128, 192));
    QVERIFY(label->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QCOMPARE(label->palette().color(QPalette::WindowText), normal);
    QVERIFY(!label->font().underline());
}

void TestTemplateForms::standardVariablesKeepTheLastPage()
{
    FakeSeams fakes;
    TStandardVariablesForm form(fakes.seams());
    form.show();
    QCOMPARE(form.pages->currentIndex(), 0);
    form.pages->setCurrentIndex(3);
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    form.show();
    QCOMPARE(form.pages->currentIndex(), 3);
    QCOMPARE(form.pages->tabText(3), u"Коды клиента"_s);
}

namespace {

// A party whose every requisite is a text of its own, marked with the side.
PartyRequisites markedParty(const QString &side)
{
    PartyRequisites party;
    QString *const fields[] = {&party.fullName, &party.director,  &party.basis,         &party.signature,
                               &party.legalAddress, &party.actualAddress, &party.postalAddress, &party.inn,
                               &party.kpp,      &party.ogrn,      &party.okato,         &party.okpo,
                               &party.phone,    &party.fax,       &party.email,         &party.account,
                               &party.bank,     &party.corAccount, &party.bik};
    int index = 0;
    for (QString *field : fields)
        *field = side + u' ' + QString::number(++index);
    return party;
}

} // namespace

// The window lists exactly the placeholders generation fills, each with its
// own value, and describes each as the shared table does.
void TestTemplateForms::standardVariablesAreWhatGenerationFills()
{
    FakeSeams fakes;
    TStandardVariablesForm form(fakes.seams());

    ContractData data;
    data.header.number = u"17"_s;
    data.header.date = QDateTime(QDate(2020, 3, 5), QTime(9, 30));
    data.header.amount = 1500.5;
    data.city = u"Москва"_s;
    data.firm = markedParty(u"поставщик"_s);
    data.client = markedParty(u"клиент"_s);
    // A fund is "именуемый", the firm (no form named) "именуемое": every
    // value differs.
    data.client.fullName = u"Фонд «клиент 1»"_s;
    data.items = ItemCalculation::compute(
        {{u"Монтаж"_s, u"усл"_s, Quantity::whole(3), Money::fromKopecks(3333), VatRate::ofPercent(20)}}, {});
    data.totals = ItemCalculation::totals(data.items);
    const QVector<Replacement> plan = ReplacementPlan::build(
        data, u","_s, [] { return u"дата прописью"_s; }, []() -> Expected<QString> { return u"сумма прописью"_s; },
        [](Money amount) -> Expected<QString> { return QString(u"прописью "_s + amount.toGroupedText()); });

    QStringList listed;
    for (const PlaceholderLabel *label : form.placeholderLabels())
        listed.append(label->text());
    QStringList searched;
    QSet<QString> values;
    QHash<QString, QString> bySearch;
    for (const Replacement &replacement : plan) {
        searched.append(replacement.search);
        const Expected<QString> made = replacement.value();
        QVERIFY2(made, qPrintable(replacement.search));
        const QString value = *made;
        QVERIFY2(!value.isEmpty(), qPrintable(replacement.search));
        values.insert(value);
        bySearch.insert(replacement.search, value);
    }
    // With an item list the contract's VAT is its lines' VAT: those two
    // pairs agree by design; every other value is a placeholder's own.
    QCOMPARE(bySearch.value(u"$СУММА_НДС$"_s), bySearch.value(u"$ИТОГО_НДС$"_s));
    QCOMPARE(bySearch.value(u"$СУММА_НДС_ПРОПИСЬЮ$"_s), bySearch.value(u"$ИТОГО_НДС_ПРОПИСЬЮ$"_s));
    QCOMPARE(values.size(), plan.size() - 2);
    // The placeholders of a line are filled by repeating the row that
    // holds them, once per line of the item list.
    const QStringList row = StandardPlaceholders::itemRowTexts();
    QCOMPARE(row.size(), 8);
    searched += row;
    listed.sort();
    searched.sort();
    QCOMPARE(listed, searched);

    for (const StandardPlaceholder &placeholder : StandardPlaceholders::all()) {
        QVERIFY2(!placeholder.description.isEmpty(), qPrintable(placeholder.text));
        QCOMPARE(form.descriptionOf(placeholder.text), placeholder.description);
    }
}

QTEST_MAIN(TestTemplateForms)
#include "tst_template_forms.moc"
