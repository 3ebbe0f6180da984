#include "clients/requisites_extractor.h"

#include <QHash>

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

// Marks with 1 what stands between a quote and its closing one: «…» (one
// inside another too), "…", “…”, „…“. A word there belongs to a name and is
// never a label ("ПАО «Подмосковный Расчётный Банк»"). A quote that does not
// close on its line marks nothing.
QByteArray quotedMask(const QString &text)
{
    const qsizetype size = text.size();
    QList<int> changes(size + 1, 0);
    const auto mark = [&changes](qsizetype open, qsizetype close) {
        ++changes[open + 1];
        --changes[close];
    };
    QList<qsizetype> guillemets;
    QList<qsizetype> curly;
    qsizetype straight = -1;
    for (qsizetype i = 0; i < size; ++i) {
        switch (text.at(i).unicode()) {
        case u'«':
            guillemets.append(i);
            break;
        case u'»':
            if (!guillemets.isEmpty())
                mark(guillemets.takeLast(), i);
            break;
        case u'"':
            if (straight < 0) {
                straight = i;
            } else {
                mark(straight, i);
                straight = -1;
            }
            break;
        case u'„':
            curly.append(i);
            break;
        case u'“':
            // Closes „…“, opens “…”.
            if (!curly.isEmpty() && text.at(curly.last()) == u'„')
                mark(curly.takeLast(), i);
            else
                curly.append(i);
            break;
        case u'”':
            if (!curly.isEmpty())
                mark(curly.takeLast(), i);
            break;
        default:
            break;
        }
    }
    QByteArray quoted(size, '\0');
    int depth = 0;
    for (qsizetype i = 0; i < size; ++i) {
        depth += changes.at(i);
        quoted[i] = depth > 0 ? 1 : 0;
    }
    return quoted;
}

struct BufferLine
{
    QString trimmed;
    QString lowered;   // searchText: look-alikes folded, then lowered
    QString typed;     // only lowered: a Latin label in capitals ("E-MAIL") is found here
    QByteArray quoted; // quotedMask

    bool isQuoted(qsizetype at) const { return at < quoted.size() && quoted.at(at) != 0; }
};

BufferLine bufferLine(const QString &trimmed)
{
    return BufferLine{trimmed, searchText(trimmed), lowerText(trimmed), quotedMask(trimmed)};
}

// The line a group found and where its label ends in it.
struct LabelHit
{
    BufferLine source;
    int keyword = 0;  // index in the group's table
    qsizetype labelEnd = 0;

    const QString &line() const { return source.trimmed; }
    QString afterLabel() const { return line().mid(labelEnd); }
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

bool asWordStart(const QString &lowered, qsizetype at, qsizetype)
{
    return startsWord(lowered, at);
}

// A keyword of the tables as it is looked for in BufferLine::lowered and
// in BufferLine::typed; made once for each keyword.
struct Label
{
    QString folded;
    QString typed;
};

// Returned as a copy (the strings are shared): a reference would not
// outlive the table's growing.
Label labelOf(const char16_t *keyword)
{
    thread_local QHash<const char16_t *, Label> labels;
    auto it = labels.constFind(keyword);
    if (it == labels.cend()) {
        const QString text = QString::fromUtf16(keyword);
        it = labels.insert(keyword, Label{searchText(text), lowerText(text)});
    }
    return *it;
}

// Where a label first stands in a line at or after `from`, out of quotes
// and where `accept` takes it; -1 when nowhere. A label with Latin letters
// is also looked for in the letters as typed: folding turns the capitals of
// "E-MAIL" into Cyrillic ones and the small letters of "e-mail" only in part.
qsizetype findLabel(const BufferLine &line, const char16_t *keyword, qsizetype from, Accept accept)
{
    const auto [folded, typed] = labelOf(keyword);
    qsizetype found = -1;
    const auto look = [&](const QString &text, const QString &label) {
        for (qsizetype at = text.indexOf(label, from); at >= 0 && (found < 0 || at < found);
             at = text.indexOf(label, at + 1)) {
            if (!line.isQuoted(at) && accept(text, at, label.size())) {
                found = at;
                return;
            }
        }
    };
    look(line.lowered, folded);
    if (typed != folded)
        look(line.typed, typed);
    return found;
}

std::optional<LabelHit> findLine(const QList<BufferLine> &lines, Keywords keywords, Accept accept = anywhere)
{
    for (const BufferLine &line : lines) {
        int index = 0;
        for (const char16_t *keyword : keywords) {
            const qsizetype at = findLabel(line, keyword, 0, accept);
            if (at >= 0)
                return LabelHit{line, index, at + labelOf(keyword).folded.size()};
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
// What may follow a phone or a fax on its line: there the number ends.
// Each is looked for at the start of a word ("тел" stands for "тел.",
// "телефон"; "электрон" for "электронная почта", "электронный адрес").
const Keywords kAfterPhoneLabels = {u"тел", u"факс", u"e-mail", u"email", u"e mail", u"mail", u"эл. почта",
                                    u"эл.почта", u"эл. адрес", u"эл.адрес", u"электрон", u"почта", u"сайт", u"www",
                                    u"http", u"инн", u"кпп", u"огрн", u"окпо", u"бик", u"р/с", u"адрес"};
// р/с and к/с come typed with a Cyrillic or a Latin c, and p/c all Latin.
const Keywords kBankAccountKeywords = {u"расчетный счет", u"расчётный счет", u"расчетный счёт", u"расчётный счёт",
                                       u"р/счет", u"р/счёт", u"р/сч", u"р/с", u"\u0440/c", u"p/c", u"рас/счет"};
const Keywords kCorAccountKeywords = {u"корреспондентский счёт", u"корреспондентский счет", u"к/счет", u"к/счёт",
                                      u"к/с", u"\u043a/c", u"кор/счет", u"корр/счет"};
// "Банк" is looked for as a label of its own first (labelledBank), and a
// line that is only a bank's name last (bankNameLine).
const Keywords kBankKeywords = {u"в банке", u"в филиале банка", u"в филиале", u"филиал", u"в "};
const Keywords kBikKeywords = {u"банковский идентификационный код", u"бик"};
const Keywords kEMailKeywords = {u"электронная почта", u"электронный адрес", u"электропочта", u"эл. почта",
                                 u"эл.почта", u"эл. адрес", u"эл.адрес", u"email", u"e-mail", u"e mail"};
// A head's title as requisites give it in front of the name. Where several
// stand at one place the longest is taken ("Конкурсный управляющий", not
// "Управляющий"); adjectives typed in front of a title join it
// ("Технический директор", "Первый заместитель …").
const Keywords kBossTitles = {
    u"директор", u"генеральный директор", u"ген. директор", u"ген.директор", u"ген директор", u"ген. дир.", u"ген.дир.",
    u"исполнительный директор", u"коммерческий директор", u"финансовый директор", u"управляющий директор",
    u"директор филиала", u"заместитель директора", u"заместитель генерального директора",
    u"и.о. директора", u"и. о. директора", u"и.о. генерального директора", u"и. о. генерального директора",
    u"исполняющий обязанности директора", u"исполняющий обязанности генерального директора",
    u"временно исполняющий обязанности генерального директора", u"президент", u"вице-президент",
    u"управляющий", u"управляющий партнёр", u"управляющий партнер", u"конкурсный управляющий",
    u"временный управляющий", u"внешний управляющий", u"арбитражный управляющий", u"председатель",
    u"председатель правления", u"заместитель председателя правления", u"председатель совета директоров",
    u"председатель совета", u"ректор", u"главный врач", u"руководитель", u"начальник", u"заведующий",
    u"заведующая", u"индивидуальный предприниматель", u"ип", u"глава крестьянского (фермерского) хозяйства",
    u"глава кфх"};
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
        const qsizetype at = line.lowered.indexOf(label);
        return LabelHit{line, 0, at + label.size()};
    }
    return std::nullopt;
}

// Where the first of `labels` starts a word in `text`, out of quotes; the
// text's size when none does.
qsizetype firstLabelStart(const BufferLine &text, Keywords labels, const QString &skipped = {})
{
    qsizetype end = text.trimmed.size();
    for (const char16_t *keyword : labels) {
        if (labelOf(keyword).typed == skipped)
            continue;
        const qsizetype at = findLabel(text, keyword, 0, asWordStart);
        if (at >= 0 && at < end)
            end = at;
    }
    return end;
}

// A phone or fax number as written ("+7 (812) 555-12-34 доб. 12"), up to
// the next label on its line; what the label left in front (":", "-") and
// the separators at the end go, and a semicolon between two numbers reads
// as a comma.
QString phoneValue(const LabelHit &hit, bool stopAtFax)
{
    const BufferLine rest = bufferLine(hit.afterLabel());
    const qsizetype end = firstLabelStart(rest, kAfterPhoneLabels, stopAtFax ? QString() : QStringLiteral("факс"));
    QString value = trimText(rest.trimmed.left(end));
    value.replace(u';', u',');
    static const QString leading = QStringLiteral(":.,-\u2013\u2014");
    while (!value.isEmpty() && leading.contains(value.front()))
        value = trimText(value.mid(1));
    while (!value.isEmpty()
           && (value.back() == u',' || value.back() == u':'
               || (value.back() == u'.' && value.size() > 1 && value.at(value.size() - 2).isDigit()))) {
        value = trimText(value.chopped(1));
    }
    return value;
}

QString accountValue(const LabelHit &hit, int length)
{
    const QString value = removeEach(hit.afterLabelNoColons(), {u".", u",", u"-", u"№", u" "});
    return trimText(value).left(length);
}

// A bank's name ends where the next requisite's label starts on its line;
// a label's word inside the name's quotes is the name's.
QString bankName(const BufferLine &line, qsizetype from)
{
    static const Keywords nextLabels = {u"бик", u"к/с", u"кор/с", u"корр/с", u"корр.", u"корр ",
                                        u"корреспондентск", u"р/с", u"расч", u"инн"};
    qsizetype end = line.trimmed.size();
    for (const char16_t *keyword : nextLabels) {
        const QString label = labelOf(keyword).folded;
        for (qsizetype at = line.lowered.indexOf(label, from); at >= 0 && at < end;
             at = line.lowered.indexOf(label, at + 1)) {
            if (startsWord(line.lowered, at) && !line.isQuoted(at)) {
                end = at;
                break;
            }
        }
    }
    QString value = trimText(line.trimmed.mid(from, end - from));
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
                if (!isWholeWord(line.lowered, at, label.size()) || line.isQuoted(at))
                    continue;
                const qsizetype end = at + label.size();
                const QString rest = trimText(line.lowered.mid(end));
                // A bare "Банк" in front of a name is part of it ("Банк ВТБ
                // (ПАО)") unless a legal form or quotes follow.
                const bool isLabel = rest.startsWith(u':') || label != u"банк"
                                     || (at == 0 && looksLikeBankName(rest) && !rest.startsWith(u"банк"));
                if (isLabel)
                    return bankName(line, end);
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
        const QString value = bankName(line, 0);
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

bool isAddressCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

// The address around the first "@" of `text`: the letters, digits and
// ". _ % + -" on both sides of it, so that a blank, a comma or a bracket
// ends it; empty when there is none.
QString firstAddress(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    if (at < 0)
        return {};
    qsizetype begin = at;
    while (begin > 0 && isAddressCharacter(text.at(begin - 1)))
        --begin;
    qsizetype end = at + 1;
    while (end < text.size() && isAddressCharacter(text.at(end)))
        ++end;
    while (begin < at && (text.at(begin) == u'.' || text.at(begin) == u'-'))
        ++begin;
    while (end > at + 1 && (text.at(end - 1) == u'.' || text.at(end - 1) == u'-'))
        --end;
    if (begin == at || end == at + 1)
        return {};
    return text.mid(begin, end - begin);
}

// The first address after the label ("e-mail: a@b.ru, c@d.ru" gives
// a@b.ru); empty when the labelled line has none.
QString emailValue(const LabelHit &hit)
{
    return firstAddress(hit.afterLabel());
}

// The first line that is an address and nothing more ("info@romashka.ru,",
// "<info@romashka.ru>"); its domain has a dot. An address after some other
// word is not taken: that word may be a label mistyped.
std::optional<QString> addressLine(const QList<BufferLine> &lines)
{
    for (const BufferLine &line : lines) {
        QString text = line.trimmed;
        while (text.endsWith(u',') || text.endsWith(u';') || text.endsWith(u'.'))
            text = trimText(text.chopped(1));
        if (text.startsWith(u'<') && text.endsWith(u'>'))
            text = trimText(text.mid(1, text.size() - 2));
        const QString address = firstAddress(text);
        if (address == text && address.section(u'@', 1).contains(u'.'))
            return address;
    }
    return std::nullopt;
}

bool isDigits(const QString &text, qsizetype length)
{
    return text.size() == length
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isAdjective(const QString &lowered)
{
    return lowered.size() > 3
           && (lowered.endsWith(u"ый") || lowered.endsWith(u"ий") || lowered.endsWith(u"ой")
               || lowered.endsWith(u"ая"));
}

// Where the name after a head's title starts: past blanks and a colon, a
// dash or a comma. After a separator any letter starts it; right after
// the title only a capital ("Управляющий партнёр" is a title, "Управляющий
// Смирнов" a name). -1 when no name follows.
qsizetype nameStart(const QString &line, qsizetype from)
{
    static const QString separators = QStringLiteral(":-,\u2013\u2014");
    bool separated = false;
    qsizetype at = from;
    while (at < line.size() && (line.at(at) == u' ' || separators.contains(line.at(at)))) {
        separated = separated || line.at(at) != u' ';
        ++at;
    }
    if (at == from || at >= line.size() || !line.at(at).isLetter())
        return -1;
    return separated || line.at(at).isUpper() ? at : -1;
}

// A head's title found on a line: where it starts (with the adjectives
// typed in front of it), where it ends and where the name starts.
struct SignatoryHit
{
    BufferLine source;
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype name = 0;
};

// The longest title on the line followed by a name; the first such when
// several are as long.
std::optional<SignatoryHit> signatoryOn(const BufferLine &line)
{
    std::optional<SignatoryHit> best;
    for (const char16_t *keyword : kBossTitles) {
        const QString title = labelOf(keyword).folded;
        const bool endsInLetter = title.back().isLetter();
        for (qsizetype at = line.lowered.indexOf(title); at >= 0; at = line.lowered.indexOf(title, at + 1)) {
            const qsizetype end = at + title.size();
            const bool endsWord = !endsInLetter || end >= line.lowered.size() || !isWordLetter(line.lowered.at(end));
            if (!startsWord(line.lowered, at) || !endsWord || line.isQuoted(at))
                continue;
            const qsizetype name = nameStart(line.trimmed, end);
            if (name < 0)
                continue;
            if (!best || title.size() > best->end - best->start
                || (title.size() == best->end - best->start && at < best->start)) {
                best = SignatoryHit{line, at, end, name};
            }
        }
    }
    return best;
}

std::optional<SignatoryHit> findSignatory(const QList<BufferLine> &lines)
{
    for (const BufferLine &line : lines) {
        if (auto found = signatoryOn(line)) {
            // Adjectives typed in front join the title ("Первый заместитель").
            while (true) {
                const QString before = line.trimmed.left(found->start);
                const qsizetype space = before.size() - 1;
                if (space < 1 || before.at(space) != u' ')
                    break;
                const qsizetype wordStart = before.lastIndexOf(u' ', space - 1) + 1;
                const QString word = lowerText(before.mid(wordStart, space - wordStart));
                if (!isAdjective(word) || line.isQuoted(wordStart) || !word.at(0).isLetter())
                    break;
                found->start = wordStart;
            }
            return found;
        }
    }
    return std::nullopt;
}

// The title as typed, with a capital first letter.
QString positionValue(const SignatoryHit &signatory)
{
    QString position = signatory.source.trimmed.mid(signatory.start, signatory.end - signatory.start);
    if (!position.isEmpty() && position.at(0).isLower())
        position[0] = position.at(0).toUpper();
    return position;
}

// The name up to a comma, a semicolon or a bracket ("Иванов И.И., действующий
// на основании Устава"), without its dots.
QString signatoryName(const SignatoryHit &signatory)
{
    QString name = signatory.source.trimmed.mid(signatory.name);
    for (QChar stop : {u',', u';', u'('}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    return trimText(removeEach(name, {u".", u":"}));
}

QString nameValue(const LabelHit &hit)
{
    return trimText(removeAll(hit.afterLabelNoColons(), QStringLiteral(".")));
}

// A legal form's abbreviation and the words it stands for.
struct LegalForm
{
    const char16_t *abbreviation;
    const char16_t *words;
};

const LegalForm kLegalForms[] = {
    {u"ООО", u"Общество с ограниченной ответственностью"},
    {u"АО", u"Акционерное общество"},
    {u"ПАО", u"Публичное акционерное общество"},
    {u"НАО", u"Непубличное акционерное общество"},
    {u"ЗАО", u"Закрытое акционерное общество"},
    {u"ОАО", u"Открытое акционерное общество"},
    {u"АНО", u"Автономная некоммерческая организация"},
    {u"НКО", u"Некоммерческая организация"},
    {u"ИП", u"Индивидуальный предприниматель"},
    {u"ФГУП", u"Федеральное государственное унитарное предприятие"},
    {u"ГУП", u"Государственное унитарное предприятие"},
    {u"МУП", u"Муниципальное унитарное предприятие"},
    {u"ФГБУ", u"Федеральное государственное бюджетное учреждение"},
    {u"ГБУ", u"Государственное бюджетное учреждение"},
    {u"МБУ", u"Муниципальное бюджетное учреждение"},
    {u"ГАУ", u"Государственное автономное учреждение"},
    {u"МАУ", u"Муниципальное автономное учреждение"},
    {u"ГКУ", u"Государственное казённое учреждение"},
    {u"МКУ", u"Муниципальное казённое учреждение"},
    {u"ТСЖ", u"Товарищество собственников жилья"},
};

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
        lines.append(bufferLine(trimText(plainBlanks(line))));
    }

    QString firmLine;
    if (const auto hit = findLine(lines, kFirmKeywords, asWord)) {
        Firm = firmValue(*hit);
        firmLine = hit->line();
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
        Bank = bankName(hit->source, hit->labelEnd);
    else if (const auto named = bankNameLine(lines, firmLine))
        Bank = *named;
    if (const auto hit = findLine(lines, kBikKeywords))
        BIK = accountValue(*hit, 9);
    // The first labelled line gives the address, or says there is none
    // ("E-mail: нет"); without a label, a line that is only an address.
    if (const auto hit = findLine(lines, kEMailKeywords, asWordStart))
        EMail = emailValue(*hit);
    else if (const auto address = addressLine(lines))
        EMail = *address;
    if (const auto signatory = findSignatory(lines)) {
        Boss = signatoryName(*signatory);
        BossPosition = positionValue(*signatory);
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

QString RequisitesExtractor::fullLegalName(const QString &name)
{
    const QString trimmed = trimText(name);
    const QString folded = searchText(trimmed);
    for (const LegalForm &form : kLegalForms) {
        const QString abbreviation = QString::fromUtf16(form.abbreviation);
        if (!folded.startsWith(searchText(abbreviation)) || !isWholeWord(folded, 0, abbreviation.size()))
            continue;
        const QString rest = trimText(trimmed.mid(abbreviation.size()));
        const QString words = QString::fromUtf16(form.words);
        return rest.isEmpty() ? words : words + u' ' + rest;
    }
    return name;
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
