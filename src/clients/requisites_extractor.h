#pragma once

#include <QString>
#include <QStringList>

// Splits requisites given as free text (as companies send them to each
// other) into eighteen values. Every value has its table of labels: the
// first line carrying one of them gives the value, cut after the label and
// cleaned by that value's own rule; a word inside quotes belongs to a name
// and is never a label. Never shown: the client card calls it and reads the
// fields; it shows nothing itself and accepts any text.
class RequisitesExtractor
{
public:
    // Empties the buffer and all the results.
    void ClearFields();

    // ClearFields, then the pasted text (the clipboard's, as the card reads
    // it) becomes the buffer. When it holds fewer than two lines the sample
    // requisites take its place (the caller then puts the sample on the
    // clipboard and tells the user, see demonstrationMessage()); the buffer
    // is parsed. Returns true when the sample was used.
    bool extractFrom(const QString &pasted);

    // Parses the buffer into the results; a value whose label is on no
    // line keeps what it had.
    void ExtractBtnClick();

    // Replaces the buffer with a text, split at its line breaks.
    void setText(const QString &text);
    QString text() const;
    const QStringList &lines() const { return MEMO; }

    // The eighteen results by their names, in the order of the tables:
    // Firm, INN, KPP, OGRN, OKPO, OKATO, Address, FaktAddress, PostAddress,
    // Phone, Fax, BankAccount, CorAccount, Bank, BIK, EMail, Boss, Buh.
    QList<std::pair<QString, QString>> results() const;

    // The sample shown when the clipboard holds no requisites.
    static QString Example();
    // What the card tells the user before showing the sample.
    static QString demonstrationMessage();

    // The legal form written in full in front of a name: "ООО «Ромашка»"
    // gives "Общество с ограниченной ответственностью «Ромашка»", "ИП
    // Петров" "Индивидуальный предприниматель Петров". Only an
    // abbreviation that starts the name as a word of its own; the rest,
    // quotes and all, stays as it is, and a name without one is returned
    // unchanged.
    static QString fullLegalName(const QString &name);

    // Splits at CR LF, CR or LF; a final empty line is not a line.
    static QStringList splitLines(const QString &text);

    QStringList MEMO;

    QString Firm;
    QString INN;
    QString KPP;
    QString OGRN;
    QString OKPO;
    QString OKATO;
    QString Address;
    QString FaktAddress;
    QString PostAddress;
    QString Phone;
    QString Fax;
    QString BankAccount;
    QString CorAccount;
    QString Bank;
    QString BIK;
    QString EMail;
    QString Boss;
    QString Buh;
    // Beside the eighteen: the head's title as the text gives it in front
    // of the name ("Генеральный директор", "Председатель правления", "ИП"),
    // its first letter a capital; empty with Boss.
    QString BossPosition;
};
