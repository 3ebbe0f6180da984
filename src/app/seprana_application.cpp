#include "app/seprana_application.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

SepranaApplication::SepranaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_errors(m_seams.seams())
{
    setApplicationName(QStringLiteral("Сепрана"));
    setApplicationDisplayName(QStringLiteral("Сепрана"));
    // The menu entry's name and icon: the desktop matches the windows to
    // the entry, and the windows carry the installed icon (the logo where
    // the program runs uninstalled).
    setDesktopFileName(QStringLiteral("seprana"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("seprana"), QIcon(QStringLiteral(":/icons/logo.png"))));
    installQtTranslation();
}

bool SepranaApplication::installQtTranslation()
{
    // Qt's own dialogs (the file dialog, the input dialog, standard
    // buttons) speak Russian like the rest of the program, whatever the
    // system's language.
    auto *translator = new QTranslator(this);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installTranslator(translator);
    return true;
}

bool SepranaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        m_errors.report(std::current_exception());
    }
    return false;
}
