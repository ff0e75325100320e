// The command layer in process (no HTTP): envelopes, roles, bindings and the error codes of
// cash boxes, operators, tickets, placements and reports, against a real SQLite file.

#include "sim/core_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "fiscal/simple_requests.h"
#include "records/kkm_object.h"
#include "service_fixture.h"

namespace tellary::sim::test {
namespace {

// A failure of the request itself shows in the HTTP status, while a refused command still answers
// 200 with its code in the envelope. For example, a wrong token gives 403 in both places and an
// unknown command gives 501 with code 3, but an unknown PIN gives 200 with code 5. The oversized
// body is kMaxBodyBytes + 1 bytes, one byte past the limit.
TEST_F(CoreServiceTest, EnvelopeAndStatusPerFailureClass) {
    const json::Json good = Obj({{"pin", kAdmin}});
    struct Case {
        const char* what;
        std::string command, body, auth;
        int status, code;
    } cases[] = {
        {"success", "GetOperatorList", json::Write(good), "Bearer kiwa", 200, 0},
        {"version needs no token", "GetVersionInfo", "", "", 200, 0},
        {"no token", "GetOperatorList", json::Write(good), "", 403, 403},
        {"wrong token", "GetOperatorList", json::Write(good), "Bearer kiwi", 403, 403},
        {"unknown command", "GetEverything", json::Write(good), "Bearer kiwa", 501, 3},
        {"not JSON", "GetOperatorList", "{\"pin\":", "Bearer kiwa", 400, 73},
        {"not an object", "GetOperatorList", "[1]", "Bearer kiwa", 400, 73},
        {"over 1 MiB", "GetOperatorList", std::string(kMaxBodyBytes + 1, ' '), "Bearer kiwa", 400,
         73},
        {"pin of the wrong type", "GetOperatorList", "{\"pin\":1234}", "Bearer kiwa", 400, 2},
        {"member of the wrong type", "TradeOperation", "{\"pin\":\"1234\",\"kkm_ofd_id\":\"x\"}",
         "Bearer kiwa", 400, 2},
        {"unknown PIN", "GetOperatorList", "{\"pin\":\"0000\"}", "Bearer kiwa", 200, 5},
    };
    for (const Case& c : cases) {
        // The second argument is the raw Authorization header value, so an empty string means the
        // header is absent.
        const Reply r = service_->handle(c.command, c.auth, c.body);
        EXPECT_EQ(r.httpStatus, c.status) << c.what;
        EXPECT_EQ(r.responseCode, c.code) << c.what;
        // Every outcome, failures included, must serialise to parseable JSON that carries both
        // response_code and response_data.
        const json::Json envelope = json::Parse(r.envelope());
        EXPECT_EQ(envelope.at("response_code"), c.code) << c.what;
        EXPECT_TRUE(envelope.contains("response_data")) << c.what;
    }
    // GetVersionInfo is the one command accepted with neither a token nor a body; its data must
    // still name the current version as a string.
    const Reply v = service_->handle("GetVersionInfo", "", "");
    EXPECT_TRUE(v.data.at("current").at("versionName").is_string());
}

TEST_F(CoreServiceTest, RolesAndBindings) {
    // A second cash box that nobody is bound to.
    TKKMObject other;
    // The second cash box gets ofd_id 777, and the administrator deposits 10 into it (operation
    // 0). That gives the withdrawal of 10 (operation 1) in the table below cash to take, so that
    // row checks roles and not the drawer.
    other.ofd_uid = kNorthOfd;
    other.ofd_id = 777;
    other.ofd_token = 1;
    ASSERT_EQ(SaveKKM(other), 0);
    ASSERT_EQ(Code("MoneyPlacement",
                   Obj({{"kkm_ofd_id", 777}, {"pin", kAdmin}, {"operation", 0}, {"sum", 10}})),
              0);

    // Codes used below: 72 means the operator is not bound to the cash box, 71 means the role
    // forbids the command, and 61 means the cash box does not exist. 778 is one past the only
    // other ofd_id created here.
    struct Case {
        const char* what;
        const char* pin;
        std::string command;
        json::Json body;
        int code;
    } cases[] = {
        {"cashier sells on its cash box", kCashier, "TradeOperation", ToJson(Ticket(kCashier)), 0},
        {"cashier on a cash box it is not bound to", kCashier, "TradeOperation",
         ToJson(Ticket(kCashier, 100, 100, 777)), 72},
        {"cashier may not report", kCashier, "ZXReport",
         Obj({{"kkm_ofd_id", kDemoOfdId}, {"report_type", 1}}), 71},
        {"senior cashier reports", kSenior, "ZXReport",
         Obj({{"kkm_ofd_id", kDemoOfdId}, {"report_type", 1}}), 0},
        {"senior cashier may not list OFDs", kSenior, "GetOFDList", Obj({}), 71},
        {"senior cashier may not save operators", kSenior, "SaveOperator",
         TKKMOperator{}.AsJSONObject(), 71},
        {"cashier may not delete cash boxes", kCashier, "DeleteKKM", Demo().record.AsJSONObject(),
         71},
        {"administrator uses any cash box", kAdmin, "MoneyPlacement",
         Obj({{"kkm_ofd_id", 777}, {"operation", 1}, {"sum", 10}}), 0},
        {"unknown cash box", kAdmin, "MoneyPlacement",
         Obj({{"kkm_ofd_id", 778}, {"operation", 0}, {"sum", 10}}), 61},
    };
    // Each body gets the row's PIN added by WithPin, so the same body shape can be tried under
    // different roles.
    for (Case& c : cases) EXPECT_EQ(Code(c.command, WithPin(c.body, c.pin)), c.code) << c.what;

    // Lists: the actor first; a cashier sees itself and its own cash boxes only.
    const json::Json all = Call("GetOperatorList", Obj({{"pin", kSenior}})).data;
    // The senior cashier's list holds one operator, itself, with id 2. The administrator's list
    // holds all three operators, with its own id 1 first.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at("id"), 2);
    const json::Json adminList = Call("GetOperatorList", Obj({{"pin", kAdmin}})).data;
    ASSERT_EQ(adminList.size(), 3u);
    EXPECT_EQ(adminList[0].at("id"), 1);
    // The cashier sees only the demo cash box it is bound to; the administrator sees both the demo
    // box and box 777.
    EXPECT_EQ(Call("GetKKMList", Obj({{"pin", kCashier}})).data.size(), 1u);
    EXPECT_EQ(Call("GetKKMList", Obj({{"pin", kAdmin}})).data.size(), 2u);
}

// GetKKMList returns the real ofd_token 92837465 only to the administrator; for the other roles
// the field comes back as 0. The check after the loop shows the stored record still holds the real
// token.
TEST_F(CoreServiceTest, OnlyAdministratorsSeeTheOfdToken) {
    const struct {
        const char* pin;
        std::uint32_t token;
    } cases[] = {{kAdmin, 92837465}, {kSenior, 0}, {kCashier, 0}};
    for (const auto& c : cases) {
        const Reply r = Call("GetKKMList", Obj({{"pin", c.pin}}));
        ASSERT_EQ(r.responseCode, 0) << c.pin;
        ASSERT_EQ(r.data.size(), 1u) << c.pin;
        EXPECT_EQ(TKKMObject::FromJSON(r.data[0]).ofd_token, c.token) << c.pin;
    }
    EXPECT_EQ(Demo().record.ofd_token, 92837465u);  // hidden, not lost
}

TEST_F(CoreServiceTest, SaveKKMCreatesAndRegistersOrRefuses) {
    // fresh() builds a cash box that is valid as given. Each row changes one field, so each code
    // points at exactly one rule: 78 for an unknown OFD, 61 for a missing ofd_id, 42 for a missing
    // token, and 7 for both a duplicate ofd_id and an unknown id to update.
    auto fresh = [] {
        TKKMObject k;
        k.ofd_uid = kSoftwareVpnOfdUid;
        k.ofd_id = 20001;
        k.ofd_token = 5;
        k.local_name = "Касса 2";
        return k;
    };
    struct Case {
        const char* what;
        void (*spoil)(TKKMObject&);
        int code;
    } cases[] = {
        {"unknown OFD", [](TKKMObject& k) { k.ofd_uid = "00"; }, 78},
        {"no ofd_id", [](TKKMObject& k) { k.ofd_id = 0; }, 61},
        {"no token", [](TKKMObject& k) { k.ofd_token = 0; }, 42},
        {"ofd_id already used", [](TKKMObject& k) { k.ofd_id = kDemoOfdId; }, 7},
        {"unknown id to update", [](TKKMObject& k) { k.id = 999; }, 7},
    };
    for (const Case& c : cases) {
        TKKMObject k = fresh();
        c.spoil(k);
        EXPECT_EQ(SaveKKM(k), c.code) << c.what;
    }
    // A cash box created through the service comes back with fields the caller never sent:
    // registration info with an FNS id, a vendor id starting "TLYVP", and a manufacture date.
    const Reply created = Call("SaveKKM", WithPin(fresh().AsJSONObject(), kAdmin));
    ASSERT_EQ(created.responseCode, 0);
    const TKKMObject saved = TKKMObject::FromJSON(created.data);
    ASSERT_TRUE(saved.reg_info.has_value());
    EXPECT_FALSE(saved.reg_info->kkm.fns_kkm_id.empty());
    EXPECT_EQ(saved.vendor_id.substr(0, 5), "TLYVP");
    EXPECT_FALSE(saved.manufacture_date().isZero());

    // An update changes only what a configurator owns.
    ASSERT_EQ(Trade(Ticket(kAdmin, 100, 100, kDemoOfdId)), 0);
    TKKMObject edit = Demo().record;
    edit.local_name = "Новое имя";
    edit.cash_sum = 1e6;
    edit.fr_shift_number = 40;
    edit.reg_info->org.title = "Чужая";
    ASSERT_EQ(SaveKKM(edit), 0);
    const CashBox after = Demo();
    EXPECT_EQ(after.record.local_name, "Новое имя");
    // The drawer keeps what the sale left, not the 1e6 the edit sent, and the shift number stays 1
    // instead of 40.
    EXPECT_EQ(after.cash, 100 * 10000);
    EXPECT_EQ(after.record.fr_shift_number, 1);
    EXPECT_NE(after.record.reg_info->org.title, "Чужая");
}

TEST_F(CoreServiceTest, AtMostFiftyCashBoxes) {
    // The fixture already holds the demo cash box, so these 49 bring the count to 50 and the next
    // one is refused with 74.
    TKKMObject k;
    k.ofd_uid = kNorthOfd;
    k.ofd_token = 1;
    for (std::uint32_t i = 0; i < 49; ++i) {
        k.ofd_id = 30000 + i;
        ASSERT_EQ(SaveKKM(k), 0) << i;
    }
    k.ofd_id = 40000;
    EXPECT_EQ(SaveKKM(k), 74);
}

TEST_F(CoreServiceTest, DeleteKKMRefusesUnknownAndOpenShift) {
    TKKMObject unknown;
    unknown.id = 999;
    // An id with no record gives 10. An open shift (opened here by the cashier's sale) gives 76
    // until the Z report from Report(0) closes it.
    EXPECT_EQ(Code("DeleteKKM", WithPin(unknown.AsJSONObject(), kAdmin)), 10);
    ASSERT_EQ(Trade(Ticket(kCashier)), 0);
    EXPECT_EQ(Code("DeleteKKM", WithPin(Demo().record.AsJSONObject(), kAdmin)), 76);
    ASSERT_EQ(Report(0), 0);
    EXPECT_EQ(Code("DeleteKKM", WithPin(Demo().record.AsJSONObject(), kAdmin)), 0);
    // The cashiers lose the binding with the cash box.
    EXPECT_TRUE(store_->operatorById(3)->bindings.empty());
}

TEST_F(CoreServiceTest, SaveAndDeleteOperator) {
    // Refusal codes in the table: 2 for invalid fields (a blank name after trimming, role
    // lrUnknown or the out-of-range value 4, and PINs of three digits, nine digits or containing a
    // letter), 12 for a PIN already used, 15 for an unknown id, and 14 for demoting the only
    // administrator.
    auto op = [](std::int32_t id, const char* name, const char* pin, TKKMOperatorRole role) {
        TKKMOperator o;
        o.id = id;
        o.name = name;
        o.access_pin = pin;
        o.role = role;
        return o;
    };
    const auto cashier = TKKMOperatorRole::lrCashier;
    struct Case {
        const char* what;
        TKKMOperator op;
        int code;
    } cases[] = {
        {"empty name", op(0, " ", "4444", cashier), 2},
        {"no role", op(0, "Асель", "4444", TKKMOperatorRole::lrUnknown), 2},
        {"role this core does not know", op(0, "Асель", "4444", TKKMOperatorRole{4}), 2},
        {"PIN of three digits", op(0, "Асель", "444", cashier), 2},
        {"PIN of nine digits", op(0, "Асель", "444444444", cashier), 2},
        {"PIN with a letter", op(0, "Асель", "44a4", cashier), 2},
        {"PIN of another operator", op(0, "Асель", kCashier, cashier), 12},
        {"unknown operator to update", op(50, "Асель", "4444", cashier), 15},
        {"demoting the only administrator", op(1, "Админ", kAdmin, cashier), 14},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveOperator(c.op), c.code) << c.what;

    TKKMOperator unknownBinding = op(0, "Асель", "4444", cashier);
    unknownBinding.bindings = {99};
    // A binding to a cash box id that does not exist (99) is refused with 72, the same code as
    // acting on an unbound cash box.
    EXPECT_EQ(SaveOperator(unknownBinding), 72);

    TKKMOperator added = op(0, "Асель", "4444", cashier);
    // Id 0 asks for a new operator. The fixture holds ids 1 to 3, so the new one gets 4, and the
    // repeated binding {1, 1} is stored once.
    added.bindings = {1, 1};
    const Reply r = Call("SaveOperator", WithPin(added.AsJSONObject(), kAdmin));
    ASSERT_EQ(r.responseCode, 0);
    const TKKMOperator saved = TKKMOperator::FromJSON(r.data);
    EXPECT_EQ(saved.id, 4);  // the next free code
    EXPECT_EQ(saved.bindings, std::vector<std::int64_t>{1});

    TKKMOperator renamed = saved;
    renamed.name = "Асель Н.";
    // Changing the PIN to five digits is accepted, and afterwards the old PIN "4444" no longer
    // finds any operator.
    renamed.access_pin = "44445";
    ASSERT_EQ(SaveOperator(renamed), 0);
    EXPECT_EQ(store_->operatorById(4)->name, "Асель Н.");
    EXPECT_FALSE(store_->operatorByPin("4444").has_value());

    auto del = [&](std::int32_t id) {
        TKKMOperator o;
        o.id = id;
        return Code("DeleteOperator", WithPin(o.AsJSONObject(), kAdmin));
    };
    // Code 16 covers both an unknown id and deleting the actor itself, which here is also the last
    // administrator.
    EXPECT_EQ(del(77), 16);  // unknown
    EXPECT_EQ(del(1), 16);   // the actor itself, and the last administrator
    EXPECT_EQ(del(4), 0);
    EXPECT_FALSE(store_->operatorById(4).has_value());
}

TEST_F(CoreServiceTest, AtMostHundredOperators) {
    // With the fixture's three operators, ids 4 to 100 add 97 more for a total of 100, and the
    // next one gets 75. The six-digit PINs 100004 to 100100 are all distinct, so code 12 cannot
    // intervene.
    TKKMOperator o;
    o.name = "Кассир";
    o.role = TKKMOperatorRole::lrCashier;
    for (int i = 4; i <= 100; ++i) {
        o.access_pin = std::to_string(100000 + i);
        ASSERT_EQ(SaveOperator(o), 0) << i;
    }
    o.access_pin = "999999";
    EXPECT_EQ(SaveOperator(o), 75);
}

TEST_F(CoreServiceTest, ShiftRulesOfTicketsAndReports) {
    // Report types 4 and -1 are outside the accepted types and give 34, while a valid report with
    // no document yet gives 29.
    EXPECT_EQ(Report(1), 29);  // nothing to report before the first document
    EXPECT_EQ(Report(4), 34);
    EXPECT_EQ(Report(-1), 34);

    ASSERT_EQ(Trade(Ticket(kCashier)), 0);
    // Without a type nothing is reported and, above all, the shift is not closed.
    EXPECT_EQ(Call("ZXReport", Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", kSenior}})).responseCode,
              34);
    EXPECT_EQ(Demo().record.shift_state, TShiftState::ssOpened);
    CashBox box = Demo();
    EXPECT_EQ(box.record.shift_state, TShiftState::ssOpened);
    // A shift left open for more than a day refuses new tickets until the Z report.
    box.shiftOpenedMs -= 25LL * 3600 * 1000;
    store_->updateCashBox(box);
    EXPECT_EQ(Trade(Ticket(kCashier)), 31);
    EXPECT_EQ(Report(0), 0);
    EXPECT_EQ(Trade(Ticket(kCashier)), 0);

    box = Demo();
    // A blocked cash box refuses sales with 62 even though the shift is fresh.
    box.record.is_blocked = true;
    store_->updateCashBox(box);
    EXPECT_EQ(Trade(Ticket(kCashier)), 62);
}

// A cash box that has been offline for more than three days registers nothing until the core
// sees it connected again; its reports still come, and a Z closes a shift too old as well.
TEST_F(CoreServiceTest, OfflineTooLongRefusesReceiptsAndPlacements) {
    // Rebuilding the service over the same store changes only its configuration; the cash boxes
    // and operators stay as they were.
    service_ = std::make_unique<CoreService>(*store_, ServiceConfig{"kiwa", /*offline=*/true});
    ASSERT_EQ(Trade(Ticket(kCashier)), 0);
    ASSERT_TRUE(Demo().record.is_offline);
    // offlineFor moves the start of the offline period back by the given hours and sets the shift
    // opening to shiftHours before now. The shift time goes through LocalToUtc, whereas
    // offline_start_date takes Now().ms as it is.
    const auto offlineFor = [this](std::int64_t hours, std::int64_t shiftHours = 0) {
        CashBox box = Demo();
        box.record.offline_start_date = DateTime{Now().ms - hours * 3600 * 1000};
        box.shiftOpenedMs = ToUnixMs(LocalToUtc(Now())) - shiftHours * 3600 * 1000;
        store_->updateCashBox(box);
    };
    const json::Json deposit =
        Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", kAdmin}, {"operation", 0}, {"sum", 10}});

    // 71 hours offline is still under the three-day limit of 72 hours. At 73 hours, sales and
    // placements both get 18, yet an X report (type 1) still succeeds.
    offlineFor(71);
    EXPECT_EQ(Trade(Ticket(kCashier)), 0);
    offlineFor(73);
    EXPECT_EQ(Trade(Ticket(kCashier)), 18);
    EXPECT_EQ(Code("MoneyPlacement", deposit), 18);
    EXPECT_EQ(Report(1), 0);

    // Both limits passed: the shift is named first, its Z goes through, the connection remains.
    offlineFor(73, 25);
    // With a shift older than 25 hours as well, the shift-age code 31 is reported before the
    // offline code 18. After the Z closes the shift, a new sale still meets the offline refusal.
    EXPECT_EQ(Trade(Ticket(kCashier)), 31);
    EXPECT_EQ(Report(0), 0);
    EXPECT_EQ(Demo().record.shift_state, TShiftState::ssClosed);
    EXPECT_EQ(Trade(Ticket(kCashier)), 18);

    // Connected again: the cash box works on and is online with its next document.
    service_ = std::make_unique<CoreService>(*store_, ServiceConfig{});
    EXPECT_EQ(Code("MoneyPlacement", deposit), 0);
    EXPECT_FALSE(Demo().record.is_offline);
    EXPECT_EQ(Trade(Ticket(kCashier)), 0);
}

// The configurator's readers keep ordinals they do not know; the core must not register them.
TEST_F(CoreServiceTest, TicketWithAnOrdinalTheCoreDoesNotKnowIsRefused) {
    struct Case {
        const char* what;
        std::function<void(TSimpleTicketRequest&)> change;
        int code;
    };
    // Unknown ordinals for the domain, operation or payment type are refused with 2, while an
    // unknown item type gets 50, the code for an item line of the wrong kind.
    const Case cases[] = {
        {"domain", [](auto& t) { t.domain.type = TDomainTypeEnum{9}; }, 2},
        {"operation", [](auto& t) { t.operation = TOperationTypeEnum{6}; }, 2},
        {"payment", [](auto& t) { t.payments.front().type = TPaymentTypeEnum{5}; }, 2},
        {"item", [](auto& t) { t.items.front().type = TItemTypeEnum{7}; }, 50},
    };
    // The shift's document counter is read before the loop, so the final check proves that no
    // refused ticket was counted.
    const std::int32_t documents = Demo().record.shift_document_number;
    for (const Case& c : cases) {
        TSimpleTicketRequest t = Ticket(kCashier);
        c.change(t);
        EXPECT_EQ(Trade(t), c.code) << c.what;
    }
    EXPECT_EQ(Demo().record.shift_document_number, documents) << "nothing was registered";
}

TEST_F(CoreServiceTest, ZWithAutoWithdrawalEmptiesTheDrawer) {
    // The sale totals 300 and is paid with 500, so the drawer gains 300. The Z report with
    // auto-withdrawal must withdraw exactly that 300 and leave cash at 0. Closing the shift then
    // moves the shift number from 1 to 2 and resets the document number to 1.
    CashBox box = Demo();
    box.record.auto_withdraw_money = true;
    store_->updateCashBox(box);
    ASSERT_EQ(Trade(Ticket(kCashier, 300, 500)), 0);
    const Reply z =
        Call("ZXReport", Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", kSenior}, {"report_type", 0}}));
    ASSERT_EQ(z.responseCode, 0);
    const json::Json& placements = z.data.at("body").at("money_placementsList");
    EXPECT_EQ(placements[1].at("operations_sum").at("bills"), 300);
    EXPECT_EQ(z.data.at("body").at("cash_sum").at("bills"), 0);
    const CashBox after = Demo();
    EXPECT_EQ(after.cash, 0);
    EXPECT_EQ(after.record.shift_state, TShiftState::ssClosed);
    EXPECT_EQ(after.record.fr_shift_number, 2);
    EXPECT_EQ(after.record.shift_document_number, 1);
}

TEST_F(CoreServiceTest, OfflineRegistrationCountsUp) {
    // In offline mode each ticket gets the next offline number, 1 and then 2, and the old printed
    // number stays empty.
    service_ = std::make_unique<CoreService>(*store_, ServiceConfig{"kiwa", true});
    for (int i = 1; i <= 2; ++i) {
        const Reply r = Call("TradeOperation", ToJson(Ticket(kCashier)));
        ASSERT_EQ(r.responseCode, 0);
        EXPECT_EQ(r.data.at("body").at("offline_ticket_number"), i);
        EXPECT_EQ(r.data.at("body").at("printed_document_number_old"), "");
        EXPECT_EQ(r.data.at("is_offline"), true);
    }
    EXPECT_TRUE(Demo().record.is_offline);
}

TEST(SimStore, RefusesANewerSchema) {
    const std::string path = TempDb();
    {
        Database db(path);
        Store store(db);
        db.setUserVersion(kSchemaVersion + 1);
    }
    Database db(path);
    EXPECT_THROW(Store store(db), SchemaTooNew);
}

}  // namespace
}  // namespace tellary::sim::test
