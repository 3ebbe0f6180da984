#include "documents/one_pass_fill.h"

#include <QSet>

namespace OnePassFill {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85);
}

// ASCII characters other than letters, digits and "_" are escaped (each is
// literal after a backslash in both engines); everything else stands for
// itself.
QString escaped(const QString &code)
{
    QString text;
    text.reserve(code.size() * 2);
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        const bool word = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
                          || u == u'_' || u > 0x7f;
        if (!word)
            text += u'\\';
        text += c;
    }
    return text;
}

} // namespace

bool isPlainCode(const QString &code)
{
    if (code.size() < 3 || !code.startsWith(u'$') || !code.endsWith(u'$'))
        return false;
    for (qsizetype i = 1; i + 1 < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'$' || c.category() == QChar::Other_Control || isLineBreak(c))
            return false;
    }
    return true;
}

bool fits(const QVector<Step> &steps)
{
    for (const Step &step : steps) {
        if (!step.search.isEmpty() && !isPlainCode(step.search))
            return false;
        for (const QChar c : step.value) {
            if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
                return false;
        }
    }
    return true;
}

QHash<QString, QString> finalTexts(const QVector<Step> &steps)
{
    QHash<QString, QString> finals;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &code = steps.at(i).search;
        // A later step of the same placeholder finds nothing of the
        // document's own copies: the first one took them.
        if (code.isEmpty() || finals.contains(code))
            continue;
        QString text = steps.at(i).value;
        for (qsizetype j = i + 1; j < steps.size(); ++j) {
            if (!steps.at(j).search.isEmpty())
                text.replace(steps.at(j).search, steps.at(j).value);
        }
        finals.insert(code, text);
    }
    return finals;
}

QString pattern(const QVector<Step> &steps)
{
    QStringList alternatives;
    QSet<QString> seen;
    for (const Step &step : steps) {
        if (step.search.isEmpty() || seen.contains(step.search))
            continue;
        seen.insert(step.search);
        alternatives.append(escaped(step.search));
    }
    return alternatives.join(u'|');
}

QString spanPattern()
{
    return QStringLiteral("\\$.*\\$");
}

QString inOrder(QString text, const QVector<Step> &steps)
{
    for (const Step &step : steps) {
        if (!step.search.isEmpty())
            text.replace(step.search, step.value);
    }
    return text;
}

QString inOnePass(const QString &text, const QHash<QString, QString> &finals, const QRegularExpression &codes)
{
    QString result;
    qsizetype done = 0;
    for (auto it = codes.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += finals.value(match.captured());
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

QStringList matches(const QString &text, const QRegularExpression &codes)
{
    QStringList found;
    for (auto it = codes.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

bool sameAsInOrder(const QStringList &spans, const QVector<Step> &steps, const QHash<QString, QString> &finals,
                   const QRegularExpression &codes)
{
    for (const QString &span : spans) {
        if (inOrder(span, steps) != inOnePass(span, finals, codes))
            return false;
    }
    return true;
}

} // namespace OnePassFill
