#include "clients/requisites_extractor.h"

#include <algorithm>
#include <optional>

namespace {

// Blanks, tabs and control characters: everything up to code 32.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

QString trimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Cyrillic and Latin letters lowered one code unit at a time, so a
// position in the lowered text holds in the original.
QString lowerText(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        const QChar::Script script = c.script();
        if (script == QChar::Script_Latin || script == QChar::Script_Cyrillic)
            c = c.toLower();
    }
    return lowered;
}

// Latin letters that look like Cyrillic ones, as labels get typed on a
// Latin keyboard ("p/c", "ИHH" with a Latin H): read as the Cyrillic
// letter when labels are looked for. One letter for one, so positions hold.
QChar cyrillicLookAlike(QChar c)
{
    static const QString latin = QStringLiteral("ABCEHKMOPTXYacekopxy");
    static const QString cyrillic = QStringLiteral("АВСЕНКМОРТХУасекорху");
    const qsizetype at = latin.indexOf(c);
    return at < 0 ? c : cyrillic.at(at);
}

// The text labels are looked for in: look-alikes folded, then lowered.
QString searchText(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        c = cyrillicLookAlike(c);
    return lowerText(folded);
}

// A non-breaking, thin or other wide blank, or a tab, is a blank to every
// rule (the account rule removes blanks only).
QString plainBlanks(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || (c.isSpace() && c != u'\r' && c != u'\n') || c == QChar(0x200B))
            c = u' ';
    }
    return text;
}

bool isWordLetter(QChar c)
{
    return c.isLetterOrNumber();
}

// Whether `what` at `at` in `text` stands as a word of its own.
bool isWholeWord(const QString &text, qsizetype at, qsizetype length)
{
    const bool startsWord = at == 0 || !isWordLetter(text.at(at - 1));
    const bool endsWord = at + length >= text.size() || !isWordLetter(text.at(at + length));
    return startsWord && endsWord;
}

bool startsWord(const QString &text, qsizetype at)
{
    return at == 0 || !isWordLetter(text.at(at - 1));
}

QString removeAll(QString text, const QString &what)
{
    return text.remove(what, Qt::CaseSensitive);
}

QString removeEach(QString text, std::initializer_list<const char16_t *> pieces)
{
    for (const char16_t *piece : pieces)
        text.remove(QString::fromUtf16(piece), Qt::CaseSensitive);
    return text;
}

QString beforeFirst(const QString &text, const QString &what)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.left(at);
}

QString afterFirst(const QString &text, const QString &what)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.mid(at + what.size());
}

// The part of `text` before the first place where `lowered` (the same text
// lowered) holds `what`; all of it when there is none.
QString beforeFirst(const QString &text, const QString &lowered, const QString &what)
{
    const qsizetype at = lowered.indexOf(what);
    return at < 0 ? text : text.left(at);
}

struct BufferLine
{
    QString trimmed;
    QString lowered;
};

// The line a group found and where its label ends in it.
struct LabelHit
{
    QString line;     // trimmed, not lowered
    QString lowered;
    int keyword = 0;  // index in the group's table
    qsizetype labelEnd = 0;

    QString afterLabel() const { return line.mid(labelEnd); }
    QString afterLabelNoColons() const { return removeAll(afterLabel(), QStringLiteral(":")); }
};

using Keywords = std::initializer_list<const char16_t *>;
// Whether a label found at a place in a line (its search text) counts there.
using Accept = bool (*)(const QString &lowered, qsizetype at, qsizetype length);

bool anywhere(const QString &, qsizetype, qsizetype)
{
    return true;
}

bool asWord(const QString &lowered, qsizetype at, qsizetype length)
{
    return isWholeWord(lowered, at, length);
}

std::optional<LabelHit> findLine(const QList<BufferLine> &lines, Keywords keywords, Accept accept = anywhere)
{
    for (const BufferLine &line : lines) {
        int index = 0;
        for (const char16_t *keyword : keywords) {
            const QString label = searchText(QString::fromUtf16(keyword));
            for (qsizetype at = line.lowered.indexOf(label); at >= 0; at = line.lowered.indexOf(label, at + 1)) {
                if (accept(line.lowered, at, label.size()))
                    return LabelHit{line.trimmed, line.lowered, index, at + label.size()};
            }
            ++index;
        }
    }
    return std::nullopt;
}

// Group 1: each label carries its legal form.
const Keywords kFirmKeywords = {u"ооо", u"общество с ограниченной ответственностью",
                                u"зао", u"закрытое акционерное общество",
                                u"ип", u"индивидуальный предприниматель"};
const Keywords kInnKeywords = {u"инн/кпп", u"инн / кпп", u"инн", u"идентификационный номер налогоплательщика"};
const Keywords kKppKeywords = {u"кпп", u"код причины постановки на учёт", u"код причины постановки на учет"};
const Keywords kOgrnKeywords = {u"огрнип", u"огрн", u"основной государственный регистрационный номер"};
const Keywords kOkpoKeywords = {u"окпо", u"общероссийский классификатор предприятий и организаций"};
const Keywords kOkatoKeywords = {u"окато",
                                 u"общероссийский классификатор объектов административно-территориального деления"};
const Keywords kAddressKeywords = {u"юридический адрес", u"юр. адрес", u"юр.адрес", u"юрид. адрес", u"юрид.адрес"};
const Keywords kFaktAddressKeywords = {u"фактический адрес", u"факт. адрес", u"факт.адрес", u"фактич. адрес",
                                       u"фактич.адрес"};
const Keywords kPostAddressKeywords = {u"почтовый адрес", u"почт. адрес", u"почт.адрес"};
const Keywords kPhoneKeywords = {u"телефон/факс", u"тел./факс", u"тел/факс", u"тел / факс", u"тел./ факс",
                                 u"телефон", u"тел.", u"тел:", u"тлф"};
const Keywords kFaxKeywords = {u"факс"};
// р/с and к/с come typed with a Cyrillic or a Latin c, and p/c all Latin.
const Keywords kBankAccountKeywords = {u"расчетный счет", u"расчётный счет", u"расчетный счёт", u"расчётный счёт",
                                       u"р/счет", u"р/счёт", u"р/сч", u"р/с", u"\u0440/c", u"p/c", u"рас/счет"};
const Keywords kCorAccountKeywords = {u"корреспондентский счёт", u"корреспондентский счет", u"к/счет", u"к/счёт",
                                      u"к/с", u"\u043a/c", u"кор/счет", u"корр/счет"};
// "Банк" is looked for as a label of its own first (labelledBank), and a
// line that is only a bank's name last (bankNameLine).
const Keywords kBankKeywords = {u"в банке", u"в филиале банка", u"в филиале", u"филиал", u"в "};
const Keywords kBikKeywords = {u"банковский идентификационный код", u"бик"};
const Keywords kEMailKeywords = {u"электронная почта", u"электронный адрес", u"электропочта", u"email", u"e-mail"};
const Keywords kBossKeywords = {u"директор", u"ген.дир.", u"ген. дир."};
const Keywords kBuhKeywords = {u"бухгалтер", u"глав. бух.", u"глав.бух."};

QString firmValue(const LabelHit &hit)
{
    static const char16_t *const forms[] = {u"ООО", u"ООО", u"ЗАО", u"ЗАО", u"ИП", u"ИП"};
    const QString form = QString::fromUtf16(forms[hit.keyword]);
    const QString name = removeEach(trimText(hit.afterLabel()), {u"\"", u"«", u"»", u"?", u"'"});
    if (form == u"ИП")
        return form + u' ' + name;
    return form + u" «" + name + u'»';
}

// When the other code's label follows on the same line ("ИНН 7707083893
// КПП 773601001"), the value ends there.
QString beforeLabel(const QString &value, const QString &label)
{
    const QString lowered = searchText(value);
    for (qsizetype at = lowered.indexOf(label); at >= 0; at = lowered.indexOf(label, at + 1)) {
        if (!isWholeWord(lowered, at, label.size()))
            continue;
        QString before = trimText(value.left(at));
        while (before.endsWith(u',') || before.endsWith(u';'))
            before = trimText(before.chopped(1));
        return before;
    }
    return value;
}

QString innValue(const LabelHit &hit)
{
    QString value = beforeFirst(trimText(beforeLabel(hit.afterLabel(), QStringLiteral("кпп"))), QStringLiteral("/"));
    value = removeEach(value, {u":", u"-", u"№"});
    return removeEach(value, {u"КПП", u" "});
}

QString kppValue(const LabelHit &hit)
{
    QString value = afterFirst(trimText(beforeLabel(hit.afterLabel(), QStringLiteral("инн"))), QStringLiteral("/"));
    value = removeEach(value, {u":", u"-", u"№"});
    return removeEach(value, {u"ИНН", u" "});
}

QString codeValue(const QString &text)
{
    const QString value = afterFirst(text, QStringLiteral("/"));
    return removeEach(value, {u":", u"-", u"№", u" "});
}

// A code longer than its limit is usually followed, after a wide gap, by the
// next requisite: the part before the gap is the code, unless the gap leads
// to this code's own label again. Without a gap the value is kept whole and
// cleaned like a short one: cutting it would make up a code that looks
// right and is not.
QString cutAtGap(const QString &value, const QString &label)
{
    const qsizetype gap = value.indexOf(QStringLiteral("    "));
    if (gap < 0)
        return value;
    if (lowerText(value.mid(gap)).contains(label))
        return value;
    return trimText(value.left(gap));
}

QString longCodeValue(const LabelHit &hit, int limit, const QString &label)
{
    QString value = trimText(hit.afterLabel());
    if (value.size() > limit)
        value = cutAtGap(value, label);
    return codeValue(value);
}

QString addressValue(const LabelHit &hit)
{
    return trimText(hit.afterLabelNoColons());
}

std::optional<LabelHit> legalAddressFallback(const QList<BufferLine> &lines)
{
    const QString label = QStringLiteral("адрес");
    for (const BufferLine &line : lines) {
        if (!line.lowered.contains(label) || line.lowered.contains(u"почт") || line.lowered.contains(u"юр")
            || line.lowered.contains(u"факт")) {
            continue;
        }
        return LabelHit{line.trimmed, line.lowered, 0, line.lowered.indexOf(label) + label.size()};
    }
    return std::nullopt;
}

QString phoneValue(const LabelHit &hit, bool stopAtFax)
{
    QString value = trimText(removeAll(hit.afterLabelNoColons(), QStringLiteral(".")));
    value = beforeFirst(value, lowerText(value), QStringLiteral("тел"));
    if (stopAtFax)
        value = beforeFirst(value, lowerText(value), QStringLiteral("факс"));
    value = trimText(value);
    value.replace(u';', u',');
    if (value.endsWith(u','))
        value.chop(1);
    if (value.startsWith(u'-'))
        value.remove(0, 1);
    if (value.startsWith(u'+'))
        value.remove(0, 1);
    return trimText(value);
}

QString accountValue(const LabelHit &hit, int length)
{
    const QString value = removeEach(hit.afterLabelNoColons(), {u".", u",", u"-", u"№", u" "});
    return trimText(value).left(length);
}

// A bank's name ends where the next requisite's label starts on its line.
QString bankName(const QString &line, const QString &lowered, qsizetype from)
{
    static const Keywords nextLabels = {u"бик", u"к/с", u"кор/с", u"корр/с", u"корр.", u"корр ",
                                        u"корреспондентск", u"р/с", u"расч", u"инн"};
    qsizetype end = line.size();
    for (const char16_t *keyword : nextLabels) {
        const QString label = searchText(QString::fromUtf16(keyword));
        for (qsizetype at = lowered.indexOf(label, from); at >= 0 && at < end; at = lowered.indexOf(label, at + 1)) {
            if (startsWord(lowered, at)) {
                end = at;
                break;
            }
        }
    }
    QString value = trimText(line.mid(from, end - from));
    while (value.startsWith(u':') || value.startsWith(u'-'))
        value = trimText(value.mid(1));
    while (value.endsWith(u',') || value.endsWith(u';'))
        value = trimText(value.chopped(1));
    return value;
}

// Whether the text after "в " reads as a bank's name: a name in quotes, a
// legal form or a bank's department in front, or "банк" in it.
bool looksLikeBankName(const QString &lowered)
{
    const QString name = trimText(lowered);
    if (name.isEmpty())
        return false;
    if (QStringLiteral("«\"“'„").contains(name.front()))
        return true;
    static const Keywords starts = {u"пао", u"ао", u"оао", u"зао", u"ооо", u"нко", u"кб", u"акб", u"ткб",
                                    u"филиал", u"ф-л", u"отделени", u"доп", u"операционн", u"уфк", u"гу банка",
                                    u"головн", u"региональн"};
    for (const char16_t *start : starts) {
        const QString word = QString::fromUtf16(start);
        if (name.startsWith(word) && (name.size() == word.size() || !name.at(word.size()).isLetter()
                                      || word.size() > 4))
            return true;
    }
    return name.contains(u"банк");
}

bool carriesAccountLabel(const QString &lowered)
{
    for (const char16_t *label : {u"р/с", u"к/с", u"бик", u"расчетный сч", u"расчётный сч", u"р/сч"}) {
        if (lowered.contains(searchText(QString::fromUtf16(label))))
            return true;
    }
    return false;
}

// "Банк:", "Банк получателя", "Наименование банка": a label that names the
// bank wherever it stands, before any other way of finding it.
std::optional<QString> labelledBank(const QList<BufferLine> &lines)
{
    for (const BufferLine &line : lines) {
        for (const char16_t *keyword : {u"наименование банка", u"банк получателя", u"банк плательщика", u"банк"}) {
            const QString label = QString::fromUtf16(keyword);
            for (qsizetype at = line.lowered.indexOf(label); at >= 0; at = line.lowered.indexOf(label, at + 1)) {
                if (!isWholeWord(line.lowered, at, label.size()))
                    continue;
                const qsizetype end = at + label.size();
                const QString rest = trimText(line.lowered.mid(end));
                // A bare "Банк" in front of a name is part of it ("Банк ВТБ
                // (ПАО)") unless a legal form or quotes follow.
                const bool isLabel = rest.startsWith(u':') || label != u"банк"
                                     || (at == 0 && looksLikeBankName(rest) && !rest.startsWith(u"банк"));
                if (isLabel)
                    return bankName(line.trimmed, line.lowered, end);
            }
        }
    }
    return std::nullopt;
}

bool acceptBankMarker(const QString &lowered, qsizetype at, qsizetype length)
{
    if (!startsWord(lowered, at))
        return false;
    // "в " only before a bank's name, or on the line of the account: never
    // inside a person's name ("Иванов Иван").
    if (length == 2)
        return looksLikeBankName(lowered.mid(at + length)) || carriesAccountLabel(lowered);
    return true;
}

// A line that is a bank's name by itself ("ПАО Сбербанк" under the
// account), not a heading and not the firm's own line.
std::optional<QString> bankNameLine(const QList<BufferLine> &lines, const QString &firmLine)
{
    for (const BufferLine &line : lines) {
        if (!line.lowered.contains(u"банк") || line.lowered.endsWith(u':') || line.trimmed == firmLine)
            continue;
        if (line.lowered.startsWith(u"банковск") || line.lowered.startsWith(u"реквизиты"))
            continue;
        const QString value = bankName(line.trimmed, line.lowered, 0);
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

QString emailValue(const LabelHit &hit)
{
    if (!hit.line.contains(u'@'))
        return {};
    return removeEach(hit.afterLabelNoColons(), {u",", u" "});
}

bool isDigits(const QString &text, qsizetype length)
{
    return text.size() == length
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The director's position: the label with the adjectives typed in front of
// it ("Генеральный директор", "Исполнительный директор"), in the letters
// typed.
QString positionValue(const LabelHit &hit)
{
    const QString upToLabel = hit.line.left(hit.labelEnd);
    QStringList words = upToLabel.split(u' ', Qt::SkipEmptyParts);
    qsizetype first = words.size() - 1;
    while (first > 0) {
        const QString word = lowerText(words.at(first - 1));
        if ((word.size() > 3 && (word.endsWith(u"ый") || word.endsWith(u"ий") || word.endsWith(u"ой")))
            || word == u"ген." || word == u"ген")
            --first;
        else
            break;
    }
    QString position = words.mid(first).join(u' ');
    if (!position.isEmpty() && position.at(0).isLower())
        position[0] = position.at(0).toUpper();
    return position;
}

QString nameValue(const LabelHit &hit)
{
    return trimText(removeAll(hit.afterLabelNoColons(), QStringLiteral(".")));
}

} // namespace

void RequisitesExtractor::ClearFields()
{
    MEMO.clear();
    for (QString *field : {&Firm, &INN, &KPP, &OGRN, &OKPO, &OKATO, &Address, &FaktAddress, &PostAddress, &Phone,
                           &Fax, &BankAccount, &CorAccount, &Bank, &BIK, &EMail, &Boss, &Buh, &BossPosition}) {
        field->clear();
    }
}

bool RequisitesExtractor::extractFrom(const QString &pasted)
{
    ClearFields();
    setText(pasted);
    const bool demonstration = MEMO.size() < 2;
    if (demonstration)
        setText(Example());
    ExtractBtnClick();
    return demonstration;
}

void RequisitesExtractor::ExtractBtnClick()
{
    QList<BufferLine> lines;
    lines.reserve(MEMO.size());
    for (const QString &line : std::as_const(MEMO)) {
        const QString trimmed = trimText(plainBlanks(line));
        lines.append(BufferLine{trimmed, searchText(trimmed)});
    }

    QString firmLine;
    if (const auto hit = findLine(lines, kFirmKeywords, asWord)) {
        Firm = firmValue(*hit);
        firmLine = hit->line;
    }
    if (const auto hit = findLine(lines, kInnKeywords))
        INN = innValue(*hit);
    if (const auto hit = findLine(lines, kKppKeywords))
        KPP = kppValue(*hit);
    // "ИНН/КПП 780212345678" names no КПП: the KPP rule took the ИНН; and a
    // sole trader (12 digits) has none, whatever stands in its place.
    if (!KPP.isEmpty() && (KPP == INN || (isDigits(INN, 12) && KPP.size() != 9)))
        KPP.clear();
    if (const auto hit = findLine(lines, kOgrnKeywords))
        OGRN = codeValue(trimText(hit->afterLabel()));
    if (const auto hit = findLine(lines, kOkpoKeywords))
        OKPO = longCodeValue(*hit, 10, QStringLiteral("окпо"));
    if (const auto hit = findLine(lines, kOkatoKeywords))
        OKATO = longCodeValue(*hit, 11, QStringLiteral("окато"));
    if (const auto hit = findLine(lines, kAddressKeywords))
        Address = addressValue(*hit);
    else if (const auto fallback = legalAddressFallback(lines))
        Address = addressValue(*fallback);
    if (const auto hit = findLine(lines, kFaktAddressKeywords))
        FaktAddress = addressValue(*hit);
    if (const auto hit = findLine(lines, kPostAddressKeywords))
        PostAddress = addressValue(*hit);
    if (const auto hit = findLine(lines, kPhoneKeywords))
        Phone = phoneValue(*hit, true);
    if (const auto hit = findLine(lines, kFaxKeywords))
        Fax = phoneValue(*hit, false);
    if (const auto hit = findLine(lines, kBankAccountKeywords))
        BankAccount = accountValue(*hit, 20);
    if (const auto hit = findLine(lines, kCorAccountKeywords))
        CorAccount = accountValue(*hit, 20);
    if (const auto labelled = labelledBank(lines))
        Bank = *labelled;
    else if (const auto hit = findLine(lines, kBankKeywords, acceptBankMarker))
        Bank = bankName(hit->line, hit->lowered, hit->labelEnd);
    else if (const auto named = bankNameLine(lines, firmLine))
        Bank = *named;
    if (const auto hit = findLine(lines, kBikKeywords))
        BIK = accountValue(*hit, 9);
    if (const auto hit = findLine(lines, kEMailKeywords))
        EMail = emailValue(*hit);
    if (const auto hit = findLine(lines, kBossKeywords)) {
        Boss = nameValue(*hit);
        BossPosition = positionValue(*hit);
    }
    if (const auto hit = findLine(lines, kBuhKeywords))
        Buh = nameValue(*hit);
}

void RequisitesExtractor::setText(const QString &text)
{
    MEMO = splitLines(text);
}

QString RequisitesExtractor::text() const
{
    QString joined;
    for (const QString &line : MEMO)
        joined += line + u"\r\n";
    return joined;
}

QList<std::pair<QString, QString>> RequisitesExtractor::results() const
{
    return {{QStringLiteral("Firm"), Firm},
            {QStringLiteral("INN"), INN},
            {QStringLiteral("KPP"), KPP},
            {QStringLiteral("OGRN"), OGRN},
            {QStringLiteral("OKPO"), OKPO},
            {QStringLiteral("OKATO"), OKATO},
            {QStringLiteral("Address"), Address},
            {QStringLiteral("FaktAddress"), FaktAddress},
            {QStringLiteral("PostAddress"), PostAddress},
            {QStringLiteral("Phone"), Phone},
            {QStringLiteral("Fax"), Fax},
            {QStringLiteral("BankAccount"), BankAccount},
            {QStringLiteral("CorAccount"), CorAccount},
            {QStringLiteral("Bank"), Bank},
            {QStringLiteral("BIK"), BIK},
            {QStringLiteral("EMail"), EMail},
            {QStringLiteral("Boss"), Boss},
            {QStringLiteral("Buh"), Buh}};
}

QString RequisitesExtractor::Example()
{
    // Made up, but every code passes its check.
    return QStringLiteral("ООО «РОМАШКА»\r\n"
                          "ИНН 7701234560\r\n"
                          "КПП 770101001\r\n"
                          "ОГРН 1027700123450\r\n"
                          "ОКПО 00032537\r\n"
                          "ОКАТО 45293554000\r\n"
                          "р/с 40702810600000012345\r\n"
                          "в «КРЕДИТ-ЦЕНТР» (ПАО) г. Москва\r\n"
                          "к/с 30101810600000000999\r\n"
                          "БИК 044525999\r\n"
                          "Юр. адрес: 117997, г. Москва, ул. Садовая, д. 19\r\n"
                          "Факт. адрес: 117312, г. Москва, ул. Вавилова, д. 12, оф. 3\r\n"
                          "Почт. адрес: 117312, г. Москва, ул. Вавилова, д. 12, оф. 3\r\n"
                          "Телефон/факс: (495) 500-55-50\r\n"
                          "E-mail: info@romashka-example.ru\r\n"
                          "Генеральный директор: Иванов Пётр Сергеевич\r\n");
}

QString RequisitesExtractor::demonstrationMessage()
{
    return QStringLiteral("Буфер обмена не содержит реквизитов для автозаполнения.\n\n"
                          "С целью демонстрации использования данной возможности,\n"
                          "в качестве примера, в буфер обмена будут помещены реквизиты фирмы \"Ромашка\".");
}

QStringList RequisitesExtractor::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}
