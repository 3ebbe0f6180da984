#pragma once

#include <QList>
#include <QString>

class AdoConnection;

// The placeholder a template variable stands under in the document: a
// dollar sign, a name, a dollar sign ("$СРОК$"). Generation searches the
// document for exactly this text, so a code of blanks, or one the fixed
// placeholders already fill, would blank or swallow what the user typed in
// the wizard. The one rule for the card, the command line and the check of
// a database.
namespace VariableCode {

// Empty when the code is sound; otherwise the sentence that refuses it.
// Nothing at all, or "$$" alone, is the card's "fill in every field".
QString problem(const QString &code);

// The fixed placeholder equal to code; empty when it is none.
QString fixedPlaceholder(const QString &code);

// A stored variable whose code breaks the rule.
struct Broken
{
    int variableId = 0;
    int templateId = 0;
    QString templateTitle; // empty when the template is gone
    QString variableName;
    QString code;
    QString problem;
};

// Every stored variable whose code breaks the rule, in template and
// variable order. Reads only.
QList<Broken> findBroken(AdoConnection &connection);

// One line per broken code, for the command line and the warning.
QString describe(const Broken &broken);

// What the program says when it opens a database holding broken codes:
// how many and in which templates; empty when there are none.
QString openingWarning(const QList<Broken> &broken);

} // namespace VariableCode
