/*
 * Rewrites parameter marks in one pass over the text. Every character is copied, and mark() is
 * called once for each ":name" found outside a quoted run, in order.
 */
#include "data/named_parameters.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QString NamedParameters::replace(const QString &text, const std::function<QString(const QString &name)> &mark)
{
    QString out;
    out.reserve(text.size());
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside a quoted run every character is copied unchanged until the closing one; for a
        // bracket the closing character is ']', set below.
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
            continue;
        }
        if (c == u'[') {
            quote = u']';
            out.append(c);
            continue;
        }
        // "::" is copied whole before the parameter test, so in "x::integer" the second colon
        // never starts a name.
        if (c == u':' && i + 1 < text.size() && text.at(i + 1) == u':') {
            out.append(QStringLiteral("::"));
            ++i;
            continue;
        }
        // A name starts with a letter or underscore and runs over letters, digits and underscores.
        // For ":Шаблон_ID," mark("Шаблон_ID") is called, and the loop resumes at the comma.
        if (c == u':' && i + 1 < text.size() && (text.at(i + 1).isLetter() || text.at(i + 1) == u'_')) {
            qsizetype end = i + 1;
            while (end < text.size() && isNameChar(text.at(end)))
                ++end;
            out.append(mark(text.mid(i + 1, end - i - 1)));
            i = end - 1;
            continue;
        }
        out.append(c);
    }
    return out;
}
