#include "documents/word/office_document.h"

#include "documents/word/fill_script.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>

#include <algorithm>

using namespace css;
using namespace UnoSupport;

namespace {

enum class Search { Literal, Pattern };

// Case as written, parts of words too; the text exact (Literal) or a
// regular expression of the office's (Pattern).
void setSearch(const uno::Reference<util::XSearchDescriptor> &descriptor, const QString &text, Search kind)
{
    descriptor->setSearchString(toOUString(text));
    const uno::Reference<beans::XPropertySet> settings(descriptor, uno::UNO_QUERY_THROW);
    settings->setPropertyValue(ascii("SearchCaseSensitive"), uno::Any(true));
    settings->setPropertyValue(ascii("SearchRegularExpression"), uno::Any(kind == Search::Pattern));
    settings->setPropertyValue(ascii("SearchWords"), uno::Any(false));
    settings->setPropertyValue(ascii("SearchSimilarity"), uno::Any(false));
}

void setLiteralSearch(const uno::Reference<util::XSearchDescriptor> &descriptor, const QString &text)
{
    setSearch(descriptor, text, Search::Literal);
}

void setPatternSearch(const uno::Reference<util::XSearchDescriptor> &descriptor, const QString &pattern)
{
    if (pattern.isEmpty())
        throw OfficeError{QStringLiteral("не задан текст для поиска.")};
    setSearch(descriptor, pattern, Search::Pattern);
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0x2028)) || text.contains(QChar(0x2029));
}

// A value of several lines (an address, a block of requisites) stays in the
// paragraph of its placeholder, its lines divided by line breaks: in a
// numbered list it is still the one item, and no empty paragraph follows.
// Text set through the office's API makes a LF a line break (a CR would
// split the paragraph): one call for all the lines.
QString withLineBreaks(const QString &text)
{
    if (!hasLineBreak(text))
        return text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    lines.replace(QChar(0x2028), u'\n');
    lines.replace(QChar(0x2029), u'\n');
    return lines;
}

// lockControllers() for as long as it lives.
class ControllerLock
{
public:
    explicit ControllerLock(const uno::Reference<frame::XModel> &model)
        : m_model(model)
    {
        m_model->lockControllers();
    }
    ~ControllerLock()
    {
        try {
            m_model->unlockControllers();
        } catch (...) {
            // The office went away; nothing is left to unlock.
        }
    }
    ControllerLock(const ControllerLock &) = delete;
    ControllerLock &operator=(const ControllerLock &) = delete;

private:
    uno::Reference<frame::XModel> m_model;
};

} // namespace

bool OfficeDocument::find(const QString &text)
{
    goToStart();
    if (text.isEmpty())
        return false;
    const uno::Reference<util::XSearchable> searchable(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
    setLiteralSearch(descriptor, text);
    const uno::Reference<text::XTextRange> found(searchable->findFirst(descriptor), uno::UNO_QUERY);
    if (!found.is())
        return false;
    m_selection = found;
    return true;
}

int OfficeDocument::replaceAll(const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        throw OfficeError{QStringLiteral("не задан текст для поиска.")};
    goToStart();
    if (!hasLineBreak(replacement)) {
        const uno::Reference<util::XReplaceable> replaceable(m_model, uno::UNO_QUERY_THROW);
        const uno::Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
        setLiteralSearch(uno::Reference<util::XSearchDescriptor>(descriptor, uno::UNO_QUERY_THROW), search);
        descriptor->setReplaceString(toOUString(replacement));
        return replaceable->replaceAll(uno::Reference<util::XSearchDescriptor>(descriptor, uno::UNO_QUERY_THROW));
    }
    // The office's replace-all puts line breaks in literally (CR as a stray
    // character); find every occurrence once, then type into each, the
    // lines divided by line breaks.
    const uno::Reference<util::XSearchable> searchable(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
    setLiteralSearch(descriptor, search);
    const uno::Reference<container::XIndexAccess> found = searchable->findAll(descriptor);
    const sal_Int32 count = found.is() ? found->getCount() : 0;
    for (sal_Int32 i = 0; i < count; ++i)
        typeInto(uno::Reference<text::XTextRange>(found->getByIndex(i), uno::UNO_QUERY_THROW), replacement,
                 Lines::LineBreaks);
    goToStart();
    return count;
}

QStringList OfficeDocument::findPattern(const QString &pattern, bool withTexts)
{
    m_found.clear();
    m_unfetched.clear();
    const uno::Reference<util::XSearchable> searchable(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
    setPatternSearch(descriptor, pattern);
    const uno::Reference<container::XIndexAccess> found = searchable->findAll(descriptor);
    const sal_Int32 count = found.is() ? found->getCount() : 0;
    if (!withTexts) {
        // Fetching a match is a call to the office of its own: left until
        // the matches are needed.
        m_unfetched = found;
        return QStringList(count);
    }
    QStringList texts;
    texts.reserve(count);
    m_found.reserve(size_t(count));
    for (sal_Int32 i = 0; i < count; ++i) {
        uno::Reference<text::XTextRange> range(found->getByIndex(i), uno::UNO_QUERY_THROW);
        texts.append(withTexts ? toQString(range->getString()) : QString());
        m_found.push_back(range);
    }
    return texts;
}

void OfficeDocument::fetchFound()
{
    if (!m_unfetched.is())
        return;
    const uno::Reference<container::XIndexAccess> found = std::move(m_unfetched);
    m_unfetched.clear();
    const sal_Int32 count = found->getCount();
    m_found.reserve(size_t(count));
    for (sal_Int32 i = 0; i < count; ++i)
        m_found.emplace_back(found->getByIndex(i), uno::UNO_QUERY_THROW);
}

bool OfficeDocument::foundInOnePortion()
{
    fetchFound();
    for (const uno::Reference<text::XTextRange> &range : m_found) {
        // A range's paragraphs, cut to the range, and their portions: a new
        // portion starts wherever the formatting (or anything else) changes.
        const uno::Reference<container::XEnumerationAccess> paragraphs(range, uno::UNO_QUERY);
        if (!paragraphs.is())
            return false;
        const uno::Reference<container::XEnumeration> paragraph = paragraphs->createEnumeration();
        if (!paragraph->hasMoreElements())
            return false;
        const uno::Reference<container::XEnumerationAccess> portions(paragraph->nextElement(), uno::UNO_QUERY);
        if (!portions.is() || paragraph->hasMoreElements())
            return false;
        const uno::Reference<container::XEnumeration> portion = portions->createEnumeration();
        if (!portion->hasMoreElements())
            return false;
        portion->nextElement();
        if (portion->hasMoreElements())
            return false;
    }
    return true;
}

int OfficeDocument::replacePattern(const QString &pattern, const QString &replacement)
{
    m_found.clear();
    goToStart();
    const uno::Reference<util::XReplaceable> replaceable(m_model, uno::UNO_QUERY_THROW);
    const uno::Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
    setPatternSearch(uno::Reference<util::XSearchDescriptor>(descriptor, uno::UNO_QUERY_THROW), pattern);
    descriptor->setReplaceString(toOUString(replacement));
    return replaceable->replaceAll(uno::Reference<util::XSearchDescriptor>(descriptor, uno::UNO_QUERY_THROW));
}

int OfficeDocument::fillPattern(const QString &pattern, const QStringList &texts, FillScript *script)
{
    if (!script) {
        const int count = int(findPattern(pattern, false).size());
        if (count != texts.size())
            return count;
        return replaceFound(texts);
    }
    m_found.clear();
    m_unfetched.clear();
    goToStart();
    QStringList values;
    values.reserve(texts.size());
    for (const QString &text : texts)
        values.append(withLineBreaks(text));
    const int answer = script->run(m_model, pattern, values);
    if (answer == FillScript::kOtherCount)
        return int(findPattern(pattern, false).size());
    if (answer != texts.size())
        throw OfficeError{QStringLiteral("не удалось заменить найденное.")};
    return answer;
}

int OfficeDocument::replaceFound(const QStringList &texts)
{
    fetchFound();
    std::vector<uno::Reference<text::XTextRange>> found;
    found.swap(m_found);
    const size_t count = std::min(found.size(), size_t(texts.size()));
    int replaced = 0;
    // The layout follows once, after the last change, instead of after
    // every one.
    const ControllerLock lock(m_model);
    for (size_t i = 0; i < count; ++i) {
        found[i]->setString(toOUString(withLineBreaks(texts.at(qsizetype(i)))));
        ++replaced;
    }

    goToStart();
    return replaced;
}
