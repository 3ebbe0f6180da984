#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class OfficeProcess;

// The program's only contact with the word processor (LibreOffice Writer,
// driven through UNO). Each operation returns true when done and never lets
// an error escape; lastError() then says what failed, for our own error
// boxes. Every wait on the office is bounded.
//
// A connection holds one active document and a selection in it, like the
// automation object of a word processor: WordOpen makes the opened file the
// active document, WordFind selects what it found, WordType replaces the
// selection. Documents are loaded hidden; WordShow hands the filled content
// to the user as a new untitled document in a window of its own.
class MyWord
{
public:
    // The office process must outlive this object.
    explicit MyWord(OfficeProcess &office);
    // Closes a hidden document still open here; one shown to the user stays.
    ~MyWord();
    MyWord(const MyWord &) = delete;
    MyWord &operator=(const MyWord &) = delete;

    // A connection to the (warm) office, which is started, or started anew
    // after it died; false if it cannot answer in time. The connection of
    // the previous start is kept while the office it reached runs, else a
    // fresh one is made. A failed start leaves everything as it was. A
    // hidden document of the previous start is closed.
    bool WordStart();
    // true: the active document appears in a LibreOffice window in front, as
    // an untitled document the user can edit and save where they choose
    // (not tied to any file), and becomes the active document; the hidden
    // one is closed first (so when showing fails, no document is active). false: keeps a hidden document hidden.
    bool WordShow(bool visible);
    // Loads the file hidden (macros never run); it becomes the active
    // document with an empty selection at its start. A hidden document
    // active before is closed.
    bool WordOpen(const QString &fileName);
    // The same for a file's bytes, loaded from memory (nothing is written
    // or read on disk); fileName names the document (its title, as if loaded
    // from that file). Should the office not take them from memory, it
    // loads the file itself, which must then hold the same bytes.
    bool WordOpenBytes(const QByteArray &bytes, const QString &fileName);
    // WordOpenBytes for a template that is filled again and again: when the
    // document is closed, every change is taken back and it stays loaded,
    // hidden, for the next call with the same bytes and name, which then
    // costs no loading. A few templates are kept so; WordQuit, a new
    // office and the end of this object close them.
    bool WordOpenTemplate(const QByteArray &bytes, const QString &fileName);
    // Closes the active document. A shown document the user has changed is
    // left open (false): their edits are not ours to throw away.
    bool WordCloseDocument();
    // Ends the connection; a hidden active document is closed, documents the
    // user is looking at stay open and so does the office.
    bool WordQuit();
    // The selection becomes an empty range at the start of the document.
    bool WordGoToStart();
    // Types a blank at the start and deletes it: the text stays unchanged,
    // the selection ends at the start.
    bool WordTouchStart();
    // Always from the start of the document, case as written, no patterns;
    // looks in the body, tables, headers, footers and frames and across
    // changes of formatting. Found: the occurrence becomes the selection.
    // Not found: false, the selection stays at the start.
    bool WordFind(const QString &text);
    // Replaces the selection (an empty text removes it); afterwards the
    // selection is empty, after the typed text. CR LF, CR or LF start a new
    // paragraph.
    bool WordType(const QString &text);
    // The active document to the printer (the default one unless
    // setPrintSettings named another); true once the printing system has
    // taken the job.
    bool WordPrint();
    // Where and how WordPrint prints from now on: an empty printer is the
    // default one; copies of at least 1; duplex on the long edge.
    struct PrintSettings
    {
        QString printer;
        int copies = 1;
        bool duplex = false;
    };
    void setPrintSettings(const PrintSettings &settings);

    // Format by extension: .pdf .odt .doc .docx .txt (UTF-8 text).
    bool WordExport(const QString &filePath);
    // One pass of the office's replace-all (case as written, no patterns,
    // across formatting, everywhere in the document); how many were
    // replaced, -1 on failure. A replacement of several lines (CR LF, CR or
    // LF) stays in the paragraph it replaces in, divided by line breaks.
    int WordReplaceAll(const QString &search, const QString &replacement);
    // Every match of a regular expression (ICU syntax, case as written)
    // wherever WordReplaceAll looks, in the office's order: their texts, or
    // as many null strings without withTexts (fewer calls to the office).
    // The matches are kept for WordReplaceFound. Nothing on failure.
    std::optional<QStringList> WordFindPattern(const QString &pattern, bool withTexts = true);
    // The i-th match of the last WordFindPattern becomes texts[i]: CR LF, CR
    // or LF are line breaks inside the match's paragraph. Unlike WordReplaceAll, a match in a
    // protected part is replaced too, and the new text takes the formatting
    // of where the match starts only where the whole match has one. How
    // many were replaced, -1 on failure.
    int WordReplaceFound(const QStringList &texts);
    // WordFindPattern and WordReplaceFound in one, done inside the office
    // where it can: every match becomes texts[i], when there are exactly as
    // many. Returns texts.size() when done, -1 on failure, and any other
    // number is how many matches there are, the document left unchanged.
    int WordFillPattern(const QString &pattern, const QStringList &texts);
    // Whether every match of the last WordFindPattern has one formatting
    // throughout (and nothing else inside, such as a bookmark); nothing on
    // failure.
    std::optional<bool> WordFoundUniform();
    // WordReplaceAll for a regular expression (ICU syntax, case as
    // written): "&" in the replacement is what was found, so "&" makes every
    // match that may change take the formatting of its first character,
    // text unchanged. How many were replaced, -1 on failure.
    int WordReplacePattern(const QString &pattern, const QString &replacement);
    // The active document as one XML file (flat ODF); nothing on failure.
    std::optional<QByteArray> WordFlatText();
    // The active document replaced by a hidden one read from flat ODF text
    // (as WordFlatText() gives it, changed), under the same title; the
    // document it replaces goes as a closed one does (a template is kept).
    bool WordReplaceWithFlatText(const QByteArray &flatText);
    // What failed last, as a sentence for the user; empty after success.
    QString lastError() const;
    // The office this object works with (to hear of its starts).
    OfficeProcess &office() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
