#pragma once

#include "ui/seams.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

// Scripted stand-ins for the seams: they record what the program showed and
// answer questions from queues (default answers when a queue is empty).
struct ShownMessage
{
    QString kind; // "error", "warning", "information", "question", "choice"
    QString caption;
    QString text;
};

class FakeMessageBoxes final : public MessageBoxes
{
public:
    void error(QWidget *, const QString &caption, const QString &text) override
    { shown.append({QStringLiteral("error"), caption, text}); }
    void warning(QWidget *, const QString &caption, const QString &text) override
    { shown.append({QStringLiteral("warning"), caption, text}); }
    void information(QWidget *, const QString &caption, const QString &text) override
    { shown.append({QStringLiteral("information"), caption, text}); }
    bool askYesNo(QWidget *, const QString &caption, const QString &text) override
    {
        shown.append({QStringLiteral("question"), caption, text});
        return answers.isEmpty() ? defaultAnswer : answers.dequeue();
    }
    int choose(QWidget *, const QString &caption, const QString &text, const QStringList &buttons) override
    {
        shown.append({QStringLiteral("choice"), caption, text});
        offered.append(buttons);
        return choices.isEmpty() ? 0 : choices.dequeue();
    }

    QList<ShownMessage> shown;
    QQueue<bool> answers;
    // choose(): the buttons offered, and the indices to answer with.
    QList<QStringList> offered;
    QQueue<int> choices;
    bool defaultAnswer = true;
};

class FakeInputDialog final : public InputDialog
{
public:
    QString askText(QWidget *, const QString &caption, const QString &prompt,
                    const QString &prefilled) override
    {
        asked.append(caption + u'|' + prompt + u'|' + prefilled);
        return answers.isEmpty() ? prefilled : answers.dequeue();
    }
    QStringList asked;
    QQueue<QString> answers;
};

class FakeFileDialog final : public FileDialog
{
public:
    QString openFileName(QWidget *, const QString &, const QString &) override
    {
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QString saveFileName(QWidget *, const QString &, const QString &suggested, const QString &) override
    {
        suggestedNames.append(suggested);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    QQueue<QString> answers;
    QQueue<QString> saveAnswers;
    QStringList suggestedNames;
};

// Answers the batch dialogs from a script; nothing (cancel) when it has
// no answer left.
class FakeBatchDialogs final : public BatchDialogs
{
public:
    std::optional<ExportChoice> chooseExport(QWidget *, const QString &, const QString &, int count) override
    {
        exportCounts.append(count);
        if (exportAnswers.isEmpty())
            return std::nullopt;
        return exportAnswers.dequeue();
    }
    std::optional<PrintChoice> choosePrinter(QWidget *, int count) override
    {
        printCounts.append(count);
        if (printAnswers.isEmpty())
            return std::nullopt;
        return printAnswers.dequeue();
    }
    QQueue<ExportChoice> exportAnswers;
    QQueue<PrintChoice> printAnswers;
    QList<int> exportCounts;
    QList<int> printCounts;
};

class FakeShell final : public Shell
{
public:
    bool open(const QUrl &target) override
    {
        opened.append(target);
        return true;
    }
    QList<QUrl> opened;
};

class FakeClipboard final : public Clipboard
{
public:
    QString text() const override { return content; }
    void setText(const QString &text) override { content = text; }
    QString content;
};

struct FakeSeams
{
    FakeMessageBoxes messages;
    FakeInputDialog input;
    FakeFileDialog files;
    FakeShell shell;
    FakeClipboard clipboard;
    FakeBatchDialogs batch;

    Seams seams() { return Seams{&messages, &input, &files, &shell, &clipboard, &batch}; }
};
