#include "registers/typed_length.h"

#include <QLineEdit>
#include <QMetaObject>

#include <algorithm>

namespace {

qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n < limit && a.at(n) == b.at(n))
        ++n;
    return n;
}

// After "не более": 1, 21, 101 знака; every other number знаков.
QString signsAfterAtMost(int n)
{
    return n % 10 == 1 && n % 100 != 11 ? QStringLiteral("знака") : QStringLiteral("знаков");
}

} // namespace

TypedLengthValidator::TypedLengthValidator(int maxLength, QLineEdit *field)
    : QValidator(field)
    , m_field(field)
    , m_maxLength(maxLength)
    , m_lastText(field->text())
    , m_cursor(field->cursorPosition())
{
    // By the time validate() runs the field already holds the edited text;
    // this is the text before it.
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_lastText = text; });
    // Both are reported after the field has checked an edit: during the
    // check they still tell where the edit began.
    connect(field, &QLineEdit::cursorPositionChanged, this, [this](int, int now) { m_cursor = now; });
    connect(field, &QLineEdit::selectionChanged, this, [this] {
        m_selectionStart = m_field->selectionStart();
        m_selectionLength = m_field->selectionLength();
    });
}

QValidator::State TypedLengthValidator::validate(QString &input, int &pos) const
{
    const QString &before = m_lastText;
    if (input.size() <= m_maxLength || input.size() <= before.size())
        return Acceptable;
    // setText() clears the undo history, and an undo leaves something to
    // redo: what grows here with fresh history is the person's own typing
    // or pasting. The program's text is never cut.
    if (!m_field->isUndoAvailable() || m_field->isRedoAvailable())
        return Acceptable;

    // Where the new text went in: over the selection there was, else at the
    // caret (the field reports both only after this check). Should the texts
    // say otherwise, what they have in common tells.
    const bool selected = m_selectionStart >= 0 && m_selectionLength > 0;
    qsizetype start = selected ? m_selectionStart : m_cursor;
    qsizetype removed = selected ? m_selectionLength : 0;
    qsizetype tail = before.size() - start - removed;
    const bool consistent = start >= 0 && tail >= 0 && input.size() - tail >= start
                            && QStringView(input).left(start) == QStringView(before).left(start)
                            && QStringView(input).right(tail) == QStringView(before).right(tail);
    if (!consistent) {
        tail = std::clamp<qsizetype>(input.size() - pos, 0, before.size());
        start = std::min({commonPrefix(before, input), qsizetype(pos), before.size() - tail});
    }
    const qsizetype offered = input.size() - tail - start;
    qsizetype room = m_maxLength - start - tail;
    if (room > 0 && room < offered && input.at(start + room - 1).isHighSurrogate())
        --room; // never half a character
    auto *self = const_cast<TypedLengthValidator *>(this);
    if (room <= 0) {
        if (offered > 1)
            emit self->pasteCut(0, int(offered));
        return Invalid;
    }
    input = input.left(start + room) + input.right(tail);
    pos = int(start + room);
    emit self->pasteCut(int(room), int(offered));
    return Acceptable;
}

namespace CardFields {

TypedLengthValidator *limitTyping(QLineEdit *field, int maxLength, std::function<void(const QString &)> tell)
{
    auto *validator = new TypedLengthValidator(maxLength, field);
    field->setValidator(validator);
    if (tell) {
        QObject::connect(
            validator, &TypedLengthValidator::pasteCut, field,
            [maxLength, tell](int kept, int offered) { tell(cutNotice(maxLength, kept, offered)); },
            Qt::QueuedConnection);
    }
    return validator;
}

QString cutNotice(int maxLength, int kept, int offered)
{
    const QString room = QStringLiteral("поле вмещает не более %1 %2").arg(maxLength).arg(signsAfterAtMost(maxLength));
    if (kept == 0)
        return QStringLiteral("Текст не вставлен: %1 и уже заполнено.").arg(room);
    return QStringLiteral("Текст вставлен не полностью: %1, вставлено %2 из %3.").arg(room).arg(kept).arg(offered);
}

} // namespace CardFields
