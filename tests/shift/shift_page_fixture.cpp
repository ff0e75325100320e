/*
 * Builds one main window per test with all pages attached. It points the window at a scripted
 * server whose settings file names that server's port, and sends rendered documents to a temporary
 * folder. SetUp sets PIN 1234 and counts each callFinished from the window's caller, and WaitCalls
 * measures from that counter, so a wait covers only calls that finish after it starts. Widget
 * helpers look up children by object name. Request helpers read what the scripted server recorded.
 * TearDown destroys the window before the server and folders it used are destroyed.
 */
#include "shift_page_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/window_pages.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary::test {

std::string FixtureText(const std::string& name) {
    // Fixtures are found under TELLARY_SOURCE_DIR, or under the working directory when the
    // variable is empty or unset.
    const QByteArray root = qgetenv("TELLARY_SOURCE_DIR");
    std::ifstream in((root.isEmpty() ? std::string(".") : root.toStdString()) + "/tests/fixtures/" +
                     name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json::Json FixtureData(const std::string& name) {
    // Only the response_data member of the parsed reply is returned.
    return *json::Find(json::Parse(FixtureText(name)), "response_data");
}

void ShiftPageTest::SetUp() {
    // The document folder is set before the window is built, so documents from this window are
    // written into this test's own folder.
    SetDocumentFolder(documents.path().toStdString());
    server.Script("/GetKKMList", {200, FixtureText("get_kkm_list_reply.json")});
    files.Write(server.Port());
    settings = std::make_unique<TSettings>(files.path());
    window = std::make_unique<TfmMain>(*settings, WindowPages());
    settings->PinCode = "1234";
    // With the window as the context object, the connection ends when the window is destroyed in
    // TearDown.
    QObject::connect(window->caller(), &TCommandCaller::callFinished, window.get(),
                     [this] { ++finishedCalls; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void ShiftPageTest::TearDown() { window.reset(); }

void ShiftPageTest::OpenPage(TNavEntryId entry) {
    window->NavEntryClick(entry);
    ASSERT_TRUE(WaitCalls(1));
}

void ShiftPageTest::ChooseCashBox(const char* picker, int index) {
    auto* list = Find<QComboBox>(picker);
    ASSERT_NE(list, nullptr) << picker;
    ASSERT_LT(index, list->count());
    list->setCurrentIndex(index);
}

bool ShiftPageTest::WaitCalls(int calls, int ms) {
    // The target is fixed before waiting, so calls that finished earlier do not satisfy the wait.
    // The >= test still passes if more calls finish than were asked for.
    const int target = finishedCalls + calls;
    return WaitUntil([&] { return finishedCalls >= target; }, ms);
}

void ShiftPageTest::Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    test::Click(button);
}

TfmDocumentImage* ShiftPageTest::Viewer() const { return window->findChild<TfmDocumentImage*>(); }

void ShiftPageTest::CloseViewer() {
    // The QPointer turns null only when the viewer object is deleted, so the wait checks that it
    // is gone and not merely hidden.
    QPointer<TfmDocumentImage> viewer = Viewer();
    ASSERT_TRUE(viewer);
    viewer->close();
    ASSERT_TRUE(WaitUntil([&] { return viewer.isNull(); }));
}

std::size_t ShiftPageTest::RequestsTo(const std::string& path) const {
    std::size_t count = 0;
    for (const RecordedRequest& request : server.Requests())
        if (request.path == path) ++count;
    return count;
}

json::Json ShiftPageTest::LastBody(const std::string& path) const {
    std::string body;
    // Scanning every recorded request keeps the body of the last one to `path`.
    for (const RecordedRequest& request : server.Requests())
        if (request.path == path) body = request.body;
    return json::Parse(body);
}

}  // namespace tellary::test
