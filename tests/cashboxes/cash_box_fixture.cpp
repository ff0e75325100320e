/*
 * Sets up the main window against a ScriptedServer and builds the replies it is given. SetUp
 * writes settings pointing at the server's port, builds the window from them, sets the PIN and
 * counts every call the window's caller finishes. OpenList, WaitCalls and Sent then script, await
 * and inspect traffic through that server and counter. Box and ListReply make cash-box records and
 * turn them into the JSON the list command returns.
 */
#include "cash_box_fixture.h"

#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include "app/window_pages.h"
#include "cashboxes/cash_box_area.h"
#include "cashboxes/cash_box_list_model.h"
#include "cashboxes/cash_box_list_page.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"

namespace tellary::test {

TKKMObject Box(const std::string& name, std::uint32_t ofdId, const std::string& rnm,
               std::int32_t id) {
    TKKMObject box;
    box.id = id;
    box.local_name = name;
    box.ofd_id = ofdId;
    // Derived values keep boxes apart: Box("Касса", 1) gets token 1001 and vendor_id
    // "TLYNO100000001".
    box.ofd_token = 1000 + ofdId;
    box.ofd_uid = "0C1D2E3F405162738495A6B7C8D9EAFB";
    box.vendor_id = "TLYNO" + std::to_string(100000000LL + ofdId);
    // reg_info is created only when an RNM is given, so Box(name, id) makes an unregistered cash
    // box.
    if (!rnm.empty()) box.reg_info.emplace().kkm.fns_kkm_id = rnm;
    return box;
}

std::string Envelope(const json::Json& data) {
    json::Json reply = json::Json::object();
    reply["response_code"] = 0;
    reply["response_data"] = data;
    return json::Write(reply);
}

std::string ListReply(const std::vector<TKKMObject>& boxes) {
    json::Json list = json::Json::array();
    for (const TKKMObject& box : boxes) {
        json::Json element = box.AsJSONObject();
        // A null reg_info reads as empty registration data; only a missing one means none.
        if (!box.reg_info) element.erase("reg_info");
        list.push_back(std::move(element));
    }
    return Envelope(list);
}

void CashBoxAreaTest::SetUp() {
    files.Write(server.Port());
    settings = std::make_unique<TSettings>(files.path());
    window = std::make_unique<TfmMain>(*settings, WindowPages());
    // Set on the settings object the window was built with, so the requests that follow carry
    // "1234" as their pin.
    settings->PinCode = "1234";
    area = window->PageObject<TCashBoxArea>(TNavEntryId::CashBoxes);
    QObject::connect(window->caller(), &TCommandCaller::callFinished, window.get(),
                     [this] { ++finishedCalls; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

// Destroys the window before the server and settings it uses are torn down with the fixture.
void CashBoxAreaTest::TearDown() { window.reset(); }

void CashBoxAreaTest::OpenList(const std::vector<TKKMObject>& boxes) {
    server.Script("/GetKKMList", ScriptedReply{200, ListReply(boxes)});
    window->NavEntryClick(TNavEntryId::CashBoxes);
    ASSERT_TRUE(WaitCalls(1));
}

bool CashBoxAreaTest::WaitCalls(int calls, int ms) {
    // The target counts from the current total, so calls that finished before the wait began do
    // not satisfy it.
    const int target = finishedCalls + calls;
    return WaitUntil([&] { return finishedCalls >= target; }, ms);
}

void CashBoxAreaTest::ClickEntry(int row) {
    QListView* view = area->listPage()->view();
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolls first so that visualRect gives on-screen coordinates for rows below the visible
    // area.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(index).center());
}

int CashBoxAreaTest::SubPage() const {
    return window->shell(TNavEntryId::CashBoxes)->container->currentIndex();
}

std::vector<RecordedRequest> CashBoxAreaTest::Sent(const std::string& command) const {
    std::vector<RecordedRequest> out;
    // Matches on the full path, "/" plus the command name, and keeps the order the requests
    // arrived in.
    for (RecordedRequest& request : server.Requests())
        if (request.path == "/" + command) out.push_back(std::move(request));
    return out;
}

}  // namespace tellary::test
