// A count with its noun in the right Russian form.
#include "common/russian_plural.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestRussianPlural : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
};

void TestRussianPlural::forms_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    const QList<std::pair<qint64, QString>> rows = {
        {0, u"0 клиентов"_s},    {1, u"1 клиент"_s},      {2, u"2 клиента"_s},     {4, u"4 клиента"_s},
        {5, u"5 клиентов"_s},    {11, u"11 клиентов"_s},  {12, u"12 клиентов"_s},  {14, u"14 клиентов"_s},
        {21, u"21 клиент"_s},    {22, u"22 клиента"_s},   {25, u"25 клиентов"_s},  {101, u"101 клиент"_s},
        {111, u"111 клиентов"_s}, {112, u"112 клиентов"_s}, {1004, u"1004 клиента"_s}, {-1, u"-1 клиент"_s},
    };
    for (const auto &[number, expected] : rows)
        QTest::addRow("%lld", number) << number << expected;
}

void TestRussianPlural::forms()
{
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(RussianPlural::count(number, u"клиент"_s, u"клиента"_s, u"клиентов"_s), expected);
}

QTEST_GUILESS_MAIN(TestRussianPlural)
#include "tst_russian_plural.moc"
