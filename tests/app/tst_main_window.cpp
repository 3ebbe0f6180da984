#include "app/main_window.h"
#include "documents/documents_folder.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "spelling/tinword.h"
#include "support/fake_seams.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

// The journal window frame on a program folder of its own: config.ini and
// the supplied database are laid out per test.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void missingDatabaseEndsWithTheMessage();
    void opensTheDatabaseItFinds();
    void fullRightsKeepEveryCommand();
    void restrictedStatusLosesAdministration_data();
    void restrictedStatusLosesAdministration();
    void closingRemovesTheDocumentsFolder();
    void helpCommandsOpenFilesOfTheProgramFolder();
    void enterInTheGridViewsTheContract_data();
    void enterInTheGridViewsTheContract();
    void toolbarShowsTheCommandsCaptions();
    void journalColumnsShowWholeTexts_data();
    void journalColumnsShowWholeTexts();

private:
    static QStringList visibleCaptions(QWidget *holder);
};

using Command = TMainForm::Command;

namespace {

struct ProgramFolder
{
    QTemporaryDir dir;
    FakeSeams fakes;

    AppContext context()
    {
        return AppContext{fakes.seams(), dir.filePath(QStringLiteral("program")),
                          dir.filePath(QStringLiteral("appdata"))};
    }
    QString withDatabase()
    {
        QDir(dir.path()).mkpath(QStringLiteral("program"));
        const QString path = dir.filePath(QStringLiteral("program/QV.DBQ"));
        DatabaseBuilder::createSupplied(path, QStringLiteral("sepadmin"));
        return path;
    }
};

} // namespace

QStringList TestMainWindow::visibleCaptions(QWidget *holder)
{
    QStringList captions;
    for (QAction *action : holder->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        captions.append(action->text());
        if (action->menu())
            captions += visibleCaptions(action->menu());
    }
    return captions;
}

void TestMainWindow::missingDatabaseEndsWithTheMessage()
{
    ProgramFolder folder;
    QDir(folder.dir.path()).mkpath(QStringLiteral("program/data"));
    QSettings ini(folder.dir.filePath(QStringLiteral("program/config.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Common/DataBasePath"), folder.dir.filePath(QStringLiteral("program/data/")));
    ini.sync();

    TMainForm form(folder.context());
    QVERIFY(!form.FormCreate());
    QCOMPARE(folder.fakes.messages.shown.size(), 1);
    QCOMPARE(folder.fakes.messages.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(folder.fakes.messages.shown.first().caption, QStringLiteral("Ошибка"));
    // The stored folder is named with the file looked for in it.
    const QString text = folder.fakes.messages.shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Не найден файл базы данных \"%1\"")
                                 .arg(QDir::toNativeSeparators(folder.dir.filePath(QStringLiteral("program/data/QV.DBQ"))))),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nПрограмма будет закрыта.")), qPrintable(text));
    QVERIFY(!form.connection().isConnected());
}

void TestMainWindow::opensTheDatabaseItFinds()
{
    ProgramFolder folder;
    const QString path = folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    QVERIFY(folder.fakes.messages.shown.isEmpty());
    QVERIFY(form.connection().isConnected());
    QCOMPARE(form.databasePath(), path);
    QCOMPARE(form.windowTitle(), QStringLiteral("Сепрана"));
    QCOMPARE(form.documentsFolder(), DocumentsFolder::path() + u'/'); // this user's own
    QVERIFY(form.spelling());
    QCOMPARE(form.spelling()->Target(), form.findChild<QLabel *>(QStringLiteral("TextRes")));
}

void TestMainWindow::fullRightsKeepEveryCommand()
{
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    form.applyUser(CurrentUser{1, QStringLiteral("Администратор"), QStringLiteral("1")});
    const QStringList menus = visibleCaptions(form.menuBar());
    for (const QString &caption : {QStringLiteral("Удалить"), QStringLiteral("Фирмы"),
                                   QStringLiteral("Шаблоны документов"), QStringLiteral("Управление"),
                                   QStringLiteral("Пользователи"), QStringLiteral("Стандартные переменные"),
                                   QStringLiteral("Справочник банков...")})
        QVERIFY2(menus.contains(caption), qPrintable(caption));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("StatusUser"))->text(), QStringLiteral("Администратор"));
    QCOMPARE(form.command(Command::DeleteContract)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TestMainWindow::restrictedStatusLosesAdministration_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("user status") << QStringLiteral("2");
    QTest::newRow("no status") << QString();
    QTest::newRow("zero") << QStringLiteral("0");
}

void TestMainWindow::restrictedStatusLosesAdministration()
{
    QFETCH(QString, status);
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    // Even a command that is live must go dead once removed.
    form.command(Command::DeleteContract)->setEnabled(true);
    QSignalSpy deletions(form.command(Command::DeleteContract), &QAction::triggered);
    form.applyUser(CurrentUser{5, QStringLiteral("Петрова А.А."), status});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QStringList removed{QStringLiteral("Удалить"), QStringLiteral("Фирмы"),
                              QStringLiteral("Шаблоны документов"), QStringLiteral("Управление"),
                              QStringLiteral("Пользователи"), QStringLiteral("База данных"),
                              QStringLiteral("Расположение базы данных"),
                              QStringLiteral("Сжать и восстановить базу данных..."),
                              QStringLiteral("Справочник банков..."), QStringLiteral("Стандартные переменные")};
    QStringList everywhere = visibleCaptions(form.menuBar())
                             + visibleCaptions(form.findChild<QToolBar *>(QStringLiteral("MainToolBar")))
                             + visibleCaptions(form.findChild<QMenu *>(QStringLiteral("GridPopup"))) + visibleCaptions(&form);
    for (const QString &caption : removed)
        QVERIFY2(!everywhere.contains(caption), qPrintable(caption));
    for (const QString &kept : {QStringLiteral("Свойства"), QStringLiteral("База Клиентов"),
                                QStringLiteral("Фильтр..."), QStringLiteral("Обновить"), QStringLiteral("Выход")})
        QVERIFY2(everywhere.contains(kept), qPrintable(kept));

    QTest::keyClick(&form, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(deletions.count(), 0);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("StatusUser"))->text(), QStringLiteral("Петрова А.А."));
}

void TestMainWindow::closingRemovesTheDocumentsFolder()
{
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    form.setDocumentsFolder(folder.dir.filePath(QStringLiteral("tmp/QV/")));
    QDir().mkpath(form.documentsFolder());
    QFile copy(form.documentsFolder() + QStringLiteral("Договор.doc"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.close();
    QSignalSpy closed(&form, &TMainForm::closed);
    form.show();
    form.command(Command::Exit)->trigger();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!QFileInfo::exists(form.documentsFolder()));
}

void TestMainWindow::helpCommandsOpenFilesOfTheProgramFolder()
{
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_F1);
    form.command(Command::License)->trigger();
    const QList<QUrl> opened = folder.fakes.shell.opened;
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(0).toLocalFile(), folder.dir.filePath(QStringLiteral("program/Инструкция.doc")));
    QCOMPARE(opened.at(1).toLocalFile(), folder.dir.filePath(QStringLiteral("program/License.txt")));

    // The real program folder carries both files.
    for (const QString &name : {QStringLiteral("Инструкция.doc"), QStringLiteral("License.txt")}) {
        const QFileInfo installed(QDir(QStringLiteral(SEPRANA_PROGRAM_DIR)).filePath(name));
        QVERIFY2(installed.isFile() && installed.size() > 0, qPrintable(installed.filePath()));
    }
}

void TestMainWindow::enterInTheGridViewsTheContract_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestMainWindow::enterInTheGridViewsTheContract()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    form.command(Command::ViewContract)->setEnabled(true);
    QSignalSpy views(form.command(Command::ViewContract), &QAction::triggered);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.grid()->setFocus();
    QTest::keyClick(form.grid(), Qt::Key(key), modifiers);
    QCOMPARE(views.count(), 1);
}

void TestMainWindow::toolbarShowsTheCommandsCaptions()
{
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList shown;
    const QToolBar *mainBar = form.findChild<QToolBar *>(QStringLiteral("MainToolBar"));
    for (QAction *action : mainBar->actions()) {
        auto *button = qobject_cast<QToolButton *>(mainBar->widgetForAction(action));
        if (!button)
            continue;
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            // Glyph only, the caption as the hint.
            QCOMPARE(button->toolTip(), action->text());
            continue;
        }
        QCOMPARE(button->text(), action->text());
        shown.append(button->text());
    }
    QCOMPARE(shown, (QStringList{QStringLiteral("Новый Контракт..."), QStringLiteral("Просмотр"),
                                 QStringLiteral("Печать"), QStringLiteral("База Клиентов"),
                                 QStringLiteral("Шаблоны документов"), QStringLiteral("Обновить"),
                                 QStringLiteral("Фильтр...")}));
}

void TestMainWindow::journalColumnsShowWholeTexts_data()
{
    QTest::addColumn<bool>("madeAfterStart");
    QTest::newRow("contract there at start") << false;
    QTest::newRow("first contract made after start") << true;
}

void TestMainWindow::journalColumnsShowWholeTexts()
{
    // A new user's first contract: the supplied template's name and an
    // amount in the millions must be readable in full, whether the journal
    // started with rows or empty, and after later loads.
    QFETCH(bool, madeAfterStart);
    ProgramFolder folder;
    folder.withDatabase();
    TMainForm form(folder.context());
    QVERIFY(form.FormCreate());
    auto addContract = [&form] {
        for (const QString &sql :
             {QStringLiteral("INSERT INTO Фирмы (Firm, FirmFullName) VALUES ('Альфа', 'ООО Альфа')"),
              QStringLiteral("INSERT INTO Клиенты (Организация, ПолноеНаим) VALUES ('Ромашка', 'ООО Ромашка')"),
              QStringLiteral("INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, "
                             "Автор_ID) SELECT (SELECT min(ID) FROM Фирмы), (SELECT min(ID) FROM Клиенты), "
                             "min(ID), 1, '2024-03-10 10:00:00', 1234567.89, 1 FROM Шаблоны")}) {
            AdoQuery q(form.connection());
            q.add(sql);
            q.execSql();
        }
    };
    if (!madeAfterStart)
        addContract();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (madeAfterStart) {
        QCOMPARE(form.grid()->model()->rowCount(), 0);
        addContract();
        form.command(Command::Refresh)->trigger();
    }
    QAbstractItemModel *model = form.grid()->model();
    QCOMPARE(model->rowCount(), 1);

    auto checkWidths = [&form, model](const char *when) {
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(0, column);
            const QString text = cell.data().toString();
            QFont font = form.grid()->font();
            if (const QVariant f = cell.data(Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            const int needed = QFontMetrics(font).horizontalAdvance(text);
            // What the cell really offers its text: the style's own rect.
            QStyleOptionViewItem option;
            option.initFrom(form.grid()->viewport());
            option.rect = form.grid()->visualRect(cell);
            option.font = font;
            option.features |= QStyleOptionViewItem::HasDisplay;
            option.text = text;
            const QRect textRect =
                form.grid()->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, form.grid());
            QVERIFY2(textRect.width() >= needed,
                     qPrintable(QStringLiteral("%1: column %2 \"%3\" has %4 of %5 pixels")
                                    .arg(QString::fromLatin1(when)).arg(column).arg(text)
                                    .arg(textRect.width()).arg(needed)));
        }
    };
    checkWidths("shown");
    form.command(Command::Refresh)->trigger();
    checkWidths("reloaded");
    // The fixed columns keep at least their 80 pixels.
    for (int column : {3, 4, 5})
        QVERIFY(form.grid()->columnWidth(column) >= 80);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
