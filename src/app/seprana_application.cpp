#include "app/seprana_application.h"

SepranaApplication::SepranaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_errors(m_seams.seams())
{
    setApplicationName(QStringLiteral("Сепрана"));
    setApplicationDisplayName(QStringLiteral("Сепрана"));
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
