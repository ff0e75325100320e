#pragma once
// The window with every area attached, pointed at a scripted core that lists the cash boxes of
// tests/fixtures, with the shift pages' documents rendered into a private folder.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "core/json.h"
#include "core/settings.h"
#include "support/scripted_server.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace tellary {
class TfmDocumentImage;
}  // namespace tellary

namespace tellary::test {

// The text of a file of tests/fixtures.
std::string FixtureText(const std::string& name);
// The response_data of a reply fixture.
json::Json FixtureData(const std::string& name);

class ShiftPageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the page through its navigation entry (4 reports, 5 money placement) and waits
    // for its cash-box list.
    void OpenPage(TNavEntryId entry);
    void ChooseCashBox(const char* picker, int index);
    // Waits for the window's caller to finish `calls` more calls.
    bool WaitCalls(int calls, int ms = 20000);
    void Click(const char* name);
    template <typename T = QWidget>
    T* Find(const char* name) const {
        return window->findChild<T*>(QString::fromUtf8(name));
    }

    // The viewer open over the window, nullptr when there is none.
    TfmDocumentImage* Viewer() const;
    // Closes the open viewer and waits until it is gone.
    void CloseViewer();

    std::size_t RequestsTo(const std::string& path) const;
    // The body of the last request to `path`.
    json::Json LastBody(const std::string& path) const;

    ScriptedServer server;
    TempSettings files;
    QTemporaryDir documents;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
    int finishedCalls = 0;
};

}  // namespace tellary::test
