// Pictures of the program's main windows, taken from the real windows on a
// demonstration database made for the run, and of a contract produced from
// it (the first page, as the office exports it):
//
//     seprana-screenshots FOLDER
//
// writes login.png, journal.png, wizard.png, client.png and contract.png
// into FOLDER. Run it under a display (scripts/screenshots.sh uses Xvfb)
// with a home of its own: nothing of the user's is read or written.
#include "app/app_context.h"
#include "app/contract_commands.h"
#include "app/login_form.h"
#include "app/login_prefill.h"
#include "app/main_window.h"
#include "app/register_commands.h"
#include "app/seprana_application.h"
#include "clients/forms/client_edit_form.h"
#include "clients/forms/client_manager_form.h"
#include "common/program_files.h"
#include "contracts/forms/document_form.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"

#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QAction>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Lets a window that was just shown lay itself out and paint.
void settle(int milliseconds = 400)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget &window, const QString &folder, const QString &name)
{
    settle();
    const QString path = QDir(folder).filePath(name);
    if (!window.grab().save(path)) {
        err() << "seprana-screenshots: cannot write " << path << Qt::endl;
        return false;
    }
    err() << path << Qt::endl;
    return true;
}

bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(5000);
        err() << "seprana-screenshots: " << program << " did not finish" << Qt::endl;
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        err() << "seprana-screenshots: " << program << ' ' << arguments.join(u' ') << ": "
              << QString::fromUtf8(process.readAllStandardError()) << Qt::endl;
        return false;
    }
    return true;
}

// The first contract of the journal, produced by the program's generator
// (seprana-cli generate) and its first page made a picture.
bool contractPicture(const QString &cli, const QString &database, int contractId, const QString &folder,
                     const QString &work)
{
    const QString pdf = QDir(work).filePath(QStringLiteral("contract.pdf"));
    if (!runTool(cli, {QStringLiteral("generate"), QStringLiteral("--contract"), QString::number(contractId),
                       QStringLiteral("--db"), database, QStringLiteral("--out"), pdf}))
        return false;
    const QString stem = QDir(work).filePath(QStringLiteral("contract"));
    if (!runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem}))
        return false;
    const QString target = QDir(folder).filePath(QStringLiteral("contract.png"));
    QFile::remove(target);
    if (!QFile::copy(stem + QStringLiteral(".png"), target))
        return false;
    err() << target << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    SepranaApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        err() << "usage: seprana-screenshots FOLDER" << Qt::endl;
        return 2;
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    QDir().mkpath(folder);

    QTemporaryDir work;
    const QString executableDir = ProgramFiles::executableFolder();
    const QString cli = QDir(executableDir).filePath(QStringLiteral("seprana-cli"));
    const QString appData = work.filePath(QStringLiteral("appdata"));
    QDir().mkpath(appData + QStringLiteral("/QV"));
    const QString database = appData + QStringLiteral("/QV/QV.DBQ");
    if (!runTool(cli, {QStringLiteral("init-db"), QStringLiteral("--demo"), database}))
        return 1;

    // The program's own windows on that database, the settings kept in the
    // run's folder.
    // The office starts only when a document is asked for, which the windows
    // here never do; with it the journal's document commands are enabled.
    OfficeProcess office;
    MyWord word(office);
    const AppContext context{app.seams(), ProgramFiles::folder(executableDir), appData, &word,
                             work.filePath(QStringLiteral("config"))};
    TMainForm journal(context);
    if (!journal.FormCreate())
        return 1;
    TLoginForm login(journal.connection(), context.seams,
                     LoginPrefill(context.settingsFolder(), work.filePath(QStringLiteral("config/login.ini"))));
    login.fillIn();
    login.show();
    bool ok = save(login, folder, QStringLiteral("login.png"));

    QObject::connect(&login, &TLoginForm::loggedIn, &journal, [&](const CurrentUser &user) {
        journal.applyUser(user);
        login.hide();
        journal.show();
    });
    login.OKBtn->click();
    if (!journal.isVisible()) {
        err() << "seprana-screenshots: the demonstration administrator could not log in" << Qt::endl;
        return 1;
    }
    journal.resize(946, 560);
    ok = save(journal, folder, QStringLiteral("journal.png")) && ok;
    const int contractId = journal.currentContractId();

    // The wizard on its variables page, a template chosen and its variable
    // given a value; closed without saving.
    TDocumentForm &wizard = *journal.contracts()->wizard();
    wizard.setModalRunner([&](QDialog &dialog) {
        dialog.show();
        auto *pages = dialog.findChild<QTabWidget *>(QStringLiteral("Pages"));
        auto *clients = dialog.findChild<QListWidget *>(QStringLiteral("ClientListBox"));
        auto *templates = dialog.findChild<QListWidget *>(QStringLiteral("DocTypeListBox"));
        auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("InfoGrid"));
        if (pages && clients && templates && grid && clients->count() > 0 && templates->count() > 0) {
            clients->setCurrentRow(0);
            templates->setCurrentRow(0);
            pages->setCurrentIndex(3);
            settle();
            if (grid->rowCount() > 0 && grid->item(0, 2) && grid->item(0, 2)->text().isEmpty())
                grid->item(0, 2)->setText(QStringLiteral("в течение пяти банковских дней"));
            ok = save(dialog, folder, QStringLiteral("wizard.png")) && ok;
        } else {
            err() << "seprana-screenshots: the wizard lacks its lists" << Qt::endl;
            ok = false;
        }
        dialog.reject();
    });
    journal.command(TMainForm::Command::NewContract)->trigger();

    // A client's card, as "Редактировать" in the client register opens it.
    TClientManagerForm &clients = *journal.registers()->clientsForm();
    clients.setModalRunner([&](QDialog &dialog) {
        dialog.show();
        ok = save(dialog, folder, QStringLiteral("client.png")) && ok;
        dialog.reject();
    });
    clients.show();
    settle();
    clients.ClientListBox->setCurrentRow(0);
    clients.EditBtnClick();
    clients.close();
    journal.close();

    ok = contractPicture(cli, database, contractId, folder, work.path()) && ok;
    return ok ? 0 : 1;
}
