// The numbers a document gets, worked out without the office: the decimal
// comma whatever the system's language, and a negative amount that keeps
// its sign in digits and in words.
#include "generation_fixture.h"

#include "documents/contract_loader.h"
#include "documents/generation_values.h"
#include "documents/replacement_plan.h"
#include "spelling/tinword.h"
#include "support/test_database.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <string>

using namespace Qt::StringLiterals;

class TestDocumentNumbers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void decimalCommaWhateverTheLocale_data();
    void decimalCommaWhateverTheLocale();
    void negativeAmountKeepsItsSign_data();
    void negativeAmountKeepsItsSign();

private:
    // The values of the amount placeholders of a contract of that amount.
    static QMap<QString, QString> amountValues(double amount);
};

namespace {

const QStringList kAmountPlaceholders = {u"$СУММА$"_s, u"$СУММА_ПРОПИСЬЮ$"_s, u"$СУММА_ЧИСЛОМ$"_s,
                                         u"$СУММА_ПРОПИСЬЮ_ПОЛНОСТЬЮ$"_s};

// The process's own numeric locale, put back after each test.
const std::string kStartLocale = std::setlocale(LC_ALL, nullptr);

} // namespace

QMap<QString, QString> TestDocumentNumbers::amountValues(double amount)
{
    TestDatabase db;
    const int tpl = db.addTemplate(u"Поставка"_s);
    const int id = db.addContract(GenerationFixture::addFullFirm(db), GenerationFixture::addFullClient(db), tpl, 1,
                                  QDateTime(QDate(2020, 3, 5), QTime(9, 30)), amount);
    const Expected<ContractData> data = ContractLoader(db.connection()).load(id);
    if (!data)
        qFatal("the contract cannot be loaded: %s", qPrintable(data.error()));
    TInWord speller;
    QMap<QString, QString> values;
    const QVector<Replacement> plan = GenerationValues::plan(*data, speller, GenerationFixture::languageFolder(),
                                                             GenerationValues::documentDecimalSeparator());
    for (const Replacement &replacement : plan) {
        if (kAmountPlaceholders.contains(replacement.search)) {
            const Expected<QString> value = replacement.value();
            values.insert(replacement.search, value ? *value : u"<"_s + value.error() + u">"_s);
        }
    }
    return values;
}

void TestDocumentNumbers::cleanup()
{
    QLocale::setDefault(QLocale::system());
    std::setlocale(LC_ALL, kStartLocale.c_str());
}

void TestDocumentNumbers::decimalCommaWhateverTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("digits");  // $СУММА$
    QTest::addColumn<QString>("grouped"); // $СУММА_ЧИСЛОМ$
    for (const QString &locale : {u"C"_s, u"en_US"_s, u"ru_RU"_s, u"de_DE"_s}) {
        QTest::addRow("%s 48500.5", qPrintable(locale)) << locale << 48500.5 << u"48500,5"_s << u"48 500,50"_s;
        QTest::addRow("%s 1500 whole", qPrintable(locale)) << locale << 1500.0 << u"1500"_s << u"1 500,00"_s;
        QTest::addRow("%s 0.05", qPrintable(locale)) << locale << 0.05 << u"0,05"_s << u"0,05"_s;
    }
}

void TestDocumentNumbers::decimalCommaWhateverTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);
    // Both the locale Qt formats with and the C library's: neither may
    // reach a document.
    QLocale::setDefault(QLocale(locale));
    std::setlocale(LC_ALL, locale == u"C"_s ? "C" : qPrintable(locale + u".UTF-8"_s));
    QCOMPARE(GenerationValues::documentDecimalSeparator(), u","_s);

    const QMap<QString, QString> values = amountValues(amount);
    QTEST(values.value(u"$СУММА$"_s), "digits");
    QTEST(values.value(u"$СУММА_ЧИСЛОМ$"_s), "grouped");
}

void TestDocumentNumbers::negativeAmountKeepsItsSign_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QStringList>("values"); // in the order of kAmountPlaceholders
    QTest::newRow("-4000") << -4000.0
                           << QStringList{u"-4000"_s, u"минус четыре тысячи"_s, u"-4 000,00"_s,
                                          u"Минус четыре тысячи рублей 00 копеек"_s};
    QTest::newRow("-48500.5") << -48500.5
                              << QStringList{u"-48500,5"_s, u"минус сорок восемь тысяч пятьсот рублей, 50 копеек"_s,
                                             u"-48 500,50"_s, u"Минус сорок восемь тысяч пятьсот рублей 50 копеек"_s};
    QTest::newRow("-21") << -21.0
                         << QStringList{u"-21"_s, u"минус двадцать один"_s, u"-21,00"_s,
                                        u"Минус двадцать один рубль 00 копеек"_s};
}

void TestDocumentNumbers::negativeAmountKeepsItsSign()
{
    QFETCH(double, amount);
    QFETCH(QStringList, values);
    const QMap<QString, QString> actual = amountValues(amount);
    for (qsizetype i = 0; i < kAmountPlaceholders.size(); ++i)
        QCOMPARE(actual.value(kAmountPlaceholders.at(i)), values.at(i));
}

QTEST_GUILESS_MAIN(TestDocumentNumbers)
#include "tst_document_numbers.moc"
