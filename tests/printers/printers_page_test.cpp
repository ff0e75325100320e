// The printers page in the window: a printer added in its editor is kept in the settings file
// (which stays private), the editor refuses what cannot be printed to and says why, the test
// strip reaches the in-test printer and scans, a printer that is off is named, only one printer
// prints by itself, and deletion asks first.

#include "printers/printers_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/window_pages.h"
#include "core/settings.h"
#include "printers/receipt_printer_editor.h"
#include "printers/receipt_printer_list_model.h"
#include "support/escpos_printer.h"
#include "support/qr_reader.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace tellary {
namespace {

// Looks a widget up by Latin-1 object name. A missing one is recorded as a non-fatal failure that
// names it, and nullptr is returned.
template <typename T>
T* In(const QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

// Builds a window over a temporary settings file seeded with Seed's printers, then opens the
// printers page.
class PrintersPage : public ::testing::Test {
protected:
    void SetUp() override {
        files.Write(1);
        settings = std::make_unique<TSettings>(files.path());
        // Load, replace the printers, save, all before the window is built, so the window starts
        // from the seeded list.
        settings->LoadSettings();
        settings->ReceiptPrinters = Seed();
        settings->SaveSettings();
        window = std::make_unique<TfmMain>(*settings, WindowPages());
        window->resize(1000, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Opens the page from the bar first, then takes its page object.
        window->NavEntryClick(TNavEntryId::Printers);
        page = window->PageObject<TPrintersPage>(TNavEntryId::Printers);
        ASSERT_NE(page, nullptr);
    }
    // The base fixture starts with no printers, which shows the empty label. Subclasses override
    // this to start with some.
    virtual std::vector<TReceiptPrinter> Seed() const { return {}; }

    TfmReceiptPrinterEditor* Editor() const {
        // Only a visible editor counts, so an editor that is still a child but hidden is skipped.
        // It returns nullptr when none is shown.
        for (auto* editor : window->findChildren<TfmReceiptPrinterEditor*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    TfmReceiptPrinterEditor* OpenNew() {
        test::Click(In<QPushButton>(window.get(), "btnReceiptPrinterAdd"));
        // The wait's result is ignored. Callers check the returned editor for nullptr.
        test::WaitUntil([&] { return Editor() != nullptr; }, 2000);
        return Editor();
    }
    // setText rather than typing. The checks right after Fill expect the editor to react to the
    // new text at once.
    static void Fill(TfmReceiptPrinterEditor* editor, const QString& name, const QString& address) {
        In<QLineEdit>(editor, "edReceiptPrinterName")->setText(name);
        In<QLineEdit>(editor, "edReceiptPrinterAddress")->setText(address);
    }
    // The settings as the next start of the program reads them.
    std::vector<TReceiptPrinter> Stored() const {
        TSettings again(files.path());
        again.LoadSettings();
        return again.ReceiptPrinters;
    }

    test::TempSettings files;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
    TPrintersPage* page = nullptr;
};

TEST_F(PrintersPage, aPrinterAddedInItsEditorIsKeptInThePrivateSettingsFile) {
    EXPECT_TRUE(In<QLabel>(window.get(), "lbReceiptPrintersEmpty")->isVisible());
    TfmReceiptPrinterEditor* editor = OpenNew();
    ASSERT_NE(editor, nullptr);
    Fill(editor, QStringLiteral("Касса 1"), QStringLiteral("192.168.1.50"));
    In<QComboBox>(editor, "cbReceiptPrinterPaper")->setCurrentIndex(0);
    In<QCheckBox>(editor, "chkReceiptPrinterDrawer")->setChecked(true);
    In<QCheckBox>(editor, "chkReceiptPrinterAutoPrint")->setChecked(true);
    test::Click(In<QPushButton>(editor, "btnReceiptPrinterSave"));
    ASSERT_TRUE(test::WaitUntil([&] { return Editor() == nullptr; }, 2000));

    // Paper index 0 is stored as "58". The three checked boxes make the three flags true.
    const std::vector<TReceiptPrinter> expected = {
        {"Касса 1", "192.168.1.50", "58", true, true, true}};
    EXPECT_EQ(settings->ReceiptPrinters, expected);
    EXPECT_EQ(Stored(), expected);
    struct stat st {};
    ASSERT_EQ(::stat(files.path().c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits. 0600 leaves read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    ASSERT_EQ(page->model()->rowCount(), 1);
    const QModelIndex row = page->model()->index(0);
    EXPECT_EQ(row.data().toString(), QStringLiteral("Касса 1"));
    const QString detail = row.data(TReceiptPrinterListModel::DetailRole).toString();
    // The detail line begins with the address and the paper width in millimetres.
    EXPECT_TRUE(detail.startsWith(QStringLiteral("192.168.1.50 · 58 мм"))) << detail.toStdString();
    EXPECT_FALSE(In<QLabel>(window.get(), "lbReceiptPrintersEmpty")->isVisible());
}

class PrintersPageWithOne : public PrintersPage {
protected:
    // One printer that already prints by itself. This lets the tests meet a duplicate name and the
    // one-auto-printer rule.
    std::vector<TReceiptPrinter> Seed() const override {
        return {{"Касса 1", "/dev/usb/lp0", "80", true, true, true}};
    }
};

TEST_F(PrintersPageWithOne, theEditorSavesOnlyWhatCanBePrintedToAndSaysWhy) {
    struct Case {
        const char* name;
        const char* address;
        const char* told;  // nullptr: saved
    };
    // Each row fills the same editor in turn. "told" is a fragment the problem label must contain.
    // Port 70000 exceeds 65535, and the last row is what gets saved.
    const Case cases[] = {
        {"", "10.0.0.9", nullptr},  // nothing told yet, but not saved either
        {"Касса 1", "10.0.0.9", "уже есть"},
        {"Бар", "usb/lp0", "не подходит"},
        {"Бар", "10.0.0.9:70000", "не подходит"},
        {"Бар", "10.0.0.9:9101", nullptr},
        {"Бар", "[::1]:9100", nullptr},
    };
    TfmReceiptPrinterEditor* editor = OpenNew();
    ASSERT_NE(editor, nullptr);
    auto* save = In<QPushButton>(editor, "btnReceiptPrinterSave");
    auto* problem = In<QLabel>(editor, "lbReceiptPrinterProblem");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.address);
        Fill(editor, QString::fromUtf8(c.name), QString::fromUtf8(c.address));
        // Savable needs both no message and a non-empty name. The first row has no message but an
        // empty name, so it gives false.
        const bool savable = c.told == nullptr && *c.name != '\0';
        EXPECT_EQ(save->isEnabled(), savable);
        // The test button is enabled exactly when saving is.
        EXPECT_EQ(In<QPushButton>(editor, "btnReceiptPrinterTest")->isEnabled(), savable);
        if (c.told != nullptr) {
            EXPECT_TRUE(problem->isVisible());
            EXPECT_TRUE(problem->text().contains(QString::fromUtf8(c.told)))
                << problem->text().toStdString();
        } else {
            EXPECT_FALSE(problem->isVisible()) << problem->text().toStdString();
        }
    }
    // The new printer prints by itself: the old one stops, for only one may.
    In<QCheckBox>(editor, "chkReceiptPrinterAutoPrint")->setChecked(true);
    // The last filled case, "Бар" at [::1]:9100, is the one saved.
    test::Click(save);
    ASSERT_TRUE(test::WaitUntil([&] { return Editor() == nullptr; }, 2000));
    const std::vector<TReceiptPrinter> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    // Index 0 is the seeded printer, whose auto-print was turned off when the new one took it.
    EXPECT_FALSE(stored[0].AutoPrint);
    EXPECT_TRUE(stored[1].AutoPrint);
    EXPECT_EQ(stored[1].Address, "[::1]:9100");
}

TEST_F(PrintersPageWithOne, deletionAsksFirst) {
    auto* list = In<QListView>(window.get(), "lbxReceiptPrinters");
    list->setFocus();
    list->setCurrentIndex(page->model()->index(0));
    // The same row is deleted twice. After the cancel it stays current, so the second key press
    // asks about «Касса 1» again.
    for (const int button : {0, 1}) {  // "Отмена", then "Удалить"
        QTest::keyClick(list, Qt::Key_Delete);
        const test::ShownDialog asked = test::DialogOf(window.get());
        ASSERT_TRUE(asked.visible);
        EXPECT_TRUE(asked.text.contains(QStringLiteral("«Касса 1»"))) << asked.text.toStdString();
        test::PressDialogButton(window.get(), button);
        // Read from disk, so each answer is checked as already stored.
        EXPECT_EQ(Stored().size(), button == 0 ? 1u : 0u);
    }
    EXPECT_EQ(page->model()->rowCount(), 0);
}

// The test strip goes the way receipts go: drawn for the roll, as dots, to the printer as
// typed in the editor (before it is saved); a printer that is off is named.
TEST_F(PrintersPage, theTestStripPrintsAndScansOrNamesThePrinterThatIsOff) {
    // An in-test ESC/POS printer that records each job it receives.
    test::TEscposPrinter printer;
    // The "on" pass points at the in-test printer. The "off" pass points at port 1 on loopback,
    // where the strip is expected to fail.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        TfmReceiptPrinterEditor* editor = OpenNew();
        ASSERT_NE(editor, nullptr);
        // The name holds a literal "%2". The dialog text and the QR payload must carry it
        // unchanged.
        Fill(editor, QStringLiteral("Пробный %2"),
             on ? QString::fromStdString(printer.Address()) : QStringLiteral("127.0.0.1:1"));
        In<QComboBox>(editor, "cbReceiptPrinterPaper")->setCurrentIndex(0);
        QSignalSpy finished(editor, &TfmReceiptPrinterEditor::testFinished);
        test::Click(In<QPushButton>(editor, "btnReceiptPrinterTest"));
        // The button stays disabled while a strip is being sent.
        EXPECT_FALSE(In<QPushButton>(editor, "btnReceiptPrinterTest")->isEnabled());
        ASSERT_TRUE(finished.wait(20000));
        // The signal's first argument is the outcome, true only when the printer was reached.
        EXPECT_EQ(finished.at(0).at(0).toBool(), on);
        const test::ShownDialog told = test::DialogOf(editor);
        EXPECT_TRUE(told.visible);
        EXPECT_TRUE(told.text.contains(QStringLiteral("«Пробный %2»"))) << told.text.toStdString();
        test::PressDialogButton(editor, 0);
        if (on) {
            ASSERT_EQ(printer.Jobs().size(), 1u);
            const test::TPrintedJob job = printer.Jobs()[0];
            // The 58 mm setting gives 384 dots per row.
            EXPECT_EQ(job.widthDots, 384);
            // No bytes outside the commands the printer recognizes, and no drawer kick for a test
            // strip.
            EXPECT_EQ(job.strayBytes, 0u);
            EXPECT_EQ(job.drawerKicks, 0);
            // The dots are rebuilt as a grayscale image, black as 0 and white as 255, so the QR
            // reader can scan them.
            QImage strip(job.widthDots, job.rows, QImage::Format_Grayscale8);
            for (int y = 0; y < job.rows; ++y)
                for (int x = 0; x < job.widthDots; ++x)
                    strip.scanLine(y)[x] = job.Black(x, y) ? 0 : 255;
            // The payload carries the printer's name and paper width.
            EXPECT_EQ(test::ReadQr(strip), "TELLARY-TEST Пробный %2 58mm");
        }
        // Closing the editor without saving. The test must leave the settings empty in memory.
        editor->reject();
        EXPECT_TRUE(settings->ReceiptPrinters.empty()) << "a test saves nothing";
    }
}

}  // namespace
}  // namespace tellary
