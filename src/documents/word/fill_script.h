#pragma once

// A Basic routine of ours, put into the office's own (application) Basic
// libraries, that finds every match of a pattern in a document and sets
// each one's text: one call to the office where setting the matches one by
// one from here takes a call each. Internal to the word-processor sources.

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <QString>
#include <QStringList>

class OfficeConnection;

class FillScript
{
public:
    // Puts the routine into the office reached by the connection (replacing
    // an older one of ours) and looks it up. Throws when the office has no
    // Basic or refuses the library.
    explicit FillScript(OfficeConnection &connection);

    // What run() answers besides the number of matches set.
    static constexpr int kOtherCount = -1; // not as many matches as texts: nothing changed
    static constexpr int kFailed = -2;     // the office failed part-way

    // Every match of the regular expression (ICU syntax, case as written;
    // wherever a replace-all looks, in the office's order) becomes texts[i]
    // when there are exactly as many matches as texts; a LF in a text is a
    // line break (a CR would start a new paragraph). The layout follows
    // once, at the end.
    int run(const css::uno::Reference<css::frame::XModel> &document, const QString &pattern,
            const QStringList &texts);

private:
    css::uno::Reference<css::script::provider::XScript> m_script;
};
