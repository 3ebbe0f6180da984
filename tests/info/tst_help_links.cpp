#include "support/fake_seams.h"
#include "info/help_links.h"
#include "info/mail_link.h"
#include "info/product_links.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestHelpLinks : public QObject
{
    Q_OBJECT

private slots:
    void filesOpenFromTheProgramFolder_data();
    void filesOpenFromTheProgramFolder();
    void supportLinkText_data();
    void supportLinkText();
    void supportLetterReachesTheMailProgram_data();
    void supportLetterReachesTheMailProgram();
    void mailAddresses_data();
    void mailAddresses();
    void webPage();
    void userNameOfThisProcess();
    void licenceComesWithTheProgram();
};

void TestHelpLinks::filesOpenFromTheProgramFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("manual") << u"manual"_s << u"Инструкция.doc"_s;
    QTest::newRow("licence") << u"licence"_s << u"License.txt"_s;
}

void TestHelpLinks::filesOpenFromTheProgramFolder()
{
    QFETCH(QString, command);
    QFETCH(QString, fileName);
    QTemporaryDir programFolder;
    QTemporaryDir elsewhere;
    QVERIFY(programFolder.isValid() && elsewhere.isValid());
    // Started from another folder, the file still comes from the program's.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    FakeSeams fakes;
    const HelpLinks links(fakes.seams(), programFolder.path());
    if (command == u"manual")
        links.openManual();
    else
        links.openLicense();
    QDir::setCurrent(previous);

    QCOMPARE(fakes.shell.opened.size(), 1);
    const QUrl opened = fakes.shell.opened.constFirst();
    QVERIFY(opened.isLocalFile());
    QCOMPARE(opened.toLocalFile(), QDir(programFolder.path()).filePath(fileName));
}

void TestHelpLinks::supportLinkText_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("signedAs");
    QTest::newRow("latin login") << u"ivanov"_s << u"ivanov"_s;
    QTest::newRow("cyrillic login") << u"Иванов"_s << u"Иванов"_s;
    QTest::newRow("unreadable name") << QString() << u"Unknown"_s;
    QTest::newRow("254 characters fit the buffer") << QString(254, u'a') << QString(254, u'a');
    QTest::newRow("255 characters do not") << QString(255, u'a') << u"Unknown"_s;
    QTest::newRow("ampersand kept in the body") << u"a&bcc=spy@x.ru"_s << u"a&bcc=spy@x.ru"_s;
    QTest::newRow("hash kept in the body") << u"a#b"_s << u"a#b"_s;
    QTest::newRow("percent kept literal") << u"50%0d%41"_s << u"50%0d%41"_s;
    QTest::newRow("plus kept a plus") << u"a+b"_s << u"a+b"_s;
}

void TestHelpLinks::supportLinkText()
{
    QFETCH(QString, userName);
    QFETCH(QString, signedAs);
    const QUrl link = HelpLinks::supportLink(userName);
    QVERIFY(link.isValid());
    // The text a mail program is handed: exactly two fields, nothing else.
    const QString text = link.toString(QUrl::FullyEncoded);
    QVERIFY2(text.startsWith(u"mailto:"_s + ProductLinks::supportEmail() + u"?subject="_s), qPrintable(text));
    QCOMPARE(text.count(u'&'), 1);
    QVERIFY(!text.contains(u'#'));
    QVERIFY(!text.contains(u'+'));
    const QUrlQuery query(QUrl(text, QUrl::StrictMode));
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Сепрана"_s);
    QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
             u"Здравствуйте, уважаемые разработчики!\r\r\r\r\r\rС уважением, "_s + signedAs);
}

void TestHelpLinks::supportLetterReachesTheMailProgram_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("signature");
    QTest::newRow("login") << u"ivanov"_s << u"ivanov"_s;
    QTest::newRow("unreadable name") << QString() << u"Unknown"_s;
    QTest::newRow("name with link characters") << u"a&b#c%d"_s << u"a&b#c%d"_s;
}

void TestHelpLinks::supportLetterReachesTheMailProgram()
{
    QFETCH(QString, userName);
    QFETCH(QString, signature);
    FakeSeams fakes;
    HelpLinks(fakes.seams(), QDir::tempPath()).writeToSupport(userName);
    QCOMPARE(fakes.shell.opened.size(), 1);
    const QUrl link = fakes.shell.opened.constFirst();
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));
    QCOMPARE(link.scheme(), u"mailto"_s);
    QCOMPARE(link.path(), ProductLinks::supportEmail());
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Сепрана"_s);
    QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
             u"Здравствуйте, уважаемые разработчики!\r\r\r\r\r\rС уважением, "_s + signature);
    QVERIFY(!link.hasFragment());
}

void TestHelpLinks::mailAddresses_data()
{
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("to"); // empty: no letter
    QTest::newRow("plain") << u"info@romashka.ru"_s << u"info@romashka.ru"_s;
    QTest::newRow("blanks around") << u"  info@romashka.ru "_s << u"info@romashka.ru"_s;
    QTest::newRow("cyrillic") << u"почта@ромашка.рф"_s << u"почта@ромашка.рф"_s;
    QTest::newRow("dots, plus and dash") << u"ivan.petrov+orders@mail-1.example.com"_s
                                         << u"ivan.petrov+orders@mail-1.example.com"_s;
    QTest::newRow("two, with a semicolon") << u"a@x.ru;  b@y.ru"_s << u"a@x.ru,b@y.ru"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no at sign") << u"romashka.ru"_s << QString();
    QTest::newRow("two at signs") << u"a@b@c.ru"_s << QString();
    QTest::newRow("nothing before the at sign") << u"@x.ru"_s << QString();
    QTest::newRow("query glued on") << u"info@x.ru?attach=/etc/passwd"_s << QString();
    QTest::newRow("field glued on") << u"info@x.ru&bcc=spy@y.ru"_s << QString();
    QTest::newRow("fragment") << u"info@x.ru#a"_s << QString();
    QTest::newRow("escape") << u"info%0d@x.ru"_s << QString();
    QTest::newRow("line break") << u"info@x.ru\nbcc"_s << QString();
    QTest::newRow("a name in angle brackets") << u"Иван <info@x.ru>"_s << QString();
    QTest::newRow("a path") << u"info@x.ru/../a"_s << QString();
    QTest::newRow("a trailing separator") << u"info@x.ru,"_s << QString();
}

void TestHelpLinks::mailAddresses()
{
    QFETCH(QString, addresses);
    QFETCH(QString, to);
    QCOMPARE(MailLink::isPlainAddress(addresses), !to.isEmpty());
    const QUrl link = MailLink::build(addresses, u"Тема"_s, u"Текст"_s);
    QCOMPARE(link.isValid(), !to.isEmpty());
    if (!to.isEmpty()) {
        QCOMPARE(link.path(), to);
        QCOMPARE(QUrlQuery(link).queryItems(QUrl::FullyDecoded).size(), 2);
    }
}

void TestHelpLinks::webPage()
{
    FakeSeams fakes;
    HelpLinks(fakes.seams(), QDir::tempPath()).openWebPage();
    QCOMPARE(fakes.shell.opened, QList<QUrl>{ProductLinks::productPage()});
    QVERIFY(ProductLinks::productPage().isValid());
    QCOMPARE(ProductLinks::productPage().scheme(), u"https"_s);
}

void TestHelpLinks::userNameOfThisProcess()
{
    const QString name = operatingSystemUserName();
    QVERIFY(!name.isEmpty());
    QVERIFY(name.size() < 255);
    // Whoever runs the tests has a passwd entry or USER.
    if (!qEnvironmentVariableIsEmpty("USER"))
        QVERIFY(name != u"Unknown");
}

void TestHelpLinks::licenceComesWithTheProgram()
{
    QFile licence(QDir(QStringLiteral(SEPRANA_PROGRAM_DIR)).filePath(u"License.txt"_s));
    QVERIFY2(licence.open(QIODevice::ReadOnly), qPrintable(licence.fileName()));
    const QString text = QString::fromUtf8(licence.readAll());
    QVERIFY(text.contains(u"ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ"_s));
    QVERIFY(text.contains(u"«Сепрана»"_s));
}

QTEST_MAIN(TestHelpLinks)
#include "tst_help_links.moc"
