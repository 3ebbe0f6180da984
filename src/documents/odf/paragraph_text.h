#pragma once

#include <QString>
#include <QVector>

class XmlNode;

// The characters of an ODF paragraph (text:p, text:h) as the office's
// search sees them, and the replacement of some of them by a value.
//
// Text in spans and links counts; bookmarks, page-turn marks and other
// marks that take no place count as nothing; a space, tab or line break
// element, a field, a frame or a note is one character no text matches
// (kBreak). Paragraphs inside a frame or note are paragraphs of their own.
class ParagraphText
{
public:
    static constexpr QChar kBreak = QChar(0xFFFC);

    explicit ParagraphText(XmlNode &paragraph);

    const QString &text() const { return m_text; }

    // Replaces the characters [from, from + length) by value, which gets the
    // formatting of the first of them (as the office's replace does); the
    // value's tabs and line breaks become the paragraph's own, its spaces
    // stay as many as it has. A range may not hold a kBreak. Replacing
    // ranges from the last to the first keeps the earlier ones valid.
    void replace(int from, int length, const QString &value);

private:
    struct Place
    {
        XmlNode *text = nullptr; // null for a kBreak
        int offset = 0;
    };
    void collect(XmlNode &node);
    // The space at a position written as a space element, which a space
    // just before it cannot swallow.
    void keepSpace(int position);

    QString m_text;
    QVector<Place> m_places;
};
