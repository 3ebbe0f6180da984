#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

// What a test cannot click: every window reaches message boxes, questions,
// the input dialog, the file dialog, the shell and the clipboard through
// these. qt_seams.h holds the Qt implementations the application hands
// in; tests hand in scripted fakes.

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual void error(QWidget *parent, const QString &caption, const QString &text) = 0;
    virtual void warning(QWidget *parent, const QString &caption, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &caption, const QString &text) = 0;
    // Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &caption, const QString &text) = 0;
    // A question answered by one of the buttons, the first being the
    // default; the index of the button pressed (0 when the box is closed).
    virtual int choose(QWidget *parent, const QString &caption, const QString &text, const QStringList &buttons) = 0;
};

class InputDialog
{
public:
    virtual ~InputDialog() = default;
    // The field's text on OK, the pre-filled text on cancel.
    virtual QString askText(QWidget *parent, const QString &caption, const QString &prompt,
                            const QString &prefilled) = 0;
};

class FileDialog
{
public:
    virtual ~FileDialog() = default;
    // Empty when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter) = 0;
    // Where to save a file, suggested first; empty when the user cancels.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter) = 0;
};

// Where a batch export goes and in which format ("pdf", "docx", "odt").
struct ExportChoice
{
    QString folder;
    QString format;
};

// The printer a batch prints on, as the printer dialog set it.
struct PrintChoice
{
    QString printer;
    int copies = 1;
    bool duplex = false;
};

// The dialogs that start a batch of documents.
class BatchDialogs
{
public:
    virtual ~BatchDialogs() = default;
    // The folder and format for count documents; nothing when cancelled.
    virtual std::optional<ExportChoice> chooseExport(QWidget *parent, const QString &folder, const QString &format,
                                                     int count) = 0;
    // The printer dialog; nothing when cancelled.
    virtual std::optional<PrintChoice> choosePrinter(QWidget *parent, int count) = 0;
};

class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a file or link with the associated program; the result is
    // usually ignored by callers.
    virtual bool open(const QUrl &target) = 0;
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// The set handed to windows. Not owning.
struct Seams
{
    MessageBoxes *messages = nullptr;
    InputDialog *input = nullptr;
    FileDialog *files = nullptr;
    Shell *shell = nullptr;
    Clipboard *clipboard = nullptr;
    BatchDialogs *batch = nullptr;
};
