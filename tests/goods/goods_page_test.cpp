// The goods page in the window, over a catalog in the test's own data folder: the list and its
// search, the editor (add, change, a barcode taken, delete), Delete on the list, and the CSV
// import and export through their file dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/window_pages.h"
#include "core/folders.h"
#include "core/settings.h"
#include "goods/goods_area.h"
#include "goods/goods_editor.h"
#include "goods/goods_list_model.h"
#include "store/goods.h"
#include "store/goods_csv.h"
#include "ui/local_data.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"
#include "ui/wait_layout.h"

namespace tellary {
namespace {

using store::Good;

// Fills only barcode, name and price; every other field keeps Good's default. Prices are in units
// of one ten-thousandth, as the first test shows: "480,5" typed in the editor is stored as
// 4'805'000.
Good MakeGood(const std::string& barcode, const std::string& name, std::int64_t priceUnits) {
    Good g;
    g.barcode = barcode;
    g.name = name;
    g.priceUnits = priceUnits;
    return g;
}

// Searches all of `parent`'s descendants by object name. A missing widget fails the test but still
// comes back as null, so the caller carries on.
template <typename T>
T* In(const QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

// Runs each test against a real main window on the goods page, with XDG_DATA_HOME pointed at a
// temporary folder. The catalog database, the settings and the CSV files all live in that folder
// and go with it.
class GoodsPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir.isValid());
        // Kept so TearDown can put the variable back for the tests that follow in this process.
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", DataHome().toUtf8());
        // Runs after XDG_DATA_HOME is set and before the window exists, so the page finds the
        // seeded goods on its first read.
        PrepareCatalog();
        files.Write(1);
        settings = std::make_unique<TSettings>(files.path());
        // Built only now, after the environment, the catalog and the settings are in place.
        window = std::make_unique<TfmMain>(*settings, WindowPages());
        // Owned by the window, so the pointer is valid only while `window` lives.
        area = window->PageObject<TGoodsArea>(TNavEntryId::Goods);
        // The rates of 2026 whatever the machine's date.
        area->SetClock([] { return MakeDateTime(2026, 3, 2, 10, 0); });
        window->resize(1000, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->NavEntryClick(TNavEntryId::Goods);
        // The catalog opens after the page is shown, so reads of the model or of Catalog() must
        // wait for it.
        ASSERT_TRUE(test::WaitUntil([&] { return window->localData()->IsOpen(); }));
        // Lets the page's queued updates to the list and its labels reach the widgets before a
        // test reads them.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while XDG_DATA_HOME still names the test folder.
        window.reset();
        qputenv("XDG_DATA_HOME", previousData);
    }

    virtual QString DataHome() const { return dataDir.path(); }
    // Goods in the catalog before the window opens it.
    virtual std::vector<Good> Seed() const { return {}; }
    // With no seed, nothing is created here and the window opens the catalog itself.
    virtual void PrepareCatalog() {
        const std::vector<Good> goods = Seed();
        if (goods.empty()) return;
        store::OpenResult opened = store::LocalDatabase::Open(LocalDatabaseFile());
        ASSERT_TRUE(opened.database) << opened.error;
        // One transaction: a commit per good would wait for the disk hundreds of times.
        store::GoodsCatalog(opened.database).ImportByBarcode(goods, {});
    }

    // Reads through the window's own database, so the checks see exactly what the page wrote.
    store::GoodsCatalog Catalog() const {
        return store::GoodsCatalog(window->localData()->database());
    }
    // Same as In, but searches the whole main window.
    template <typename T>
    T* W(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no " << name;
        return found;
    }
    QListView* List() const { return W<QListView>("lbxGoods"); }
    TGoodsListModel* Model() const { return area->model(); }
    QString Row(int row, int role = Qt::DisplayRole) const {
        return Model()->index(row).data(role).toString();
    }
    // Only a visible editor counts, so one that is hidden but still among the window's children
    // reads as closed. Returns null when none is shown.
    TfmGoodsEditor* Editor() const {
        for (TfmGoodsEditor* editor : window->findChildren<TfmGoodsEditor*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    // Waits up to 2 s and then returns whatever Editor() finds. On a timeout that is null, which
    // is why callers follow it with ASSERT_NE.
    TfmGoodsEditor* WaitEditor() const {
        test::WaitUntil([&] { return Editor() != nullptr; }, 2000);
        return Editor();
    }
    void ClickRow(int row) {
        const QModelIndex index = Model()->index(row);
        // Scrolling first puts the row inside the viewport; the visual rectangle of a row off
        // screen would send the click past the list.
        List()->scrollTo(index);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          List()->visualRect(index).center());
    }
    // Saves the open editor and waits for it to close; false when it stays open.
    bool Save(TfmGoodsEditor* editor) {
        test::Click(In<QPushButton>(editor, "btnGoodsSave"));
        // Waits up to 5 s. A refused save, such as a barcode already taken, leaves the editor open
        // and makes this false.
        return test::WaitUntil([&] { return Editor() == nullptr; }, 5000);
    }
    // Finds the dialog by object name and waits up to 2 s for it to show. After a timeout it may
    // return null or a hidden dialog.
    QFileDialog* FileDialog(const char* name) const {
        QFileDialog* dialog = nullptr;
        test::WaitUntil(
            [&] {
                dialog = window->findChild<QFileDialog*>(QString::fromLatin1(name));
                return dialog != nullptr && dialog->isVisible();
            },
            2000);
        return dialog;
    }
    // Chooses `file` in the dialog the button opens and waits for the message of the transfer.
    test::ShownDialog Transfer(const char* button, const char* dialogName, const QString& file) {
        // Made before the click, so a transfer that finishes quickly still has its signal caught.
        QSignalSpy finished(area, &TGoodsArea::transferFinished);
        test::Click(W<QPushButton>(button));
        QFileDialog* dialog = FileDialog(dialogName);
        // Returns an empty ShownDialog when the dialog never appeared; the test's checks on the
        // message then fail.
        if (dialog == nullptr) return {};
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();  // what its "Open" or "Save" does
        // Checked right after accepting: the wait layout and the disabled Import button show the
        // transfer is still running.
        EXPECT_TRUE(window->waitLayout()->IsVisible()) << "the file is read on a worker";
        EXPECT_FALSE(W<QPushButton>("btnGoodsImport")->isEnabled());
        EXPECT_TRUE(finished.wait(20000));
        // The message is read only once the wait layout is gone, so the dialog it returns is the
        // transfer's result.
        EXPECT_TRUE(test::WaitUntil([&] { return !window->waitLayout()->IsVisible(); }));
        return test::DialogOf(window.get());
    }
    // Writes the bytes exactly as given into the test folder. The QFile closes at scope end, so
    // the file is complete before its path is used.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        const QString path = dataDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Removed with all its contents when the fixture is destroyed.
    QTemporaryDir dataDir;
    QByteArray previousData;
    test::TempSettings files;
    std::unique_ptr<TSettings> settings;
    // Declared after `settings`, so it is destroyed first; it was built on *settings.
    std::unique_ptr<TfmMain> window;
    TGoodsArea* area = nullptr;
};

TEST_F(GoodsPage, aGoodIsAddedChangedAndDeletedThroughItsEditor) {
    EXPECT_EQ(W<QLabel>("lbGoodsEmpty")->text(),
              QStringLiteral("Товаров пока нет. Добавьте товар или загрузите таблицу CSV."));
    test::Click(W<QPushButton>("btnGoodsAdd"));
    TfmGoodsEditor* editor = WaitEditor();
    ASSERT_NE(editor, nullptr);
    auto* save = In<QPushButton>(editor, "btnGoodsSave");
    // An empty form cannot be saved, and a new good has nothing to delete.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(In<QPushButton>(editor, "btnGoodsDelete")->isVisible());
    In<QLineEdit>(editor, "edGoodsName")->setText(QStringLiteral("Сүт / Молоко"));
    // A comma as the decimal separator is accepted: this becomes 4'805'000 units and shows as
    // "480.50".
    In<QLineEdit>(editor, "edGoodsPrice")->setText(QStringLiteral("480,5"));
    // A scanner's Enter in the barcode field moves on; it does not save a good half typed.
    auto* barcode = In<QLineEdit>(editor, "edGoodsBarcode");
    barcode->setFocus();
    QTest::keyClicks(barcode, QStringLiteral("4870000000028"));
    QTest::keyClick(barcode, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(barcode->hasFocus());
    // Index 2 is stored as section 3, as `expected.section` below checks.
    In<QComboBox>(editor, "cbGoodsSection")->setCurrentIndex(2);
    auto* unit = In<QComboBox>(editor, "cbGoodsUnit");
    // Units are chosen by their stored code, not by their position in the list.
    unit->setCurrentIndex(unit->findData(QStringLiteral("112")));
    auto* tax = In<QComboBox>(editor, "cbGoodsTax");
    QStringList offered;
    for (int i = 0; i < tax->count(); ++i) offered << tax->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Без НДС"), QStringLiteral("НДС 0%"),
                                    QStringLiteral("НДС 16%"), QStringLiteral("НДС 10%"),
                                    QStringLiteral("НДС 5%")}));
    // The tax is picked by its data, the rate 5, which shows as "НДС 5%" and is stored as vat = 5.
    tax->setCurrentIndex(tax->findData(5));
    In<QLineEdit>(editor, "edGoodsProductId")->setText(QStringLiteral("NKT-0001"));
    In<QCheckBox>(editor, "chkGoodsMarking")->setChecked(true);
    ASSERT_TRUE(save->isEnabled());
    ASSERT_TRUE(Save(editor));

    ASSERT_EQ(Model()->rowCount(), 1);
    EXPECT_EQ(Row(0), QStringLiteral("Сүт / Молоко"));
    EXPECT_EQ(Row(0, TGoodsListModel::DetailRole), QStringLiteral("4870000000028 · 480.50 ₸"));
    EXPECT_FALSE(W<QLabel>("lbGoodsEmpty")->isVisible());
    EXPECT_EQ(W<QLabel>("lbGoodsCount")->text(), QStringLiteral("Товаров в каталоге: 1"));
    std::optional<Good> stored = Catalog().FindByBarcode("4870000000028");
    ASSERT_TRUE(stored.has_value());
    Good expected = MakeGood("4870000000028", "Сүт / Молоко", 4'805'000);
    // The id is assigned by the catalog, so it is copied across before the whole good is compared.
    expected.id = stored->id;
    expected.section = 3;
    expected.unitCode = "112";
    expected.vat = 5;
    expected.productId = "NKT-0001";
    expected.markingRequired = true;
    EXPECT_EQ(*stored, expected);

    // Clicking an existing row opens the same editor in change mode, filled from the stored good.
    ClickRow(0);
    editor = WaitEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(In<QLabel>(editor, "lbGoodsEditorTitle")->text(), QStringLiteral("Изменить товар"));
    EXPECT_EQ(In<QLineEdit>(editor, "edGoodsPrice")->text(), QStringLiteral("480.50"));
    EXPECT_EQ(In<QComboBox>(editor, "cbGoodsUnit")->currentData().toString(),
              QStringLiteral("112"));
    EXPECT_EQ(In<QComboBox>(editor, "cbGoodsTax")->currentText(), QStringLiteral("НДС 5%"));
    // Changing the price updates the good in place: the detail line changes and the count stays at
    // 1.
    In<QLineEdit>(editor, "edGoodsPrice")->setText(QStringLiteral("500"));
    ASSERT_TRUE(Save(editor));
    EXPECT_EQ(Row(0, TGoodsListModel::DetailRole), QStringLiteral("4870000000028 · 500.00 ₸"));
    EXPECT_EQ(Catalog().Count(), 1);

    ClickRow(0);
    editor = WaitEditor();
    ASSERT_NE(editor, nullptr);
    test::Click(In<QPushButton>(editor, "btnGoodsDelete"));
    test::ShownDialog question = test::DialogOf(editor);
    ASSERT_TRUE(question.visible);
    EXPECT_EQ(question.text,
              QStringLiteral("Вы действительно хотите удалить товар «Сүт / Молоко»?"));
    // Button 1 confirms the deletion. The editor closes, and the good is gone from both the list
    // and the database.
    test::PressDialogButton(editor, 1);
    ASSERT_TRUE(test::WaitUntil([&] { return Editor() == nullptr; }, 5000));
    EXPECT_EQ(Model()->rowCount(), 0);
    EXPECT_EQ(Catalog().Count(), 0);
    EXPECT_TRUE(W<QLabel>("lbGoodsEmpty")->isVisible());
}

// Seeds 253 goods: three named ones, one of them without a barcode, and 250 numbered ones. That is
// enough to need more than one page of the list.
class GoodsPageWithGoods : public GoodsPage {
protected:
    std::vector<Good> Seed() const override {
        std::vector<Good> goods = {MakeGood("4870000000011", "Нан / Хлеб", 2'500'000),
                                   MakeGood("", "ҚҰРТ", 12'345),
                                   MakeGood("4870000000035", "Қымыз", 9'000'000)};
        // For i from 0 to 249 the barcode is 4600000000000 + i and the name is "Товар " + (1000 +
        // i); for example, i = 5 gives 4600000000005 and "Товар 1005".
        for (int i = 0; i < 250; ++i)
            goods.push_back(MakeGood(std::to_string(4'600'000'000'000LL + i),
                                     "Товар " + std::to_string(1000 + i), 10'000 + i));
        return goods;
    }
};

TEST_F(GoodsPageWithGoods, aBarcodeAnotherGoodHasIsRefusedAndTheEditorStaysOpen) {
    test::Click(W<QPushButton>("btnGoodsAdd"));
    TfmGoodsEditor* editor = WaitEditor();
    ASSERT_NE(editor, nullptr);
    In<QLineEdit>(editor, "edGoodsName")->setText(QStringLiteral("Другой хлеб"));
    // The spaces around the barcode are trimmed before the check, so it still clashes with the
    // bread's barcode.
    In<QLineEdit>(editor, "edGoodsBarcode")->setText(QStringLiteral(" 4870000000011 "));
    In<QLineEdit>(editor, "edGoodsPrice")->setText(QStringLiteral("100"));
    test::Click(In<QPushButton>(editor, "btnGoodsSave"));
    ASSERT_TRUE(test::WaitUntil([&] { return test::DialogOf(editor).visible; }, 5000));
    EXPECT_TRUE(editor->isVisible());
    const test::ShownDialog message = test::DialogOf(editor);
    EXPECT_EQ(message.title, QStringLiteral("Товар не сохранен"));
    EXPECT_EQ(message.text,
              QStringLiteral("Товар со штрихкодом «4870000000011» уже есть в каталоге."));
    // The refused save changed nothing: the bread keeps its name and the count stays at the seeded
    // 253.
    EXPECT_EQ(Catalog().FindByBarcode("4870000000011")->name, "Нан / Хлеб");
    EXPECT_EQ(Catalog().Count(), 253);
}

TEST_F(GoodsPageWithGoods, searchFindsByNameOrBarcodeAndTheListReadsOnAsItScrolls) {
    EXPECT_EQ(W<QLabel>("lbGoodsCount")->text(), QStringLiteral("Товаров в каталоге: 253"));
    // The first read loads only one page.
    EXPECT_EQ(Model()->rowCount(), TGoodsListModel::kPage) << "a page, not the whole catalog";
    // Each scroll to the bottom asks the model for the next page. Ten rounds bound the loop in
    // case fetching never ends.
    for (int round = 0; round < 10 && Model()->canFetchMore({}); ++round) {
        List()->scrollToBottom();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(Model()->rowCount(), 253);
    QStringList names;
    for (int row = 0; row < Model()->rowCount(); ++row) names << Row(row);
    // In the Kazakh alphabet: қ right after к, ұ before ы.
    EXPECT_EQ(names.mid(0, 4),
              (QStringList{QStringLiteral("ҚҰРТ"), QStringLiteral("Қымыз"),
                           QStringLiteral("Нан / Хлеб"), QStringLiteral("Товар 1000")}));
    EXPECT_EQ(names.back(), QStringLiteral("Товар 1249"));
    // No row appears twice across the pages that were read.
    EXPECT_EQ(names.removeDuplicates(), 0);

    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"құрт", {QStringLiteral("ҚҰРТ")}},
        {"ҚЫМ", {QStringLiteral("Қымыз")}},
        {"хлеб", {QStringLiteral("Нан / Хлеб")}},
        {"460000000024",
         {QStringLiteral("Товар 1240"), QStringLiteral("Товар 1241"), QStringLiteral("Товар 1242"),
          QStringLiteral("Товар 1243"), QStringLiteral("Товар 1244"), QStringLiteral("Товар 1245"),
          QStringLiteral("Товар 1246"), QStringLiteral("Товар 1247"), QStringLiteral("Товар 1248"),
          QStringLiteral("Товар 1249")}},
        {"нет такого", {}},
    };
    // Typing filters the list at once. Names match regardless of case, Kazakh letters included,
    // and barcodes match too. "460000000024" is found in the barcodes for i = 240 to 249
    // (4600000000240 to 4600000000249); i = 24 gives 4600000000024, which has one zero more and
    // does not match.
    auto* search = W<QLineEdit>("sbGoods");
    for (const auto& c : cases) {
        search->setText(QString::fromUtf8(c.typed));
        QStringList found;
        for (int row = 0; row < Model()->rowCount(); ++row) found << Row(row);
        EXPECT_EQ(found, c.names) << c.typed;
    }
    // The last case left the list empty, and the empty label says the search found nothing. The
    // count still reports the whole catalog.
    EXPECT_TRUE(W<QLabel>("lbGoodsEmpty")->isVisible());
    EXPECT_EQ(W<QLabel>("lbGoodsEmpty")->text(), QStringLiteral("Ничего не найдено"));
    EXPECT_EQ(W<QLabel>("lbGoodsCount")->text(), QStringLiteral("Товаров в каталоге: 253"));
}

TEST_F(GoodsPageWithGoods, deleteOnTheListAsksFirst) {
    // Filtering to "қ" leaves only ҚҰРТ and Қымыз, so row 1 is Қымыз.
    W<QLineEdit>("sbGoods")->setText(QStringLiteral("қ"));
    ASSERT_EQ(Model()->rowCount(), 2);
    ASSERT_EQ(Row(1), QStringLiteral("Қымыз"));
    List()->setFocus();
    List()->setCurrentIndex(Model()->index(1));
    QTest::keyClick(List(), Qt::Key_Delete);
    test::ShownDialog question = test::DialogOf(window.get());
    ASSERT_TRUE(question.visible);
    EXPECT_EQ(question.text, QStringLiteral("Вы действительно хотите удалить товар «Қымыз»?"));
    // Button 0 dismisses the question, and nothing is deleted.
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(Catalog().Count(), 253);

    // The current row is still Қымыз, so the second Delete asks about the same good. Button 1
    // confirms it.
    QTest::keyClick(List(), Qt::Key_Delete);
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(test::WaitUntil([&] { return Model()->rowCount() == 1; }, 5000));
    EXPECT_EQ(Row(0), QStringLiteral("ҚҰРТ"));
    EXPECT_FALSE(Catalog().FindByBarcode("4870000000035").has_value());
}

// Columns in another order, "," for the decimals, a row updating a good by its barcode, two bad
// rows reported by their line.
TEST_F(GoodsPageWithGoods, importThroughTheFileDialogAddsUpdatesAndReportsSkippedLines) {
    const QString file =
        WriteFile(QStringLiteral("goods.csv"),
                  QByteArray("\xEF\xBB\xBF"
                             "name;price;barcode;vat;unit;section;product_id\r\n"
                             "Нан / Хлеб бородинский;265,50;4870000000011;;796;2;\r\n"
                             "Айран 0,5 л;310;4870000000066;12;112;1;NKT-7\r\n"
                             "Без цены;;4870000000073;;796;1;\r\n"
                             "Шұжық;1 850,00;4870000000080;12;116;4;\r\n"
                             ";100;4870000000097;;796;1;\r\n"));
    const test::ShownDialog message = Transfer("btnGoodsImport", "dlgGoodsImport", file);
    ASSERT_TRUE(message.visible);
    EXPECT_EQ(message.title, QStringLiteral("Импорт товаров"));
    EXPECT_EQ(message.text, QStringLiteral("Загружено 3, пропущено 2: строки 4, 6. Строк, где "
                                           "прежняя основная ставка НДС заменена на "
                                           "действующую, 16%: 2."));
    EXPECT_TRUE(W<QPushButton>("btnGoodsImport")->isEnabled());

    // 253 seeded plus 2 new; the bread replaced its own row instead of adding one.
    EXPECT_EQ(Catalog().Count(), 255);
    const Good bread = *Catalog().FindByBarcode("4870000000011");
    EXPECT_EQ(bread.name, "Нан / Хлеб бородинский");
    // "265,50" becomes 2'655'000 units.
    EXPECT_EQ(bread.priceUnits, 2'655'000);
    EXPECT_EQ(bread.section, 2);
    const Good ayran = *Catalog().FindByBarcode("4870000000066");
    EXPECT_EQ(ayran.unitCode, "112");
    EXPECT_EQ(ayran.vat, 16) << "the 12 % of an older file is the standard rate of 2026";
    EXPECT_EQ(ayran.productId, "NKT-7");
    EXPECT_EQ(W<QLabel>("lbGoodsCount")->text(), QStringLiteral("Товаров в каталоге: 255"));
    // After the import the list is read again; "Айран" sorts first.
    EXPECT_EQ(Row(0), QStringLiteral("Айран 0,5 л")) << "the list shows what was imported";
}

// One refused import: the test name, the file's bytes, and the exact message expected.
struct RefusedFile {
    const char* name;
    const char* bytes;  // nullptr: no such file
    const char* text;
};

class GoodsPageRefusedFile : public GoodsPageWithGoods,
                             public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(GoodsPageRefusedFile, importsNothingAndSaysWhy) {
    const RefusedFile& c = GetParam();
    const QString path = c.bytes != nullptr
                             ? WriteFile(QStringLiteral("x.csv"), QByteArray(c.bytes))
                             : dataDir.filePath(QStringLiteral("x.csv"));
    QSignalSpy finished(area, &TGoodsArea::transferFinished);
    // ImportFile returns true when a transfer starts. A second call while the first is still
    // running is refused with false.
    ASSERT_TRUE(area->ImportFile(path));
    EXPECT_FALSE(area->ImportFile(path)) << "one transfer at a time";
    ASSERT_TRUE(finished.wait(20000));
    const test::ShownDialog message = test::DialogOf(window.get());
    ASSERT_TRUE(message.visible);
    EXPECT_EQ(message.title, QStringLiteral("Файл не загружен"));
    EXPECT_EQ(message.text, QString::fromUtf8(c.text));
    // A refused file changes nothing in the seeded catalog.
    EXPECT_EQ(Catalog().Count(), 253);
    EXPECT_EQ(Catalog().FindByBarcode("4870000000011")->name, "Нан / Хлеб");
}

// Each case is named after its `name` field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodsPageRefusedFile,
    ::testing::Values(
        // "Хлеб" in Windows-1251: a spreadsheet saved the file in the old encoding.
        RefusedFile{"notUtf8", "barcode;name;price\r\n4870000000011;\xD5\xEB\xE5\xE1;100\r\n",
                    "Файл «x.csv» записан не в кодировке UTF-8. Сохраните таблицу как «CSV "
                    "UTF-8» и загрузите снова."},
        RefusedFile{"noPriceColumn", "barcode;name\r\n4870000000011;Хлеб\r\n",
                    "В файле «x.csv» нет столбца «price»."},
        RefusedFile{"noSuchFile", nullptr,
                    "Не удалось прочитать файл «x.csv»: No such file or directory"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GoodsPageWithGoods, exportWritesTheCatalogAsImportReadsIt) {
    const QString file = dataDir.filePath(QStringLiteral("export.csv"));
    const test::ShownDialog message = Transfer("btnGoodsExport", "dlgGoodsExport", file);
    ASSERT_TRUE(message.visible);
    EXPECT_EQ(message.title, QStringLiteral("Экспорт товаров"));
    // The message names the full path that was chosen in the dialog.
    EXPECT_EQ(message.text, QStringLiteral("Выгружено товаров: 253. Файл «%1».").arg(file));

    const store::GoodsCsv csv = store::ReadGoodsCsvFile(file.toStdString());
    ASSERT_EQ(csv.problem, store::CsvFileProblem::None);
    EXPECT_TRUE(csv.skipped.empty());
    std::vector<Good> read;
    for (const store::CsvRow& row : csv.rows) read.push_back(row.good);
    std::vector<Good> stored = Catalog().All();
    // Ids are cleared before comparing, as the goods read back from the file are expected to have
    // none. The order of All() must match the file's rows.
    for (Good& g : stored) g.id = 0;
    EXPECT_EQ(read, stored);
}

// A data folder that is a file: the database cannot be opened.
class GoodsPageWithoutDatabase : public GoodsPage {
protected:
    // Points XDG_DATA_HOME at a path that PrepareCatalog makes into an ordinary file.
    QString DataHome() const override { return dataDir.filePath(QStringLiteral("not-a-folder")); }
    void PrepareCatalog() override {
        QFile file(DataHome());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(GoodsPageWithoutDatabase, saysSoAndOffersNothing) {
    EXPECT_EQ(W<QLabel>("lbGoodsEmpty")->text(),
              QStringLiteral("Каталог товаров недоступен: базу данных программы не удалось "
                             "открыть. Товары можно добавлять в чек вручную."));
    for (const char* button : {"btnGoodsAdd", "btnGoodsImport", "btnGoodsExport"})
        EXPECT_FALSE(W<QPushButton>(button)->isEnabled()) << button;
    // No transfer can start without a catalog, even when called directly rather than through the
    // disabled button.
    EXPECT_FALSE(area->ImportFile(dataDir.filePath(QStringLiteral("x.csv"))));
}

}  // namespace
}  // namespace tellary
