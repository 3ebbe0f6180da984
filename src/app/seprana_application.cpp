#include "app/seprana_application.h"

#include <QLibraryInfo>
#include <QTranslator>

SepranaApplication::SepranaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_errors(m_seams.seams())
{
    setApplicationName(QStringLiteral("Сепрана"));
    setApplicationDisplayName(QStringLiteral("Сепрана"));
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
