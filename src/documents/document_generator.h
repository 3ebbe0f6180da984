#pragma once

#include "common/expected.h"
#include "documents/contract_data.h"
#include "documents/one_pass_fill.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class AdoConnection;
class MyWord;
class TInWord;

// Turns one stored contract into a filled document in the office: writes
// the template to a working copy, opens the template hidden (from memory;
// for printing, the working copy), replaces the 46 fixed placeholders and
// then the template's variables, and shows, prints or exports the result.
// The filled document is never saved by us.
//
// Every failure comes back as a failed Outcome with the sentence for the
// user, after the hidden document was closed, and nothing is thrown. Its
// kind tells what failed: Office (the office cannot be started, refuses
// the template, cannot fill, print, show or export), NotFound (the
// contract or its template is gone), Database, File or Spelling (the
// database, the documents folder or working copy, the language file). The
// journal window picks its box by the kind, the command-line tool prints
// the sentence. Nothing here shows anything.
class DocumentGenerator
{
public:
    // documentsFolder: where working copies go (created when missing);
    // languageFolder: the folder holding Ruble.lng, loaded for every
    // document.
    DocumentGenerator(AdoConnection &connection, MyWord &word, TInWord &speller,
                      QString documentsFolder, QString languageFolder);

    // printDoc false: the filled document appears in an office window the
    // user can edit and save; true: it goes to the default printer and is
    // closed.
    Outcome OpenContract(int id, bool printDoc);

    // Fills the document and saves it to filePath (format by extension:
    // .pdf .odt .doc .docx .txt); with alsoPrint it is printed as well.
    // Succeeds when everything asked for was done.
    Outcome ExportContract(int id, const QString &filePath, bool alsoPrint = false);

    // Every occurrence of search in the open document becomes replacement,
    // once: a replacement that contains its own placeholder is not looked
    // at again. Returns how many were replaced; an Office failure when the
    // office failed.
    Expected<int> ReplaceAll(const QString &search, const QString &replacement);

    // The document is filled by one search for all placeholders (default),
    // with the result of one replace-all per placeholder in plan order, or,
    // with false, by those replace-alls themselves. One search falls back
    // to the replace-alls by itself where it could not give the same
    // result (see OnePassFill).
    void setFillInOnePass(bool onePass) { m_onePass = onePass; }
    // Whether the last generation was filled by one search.
    bool lastFillInOnePass() const { return m_lastFillInOnePass; }

    // Where the last generation wrote its working copy; empty when it wrote
    // none (the contract was gone).
    QString lastWorkingCopy() const { return m_lastWorkingCopy; }
    QString documentsFolder() const { return m_documentsFolder; }

    // Where the last generation spent its time, in seconds: load is
    // everything until the template is open in the office (database,
    // working copy, connection, loading), fill the values and the
    // replacements, finish the export, print or view. Zero for a part that
    // did not run.
    struct Timings
    {
        double load = 0;
        double fill = 0;
        double finish = 0;
    };
    Timings lastTimings() const { return m_timings; }

    // The decimal separator of "$СУММА$" (default: the comma, whatever the
    // system's language).
    void setDecimalSeparator(const QString &separator) { m_decimalSeparator = separator; }

private:
    struct Finish
    {
        bool show = false;
        bool print = false;
        QString exportPath;
    };

    // What one search over a template found: the lines' "$" stretches and
    // the placeholders hit, in the office's order; whether one search can
    // fill it.
    struct TemplateScan
    {
        QStringList spans;
        QStringList matches;
        bool usable = false;
        // A hit whose formatting changes inside it.
        bool mixed = true;
        // Every hit can be replaced (none is protected).
        bool settable = false;
    };

    Outcome produce(int id, const Finish &finish);
    // The rest of the contract's rows besides its header.
    Expected<ContractData> readParties(const ContractHeader &header) const;
    // An Office failure saying why when the office failed.
    Outcome fill(const QVector<OnePassFill::Step> &steps, const QByteArray &blank);
    // False, with the document untouched, where one search would not do;
    // an Office failure when the office failed.
    Expected<bool> fillInOnePass(const QVector<OnePassFill::Step> &steps, const QByteArray &blank);
    // The item list's table row once per line (none without lines),
    // filled; an Office failure saying why when it cannot be done.
    Outcome fillItemRows(const QVector<ComputedItem> &items);
    Outcome finish(const Finish &finish);
    // Our sentence with the office's reason for its last failure below it.
    Failure officeFailure(const QString &text) const;

    AdoConnection &m_connection;
    MyWord &m_word;
    TInWord &m_speller;
    QString m_documentsFolder;
    QString m_languageFolder;
    QString m_decimalSeparator;
    QString m_lastWorkingCopy;
    Timings m_timings;
    bool m_onePass = true;
    bool m_lastFillInOnePass = false;
    QHash<QByteArray, TemplateScan> m_scans;
};
