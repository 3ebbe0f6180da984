#include "documents/odf/paragraph_text.h"

#include "documents/odf/xml_tree.h"

#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Elements whose text is the paragraph's own text.
bool isInline(const XmlNode &node)
{
    static const QSet<QString> names{u"text:span"_s, u"text:a"_s, u"text:meta"_s, u"text:ruby"_s,
                                     u"text:ruby-base"_s};
    return names.contains(node.name());
}

// Marks that take no place in the text.
bool isMark(const XmlNode &node)
{
    static const QSet<QString> names{
        u"text:bookmark"_s,        u"text:bookmark-start"_s,     u"text:bookmark-end"_s,
        u"text:reference-mark"_s,  u"text:reference-mark-start"_s, u"text:reference-mark-end"_s,
        u"text:soft-page-break"_s, u"text:change"_s,             u"text:change-start"_s,
        u"text:change-end"_s,      u"text:toc-mark"_s,           u"text:toc-mark-start"_s,
        u"text:toc-mark-end"_s,    u"text:user-index-mark"_s,    u"text:user-index-mark-start"_s,
        u"text:user-index-mark-end"_s, u"text:alphabetical-index-mark"_s,
        u"text:alphabetical-index-mark-start"_s, u"text:alphabetical-index-mark-end"_s,
        u"office:annotation-end"_s, u"text:ruby-text"_s};
    return names.contains(node.name());
}

// A value's pieces as paragraph content: text, and elements for what plain
// text cannot hold (tabs, line breaks, spaces that would be merged with
// their neighbours).
std::vector<std::unique_ptr<XmlNode>> valueNodes(const QString &value)
{
    std::vector<std::unique_ptr<XmlNode>> nodes;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            nodes.push_back(XmlNode::text(run));
        run.clear();
    };
    const auto element = [&](const QString &name) {
        flush();
        nodes.push_back(XmlNode::element(name));
        return nodes.back().get();
    };
    const QString plain = QString(value).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    for (qsizetype at = 0; at < plain.size();) {
        const QChar c = plain.at(at);
        if (c == u'\n') {
            element(u"text:line-break"_s);
            ++at;
        } else if (c == u'\t') {
            element(u"text:tab"_s);
            ++at;
        } else if (c == u' ') {
            qsizetype end = at;
            while (end < plain.size() && plain.at(end) == u' ')
                ++end;
            const qsizetype count = end - at;
            // One space between two other characters stays a space.
            const bool merged = count > 1 || at == 0 || end == plain.size();
            if (!merged) {
                run += c;
            } else {
                XmlNode *spaces = element(u"text:s"_s);
                if (count > 1)
                    spaces->setAttribute(u"text:c"_s, QString::number(count));
            }
            at = end;
        } else {
            run += c;
            ++at;
        }
    }
    flush();
    return nodes;
}

} // namespace

ParagraphText::ParagraphText(XmlNode &paragraph)
{
    for (int index = 0; index < paragraph.childCount(); ++index)
        collect(*paragraph.child(index));
}

void ParagraphText::collect(XmlNode &node)
{
    switch (node.kind()) {
    case XmlNode::Kind::Text:
        for (int offset = 0; offset < node.content().size(); ++offset) {
            m_text += node.content().at(offset);
            m_places.append({&node, offset});
        }
        return;
    case XmlNode::Kind::Element:
        if (isInline(node)) {
            for (int index = 0; index < node.childCount(); ++index)
                collect(*node.child(index));
            return;
        }
        if (isMark(node))
            return;
        m_text += kBreak;
        m_places.append(Place{});
        return;
    default:
        return;
    }
}

void ParagraphText::keepSpace(int position)
{
    const Place place = m_places.at(position);
    XmlNode *text = place.text;
    XmlNode *parent = text->parent();
    const int index = parent->indexOf(text);
    const QString rest = text->content().mid(place.offset + 1);
    text->setContent(text->content().left(place.offset));
    parent->insertChild(index + 1, XmlNode::element(u"text:s"_s));
    if (!rest.isEmpty())
        parent->insertChild(index + 2, XmlNode::text(rest));
    // The characters after it now stand in a text of their own.
    m_places[position] = {};
    XmlNode *moved = rest.isEmpty() ? nullptr : parent->child(index + 2);
    for (int after = position + 1; after < m_places.size() && m_places.at(after).text == text; ++after)
        m_places[after] = {moved, m_places.at(after).offset - place.offset - 1};
}

void ParagraphText::replace(int from, int length, const QString &value)
{
    Q_ASSERT(from >= 0 && length > 0 && from + length <= m_text.size());
    const int end = from + length;
    const bool spaceBefore = from == 0 || m_text.at(from - 1) == u' ';
    // A space after the range that the value's end (or, for an empty value,
    // what stands before the range) would swallow is kept as an element.
    const bool valueEndsInSpace = value.isEmpty() ? spaceBefore : value.endsWith(u' ');
    if (end < m_text.size() && m_text.at(end) == u' ' && valueEndsInSpace)
        keepSpace(end);

    // The characters of the range come off their texts, last text first.
    const Place first = m_places.at(from);
    for (int at = end - 1; at > from;) {
        const Place place = m_places.at(at);
        Q_ASSERT(place.text);
        int start = at;
        while (start > from && m_places.at(start - 1).text == place.text)
            --start;
        if (place.text == first.text)
            break;
        QString content = place.text->content();
        content.remove(m_places.at(start).offset, at - start + 1);
        place.text->setContent(content);
        at = start - 1;
    }
    int inFirst = 1;
    while (from + inFirst < end && m_places.at(from + inFirst).text == first.text)
        ++inFirst;
    XmlNode *text = first.text;
    const QString content = text->content();
    const QString before = content.left(first.offset);
    const QString after = content.mid(first.offset + inFirst);

    std::vector<std::unique_ptr<XmlNode>> nodes = valueNodes(value);
    if (nodes.empty()) {
        text->setContent(before + after);
        return;
    }
    if (nodes.size() == 1 && nodes.front()->kind() == XmlNode::Kind::Text) {
        text->setContent(before + nodes.front()->content() + after);
        return;
    }
    XmlNode *parent = text->parent();
    int index = parent->indexOf(text);
    text->setContent(before);
    for (std::unique_ptr<XmlNode> &node : nodes)
        parent->insertChild(++index, std::move(node));
    if (!after.isEmpty())
        parent->insertChild(++index, XmlNode::text(after));
}
