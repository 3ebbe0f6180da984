#pragma once

// One Writer document in the office and the "selection" the word-processor
// operations work on. Internal to the word-processor sources (UNO types);
// every member throws on failure (UNO exceptions or UnoSupport::OfficeError).

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <chrono>
#include <memory>
#include <vector>

class FillScript;
class OfficeConnection;

class OfficeDocument
{
public:
    // Loads a file hidden, macros never run. The selection is an empty
    // range at the start.
    // filter: the office's import filter; empty: the office tells by the
    // content.
    static std::unique_ptr<OfficeDocument> openHidden(OfficeConnection &connection, const QString &fileName,
                                                      const QString &filter = {});
    // The same from the bytes of a file, never written anywhere: the office
    // reads them from memory. title: what the document is called (window,
    // print job), as if loaded from a file of that name.
    static std::unique_ptr<OfficeDocument> openHiddenFromMemory(OfficeConnection &connection, const QByteArray &bytes,
                                                                const QString &title);
    // Does not close the document: close() does, on purpose.
    ~OfficeDocument();
    OfficeDocument(const OfficeDocument &) = delete;
    OfficeDocument &operator=(const OfficeDocument &) = delete;

    // Whether this is a document shown to the user (made by showCopy()).
    bool isShown() const { return m_shown; }
    bool isModified() const;
    void close();

    // Everything changed from here on can be taken back at once by
    // revertChanges(); the document must not have been changed before.
    void beginChanges();
    // Takes back every change since beginChanges(). True when the document
    // is as it was loaded again (false: it is not to be used again).
    bool revertChanges();

    void goToStart();
    // From the start of the document, case as written, no patterns; the
    // first occurrence (body first, then headers, footers, frames) becomes
    // the selection. False, with the selection at the start, when absent.
    bool find(const QString &text);
    // Replaces the selection; the selection becomes an empty range after
    // the typed text. Line breaks (CR LF, CR or LF) start new paragraphs.
    void type(const QString &text);
    // Types a blank at the start and deletes it again: the text stays as it
    // was, the selection ends as an empty range at the start.
    void touchStart();
    // Every occurrence in one pass; returns how many were replaced. A
    // replacement of several lines (CR LF, CR or LF) stays in the
    // occurrence's paragraph, its lines divided by line breaks.
    int replaceAll(const QString &search, const QString &replacement);
    // Every match of a regular expression (ICU syntax, case as written)
    // everywhere replaceAll() looks, in the office's order: their texts
    // (null strings without withTexts); the ranges are kept for
    // replaceFound().
    QStringList findPattern(const QString &pattern, bool withTexts);
    // The i-th range of the last findPattern() becomes texts[i] (its lines
    // divided by line breaks, as with replaceAll()), whatever protects it; the
    // new text takes the formatting the range has (of its start where it
    // changes inside). Returns how many were replaced.
    int replaceFound(const QStringList &texts);
    // findPattern() and replaceFound() in one, where there are exactly as
    // many matches as texts (else nothing changes); the number of matches.
    // With the office's fill routine it is one call to the office.
    int fillPattern(const QString &pattern, const QStringList &texts, FillScript *script);
    // Whether every range of the last findPattern() is one text portion:
    // the same formatting throughout, nothing else inside.
    bool foundInOnePortion();
    // One replace-all of a regular expression (ICU syntax, case as
    // written); "&" in the replacement stands for what was found. Returns
    // how many were replaced (protected parts are left).
    int replacePattern(const QString &pattern, const QString &replacement);

    // The whole document as one XML file ("OpenDocument Text Flat XML"),
    // handed over in memory; openHidden() with that filter reads it back.
    QByteArray flatText(OfficeConnection &connection) const;
    // What the document is called (window, print job).
    QString title() const;

    // Format by extension: .pdf .odt .doc .docx .txt (UTF-8 without BOM).
    void exportTo(const QString &filePath);
    // To the default printer; returns once the job has been handed to the
    // printing system. Throws when the printing system refuses it.
    // printer: empty for the office's current (the default) one.
    void print(std::chrono::milliseconds confirmationWait, const QString &printer = {}, int copies = 1,
               bool duplex = false);

    // Showing the filled content takes two steps, so that the hidden
    // document can go in between: a file of the content in the folder
    // (which the caller deletes once the copy is shown), then that file as
    // a new, untitled document in a window of its own (not tied to any
    // file), in front and set up completely (menus included) before this
    // returns; the office has the limit to get that done.
    QString writeViewCopy(const QString &folder) const;
    static std::unique_ptr<OfficeDocument> showViewCopy(OfficeConnection &connection, const QString &copy,
                                                        std::chrono::milliseconds limit);
    // Raises the document's window in front of the others, on the office's
    // main thread as showViewCopy() does.
    void bringToFront(OfficeConnection &connection, std::chrono::milliseconds limit);

private:
    OfficeDocument(const css::uno::Reference<css::lang::XComponent> &component, bool shown);
    static std::unique_ptr<OfficeDocument> hiddenText(const css::uno::Reference<css::lang::XComponent> &component);
    css::uno::Reference<css::text::XTextRange> documentStart() const;
    // How the lines of a typed text are divided: into paragraphs (as the
    // Enter key does) or by line breaks inside one paragraph.
    enum class Lines { Paragraphs, LineBreaks };
    void typeInto(const css::uno::Reference<css::text::XTextRange> &range, const QString &text,
                  Lines lines = Lines::Paragraphs);

    css::uno::Reference<css::frame::XModel> m_model;
    css::uno::Reference<css::text::XTextDocument> m_text;
    // Empty: an empty range at the start of the document.
    css::uno::Reference<css::text::XTextRange> m_selection;
    std::vector<css::uno::Reference<css::text::XTextRange>> m_found;
    // The last findPattern()'s matches, not yet fetched (without texts,
    // they are fetched when needed).
    css::uno::Reference<css::container::XIndexAccess> m_unfetched;
    void fetchFound();
    bool m_shown = false;
    bool m_changing = false;
};
