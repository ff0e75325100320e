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
#include <string>

#include "core/settings.h"
#include "support/scripted_server.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace tellary {
class TfmAddTicketPosition;
class TTicketPage;
}  // namespace tellary

namespace tellary::test {

// A position as the user enters it. Indexes are those of the editor's choices; -1 leaves a
// choice as the editor opened it.
struct PositionInput {
    QString name = QStringLiteral("Хлеб");
    QString price = QStringLiteral("150");
    double quantity = 2;
    int unit = 0;     // "Штука"
    int section = 0;  // "Секция 1"
    int tax = -1;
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
