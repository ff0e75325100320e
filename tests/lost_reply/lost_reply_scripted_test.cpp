// The read before a fiscal command, against a scripted core: it goes out just before the
// command, with the settings' PIN, and a read that fails does not keep the command from going
// out (the normal path keeps working whatever the cash-box list does).

#include <gtest/gtest.h>

#include <QPointer>

#include "core/json.h"
#include "tickets/position_list.h"
#include "tickets/ticket_test_support.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::ScriptedReply;

class LostReplyScripted : public test::TicketPageTest {};

TEST_F(LostReplyScripted, cashBoxIsReadJustBeforeTheTicketAndAFailedReadDoesNotStopIt) {
    const struct {
        const char* name;
        ScriptedReply list;
    } cases[] = {
        {"listed", {200, test::FixtureText("get_kkm_list_reply.json")}},
        {"wrongPin", {200, R"({"response_code":5})"}},
        {"serverError", {500, "{}"}},
        {"notJson", {200, "<html>busy</html>"}},
        {"cashBoxNotListed", {200, R"({"response_code":0,"response_data":[]})"}},
    };
    server.Script("/TradeOperation",
                  ScriptedReply{200, test::FixtureText("trade_operation_reply.json")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("/GetKKMList", c.list);
        ComposeReadyTicket();
        const std::size_t before = server.RequestCount();
        ASSERT_TRUE(SendTicket());

        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests[before].path, "/GetKKMList");
        EXPECT_EQ(json::Parse(requests[before].body).value("pin", ""), "1234");
        EXPECT_EQ(requests[before + 1].path, "/TradeOperation");
        QPointer<TfmDocumentImage> viewer = window->findChild<TfmDocumentImage*>();
        ASSERT_TRUE(viewer) << test::DialogOf(window.get()).text.toStdString();
        viewer->close();
        ASSERT_TRUE(test::WaitUntil([&] {
            return viewer.isNull() && W<TTicketPositionList>("lbxTicketsList")->Count() == 0;
        }));
    }
}

}  // namespace
}  // namespace tellary
