// journal_bench: how long loading the contract journal takes, and how much
// memory it needs, on large databases.
//
//   journal_bench                      build 100,000- and 1,000,000-contract
//                                      databases (kept for later runs) and
//                                      measure each in a fresh process
//   journal_bench --db PATH            measure an existing database
//   journal_bench --db postgresql://user@host:port/db
//                                      the same on a PostgreSQL server
//                                      (fill it with seprana-cli migrate)
//   journal_bench --sizes 100000,...   other sizes
//   journal_bench --dir DIR            where the built databases live
//   journal_bench --rebuild            build them again even if present
//   journal_bench --page-cache-mb N    measure with a larger page cache on
//                                      the connection than the program uses
//
// One line per measurement:
//   load_journal filtered=0|1 firm=all|default opening=0|1 rows=N seconds=S
//                first_screen_seconds=F peak_rss_mb=M
// seconds: until the whole journal is loaded and painted; first_screen:
// until the grid has painted the rows the user sees first. opening=1: a
// new journal window shown, opening the journal from its show event as the
// program does (the others load into a window already on screen). With the sqlite3
// shell on PATH, also the shell's time for the same (unfiltered) join on
// the same file, its output thrown away:
//   sqlite3_shell_seconds=S
// and on a server psql's time for the join:
//   psql_seconds=S

#include "bench_database.h"

#include "ui/seams.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/database_url.h"
#include "journal/forms/filter_form.h"
#include "journal/forms/journal_controller.h"
#include "journal/journal_model.h"
#include "journal/journal_statement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void report(bool filtered, const char *firm, bool opening, int rows, double seconds, double firstScreen,
            double cpu)
{
    std::printf("load_journal filtered=%d firm=%s opening=%d rows=%d seconds=%.3f first_screen_seconds=%.3f "
                "peak_rss_mb=%.1f\n",
                filtered ? 1 : 0, firm, opening ? 1 : 0, rows, seconds, firstScreen, peakRssMb());
    std::fflush(stdout);
    // On a shared machine the wall time says little alone.
    std::fprintf(stderr, "  cpu_seconds=%.3f load_average=%.2f\n", cpu, loadAverage());
}

// The sqlite3 shell's time for the unfiltered journal join on the file,
// with the program's text rules loaded (the columns' collation needs
// them), its output thrown away. Nothing when the shell is not on PATH.
// psql's time for the journal's join on the server, its output thrown away.
void psqlTime(const QString &url)
{
    const QString psql = QStandardPaths::findExecutable(u"psql"_s);
    if (psql.isEmpty())
        return;
    JournalStatement statement = JournalSql::base();
    JournalSql::addOrder(statement);
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(psql, {u"-X"_s, u"-q"_s, u"-A"_s, u"-t"_s, u"-d"_s, url, u"-c"_s,
                         statement.text().replace(u'\n', u' ')});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", process.readAllStandardError().constData());
        return;
    }
    std::printf("psql_seconds=%.3f\n", double(timer.nsecsElapsed()) / 1e9);
    std::fflush(stdout);
    std::fprintf(stderr, "  load_average=%.2f\n", loadAverage());
}

void shellTime(const QString &path)
{
    if (DatabaseUrl::isServer(path)) {
        psqlTime(path);
        return;
    }
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty())
        return;
    JournalStatement statement = JournalSql::base();
    JournalSql::addOrder(statement);
    const QString module = QDir(QCoreApplication::applicationDirPath()).filePath(u"seprana_sqlite"_s);
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(shell, {u"-cmd"_s, u".load "_s + module, path, statement.text().replace(u'\n', u' ')});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 shell failed: %s\n", process.readAllStandardError().constData());
        return;
    }
    std::printf("sqlite3_shell_seconds=%.3f\n", double(timer.nsecsElapsed()) / 1e9);
    std::fflush(stdout);
    std::fprintf(stderr, "  load_average=%.2f\n", loadAverage());
}

// A journal window of its own that opens the journal from its show event,
// as the program's journal window does.
class OpeningWindow : public QWidget
{
public:
    explicit OpeningWindow(AdoConnection &connection)
    {
        auto *layout = new QVBoxLayout(this);
        grid = new QTableView(this);
        firm = new QComboBox(this);
        auto *docType = new QComboBox(this);
        total = new QLabel(this);
        layout->addWidget(firm);
        layout->addWidget(grid, 1);
        layout->addWidget(docType);
        layout->addWidget(total);
        resize(946, 674);
        controller = new JournalController({grid, firm, docType, total, new QLabel(this), new QLabel(this),
                                            new QMenu(this)},
                                           connection, Seams{}, this);
        controller->UpdateFirms();   // the default firm chosen, as at start
        controller->UpdateDocTypes();
    }

    QTableView *grid = nullptr;
    QComboBox *firm = nullptr;
    QLabel *total = nullptr;
    JournalController *controller = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        controller->showJournal();
    }
};

// From showing the journal window until its first screen is painted and
// until the whole journal is in.
void measureOpening(AdoConnection &connection)
{
    OpeningWindow window(connection);
    QElapsedTimer timer;
    double firstScreen = -1;
    QObject::connect(window.controller, &JournalController::firstScreenShown,
                     [&] { firstScreen = double(timer.nsecsElapsed()) / 1e9; });
    timer.start();
    const double cpuBefore = cpuSeconds();
    window.show();
    // The first screen is painted as the window appears; the rest is read
    // in the same turn of the event loop.
    while (firstScreen < 0 && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    window.grid->viewport()->repaint();
    QCoreApplication::processEvents();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    report(false, window.firm->currentIndex() > 0 ? "default" : "all", true, window.controller->model()->rowCount(),
           seconds, firstScreen < 0 ? seconds : firstScreen, cpuSeconds() - cpuBefore);
}

// Loads the journal the way the journal window does, with a real grid.
int measure(const QString &path, int pageCacheMb)
{
    AdoConnection connection(u"ADOConnection1"_s);
    connection.open(path);
    if (pageCacheMb > 0 && !connection.isServer()) {
        // Not what the program does: shows what a larger page cache on the
        // connection would give.
        AdoQuery pragma(connection);
        pragma.add(u"PRAGMA cache_size=-%1"_s.arg(pageCacheMb * 1024));
        pragma.execSql();
    }

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QTableView(&window);
    auto *firm = new QComboBox(&window);
    auto *docType = new QComboBox(&window);
    auto *total = new QLabel(&window);
    auto *filterText = new QLabel(&window);
    auto *filterIcon = new QLabel(&window);
    auto *popup = new QMenu(&window);
    layout->addWidget(firm);
    layout->addWidget(grid, 1);
    layout->addWidget(docType);
    layout->addWidget(total);
    layout->addWidget(filterText);
    layout->addWidget(filterIcon);
    window.resize(946, 674);

    JournalController controller({grid, firm, docType, total, filterText, filterIcon, popup}, connection,
                                 Seams{}, &window);
    controller.UpdateFirms();
    controller.UpdateDocTypes();
    const int defaultFirm = firm->currentIndex();
    firm->setCurrentIndex(0);   // every firm, not only the default one
    window.show();
    QCoreApplication::processEvents();

    auto timed = [&](bool filtered, const std::function<void()> &load) {
        QElapsedTimer timer;
        double firstScreen = -1;
        const QMetaObject::Connection shown = QObject::connect(
            &controller, &JournalController::firstScreenShown,
            [&] { firstScreen = double(timer.nsecsElapsed()) / 1e9; });
        timer.start();
        const double cpuBefore = cpuSeconds();
        load();
        // The grid paints what it shows before the user sees anything.
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        QObject::disconnect(shown);
        // A journal that fits on one screen is shown whole at once.
        report(filtered, firm->currentIndex() > 0 ? "default" : "all", false, controller.model()->rowCount(), seconds,
               firstScreen < 0 ? seconds : firstScreen, cpuSeconds() - cpuBefore);
    };

    timed(false, [&] { controller.showJournal(); });

    // As the program opens the journal: on the default firm.
    if (defaultFirm > 0) {
        // Chosen quietly: a change of firm would load the journal itself.
        const auto quietly = [&](int index) {
            const QSignalBlocker quiet(firm);
            firm->setCurrentIndex(index);
        };
        timed(false, [&] {
            quietly(defaultFirm);
            controller.showJournal();
        });
        quietly(0);
    }

    // A filter over every contract's date: the heaviest filtered load.
    {
        AdoQuery q(connection);
        q.add(u"SELECT min(ДатаДок) AS first, max(ДатаДок) AS last FROM Контракты"_s);
        q.open();
        const QDate first = q.fieldByName(u"first"_s).asDateTime().date();
        const QDate last = q.fieldByName(u"last"_s).asDateTime().date();
        controller.setModalRunner([&](QDialog &) {
            TFilterForm *form = controller.filterForm();
            form->BeginRegDate->setDate(first);
            form->EndRegDate->setDate(last);
            form->ApplyBtn->click();
        });
        controller.FilterBtnClick();
    }
    timed(true, [&] { controller.RefreshBtnClick(); });

    // A typical filter: one year and a part of a client's name.
    controller.setModalRunner([&](QDialog &) {
        TFilterForm *form = controller.filterForm();
        form->BeginRegDate->setDate(QDate::currentDate().addYears(-3));
        form->EndRegDate->setDate(QDate::currentDate().addYears(-2));
        form->Client->setEditText(u"альянс"_s);
        form->ApplyBtn->click();
    });
    controller.FilterBtnClick();
    timed(true, [&] { controller.RefreshBtnClick(); });

    measureOpening(connection);
    shellTime(path);
    return 0;
}

int buildAndMeasure(const QString &dir, const QList<int> &sizes, bool rebuild, const QStringList &passOn)
{
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    for (const int size : sizes) {
        const QString path = QDir(dir).filePath(u"journal-%1.dbq"_s.arg(size));
        if (rebuild)
            QFile::remove(path);
        if (!QFileInfo::exists(path)) {
            QElapsedTimer timer;
            timer.start();
            BenchDatabase::build(path, size);
            std::fprintf(stderr, "built %s (%d contracts) in %.1f s\n", qPrintable(path), size,
                         double(timer.elapsed()) / 1000.0);
        }
        // A fresh process per database, so its peak memory is its own.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList{u"--db"_s, path} + passOn);
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "measuring %s failed\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Measures loading the contract journal."_s);
    parser.addHelpOption();
    const QCommandLineOption dbOption(u"db"_s, u"Measure this database."_s, u"path"_s);
    const QCommandLineOption sizesOption(u"sizes"_s, u"Contract counts to build."_s, u"list"_s,
                                         u"100000,1000000"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder of the built databases."_s, u"dir"_s,
                                       QDir(QDir::tempPath()).filePath(u"seprana-journal-bench"_s));
    const QCommandLineOption rebuildOption(u"rebuild"_s, u"Build the databases again."_s);
    const QCommandLineOption cacheOption(u"page-cache-mb"_s,
                                         u"Give the connection this page cache (the program keeps the engine's default)."_s,
                                         u"mb"_s, u"0"_s);
    parser.addOptions({dbOption, sizesOption, dirOption, rebuildOption, cacheOption});
    parser.process(app);

    try {
        const int pageCacheMb = parser.value(cacheOption).toInt();
        if (parser.isSet(dbOption))
            return measure(parser.value(dbOption), pageCacheMb);
        QList<int> sizes;
        for (const QString &item : parser.value(sizesOption).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int size = item.trimmed().toInt(&ok);
            if (!ok || size <= 0) {
                std::fprintf(stderr, "bad size: %s\n", qPrintable(item));
                return 2;
            }
            sizes.append(size);
        }
        const QStringList passOn = pageCacheMb > 0
                                       ? QStringList{u"--page-cache-mb"_s, QString::number(pageCacheMb)}
                                       : QStringList{};
        return buildAndMeasure(parser.value(dirOption), sizes, parser.isSet(rebuildOption), passOn);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(error.message()));
        return 1;
    }
}
