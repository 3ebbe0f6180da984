#pragma once

#include "common/expected.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class AdoConnection;

struct TemplateRecord
{
    int id = 0;
    QString title;     // Шаблон
    QString fileName;  // Описание: the document's file name without folder
};

// A template as a card opened it, what a save compares with the stored row:
// the title, the file name and a digest of the stored document.
struct TemplateSnapshot
{
    int id = 0;
    QString title;
    QString fileName;
    QByteArray documentDigest;
};

// The rows of Шаблоны: titles, the stored documents and their file names.
// Titles are stored without blanks at their ends, may not be blank and are
// unique without regard to letter case; every title is bound as a
// parameter. Refusals come back as failures carrying the sentence of
// TemplateMessages; database and file errors are thrown (SepranaError).
class TemplateStore
{
public:
    explicit TemplateStore(AdoConnection &connection);

    // Every template, in ID order.
    QList<TemplateRecord> all() const;
    std::optional<TemplateRecord> byId(int id) const;
    std::optional<TemplateRecord> byTitle(const QString &title) const;
    // Another template (not exceptId) already has this title, compared
    // without regard to letter case.
    bool titleTaken(const QString &title, int exceptId = 0) const;

    // Stores the document under its file name; the file must exist.
    // Returns the new ID.
    Expected<int> create(const QString &title, const QString &documentPath);
    // Renames; with a documentPath the stored document and its file name
    // are replaced as well: the file's own name, or storedFileName when
    // given (a working copy edited in the office keeps the name the
    // template was registered under).
    // With the template as the card opened it, one another user changed or
    // deleted since is refused naming what changed (EditConflict), and
    // nothing is written.
    Outcome update(int id, const QString &title, const std::optional<QString> &documentPath = std::nullopt,
                   const QString &storedFileName = QString(),
                   const std::optional<TemplateSnapshot> &opened = std::nullopt);
    // Removes the template only: its variables and the contracts made from
    // it stay.
    void remove(int id);
    // How many contracts of the journal were made from the template.
    int contractsUsing(int id) const;
    // The question before deleting it: with contracts made from it, how
    // many and what becomes of them.
    QString removalQuestion(int id, const QString &title) const;

    // The stored document; empty when there is none.
    QByteArray document(int id) const;
    // The template as it is stored now; nothing when it is gone.
    std::optional<TemplateSnapshot> snapshot(int id) const;

private:
    Outcome checkTitle(const QString &title, int exceptId) const;
    Outcome unchangedSince(const TemplateSnapshot &opened) const;

    AdoConnection &m_connection;
};
