/*
 * Builds the main window against a scripted server for the operator tests. SetUp writes the
 * server's port into temporary settings, builds the window with all pages, and counts every call
 * the window's caller finishes. Tests script replies per command with Reply, act, then wait with
 * WaitCalls, which counts from the moment it is called, so a reply must be scripted before the
 * action that sends its request. Bodies reads back what the server received. The free helpers
 * build the core's JSON records and drive list views the way a user would.
 */
#include "operators_fixture.h"

#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include "app/window_pages.h"
#include "operators/operators_area.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/sub_page_shell.h"

namespace tellary::test {

// Response code 0 marks success, and the payload goes under response_data.
std::string Ok(const json::Json& data) {
    return json::Json{{"response_code", 0}, {"response_data", data}}.dump();
}

json::Json List(const std::vector<json::Json>& elements) {
    // Starting from an explicit array keeps the result an array for zero or one elements too.
    json::Json list = json::Json::array();
    for (const json::Json& element : elements) list.push_back(element);
    return list;
}

json::Json OperatorJson(int id, const std::string& name, int role,
                        std::vector<std::int64_t> bindings) {
    // The PIN is "9" followed by the id, so id 7 gives "97". Every record has owner 1, an empty
    // email and null custom data.
    return {{"id", id},
            {"name", name},
            {"access_pin", "9" + std::to_string(id)},
            {"role", role},
            {"owner_id", 1},
            {"email", ""},
            {"bindings", bindings},
            {"custom_data", nullptr}};
}

json::Json CashBoxJson(int id, std::uint32_t ofdId, const std::string& name) {
    // Both identifiers derive from the id. For id 3 the vendor is "TLYNO1003" and fns_kkm_id is
    // "01003".
    return {{"id", id},
            {"ofd_id", ofdId},
            {"local_name", name},
            {"vendor_id", "TLYNO" + std::to_string(1000 + id)},
            {"reg_info", {{"kkm", {{"fns_kkm_id", "0100" + std::to_string(id)}}}}}};
}

void OperatorsTest::SetUp() {
    // The port must be in the file before TSettings reads it, or the window would talk to another
    // address.
    files.Write(server.Port());
    settings = std::make_unique<TSettings>(files.path());
    window = std::make_unique<TfmMain>(*settings, WindowPages());
    area = window->PageObject<TOperatorsArea>(TNavEntryId::Operators);
    // With the window as context, the counter stops being connected once the window is destroyed.
    QObject::connect(window->caller(), &TCommandCaller::callFinished, window.get(),
                     [this] { ++finishedCalls; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

// The window goes first, while the server and settings it uses still exist.
void OperatorsTest::TearDown() { window.reset(); }

void OperatorsTest::Reply(const std::string& command, const std::string& body, int status) {
    // Replies are keyed by path. For example, "GetOperatorList" becomes "/GetOperatorList".
    server.Script("/" + command, ScriptedReply{status, body});
}

void OperatorsTest::OpenPage(const std::vector<json::Json>& operators) {
    // Scripted before the click, because the click sends the request.
    Reply("GetOperatorList", Ok(List(operators)));
    window->NavEntryClick(TNavEntryId::Operators);
    ASSERT_TRUE(WaitCalls(1));
}

bool OperatorsTest::WaitCalls(int calls) {
    // The target is relative to the current count, and >= tolerates extra calls. With 3 finished
    // and calls = 1, it waits for 4.
    const int target = finishedCalls + calls;
    return WaitUntil([&] { return finishedCalls >= target; });
}

std::vector<json::Json> OperatorsTest::Bodies(const std::string& command) const {
    std::vector<json::Json> bodies;
    // Only requests to this command's path count, kept in the order the server recorded them.
    for (const RecordedRequest& request : server.Requests()) {
        if (request.path != "/" + command) continue;
        json::Json body = json::Parse(request.body);
        // The PIN is dropped so tests can compare bodies without it.
        body.erase("pin");
        bodies.push_back(std::move(body));
    }
    return bodies;
}

int OperatorsTest::SubPage() const {
    return window->shell(TNavEntryId::Operators)->container->currentIndex();
}

QString OperatorsTest::Title() const {
    return window->findChild<QLabel*>(QStringLiteral("lbOperatorTabHeader"))->text();
}

void OperatorsTest::ClickEntry(const QString& name) {
    ClickRow(window->findChild<QListView*>(QStringLiteral("lbxOperatorList")), name);
}

void TypeText(QWidget* widget, const QString& text) {
    // One click event per character, carried as text with Key_unknown, so non-ASCII letters reach
    // the widget.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void ClickRow(QListView* view, const QString& caption) {
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString() != caption) continue;
        // Scrolling first puts the row inside the viewport, so the click at its visual center
        // lands on it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(index).center());
        return;
    }
    // A non-fatal failure, so the calling test goes on after a missing row.
    ADD_FAILURE() << "no row " << caption.toStdString();
}

QStringList Captions(const QListView* view) {
    QStringList captions;
    const QAbstractItemModel* model = view->model();
    // Only column 0 is read.
    for (int row = 0; row < model->rowCount(); ++row)
        captions << model->index(row, 0).data().toString();
    return captions;
}

}  // namespace tellary::test
