// The ticket page sold from the keyboard: the scan field against a goods catalog in the test's
// own data folder (known, repeated and unknown barcodes, names picked from the matches, saving
// a new good from the editor), and the keys that act on the positions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/folders.h"
#include "core/vat_rates.h"
#include "store/goods.h"
#include "ticket_test_support.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "tickets/ticket_page.h"
#include "ui/local_data.h"

namespace tellary {
namespace {

using store::Good;
using test::TicketPageTest;

Good MakeGood(const char* barcode, const char* name, std::int64_t priceUnits) {
    Good g;
    g.barcode = barcode;
    g.name = name;
    g.priceUnits = priceUnits;
    return g;
}

// Each test's catalog lives in a data folder of its own, filled before the window opens it.
class TicketScan : public TicketPageTest {
protected:
    // The data folder is set in XDG_DATA_HOME before PrepareCatalog fills it and before the base
    // SetUp builds the window, so the window's local data opens the same file the catalog was
    // written to.
    void SetUp() override {
        ASSERT_TRUE(dataDir.isValid());
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", DataHome().toUtf8());
        PrepareCatalog();
        TicketPageTest::SetUp();
        // The window is activated and the test waits until its local data reports open, so the
        // first scan already meets the catalog filled above; processEvents then lets the page
        // settle focus on the scan field.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(test::WaitUntil([&] { return window->localData()->IsOpen(); }));
        QApplication::processEvents();
    }
    // The base TearDown runs first, so the window and its database are gone before XDG_DATA_HOME
    // gets back the value saved in SetUp.
    void TearDown() override {
        TicketPageTest::TearDown();
        qputenv("XDG_DATA_HOME", previousData);
    }

    // Virtual so that a fixture below can point the data folder at something that is not a folder.
    virtual QString DataHome() const { return dataDir.path(); }
    // Writes the catalog straight into LocalDatabaseFile() before any window exists. Both teas
    // contain "Чай", so typing "чай" lists two matches. The kurt has no barcode and a price of
    // 12'345 units, which the page shows as 1.2345. Bread keeps the default vat and section 3, and
    // vodka needs a marking code.
    virtual void PrepareCatalog() {
        store::OpenResult opened = store::LocalDatabase::Open(LocalDatabaseFile());
        ASSERT_TRUE(opened.database) << opened.error;
        store::GoodsCatalog catalog(opened.database);
        Good bread = MakeGood("4870000000011", "Нан / Хлеб", 2'500'000);
        bread.section = 3;
        Good milk = MakeGood("4870000000028", "Сүт / Молоко 2,5%", 4'800'000);
        milk.vat = 12;  // a good kept from before 2026
        Good pills = MakeGood("4870000000066", "Дәрі / Лекарство", 15'000'000);
        pills.vat = 5;
        Good juice = MakeGood("4870000000073", "Шырын / Сок", 6'000'000);
        juice.vat = 16;
        // Read back as measure_unit_code and product_id once the milk is scanned.
        milk.unitCode = "112";
        milk.productId = "NKT-0001";
        Good kurt = MakeGood("", "ҚҰРТ", 12'345);
        Good tea1 = MakeGood("4870000000035", "Шай / Чай черный", 9'900'000);
        Good tea2 = MakeGood("4870000000042", "Шай / Чай зеленый", 11'000'000);
        Good vodka = MakeGood("4870000000059", "Водка 0,5 л", 35'000'000);
        vodka.markingRequired = true;
        // Every Add must succeed, and the name of a good that fails is printed.
        for (const Good& g : {bread, milk, kurt, tea1, tea2, vodka, pills, juice})
            ASSERT_TRUE(catalog.Add(g).ok()) << g.name;
    }

    // Looks the barcode up through the window's own database with a fresh catalog each call, so
    // goods saved by the page while the test runs are seen; an empty optional means not
    // catalogued.
    std::optional<Good> Catalogued(const char* barcode) {
        return store::GoodsCatalog(window->localData()->database()).FindByBarcode(barcode);
    }

    QLineEdit* Scan() const { return W<QLineEdit>("edTicketScan"); }
    QListWidget* Matches() const { return W<QListWidget>("lbxTicketScanMatches"); }
    TTicketPositionList* List() const { return W<TTicketPositionList>("lbxTicketsList"); }
    // Entries().at throws when the index is past the end, so a missing position fails the test
    // instead of reading past the list.
    TSimpleCommodity Commodity(int index) const {
        return List()->Entries().at(static_cast<std::size_t>(index))->Position().commodity;
    }
    // Finds the selected entry by comparing entry pointers one by one; -1 when nothing is selected
    // or the selection is not in the list.
    int Selected() const {
        const auto& entries = List()->Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == List()->Selected()) return static_cast<int>(i);
        return -1;
    }

    // What a scanner does: the digits, fast, then Enter.
    void ScanText(const QString& text) {
        test::TypeText(Scan(), text);
        QTest::keyClick(Scan(), Qt::Key_Return);
    }
    // Every page key is sent to the scan field, because the page's keyboard handling is exercised
    // from there.
    void Key(Qt::Key key) { QTest::keyClick(Scan(), key); }

    // Removed with the fixture; previousData holds the environment value that TearDown puts back.
    QTemporaryDir dataDir;
    QByteArray previousData;
};

TEST_F(TicketScan, pageOpensOnTheScanField) {
    EXPECT_TRUE(Scan()->hasFocus());
    EXPECT_EQ(Scan()->placeholderText(), QStringLiteral("Штрихкод или название товара"));
}

// Prices are kept in ten-thousandths: milk's 4'800'000 units give a price of 480. Two scans give
// quantity 2 and a sum of 960, of which the included 12% VAT is 960 × 12 / 112 ≈ 102.86. Milk has
// no section set and lands in "Секция 1".
TEST_F(TicketScan, knownBarcodeAddsOneAndTheSameBarcodeAgainRaisesItsQuantity) {
    ScanText(QStringLiteral("4870000000028"));
    ASSERT_EQ(List()->Count(), 1);
    TSimpleCommodity c = Commodity(0);
    EXPECT_EQ(c.name, "Сүт / Молоко 2,5%");
    EXPECT_EQ(c.barcode, "4870000000028");
    EXPECT_EQ(c.section_code, "Секция 1");
    EXPECT_EQ(c.measure_unit_code, "112");
    EXPECT_EQ(c.product_id, "NKT-0001");
    EXPECT_EQ(c.quantity, 1);
    EXPECT_EQ(c.price, 480);
    EXPECT_EQ(c.sum, 480);
    ASSERT_EQ(c.taxes.size(), 1u);
    EXPECT_EQ(c.taxes[0].percent, 12);
    EXPECT_TRUE(Scan()->text().isEmpty());
    EXPECT_TRUE(Scan()->hasFocus()) << "the next scan goes to the field again";
    EXPECT_EQ(Selected(), 0);

    // Bread is scanned between the two milks, so the repeat must find the earlier position and not
    // merely the last one. The total of 1210 is 960 for the milk plus 250 for the bread (2'500'000
    // units).
    ScanText(QStringLiteral("4870000000011"));
    ScanText(QStringLiteral("4870000000028"));
    ASSERT_EQ(List()->Count(), 2) << "no second position of the same good";
    c = Commodity(0);
    EXPECT_EQ(c.quantity, 2);
    EXPECT_EQ(c.sum, 960);
    EXPECT_NEAR(c.taxes[0].sum, 960.0 * 12 / 112, 1e-9) << "the VAT follows the amount";
    EXPECT_EQ(Selected(), 0) << "the raised position is the selected one";
    EXPECT_EQ(Commodity(1).section_code, "Секция 3");
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("1210.00 ₸"));
}

// Typed without Enter, the text only opens the match list. Row 1 is the black tea because the
// green one sorts first.
TEST_F(TicketScan, aNameListsMatchesToPickWithTheArrowsAndEnter) {
    test::TypeText(Scan(), QStringLiteral("чай"));
    ASSERT_TRUE(Matches()->isVisible());
    ASSERT_EQ(Matches()->count(), 2);
    EXPECT_EQ(Matches()->currentRow(), 0) << "what Enter takes is shown chosen";
    Key(Qt::Key_Down);
    EXPECT_EQ(Matches()->currentRow(), 1);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Matches()->isVisible());
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Commodity(0).name, "Шай / Чай черный") << "з comes before ч";

    // Kazakh letters in either case; Enter alone takes the first match.
    ScanText(QStringLiteral("құрт"));
    ASSERT_EQ(List()->Count(), 2);
    EXPECT_EQ(Commodity(1).name, "ҚҰРТ");
    // 12'345 units divided by 10'000 gives exactly 1.2345.
    EXPECT_EQ(Commodity(1).price, 1.2345);

    // A good without barcode picked again is the same position.
    ScanText(QStringLiteral("ҚҰРТ"));
    ASSERT_EQ(List()->Count(), 2);
    EXPECT_EQ(Commodity(1).quantity, 2);
    // 2 × 1.2345 = 2.469, and the typed name in another case finds the same position, not a new
    // one.
    EXPECT_EQ(Commodity(1).sum, 2.469);

    // Escape works in two steps: the first one closes an open list and keeps the text, and the
    // second one clears the field.
    test::TypeText(Scan(), QStringLiteral("чай"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Matches()->isVisible());
    EXPECT_EQ(Scan()->text(), QStringLiteral("чай")) << "the first Escape only closes the list";
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Scan()->text().isEmpty());
}

// Hand-typed digits show what they match once the typing pauses, without choosing any of it:
// Enter then means the barcode as typed.
TEST_F(TicketScan, digitsListMatchesOnlyAfterAPauseAndNeverPickOnTheirOwn) {
    // Twelve digits are a prefix of only the black tea's thirteen-digit barcode. The list is not
    // shown at once and appears within 2000 ms. No row is current, so Enter adds nothing and opens
    // the editor with the digits as a barcode.
    test::TypeText(Scan(), QStringLiteral("487000000003"));
    EXPECT_FALSE(Matches()->isVisible());
    ASSERT_TRUE(test::WaitUntil([&] { return Matches()->isVisible(); }, 2000));
    EXPECT_EQ(Matches()->count(), 1);
    EXPECT_EQ(Matches()->currentRow(), -1);
    Key(Qt::Key_Return);
    EXPECT_EQ(List()->Count(), 0);
    TfmAddTicketPosition* editor = OpenEditor();
    ASSERT_NE(editor, nullptr) << "an unknown barcode";
    EXPECT_EQ(test::Named<QLineEdit>(editor, "edPositionBarcode")->text(),
              QStringLiteral("487000000003"));
    editor->reject();
}

// One row of the unknown-input table: what is typed, and what the editor's barcode and name fields
// must then hold; name also becomes the test's suffix.
struct UnknownCase {
    const char* name;
    const char* typed;
    const char* barcode;   // expected in edPositionBarcode
    const char* itemName;  // expected in edPositionName
};

class TicketScanUnknown : public TicketScan, public ::testing::WithParamInterface<UnknownCase> {};

// The editor may open after a delay, so the test waits for it. The save checkbox is offered and
// checked because the catalog is open. Rejecting the editor must leave the ticket empty.
TEST_P(TicketScanUnknown, opensTheEditorWithWhatWasTypedAndOffersToSaveIt) {
    const UnknownCase& c = GetParam();
    ScanText(QString::fromUtf8(c.typed));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    EXPECT_EQ(test::Named<QLineEdit>(editor, "edPositionBarcode")->text(),
              QString::fromUtf8(c.barcode));
    EXPECT_EQ(test::Named<QLineEdit>(editor, "edPositionName")->text(),
              QString::fromUtf8(c.itemName));
    EXPECT_EQ(test::Named<QDoubleSpinBox>(editor, "sbPositionQuantity")->value(), 1);
    auto* save = test::Named<QCheckBox>(editor, "chkSaveToGoods");
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(save->isChecked());
    editor->reject();
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(List()->Count(), 0);
}

// Digits alone and a code of letters, digits and a dash both go to the barcode field. Cyrillic
// words go to the name field with the barcode left empty.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketScanUnknown,
    ::testing::Values(UnknownCase{"barcode", "4600000000017", "4600000000017", ""},
                      UnknownCase{"codeOfLettersAndDigits", "AB-1234", "AB-1234", ""},
                      UnknownCase{"name", "Лепешка тандырная", "", "Лепешка тандырная"}),
    [](const auto& info) { return info.param.name; });

// The editor's price "150.5" is stored as 1'505'000 units (× 10'000), section 6 is stored as 7,
// and the unit code left unfilled is stored as "796". The save can finish after the editor closes,
// so the lookup is polled for up to 5000 ms. The next scan must then raise the same position with
// no editor and no dialog.
TEST_F(TicketScan, anUnknownBarcodeSavedToGoodsIsFoundByTheNextScan) {
    ScanText(QStringLiteral("4600000000017"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    test::FillEditor(editor, {.name = QStringLiteral("Лепешка"),
                              .price = QStringLiteral("150.5"),
                              .quantity = 1,
                              .section = 6,
                              .vat = 12});
    test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Commodity(0).barcode, "4600000000017");

    ASSERT_TRUE(test::WaitUntil([&] { return Catalogued("4600000000017").has_value(); }, 5000));
    const Good saved = *Catalogued("4600000000017");
    EXPECT_EQ(saved.name, "Лепешка");
    EXPECT_EQ(saved.priceUnits, 1'505'000);
    EXPECT_EQ(saved.section, 7);
    EXPECT_EQ(saved.unitCode, "796");
    EXPECT_EQ(saved.vat, 12);

    ScanText(QStringLiteral("4600000000017"));
    EXPECT_EQ(OpenEditor(), nullptr);
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Commodity(0).quantity, 2);
    EXPECT_FALSE(test::DialogOf(window.get()).visible);
}

// With the checkbox cleared the position is still added. The 100 ms wait gives a late save time to
// land before the catalog is checked.
TEST_F(TicketScan, saveToGoodsUncheckedLeavesTheCatalogAlone) {
    ScanText(QStringLiteral("4600000000024"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    test::FillEditor(editor, {.name = QStringLiteral("Разовый товар"), .quantity = 1});
    test::Named<QCheckBox>(editor, "chkSaveToGoods")->setChecked(false);
    test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(List()->Count(), 1);
    QTest::qWait(100);
    EXPECT_FALSE(Catalogued("4600000000024").has_value());
}

// Each marked item has a code of its own: the editor opens with the good filled in and the
// cursor in the marking field, and a second scan makes a second position.
TEST_F(TicketScan, aMarkedGoodOpensTheEditorForItsCode) {
    // Each round scans the same marked good and types a marking code that differs only in the
    // round number. The save checkbox stays hidden because the good is already catalogued. The
    // editor is waited for to close before the next scan.
    for (int round = 0; round < 2; ++round) {
        ScanText(QStringLiteral("4870000000059"));
        ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
        TfmAddTicketPosition* editor = OpenEditor();
        EXPECT_EQ(test::Named<QLineEdit>(editor, "edPositionName")->text(),
                  QStringLiteral("Водка 0,5 л"));
        EXPECT_FALSE(test::Named<QCheckBox>(editor, "chkSaveToGoods")->isVisible());
        auto* marking = test::Named<QLineEdit>(editor, "edPositionMarking");
        EXPECT_TRUE(test::WaitUntil([&] { return marking->hasFocus(); }, 2000));
        test::TypeText(marking, QStringLiteral("0104870000000059215abc%1").arg(round));
        test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
        ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    }
    // Two positions rather than quantity 2: the second holds the code ending in 1, quantity 1 and
    // a sum of 3500, which is 35'000'000 units.
    ASSERT_EQ(List()->Count(), 2);
    EXPECT_EQ(Commodity(1).excise_stamp, "0104870000000059215abc1");
    EXPECT_EQ(Commodity(1).quantity, 1);
    EXPECT_EQ(Commodity(1).sum, 3500);
}

TEST_F(TicketScan, plusAndMinusChangeTheSelectedPositionAsTheEditorWould) {
    // Two equal positions typed into the editor, with a price whose amount rounds, VAT and a
    // discount: "+" on one and the editor on the other must leave the same record.
    const test::PositionInput typed{.price = QStringLiteral("1.135"),
                                    .quantity = 1,
                                    .vat = 12,
                                    .modifier = 0,
                                    .modifierText = QStringLiteral("0.5")};
    // The newest position is selected after each add, so the two "+" presses raise position 1 from
    // 1 to 3.
    ASSERT_TRUE(AddPosition(typed));
    ASSERT_TRUE(AddPosition(typed));
    EXPECT_EQ(Selected(), 1);
    Key(Qt::Key_Plus);
    Key(Qt::Key_Plus);

    // Position 0 is brought to quantity 3 through its own edit button and the editor. Its
    // displayed text must then equal the text of the one raised by "+".
    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnEditPosition"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    test::Named<QDoubleSpinBox>(OpenEditor(), "sbPositionQuantity")->setValue(3);
    test::Click(test::Named<QPushButton>(OpenEditor(), "btnPositionConfirm"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(List()->Entries().at(1)->PositionText(), List()->Entries().at(0)->PositionText());
    EXPECT_EQ(Commodity(1).quantity, 3);
    // 3 × 1.135 = 3.405.
    EXPECT_EQ(Commodity(1).sum, 3.405);

    // "−" stops at one: a position leaves the ticket through Delete only.
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Minus);
    // Four presses from 3 stop at 1. The total of 3.54 is 3.405 + 1.135 = 4.54 less 0.5 on each of
    // the two positions.
    EXPECT_EQ(Commodity(1).quantity, 1);
    EXPECT_EQ(Commodity(1).sum, 1.135);
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("3.54 ₸"));

    // Typed into a field with text, the signs are text.
    test::TypeText(Scan(), QStringLiteral("a+"));
    EXPECT_EQ(Scan()->text(), QStringLiteral("a+"));
    EXPECT_EQ(Commodity(1).quantity, 1);
}

TEST_F(TicketScan, arrowsChooseAPositionAndDeleteRemovesItAfterTheQuestion) {
    // After three scans the last one added (index 2) is selected; Up stops at the first position
    // and does not wrap.
    for (const char* barcode : {"4870000000011", "4870000000028", "4870000000035"})
        ScanText(QString::fromLatin1(barcode));
    ASSERT_EQ(List()->Count(), 3);
    EXPECT_EQ(Selected(), 2);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Selected(), 0) << "stops at the first";
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), 1);

    // Delete only asks. Button 0 cancels and all three positions stay.
    Key(Qt::Key_Delete);
    test::ShownDialog dialog = test::DialogOf(window.get());
    ASSERT_TRUE(dialog.visible);
    EXPECT_EQ(dialog.title, QStringLiteral("Удалить позицию"));
    test::PressDialogButton(window.get(), 0);  // "Отмена"
    EXPECT_EQ(List()->Count(), 3);

    // Button 1 removes the milk. The black tea moves to index 1 and stays selected, and the total
    // becomes 250 for the bread plus 990 for the tea, which is 1240.
    Key(Qt::Key_Delete);
    test::PressDialogButton(window.get(), 1);  // "Удалить"
    ASSERT_EQ(List()->Count(), 2);
    EXPECT_EQ(Commodity(1).barcode, "4870000000035");
    EXPECT_EQ(Selected(), 1) << "the next position takes the place of the removed one";
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("1240.00 ₸"));
}

TEST_F(TicketScan, f2OpensTheEditorEscapeClosesItAndF9SendsOnlyWhenReady) {
    // F2 opens an empty editor, and the save offer is hidden for a position not started from a
    // scan. Escape in its name field closes it without adding anything.
    Key(Qt::Key_F2);
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    EXPECT_FALSE(test::Named<QCheckBox>(editor, "chkSaveToGoods")->isVisible());
    QTest::keyClick(test::Named<QLineEdit>(editor, "edPositionName"), Qt::Key_Escape);
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(List()->Count(), 0);
    // A window manager hands the window back its activation; the offscreen platform does not.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The reply is scripted so a send can be counted; trades() counts every request to
    // /TradeOperation so far.
    server.Script("/TradeOperation", test::ScriptedReply{200, R"({"response_code":5})"});
    const auto trades = [&] {
        int n = 0;
        for (const auto& r : server.Requests()) n += r.path == "/TradeOperation";
        return n;
    };
    // Cash box and operation type are chosen and one good is scanned, so only the payment is
    // missing. F9 must then send nothing, checked after 100 ms.
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(0);
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);
    ScanText(QStringLiteral("4870000000011"));
    Scan()->setFocus();
    Key(Qt::Key_F9);
    QTest::qWait(100);
    EXPECT_EQ(trades(), 0) << "no payment yet";

    // With 500 in cash, F9 sends. finishedCalls rising past its earlier value marks the end of the
    // call, and exactly one request is counted.
    Type("edTicketCash", QStringLiteral("500"));
    Scan()->setFocus();
    const int before = finishedCalls;
    Key(Qt::Key_F9);
    ASSERT_TRUE(test::WaitUntil([&] { return finishedCalls > before; }));
    EXPECT_EQ(trades(), 1);
}

// A data folder that is a file: the database cannot be opened, and every scan is typed in.
class TicketScanWithoutCatalog : public TicketScan {
protected:
    // The path names a file, not a folder, inside the temporary directory.
    QString DataHome() const override { return dataDir.filePath(QStringLiteral("not-a-folder")); }
    // Creates that path as an empty file and fills no catalog, so XDG_DATA_HOME points at a file
    // and the database cannot be opened.
    void PrepareCatalog() override {
        QFile file(DataHome());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// Without a database even bread's catalogued barcode opens the editor with the barcode filled in,
// and saving to goods is not offered.
TEST_F(TicketScanWithoutCatalog, everyScanOpensTheEditorWithoutOfferingToSave) {
    ASSERT_EQ(window->localData()->database(), nullptr);
    ScanText(QStringLiteral("4870000000011"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    EXPECT_EQ(test::Named<QLineEdit>(editor, "edPositionBarcode")->text(),
              QStringLiteral("4870000000011"));
    EXPECT_FALSE(test::Named<QCheckBox>(editor, "chkSaveToGoods")->isVisible());
    editor->reject();
}

// A good of the catalog is sold at its rate when that rate is in force on the document's day,
// otherwise at the standard rate of the day; the cashier is told under the scan field.
struct ScanRateCase {
    // One day-dependent case: the year of the document's day, the barcode scanned, the rate
    // expected on the position and the note expected under the scan field.
    const char* name;
    int year;
    const char* barcode;
    int rate;
    const char* note;  // empty: none shown
};

class TicketScanByDay : public TicketScan, public ::testing::WithParamInterface<ScanRateCase> {
protected:
    // The page's day is 2 March at 10:00 of the case's year, so each case decides the rate on that
    // date.
    DateTime Today() const override { return MakeDateTime(GetParam().year, 3, 2, 10, 0); }
};

// The note is visible exactly when the case's note is non-empty. The second scan must keep the
// rate chosen by the first. Reset must hide the note for the next ticket.
TEST_P(TicketScanByDay, aGoodIsSoldAtARateInForce) {
    const ScanRateCase& c = GetParam();
    ScanText(QString::fromLatin1(c.barcode));
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(tickets::RateOf(Commodity(0).taxes), c.rate);
    auto* note = W<QLabel>("lbTicketScanNote");
    EXPECT_EQ(note->isVisible(), c.note[0] != '\0');
    if (note->isVisible()) {
        EXPECT_EQ(note->text(), QString::fromUtf8(c.note));
    }
    // A second scan raises the same position, at the same rate.
    ScanText(QString::fromLatin1(c.barcode));
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Commodity(0).quantity, 2);
    EXPECT_EQ(tickets::RateOf(Commodity(0).taxes), c.rate);
    // The next ticket starts without the note.
    page->Reset();
    EXPECT_FALSE(note->isVisible());
}

// The milk's 12% holds in 2025 but is replaced by 16% in 2026, and the pills' 5% holds in 2026 but
// not in 2027; each replacement shows a note naming the good and both rates. The juice's 16% needs
// no note, and the bread's default vat gives vat::kNone with no note.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketScanByDay,
    ::testing::Values(
        ScanRateCase{"twelveIn2025", 2025, "4870000000028", 12, ""},
        ScanRateCase{"twelveIn2026", 2026, "4870000000028", 16,
                     "«Сүт / Молоко 2,5%»: ставка НДС в каталоге (12%) на дату чека не действует, "
                     "в чек поставлена ставка 16%."},
        ScanRateCase{"fiveIn2026", 2026, "4870000000066", 5, ""},
        ScanRateCase{"fiveIn2027", 2027, "4870000000066", 16,
                     "«Дәрі / Лекарство»: ставка НДС в каталоге (5%) на дату чека не действует, "
                     "в чек поставлена ставка 16%."},
        ScanRateCase{"sixteenIn2027", 2027, "4870000000073", 16, ""},
        ScanRateCase{"noVatIn2027", 2027, "4870000000011", vat::kNone, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tellary
