/*
 * Turns a QXmlStreamReader error into a Russian sentence that gives its position. sentence handles
 * a premature end on its own, telling a file with no element apart from one cut short. For markup
 * that is not well formed, brokenMarkup matches the reader's English message against kKnown by
 * prefix. Every other error kind gets a generic phrase.
 */
#include "banks/xml_errors.h"

#include <QXmlStreamReader>

namespace XmlErrors {

namespace {

// One beginning of the reader's English message, paired with the Russian text shown in its place.
struct Known
{
    QLatin1String english; // how the reader's sentence begins
    const char16_t *russian;
};

// The reader's sentences for broken markup, by their beginnings (their
// variable parts come after); the most usual first.
const Known kKnown[] = {
    {QLatin1String("Opening and ending tag mismatch"), u"Закрывающий тег не совпадает с открытым"},
    {QLatin1String("Extra content at end of document"), u"После конца документа XML идёт ещё текст"},
    {QLatin1String("Start tag expected"), u"Это не XML: на месте первого элемента другой текст"},
    {QLatin1String("Invalid XML character"), u"В тексте знак, недопустимый в XML"},
    {QLatin1String("Encountered incorrectly encoded content"),
     u"Текст записан не в той кодировке, что указана в заголовке XML"},
    {QLatin1String("Invalid character reference"), u"Недопустимая ссылка на знак (&#…;)"},
    {QLatin1String("Entity '"), u"Ссылка на сущность XML (&…;), которая не объявлена"},
    {QLatin1String("Reference to "), u"Ссылка на внешнюю сущность XML"},
    {QLatin1String("Self-referencing entity"), u"Сущность XML ссылается сама на себя"},
    {QLatin1String("Recursive entity"), u"Сущность XML ссылается сама на себя"},
    {QLatin1String("Entity expands to more characters"), u"Сущность XML раскрывается в слишком длинный текст"},
    {QLatin1String("Invalid entity value"), u"Недопустимое значение сущности XML"},
    {QLatin1String("Attribute '"), u"Атрибут повторён в одном элементе"},
    {QLatin1String("Namespace prefix"), u"Префикс пространства имён не объявлен"},
    {QLatin1String("Illegal namespace declaration"), u"Недопустимое объявление пространства имён"},
    {QLatin1String("XML declaration not at start"), u"Заголовок <?xml …?> стоит не в начале файла"},
    {QLatin1String("Invalid XML name"), u"Недопустимое имя элемента или атрибута"},
    {QLatin1String("Invalid XML version"), u"Недопустимая версия XML в заголовке"},
    {QLatin1String("Unsupported XML version"), u"Версия XML из заголовка не поддерживается"},
    {QLatin1String("Encoding "), u"Кодировка из заголовка XML не поддерживается"},
    {QLatin1String("Invalid attribute in XML declaration"), u"Недопустимый атрибут в заголовке XML"},
    {QLatin1String("Standalone accepts only"), u"Атрибут standalone в заголовке XML может быть только yes или no"},
    {QLatin1String("The standalone pseudo attribute"), u"Атрибут standalone в заголовке XML стоит не на месте"},
    {QLatin1String("Sequence ']]>'"), u"Последовательность «]]>» недопустима в тексте"},
    {QLatin1String("Invalid processing instruction"), u"Недопустимая инструкция обработки (<?…?>)"},
    {QLatin1String("Invalid document"), u"Это не документ XML"},
    {QLatin1String("Expected character data"), u"На этом месте ожидался текст"},
    {QLatin1String("Expected "), u"Нарушена разметка XML: на этом месте ожидалось другое"},
    {QLatin1String("Unexpected "), u"Нарушена разметка XML: неожиданный знак"},
};

QString brokenMarkup(const QString &english)
{
    // Tested before the table because this message's fixed wording follows the encoding name, so
    // no prefix could match it.
    if (english.contains(QLatin1String("is an invalid encoding name")))
        return QStringLiteral("Недопустимое имя кодировки в заголовке XML");
    // The first matching prefix wins, so the general "Expected " and "Unexpected " come after the
    // specific ones; "Expected character data" has to precede "Expected ".
    for (const Known &known : kKnown) {
        if (english.startsWith(known.english))
            return QString::fromUtf16(known.russian);
    }
    // A message that matches nothing gets the generic phrase rather than being shown in English.
    return QStringLiteral("Нарушена разметка XML");
}

} // namespace

QString sentence(const QXmlStreamReader &xml, bool elementSeen)
{
    // elementSeen separates a file with no element at all from one that stops inside an open
    // element.
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        if (!elementSeen)
            return QStringLiteral("В файле нет ни одного элемента XML (строка %1).").arg(xml.lineNumber());
        return QStringLiteral("Файл оборван: XML кончается раньше, чем закрыты его элементы (строка %1).")
            .arg(xml.lineNumber());
    }
    // Error kinds other than broken markup, such as a custom error, get the generic phrase.
    const QString what = xml.error() == QXmlStreamReader::NotWellFormedError
                             ? brokenMarkup(xml.errorString())
                             : QStringLiteral("Нарушена разметка XML");
    // columnNumber counts from zero, hence the plus one, so the first character of a line is знак
    // 1.
    return QStringLiteral("%1 (строка %2, знак %3).").arg(what).arg(xml.lineNumber()).arg(xml.columnNumber() + 1);
}

} // namespace XmlErrors
