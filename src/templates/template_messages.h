#pragma once

#include <QString>

// The sentences the template register refuses with; the windows pick the
// box caption from them, the command-line tool prints them as they are.
namespace TemplateMessages {

inline QString incomplete()
{
    return QStringLiteral("Все обязательные поля должны быть корректно заполнены.");
}
inline QString duplicateTitle()
{
    return QStringLiteral("Шаблон с данным наименованием уже существует!");
}
inline QString duplicateVariableName()
{
    return QStringLiteral("Переменная с данным наименованием уже существует!");
}
inline QString duplicateVariableCode()
{
    return QStringLiteral("Переменная с данным кодом уже существует!");
}

// A variable's code is a dollar sign, a name and a dollar sign.
inline QString codeNotDelimited(const QString &code)
{
    return QStringLiteral("Код переменной «%1» должен начинаться и заканчиваться знаком доллара, "
                          "например $СРОК_ОПЛАТЫ$.")
        .arg(code);
}
inline QString codeNameBlank()
{
    return QStringLiteral("Между знаками доллара в коде переменной должно стоять имя, а не одни пробелы.");
}
inline QString codeInnerDollar(const QString &code)
{
    return QStringLiteral("Код переменной «%1» содержит знак доллара внутри имени: "
                          "код — это знак доллара, имя и знак доллара, например $СРОК_ОПЛАТЫ$.")
        .arg(code);
}
inline QString codeLineBreak()
{
    return QStringLiteral("Код переменной не может содержать перенос строки.");
}
inline QString codeEdgeBlanks(const QString &code)
{
    return QStringLiteral("Имя в коде переменной «%1» не может начинаться или заканчиваться пробелом.").arg(code);
}
inline QString codeIsFixed(const QString &placeholder)
{
    return QStringLiteral("Код %1 — стандартная переменная: её значение программа подставляет сама, "
                          "и значение переменной шаблона пропало бы. Выберите другой код.")
        .arg(placeholder);
}

// "Ошибка" for a name or code already taken, "Сообщение" for the rest.
inline QString captionFor(const QString &message)
{
    const bool duplicate = message == duplicateTitle() || message == duplicateVariableName()
                           || message == duplicateVariableCode();
    return duplicate ? QStringLiteral("Ошибка") : QStringLiteral("Сообщение");
}

} // namespace TemplateMessages
