#pragma once
// The ticket page in a real window, its cash boxes and its tickets answered by a scripted
// loopback server; positions are entered through the real position editor.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/settings.h"
#include "documents/document_render.h"
#include "support/scripted_server.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace tellary {
class TfmAddTicketPosition;
class TTicketPage;
}  // namespace tellary

namespace tellary::test {

// A position as the user enters it. Indexes are those of the editor's choices; -1 leaves a
// choice as the editor opened it. VAT is chosen by rate (vat::kNone for "Без НДС").
struct PositionInput {
    QString name = QStringLiteral("Хлеб");
    QString price = QStringLiteral("150");
    double quantity = 2;
    int unit = 0;     // "Штука"
    int section = 0;  // "Секция 1"
    std::optional<int> vat = std::nullopt;
    int modifier = -1;
    QString modifierText;
};

// The text of a file under tests/fixtures/.
std::string FixtureText(const std::string& name);

// Types `text` into `field` key by key, as a keyboard would (through the field's input filter);
// unlike QTest::keyClicks it also types letters outside ASCII.
void TypeText(QWidget* field, const QString& text);

// Types into a position editor that is open.
void FillEditor(TfmAddTicketPosition* editor, const PositionInput& input);

// Chooses the entry of `box` whose rate is `rate` (a VAT choice); fails the test when the box
// does not offer it.
void ChooseRate(QComboBox* box, int rate);
// The texts of a choice's entries, in order.
QStringList EntryTexts(const QComboBox* box);

// Every text of a document as it is laid out to be painted, band by band: what the customer
// reads on the receipt.
std::vector<std::string> DocumentTexts(const documents::TDocumentSource& source);
bool HasText(const std::vector<std::string>& texts, const std::string& text);

// A moment of 2025, the last year of 12 %: the day the ticket page tests compose their
// documents on, unless a test sets another.
DateTime Day2025();
// A moment of 2026: 16 %, 10 % and 5 %.
DateTime Day2026();

template <typename T>
T* Named(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

class TicketPageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings written before the window reads them: the ticket defaults of the file.
    virtual void PrepareSettings(TSettings& file);
    // The moment the page dates its documents with (Day2025 unless a test says otherwise).
    virtual DateTime Today() const { return Day2025(); }

    // Opens the ticket page through the bar and waits for its cash boxes.
    void OpenTicketPage();
    bool WaitCalls(int calls, int ms = 20000);

    // The editor now open over the window (nullptr when none is).
    TfmAddTicketPosition* OpenEditor() const;
    TfmAddTicketPosition* ClickAddPosition();
    // Adds one position through the editor; false when the editor refused it.
    bool AddPosition(const PositionInput& input = {});
    // A cash box, "Продажа" and cash `cash` with one position of 150 x 2.
    void ComposeReadyTicket(const QString& cash = QStringLiteral("500"));
    // Clicks "Сформировать чек" and waits for the reply's handling.
    bool SendTicket();

    template <typename T>
    T* W(const char* name) const {
        return Named<T>(window.get(), name);
    }
    QString LabelText(const char* name) const { return W<QLabel>(name)->text(); }
    void Type(const char* field, const QString& text);

    ScriptedServer server;
    TempSettings files;
    QTemporaryDir workDir;  // the current folder and the temporary folder of the test
    QString previousCurrent;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
    TTicketPage* page = nullptr;
    int finishedCalls = 0;
};

}  // namespace tellary::test
