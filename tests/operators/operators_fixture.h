#pragma once
// The main window with the operator area against a scripted core: replies per command, the
// requests it received, and the few moves every operator test makes.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/settings.h"
#include "support/scripted_server.h"
#include "ui/ui_test_support.h"

class QListView;
class QModelIndex;

namespace tellary {
class TfmMain;
class TOperatorsArea;
class TfmAddUser;
}  // namespace tellary

namespace tellary::test {

// {"response_code":0,"response_data":<data>}
std::string Ok(const json::Json& data);
// A JSON array of these elements (a braced list of one JSON value would be that value).
json::Json List(const std::vector<json::Json>& elements);
// An operator record as the core lists it.
json::Json OperatorJson(int id, const std::string& name, int role,
                        std::vector<std::int64_t> bindings = {});
// A cash box record with registration data, as GetKKMList lists it.
json::Json CashBoxJson(int id, std::uint32_t ofdId, const std::string& name);

class OperatorsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts a reply for `command` ("GetOperatorList").
    void Reply(const std::string& command, const std::string& body, int status = 200);
    // Scripts GetOperatorList with `operators`, opens the page from the bar and waits.
    void OpenPage(const std::vector<json::Json>& operators);
    // Clicks the entry of the operator list whose name is `name`.
    void ClickEntry(const QString& name);
    // Waits until the window's caller finished `calls` more calls.
    bool WaitCalls(int calls);
    // The bodies the core received for `command`, parsed, without the merged "pin".
    std::vector<json::Json> Bodies(const std::string& command) const;
    std::size_t Count(const std::string& command) const { return Bodies(command).size(); }

    int SubPage() const;
    QString Title() const;
    template <typename T = QWidget>
    T* find(const char* name) const {
        return findIn<T>(window.get(), name);
    }
    template <typename T = QWidget>
    static T* findIn(const QObject* parent, const char* name) {
        T* found = parent->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ScriptedServer server;
    TempSettings files;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
    TOperatorsArea* area = nullptr;
    int finishedCalls = 0;
};

// Types `text` into `widget` key by key (QTest::keyClicks knows only ASCII).
void TypeText(QWidget* widget, const QString& text);
// Clicks the row of `view` that shows `caption` (as a person would: on the row itself).
void ClickRow(QListView* view, const QString& caption);
// The captions of `view`'s rows from top to bottom.
QStringList Captions(const QListView* view);

}  // namespace tellary::test
