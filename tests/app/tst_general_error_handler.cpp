#include "app/seprana_application.h"
#include "data/database_error.h"
#include "support/fake_seams.h"

#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

// Throws from its event handler, as a slot hitting a broken database does.
class Thrower : public QObject
{
public:
    int handled = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            if (handled == 1)
                throw DatabaseError(QStringLiteral("database disk image is malformed"));
            throw std::runtime_error("Ошибка в языковом файле");
        }
        return QObject::event(e);
    }
};

} // namespace

class TestGeneralErrorHandler : public QObject
{
    Q_OBJECT

public:
    explicit TestGeneralErrorHandler(SepranaApplication &app) : m_app(app) {}

private slots:
    void escapedErrorsAreShownAndTheProgramGoesOn();
    void messageOfEveryKind_data();
    void messageOfEveryKind();

private:
    SepranaApplication &m_app;
};

void TestGeneralErrorHandler::escapedErrorsAreShownAndTheProgramGoesOn()
{
    FakeSeams fakes;
    m_app.setErrorHandler(GeneralErrorHandler(fakes.seams()));
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_COMPARE(thrower.handled, 2);
    QCOMPARE(fakes.messages.shown.size(), 2);
    QCOMPARE(fakes.messages.shown.at(0).kind, QStringLiteral("error"));
    QCOMPARE(fakes.messages.shown.at(0).caption, QStringLiteral("Сепрана"));
    QCOMPARE(fakes.messages.shown.at(0).text, QStringLiteral("database disk image is malformed"));
    QCOMPARE(fakes.messages.shown.at(1).text, QStringLiteral("Ошибка в языковом файле"));

    // The loop still runs after both.
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
}

void TestGeneralErrorHandler::messageOfEveryKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("database") << 0 << QStringLiteral("no such table: Контракты");
    QTest::newRow("standard") << 1 << QStringLiteral("Файл не найден");
    QTest::newRow("anything else") << 2 << QStringLiteral("Неизвестная ошибка.");
}

void TestGeneralErrorHandler::messageOfEveryKind()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    std::exception_ptr error;
    try {
        if (kind == 0)
            throw DatabaseError(message);
        if (kind == 1)
            throw std::runtime_error(message.toStdString());
        throw 42;
    } catch (...) {
        error = std::current_exception();
    }
    QCOMPARE(GeneralErrorHandler::messageOf(error), message);
}

int main(int argc, char *argv[])
{
    SepranaApplication app(argc, argv);
    TestGeneralErrorHandler test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_general_error_handler.moc"
