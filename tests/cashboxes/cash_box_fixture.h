#pragma once
// The main window with the cash-box area only, pointed at a scripted core on loopback, with a
// PIN as if the user had signed in. Cash boxes for the replies are made as records and sent in
// their JSON form.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/settings.h"
#include "records/kkm_object.h"
#include "support/scripted_server.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

class QWidget;

namespace tellary {
class TCashBoxArea;
}  // namespace tellary

namespace tellary::test {

// A registered cash box: name, ofd_id and a registration number of its own.
TKKMObject Box(const std::string& name, std::uint32_t ofdId, const std::string& rnm = "",
               std::int32_t id = 0);
// {"response_code":0,"response_data":<data>}
std::string Envelope(const json::Json& data);
// Cash boxes without registration data go without the member "reg_info".
std::string ListReply(const std::vector<TKKMObject>& boxes);

class CashBoxAreaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts GetKKMList with `boxes`, opens "Кассы" and waits for the list.
    void OpenList(const std::vector<TKKMObject>& boxes);
    // Waits for `calls` more command calls of the main window to finish.
    bool WaitCalls(int calls, int ms = 10000);
    // Clicks the list entry at `row` of the filter.
    void ClickEntry(int row);
    int SubPage() const;
    // The requests the core received for `command`.
    std::vector<RecordedRequest> Sent(const std::string& command) const;

    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }

    ScriptedServer server;
    TempSettings files;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
    TCashBoxArea* area = nullptr;
    int finishedCalls = 0;
};

}  // namespace tellary::test
