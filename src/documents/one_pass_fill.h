#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

// Filling a document in one search over it instead of one replace-all per
// placeholder, with exactly the result the replace-alls give when they run
// one after another in plan order.
//
// The replace-alls in order: a value goes in with every placeholder it
// holds that comes later in the plan filled in turn (each by its own value,
// which is filled by what comes after it, and so on); a placeholder that
// came earlier, or its own, stays as written. So the text each placeholder
// finally stands for is known before the document is touched
// (finalTexts()), and one search for all placeholders at once, each hit set
// to its final text, gives the same document, as long as no replacement
// makes a placeholder out of text around it or takes away part of another
// one. With placeholders of the form "$NAME$" (plainCodes()) that can only
// happen between two "$" of one line, so the lines' stretches from the
// first to the last "$" (spanPattern()) decide it: where one pass and the
// replace-alls make something different of any of them (inOrder() versus
// inOnePass()), the document is filled the old way.
namespace OnePassFill {

// One entry of the plan with its value worked out.
struct Step
{
    QString search;
    QString value;
};

// A placeholder one search can look for alongside the others: "$", at
// least one character that is neither "$" nor a line break nor any other
// control character, "$".
bool isPlainCode(const QString &code);

// Every placeholder (empty ones are skipped, as by the replace-alls) is
// plain, and no value holds a control character other than tab and line
// breaks (the office refuses those when text is set).
bool fits(const QVector<Step> &steps);

// Each placeholder and the text it finally stands for: its value (of its
// first step), with every later step replaced in it one after another.
QHash<QString, QString> finalTexts(const QVector<Step> &steps);

// A regular expression for any of the placeholders, the same for the
// office's (ICU) and Qt's (PCRE) engines; literal characters only.
QString pattern(const QVector<Step> &steps);

// A regular expression for the stretch of a line from its first to its
// last "$" (the office searches line by line).
QString spanPattern();

// What the replace-alls in order make of a text.
QString inOrder(QString text, const QVector<Step> &steps);

// What one pass makes of a text: each placeholder found left to right
// becomes its final text.
QString inOnePass(const QString &text, const QHash<QString, QString> &finals, const QRegularExpression &codes);

// The placeholders one pass finds in a text, in order.
QStringList matches(const QString &text, const QRegularExpression &codes);

// Whether one pass gives every span the same text as the replace-alls.
bool sameAsInOrder(const QStringList &spans, const QVector<Step> &steps, const QHash<QString, QString> &finals,
                   const QRegularExpression &codes);

} // namespace OnePassFill
