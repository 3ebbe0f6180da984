// The search of the register lists and the way their rows are drawn.
#include "registers/list_search.h"
#include "registers/register_list.h"
#include "registers/register_list_delegate.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestListSearch : public QObject
{
    Q_OBJECT

private slots:
    void firstMatch_data();
    void firstMatch();
    void nextMatchDoesNotWrap();
    void keysAreSearchedToo_data();
    void keysAreSearchedToo();
    void fieldAndButtonMoveTheSelection();
    void ctrlBackspaceEmptiesTheField();
    void rowsAreDrawnInTheRegisterLook();
};

namespace {

// Row numbers in the expectations below are indexes into this list.
const QStringList kTitles{u"Акт сверки"_s, u"Договор аренды"_s, u"Договор поставки"_s, u"Счёт"_s};

} // namespace

void TestListSearch::firstMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    // Empty text matches no row; the other rows show that matching ignores case, finds text inside
    // a later word, and treats lowercase ё and capital Ё as one letter.
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("start") << u"Акт"_s << 0;
    QTest::newRow("inside, other case") << u"ДОГОВОР"_s << 1;
    QTest::newRow("later word") << u"постав"_s << 2;
    QTest::newRow("ё") << u"СЧЁ"_s << 3;
    QTest::newRow("none") << u"накладная"_s << -1;
}

void TestListSearch::firstMatch()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QCOMPARE(ListSearchRules::firstMatch(kTitles, text), row);
}

void TestListSearch::nextMatchDoesNotWrap()
{
    // From -1 the search starts at row 0; from row 2 no later title holds the text, and -1 comes
    // back instead of a wrap to row 1; empty text never matches.
    QCOMPARE(ListSearchRules::nextMatch(kTitles, -1, u"договор"_s), 1);
    QCOMPARE(ListSearchRules::nextMatch(kTitles, 1, u"договор"_s), 2);
    QCOMPARE(ListSearchRules::nextMatch(kTitles, 2, u"договор"_s), -1);
    QCOMPARE(ListSearchRules::nextMatch(kTitles, 3, u"договор"_s), -1);
    QCOMPARE(ListSearchRules::nextMatch(kTitles, 0, QString()), -1);
}

void TestListSearch::keysAreSearchedToo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("next");
    // Each row gives the text, the first match and the match after it: "77070" is in the keys of
    // rows 1 and 3, a trailing blank still finds the whole key, and "2" is both in the first name
    // and in the last key.
    QTest::newRow("whole ИНН") << u"7707083893"_s << 1 << -1;
    QTest::newRow("part of an ИНН, two clients") << u"77070"_s << 1 << 3;
    QTest::newRow("ИНН with a blank after it") << u"7707083893 "_s << 1 << -1;
    QTest::newRow("the name still") << u"ромаш"_s << 2 << -1;
    QTest::newRow("a digit of a name and of a key") << u"2"_s << 0 << 3;
    QTest::newRow("none") << u"5000"_s << -1 << -1;
}

void TestListSearch::keysAreSearchedToo()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, next);
    const QStringList names{u"Альфа 2"_s, u"Банк"_s, u"Ромашка"_s, u"Сбер"_s};
    // The third has no key; the keys list may stop short of the names.
    const QList<QStringList> keys{{u"5024000000"_s}, {u"7707083893"_s}, {}, {u"7707012345"_s}};
    QCOMPARE(ListSearchRules::firstMatch(names, text, keys), first);
    QCOMPARE(ListSearchRules::nextMatch(names, first, text, keys), first < 0 ? -1 : next);
    // With keys for the first row only, key searches find nothing and name searches behave as
    // before; "2" still hits row 0 through its name.
    QCOMPARE(ListSearchRules::firstMatch(names, text, keys.mid(0, 1)), text.startsWith(u"ромаш"_s) ? 2
                                                                       : text == u"2"_s         ? 0
                                                                                                : -1);

    // The same through the window's list, whose entries carry the keys.
    QListWidget list;
    QLineEdit field;
    QPushButton nextButton;
    ListSearch search(&field, &nextButton, &list);
    for (int row = 0; row < names.size(); ++row)
        (new QListWidgetItem(names.at(row), &list))->setData(ListSearch::KeysRole, keys.at(row));
    // Row 2 is current before typing, so a text that matches nothing must leave it there.
    list.setCurrentRow(2);
    field.setText(text);
    // Typing alone moves the selection to the first match; no button press is needed.
    QCOMPARE(list.currentRow(), first < 0 ? 2 : first);
}

void TestListSearch::fieldAndButtonMoveTheSelection()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *next = new QPushButton(u"далее"_s, &window);
    auto *list = new QListWidget(&window);
    list->addItems(kTitles);
    ListSearch search(field, next, list);

    field->setText(u"дог"_s);
    QCOMPARE(list->currentRow(), 1);
    next->click();
    QCOMPARE(list->currentRow(), 2);
    next->click(); // the last match stays selected
    QCOMPARE(list->currentRow(), 2);
    field->setText(u"нет такого"_s); // a failed search leaves the selection
    QCOMPARE(list->currentRow(), 2);
    // Emptying the field also leaves the selection alone.
    field->setText(QString());
    QCOMPARE(list->currentRow(), 2);
}

void TestListSearch::ctrlBackspaceEmptiesTheField()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *next = new QPushButton(&window);
    auto *list = new QListWidget(&window);
    list->addItems(kTitles);
    ListSearch search(field, next, list);
    // Shown and focused so the key events are delivered to the field.
    window.show();
    field->setFocus();
    field->insert(u"договор аренды"_s);
    QCOMPARE(list->currentRow(), 1);
    // Ctrl+Backspace clears the whole text at once, and the selection it had made stays.
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QCOMPARE(list->currentRow(), 1);
    // Backspace alone still deletes one character.
    QTest::keyClicks(field, u"act"_s);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), u"ac"_s);
}

void TestListSearch::rowsAreDrawnInTheRegisterLook()
{
    QListWidget list;
    // applyRegisterLook sets the list's font and installs a RegisterListDelegate with 16-pixel
    // rows.
    RegisterList::applyRegisterLook(&list);
    QCOMPARE(list.font().family(), u"Arial"_s);
    QCOMPARE(list.font().pixelSize(), 13);
    auto *delegate = qobject_cast<RegisterListDelegate *>(list.itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->rowHeight(), 16);
    list.addItems({u"Первый"_s, u"Второй"_s});
    list.resize(200, 100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The row height laid out in the shown list must match the delegate's 16.
    QCOMPARE(list.visualItemRect(list.item(1)).height(), 16);
    // The delegate puts one blank before the text.
    QCOMPARE(RegisterListDelegate::displayedText(u"Акт"_s), u" Акт"_s);

    // A selected row is filled with the selection colour edge to edge, an
    // unselected one with the list's own colour.
    QImage image(200, 16, QImage::Format_ARGB32);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = QRect(0, 0, 200, 16);
    option.font = list.font();
    option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected;
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, list.model()->index(0, 0));
    }
    const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
    // Pixel 199 sits at the right edge, so the fill must span the full width; pixel 1 sits in the
    // leading blank, where no glyph is drawn.
    QCOMPARE(image.pixelColor(199, 1), highlight);
    QCOMPARE(image.pixelColor(1, 8), highlight); // the leading blank stays unpainted by text
    // Repainted into the same image without State_Selected, the top-right pixel must turn to Base.
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, list.model()->index(0, 0));
    }
    QCOMPARE(image.pixelColor(199, 1), option.palette.color(QPalette::Active, QPalette::Base));
}

QTEST_MAIN(TestListSearch)
#include "tst_list_search.moc"
