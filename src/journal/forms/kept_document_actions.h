#pragma once

#include "ui/seams.h"

#include <QString>

class AdoConnection;
class QWidget;

// "Открыть" and "Сохранить как..." of a kept document in the properties
// window: the bytes as they were produced, opened from the user's own
// documents folder or written where the user chooses. A failure is shown
// in a box.
class KeptDocumentActions
{
public:
    KeptDocumentActions(AdoConnection &connection, const Seams &seams, QWidget *window);

    // Where opened copies go (default: the user's documents folder).
    void setFolder(const QString &folder) { m_folder = folder; }

    // The path of the copy opened; empty when it failed.
    QString open(int documentId);
    // The path written; empty when cancelled or failed.
    QString saveAs(int documentId);

private:
    void fail(const QString &text) const;

    AdoConnection &m_connection;
    Seams m_seams;
    QWidget *m_window;
    QString m_folder;
};
