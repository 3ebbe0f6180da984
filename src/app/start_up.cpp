#include "app/start_up.h"

#include "common/database_locator.h"
#include "common/program_files.h"
#include "app/login_form.h"
#include "app/main_window.h"
#include "app/register_commands.h"
#include "app/seprana_application.h"
#include "app/administration_commands.h"
#include "common/app_settings.h"
#include "common/seprana_error.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "info/about_form.h"
#include "info/help_links.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void showAboutModally(QWidget *owner, Seams seams)
{
    auto *about = new TAboutForm(owner, seams);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

} // namespace

namespace {

// Called from the handler of e.
bool reportStartFailure(TMainForm &mainForm, Seams seams, const SepranaError &e)
{
    // Opened, then a later step failed: reported, and the program goes on
    // as far as it can.
    if (mainForm.connection().isConnected()) {
        GeneralErrorHandler(seams).report(std::current_exception());
        return true;
    }
    // A file that is there but is not a database we can use ends the
    // program like a missing one: no login could succeed on it.
    QString text = e.summary() + QStringLiteral("\nПрограмма будет закрыта.");
    if (!e.detail().isEmpty())
        text += u'\n' + e.detail();
    seams.messages->error(nullptr, QStringLiteral("Ошибка"), text);
    return false;
}

// A server that cannot be reached need not end the program: the user may
// name another location (or the file) and go on.
bool offerAnotherLocation(TMainForm &mainForm, Seams seams, const SepranaError &e)
{
    if (!mainForm.administration() || AppSettings(mainForm.settingsFolder()).dataBaseUrl().isEmpty())
        return false;
    QString text = e.summary();
    if (!e.detail().isEmpty())
        text += u'\n' + e.detail();
    text += QStringLiteral("\n\nУказать другое расположение базы данных?");
    if (!seams.messages->askYesNo(nullptr, QStringLiteral("Ошибка"), text))
        return false;
    mainForm.administration()->showDatabaseLocation();
    return mainForm.connection().isConnected();
}

} // namespace

bool openDatabaseAtStart(TMainForm &mainForm, Seams seams)
{
    for (;;) {
        try {
            return mainForm.FormCreate();
        } catch (const SepranaError &e) {
            // The location window opens the database it accepts; the rest
            // of the start is then done again on it.
            if (!mainForm.connection().isConnected() && offerAnotherLocation(mainForm, seams, e))
                continue;
            return reportStartFailure(mainForm, seams, e);
        } catch (...) {
            GeneralErrorHandler(seams).report(std::current_exception());
            return mainForm.connection().isConnected();
        }
    }
}

int runProgram(SepranaApplication &app)
{
    // One office serves every document of the run; it starts on first use.
    OfficeProcess office;
    MyWord word(office);
    const QString executableDir = ProgramFiles::executableFolder();
    const AppContext context{app.seams(),
                             ProgramFiles::folder(executableDir),
                             DatabaseLocator::appDataDir(),
                             &word,
                             ProgramFiles::settingsFolder(executableDir),
                             ProgramFiles::isInstalled(executableDir)};

    // The about window stands as a splash while the rest starts. It frees
    // itself when closed, so a click on it and the end of the pause may
    // both try: the guard makes sure it goes exactly once.
    QPointer<TAboutForm> splash = new TAboutForm(nullptr, context.seams);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    TMainForm mainForm(context);
    TLoginForm login(mainForm.connection(), context.seams,
                     LoginPrefill(context.settingsFolder(), LoginPrefill::userSettingsFileOfAccount()));
    HelpLinks links(context.seams, context.programDir);

    // The first start asks which database to make: the question must not
    // stand behind the splash.
    if (mainForm.firstStartPending() && splash)
        splash->close();
    const bool databaseFound = openDatabaseAtStart(mainForm, context.seams);

    pause(1000);
    if (splash)
        splash->close();
    pause(100);

    if (!databaseFound)
        return 1;
    // What the login window offers depends on the database it checks against.
    try {
        login.fillIn();
    } catch (...) {
        GeneralErrorHandler(context.seams).report(std::current_exception());
    }

    QObject::connect(&login, &TLoginForm::loggedIn, &mainForm, [&mainForm, &office, context](const CurrentUser &user) {
        mainForm.applyUser(user);
        mainForm.show();
        try {
            mainForm.registers()->warnOfBrokenVariableCodes();
        } catch (...) {
            GeneralErrorHandler(context.seams).report(std::current_exception());
        }
        // The office takes seconds to come up: start it now, while the user
        // looks at the journal, so the first document does not wait for it.
        office.startInBackground();
    });
    QObject::connect(&login, &TLoginForm::aboutRequested, &login,
                     [&login, context] { showAboutModally(&login, context.seams); });
    QObject::connect(&login, &TLoginForm::webPageRequested, &login, [&links] { links.openWebPage(); });
    QObject::connect(&mainForm, &TMainForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    login.show();
    return app.exec();
}
