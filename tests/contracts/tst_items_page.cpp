// The wizard's "Спецификация" page driven offscreen: pasting lines from a
// spreadsheet, moving them, the totals under the grid, the amount following
// the total, and the lines saved with the contract and edited again.
#include "contract_fixture.h"
#include "contracts/forms/document_form.h"
#include "contracts/forms/items_page.h"
#include "contracts/forms/money_edit.h"
#include "items/item_store.h"
#include "support/fake_seams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestItemsPage : public QObject
{
    Q_OBJECT

private slots:
    void pastedLinesComeInOrderWithTheirTotals();
    void badPasteSaysWhyAndChangesNothing();
    void linesMoveAddAndGo();
    void typedCellsAreReadOrRefused_data();
    void typedCellsAreReadOrRefused();
    void amountFollowsTheTotal();
    void firmWithoutVatShowsEveryLineWithoutVat();
    void linesSavedWithTheContractAndEdited();
    void nameIsCompletedFromEarlierLines();
};

namespace {

const QString kSpreadsheet = u"Наименование\tЕд.\tКол-во\tЦена\tНДС\r\n"
                             u"Цемент М500\tмешок\t10\t450,00\t20 %\r\n"
                             u"Арматура А500С\tт\t1,25\t61 200,00\t20 %\r\n"
                             u"Доставка\tрейс\t1\t3 500,50\t10 %\r\n"_s;

struct Page
{
    FakeSeams fakes;
    ItemsPage page{fakes.seams()};

    QStringList names() const
    {
        QStringList list;
        for (const ItemLine &line : page.model()->lines())
            list.append(line.name);
        return list;
    }
    void select(int row) { page.Grid->setCurrentIndex(page.model()->index(row, 0)); }
};

struct Wizard
{
    ContractFixture f;
    FakeSeams fakes;
    TDocumentForm form{f.db.connection(), fakes.seams()};
    WizardLists lists{{u"Альфа"_s, u"Гамма"_s}, QString(), {u"Договор поставки"_s, u"Акт"_s}};

    Wizard() { form.setAuthorId(1); }

    void choose(QListWidget *list, const QString &name)
    {
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).first());
    }
    void openNew()
    {
        form.prepareNew(lists);
        form.show();
        choose(form.ClientListBox, u"Бета"_s);
        choose(form.DocTypeListBox, u"Акт"_s);
    }
    double storedAmount(int id)
    {
        AdoQuery query(f.db.connection());
        query.setText(u"SELECT СуммаДок FROM Контракты WHERE ID=:ID"_s);
        query.paramByName(u"ID"_s).setValue(id);
        query.open();
        return query.fieldByName(u"СуммаДок"_s).asFloat();
    }
};

} // namespace

void TestItemsPage::pastedLinesComeInOrderWithTheirTotals()
{
    Page p;
    p.page.show();
    p.fakes.clipboard.content = kSpreadsheet;
    QTest::mouseClick(p.page.PasteBtn, Qt::LeftButton);
    QCOMPARE(p.names(), (QStringList{u"Цемент М500"_s, u"Арматура А500С"_s, u"Доставка"_s}));
    QVERIFY(p.fakes.messages.shown.isEmpty());
    QCOMPARE(p.page.model()->index(1, ItemGridModel::Sum).data().toString(), u"76 500,00"_s);
    QCOMPARE(p.page.Totals->text(), u"Итого: 84 500,50   в т.ч. НДС: 13 818,23   строк: 3"_s);

    // Pasted again before the second line: in between, in their order.
    p.select(1);
    p.fakes.clipboard.content = u"Гвозди\tкг\t2,5\t100\t20%\nСкобы\tуп\t1\t50\t0%"_s;
    p.page.pasteLines();
    QCOMPARE(p.names(), (QStringList{u"Цемент М500"_s, u"Гвозди"_s, u"Скобы"_s, u"Арматура А500С"_s,
                                     u"Доставка"_s}));
    QCOMPARE(p.page.Totals->text(), u"Итого: 84 800,50   в т.ч. НДС: 13 859,90   строк: 5"_s);
}

void TestItemsPage::badPasteSaysWhyAndChangesNothing()
{
    Page p;
    p.fakes.clipboard.content = kSpreadsheet;
    p.page.pasteLines();
    p.fakes.clipboard.content = u"Гвозди\tкг\t2,5\t100\nСкобы\tуп\tмного\t50"_s;
    p.page.pasteLines();
    QCOMPARE(p.names().size(), 3);
    QCOMPARE(p.fakes.messages.shown.size(), 1);
    QVERIFY2(p.fakes.messages.shown.first().text.startsWith(u"Строка 2: количество «много»"_s),
             qPrintable(p.fakes.messages.shown.first().text));
    p.fakes.clipboard.content = QString();
    p.page.pasteLines();
    QCOMPARE(p.fakes.messages.shown.size(), 2);
    QCOMPARE(p.names().size(), 3);
}

void TestItemsPage::linesMoveAddAndGo()
{
    Page p;
    p.page.show();
    p.fakes.clipboard.content = kSpreadsheet;
    p.page.pasteLines();
    p.select(2);
    QTest::mouseClick(p.page.UpBtn, Qt::LeftButton);
    QCOMPARE(p.names(), (QStringList{u"Цемент М500"_s, u"Доставка"_s, u"Арматура А500С"_s}));
    QCOMPARE(p.page.Grid->currentIndex().row(), 1);
    QTest::mouseClick(p.page.UpBtn, Qt::LeftButton);
    QTest::mouseClick(p.page.UpBtn, Qt::LeftButton); // already first: stays
    QCOMPARE(p.names(), (QStringList{u"Доставка"_s, u"Цемент М500"_s, u"Арматура А500С"_s}));
    QTest::mouseClick(p.page.DownBtn, Qt::LeftButton);
    QTest::mouseClick(p.page.DownBtn, Qt::LeftButton);
    QTest::mouseClick(p.page.DownBtn, Qt::LeftButton); // already last: stays
    QCOMPARE(p.names(), (QStringList{u"Цемент М500"_s, u"Арматура А500С"_s, u"Доставка"_s}));
    QCOMPARE(p.page.Grid->currentIndex().row(), 2);
    // The totals do not depend on the order.
    QCOMPARE(p.page.model()->totals().total.toGroupedText(), u"84 500,50"_s);

    p.select(1);
    QTest::mouseClick(p.page.InsertBtn, Qt::LeftButton);
    QCOMPARE(p.page.model()->rowCount(), 4);
    QCOMPARE(p.names().at(1), u"Новая позиция"_s);
    QTest::mouseClick(p.page.DeleteBtn, Qt::LeftButton);
    QCOMPARE(p.names(), (QStringList{u"Цемент М500"_s, u"Арматура А500С"_s, u"Доставка"_s}));
    QTest::mouseClick(p.page.AddBtn, Qt::LeftButton);
    QCOMPARE(p.names().last(), u"Новая позиция"_s);
    QCOMPARE(p.page.Grid->currentIndex().row(), 3);
}

void TestItemsPage::typedCellsAreReadOrRefused_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty: refused
    QTest::newRow("quantity") << int(ItemGridModel::Quantity) << u"2,5"_s << u"2,5"_s;
    QTest::newRow("quantity refused") << int(ItemGridModel::Quantity) << u"2,5555"_s << QString();
    QTest::newRow("price grouped") << int(ItemGridModel::Price) << u"1 234.5"_s << u"1 234,50"_s;
    QTest::newRow("price refused") << int(ItemGridModel::Price) << u"12р"_s << QString();
    QTest::newRow("rate") << int(ItemGridModel::Rate) << u"без ндс"_s << u"Без НДС"_s;
    QTest::newRow("rate refused") << int(ItemGridModel::Rate) << u"18"_s << QString();
    QTest::newRow("rate of 2026") << int(ItemGridModel::Rate) << u"22%"_s << u"22 %"_s;
    QTest::newRow("simplified rate") << int(ItemGridModel::Rate) << u"7"_s << u"7 %"_s;
    QTest::newRow("rate of 2025 refused in 2026") << int(ItemGridModel::Rate) << u"20 %"_s << QString();
    QTest::newRow("name refused") << int(ItemGridModel::Name) << u"  "_s << QString();
}

void TestItemsPage::typedCellsAreReadOrRefused()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Page p;
    // A contract of a VAT payer dated 2026: its new line takes 22 %.
    p.page.model()->setRules(ItemRules::of(PriceMode::IncludingVat, {}, QDate(2026, 3, 5)));
    p.page.addLine();
    QCOMPARE(p.page.model()->index(0, ItemGridModel::Rate).data().toString(), u"22 %"_s);
    const QModelIndex cell = p.page.model()->index(0, column);
    const QString before = cell.data().toString();
    QCOMPARE(p.page.model()->setData(cell, typed), !shown.isEmpty());
    QCOMPARE(cell.data().toString(), shown.isEmpty() ? before : shown);
    QCOMPARE(p.fakes.messages.shown.size(), shown.isEmpty() ? 1 : 0);
    QVERIFY(!(p.page.model()->flags(p.page.model()->index(0, ItemGridModel::Sum)) & Qt::ItemIsEditable));
}

void TestItemsPage::amountFollowsTheTotal()
{
    Wizard w;
    w.openNew();
    QVERIFY(!w.form.Items->AmountIsTotal->isChecked());
    QVERIFY(w.form.DocSumm->isEnabled());
    w.fakes.clipboard.content = kSpreadsheet;
    w.form.Pages->setCurrentWidget(w.form.Items);
    w.form.Items->pasteLines();
    // On by default once there are lines: the amount is the total, and
    // cannot be typed over.
    QVERIFY(w.form.Items->AmountIsTotal->isChecked());
    QCOMPARE(w.form.DocSumm->value(), 84500.5);
    QVERIFY(!w.form.DocSumm->isEnabled());
    w.form.Items->model()->setData(w.form.Items->model()->index(0, ItemGridModel::Quantity), u"11"_s);
    QCOMPARE(w.form.DocSumm->value(), 84950.5);
    // Off: the amount is the user's again and stays as it was.
    w.form.Items->AmountIsTotal->setChecked(false);
    QVERIFY(w.form.DocSumm->isEnabled());
    w.form.DocSumm->setValue(1000);
    w.form.Items->model()->setData(w.form.Items->model()->index(0, ItemGridModel::Quantity), u"12"_s);
    QCOMPARE(w.form.DocSumm->value(), 1000.0);
    QVERIFY(!w.form.draft().amountFollowsItems);
    w.form.Items->AmountIsTotal->setChecked(true);
    QCOMPARE(w.form.DocSumm->value(), 85400.5);
    QVERIFY(w.form.draft().amountFollowsItems);
}

void TestItemsPage::firmWithoutVatShowsEveryLineWithoutVat()
{
    Wizard w;
    AdoQuery mark(w.f.db.connection());
    mark.setText(u"UPDATE Фирмы SET WithoutNDS=True WHERE Firm='Гамма'"_s);
    mark.execSql();
    w.openNew();
    w.fakes.clipboard.content = kSpreadsheet;
    w.form.Items->pasteLines();
    QCOMPARE(w.form.Items->model()->index(0, ItemGridModel::Rate).data().toString(), u"20 %"_s);
    w.form.Firm->setCurrentIndex(w.form.Firm->findText(u"Гамма"_s));
    QCOMPARE(w.form.Items->model()->index(0, ItemGridModel::Rate).data().toString(), u"Без НДС"_s);
    QCOMPARE(w.form.Items->Totals->text(), u"Итого: 84 500,50   в т.ч. НДС: 0,00   строк: 3"_s);
    QVERIFY(!(w.form.Items->model()->flags(w.form.Items->model()->index(0, ItemGridModel::Rate))
              & Qt::ItemIsEditable));
}

void TestItemsPage::linesSavedWithTheContractAndEdited()
{
    Wizard w;
    w.openNew();
    // Today's rates: 22 % since 2026.
    w.fakes.clipboard.content = QString(kSpreadsheet).replace(u"20 %"_s, u"22 %"_s);
    w.form.Items->pasteLines();
    w.form.OKBtnClick(w.form.OKBtn);
    const int id = w.form.ID();
    QVERIFY(id > 0);
    QCOMPARE(w.storedAmount(id), 84500.5);
    QVector<ComputedItem> saved = ItemStore(w.f.db.connection()).read(id);
    QCOMPARE(saved.size(), 3);
    QCOMPARE(saved.at(2).vat.toGroupedText(), u"318,23"_s);

    // Edited: the lines come back, one goes, one moves, and the amount
    // follows the new total.
    QVERIFY(w.form.prepareEdit(id, w.lists));
    w.form.show();
    QCOMPARE(w.form.Items->model()->rowCount(), 3);
    QVERIFY(w.form.Items->AmountIsTotal->isChecked());
    w.form.Items->Grid->setCurrentIndex(w.form.Items->model()->index(0, 0));
    w.form.Items->deleteLine();
    w.form.Items->moveDown();
    w.form.OKBtnClick(w.form.OKBtn);
    QCOMPARE(w.form.ID(), id);
    saved = ItemStore(w.f.db.connection()).read(id);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0).line.name, u"Доставка"_s);
    QCOMPARE(saved.at(1).line.name, u"Арматура А500С"_s);
    QCOMPARE(w.storedAmount(id), 80000.5);

    // Opened and saved without touching the lines: they stay as they are.
    QVERIFY(w.form.prepareEdit(id, w.lists));
    w.form.OKBtnClick(w.form.OKBtn);
    QCOMPARE(ItemStore(w.f.db.connection()).read(id).size(), 2);
    QCOMPARE(w.storedAmount(id), 80000.5);
}

void TestItemsPage::nameIsCompletedFromEarlierLines()
{
    Wizard w;
    ItemStore(w.f.db.connection())
        .replace(99, ItemCalculation::compute({{u"Цемент М500"_s, u"мешок"_s, Quantity::whole(1),
                                                Money::fromKopecks(100), VatRate::ofPercent(20)}},
                                              {}));
    w.openNew();
    w.form.Pages->setCurrentWidget(w.form.Items);
    w.form.Items->addLine();
    auto *editor = w.form.Items->Grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    QVERIFY(editor->completer());
    editor->completer()->setCompletionPrefix(u"цем"_s);
    QCOMPARE(editor->completer()->currentCompletion(), u"Цемент М500"_s);
}

QTEST_MAIN(TestItemsPage)
#include "tst_items_page.moc"
