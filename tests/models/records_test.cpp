/*
 * Checks the JSON form of three records: the KKM record, the operator and the OFD record. Each is
 * written and read back, fixture lists are read and must write back unchanged, and exact expected
 * text pins member order and defaults. Reading is also checked for its edge cases: member names in
 * any case, null against absent reg_info, custom_data only from an object, and a failed assignment
 * that leaves the record as it was. A parameter table shows how manufacture_date is derived from
 * vendor_id.
 */
#include <gtest/gtest.h>

#include <string>

#include "models/fixture.h"
#include "records/kkm_object.h"
#include "records/kkm_operator.h"
#include "records/ofd_record.h"

using namespace tellary;
using json::Json;

namespace {

TEST(KKMObjectJson, newRecord_writesEveryMemberInOrder) {
    TKKMObject kkm;
    kkm.local_name = "Касса \"1\"";
    kkm.ofd_uid = "dala";
    kkm.ofd_id = 48213;
    kkm.ofd_token = 77120934;
    EXPECT_EQ(
        kkm.AsJSON(),
        R"({"manufacture_date":"1899-12-30T00:00:00.000","reg_info":null,"req_num":0,)"
        R"("shift_document_number":1,"fr_shift_number":1,"vendor_id":"","is_offline":false,)"
        R"("is_blocked":false,"blocked_info":"","is_invalid_token":false,)"
        R"("offline_start_date":"1899-12-30T00:00:00.000","offline_end_date":"1899-12-30T00:00:00.000",)"
        R"("offline_ticket_number":0,"shift_state":0,"shift_open_date":"1899-12-30T00:00:00.000",)"
        R"("shift_close_date":"1899-12-30T00:00:00.000","cash_sum":0,"revenue":0,)"
        R"("non_nullable_sums":[0,0,0,0],"start_shift_non_nullable_sums":[0,0,0,0],"ads_info":[],)"
        R"("owner_id":0,"local_state":0,"ofd_id":48213,"ofd_token":77120934,"ofd_uid":"dala",)"
        R"("local_name":"\u041a\u0430\u0441\u0441\u0430 \"1\"","use_software_vpn":false,)"
        R"("printer":{"id":0,"name":"","type":0},"auto_withdraw_money":false,)"
        R"("vat_certificate":{"series":"","number":"","is_printable":false},"custom_data":null,)"
        R"("bindings":[],"id":0})");
}

TEST(KKMObjectJson, datesAndCustomData_roundTrip) {
    TKKMObject kkm;
    kkm.vendor_id = "TLY0037843200000";
    kkm.shift_open_date = MakeDateTime(2024, 5, 17, 8, 55, 12, 345);
    kkm.custom_data = Json::object({{"AdvertisingText", "Скидки \\ каждую пятницу"}});
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the round trip fails if
    // bindings ever pass through a double.
    kkm.bindings = {1, 9007199254740993LL};
    kkm.non_nullable_sums = {125000, 0, 2480350.75, 15300};
    kkm.reg_info.emplace().kkm.set_fns_kkm_id("010101012345");

    const Json written = kkm.AsJSONObject();
    // manufacture_date is derived, not stored: TLY0037843200000 loses its first five characters,
    // leaving 37843200000 ms. That is 438 days after 2021-01-01, which is 2022-03-15.
    EXPECT_EQ(written["manufacture_date"], "2022-03-15T00:00:00.000");
    EXPECT_EQ(written["shift_open_date"], "2024-05-17T08:55:12.345");
    EXPECT_EQ(TKKMObject::FromJSON(kkm.AsJSON(true)), kkm);
}

// Every record in the list must survive a read and a write. Single members of the first and last
// records are then spot-checked.
TEST(KKMObjectJson, fixtureList_readsAndWritesBackUnchanged) {
    const Json list = tellary::testing::FixtureData("get_kkm_list_reply.json");
    ASSERT_EQ(list.size(), 3u);
    for (const Json& source : list) {
        Json expected = source;
        // A null reg_info reads as registration data with empty members.
        if (expected["reg_info"].is_null()) expected["reg_info"] = ToJson(TRegInfo{});
        EXPECT_EQ(TKKMObject::FromJSON(source).AsJSONObject(), expected) << source.at("id");
    }
    const TKKMObject registered = TKKMObject::FromJSON(list[0]);
    ASSERT_TRUE(registered.reg_info.has_value());
    EXPECT_EQ(registered.reg_info->kkm.fns_kkm_id, "010101012345");
    EXPECT_EQ(registered.get_shift_state(), TShiftState::ssOpened);
    EXPECT_EQ(registered.get_non_nullable_sums()[2], 2480350.75);
    // substr counts UTF-8 bytes, so six bytes are the first three Cyrillic letters.
    EXPECT_EQ(registered.custom_data->at("AdvertisingText").get<std::string>().substr(0, 6), "Жең");
    // 4294967295 is the top of the unsigned 32-bit range and must read without loss.
    EXPECT_EQ(TKKMObject::FromJSON(list[2]).ofd_token, 4294967295u);
}

struct ManufactureCase {
    const char* name;
    const char* vendorId;
    DateTime expected;
};

class ManufactureDate : public ::testing::TestWithParam<ManufactureCase> {};

TEST_P(ManufactureDate, comesFromTheTailOfTheFactoryNumber) {
    TKKMObject kkm;
    kkm.vendor_id = GetParam().vendorId;
    EXPECT_EQ(kkm.manufacture_date(), GetParam().expected);
}

// The tail after the first five characters is taken as milliseconds after 2021-01-01:
// SWK0086400000 leaves 86400000, one day, so 2021-01-02. Characters are counted, not bytes, so the
// Cyrillic prefix gives the same result. An empty or non-numeric tail, or one whose moment lies
// past the calendar or past 64 bits, gives DateTime{}.
INSTANTIATE_TEST_SUITE_P(
    Table, ManufactureDate,
    ::testing::Values(
        ManufactureCase{"oneDayOfMilliseconds", "SWK0086400000", MakeDateTime(2021, 1, 2)},
        ManufactureCase{"allZeros", "SWK00000000", MakeDateTime(2021, 1, 1)},
        ManufactureCase{"fiveCharacters", "SWK00", DateTime{}},
        ManufactureCase{"shorterThanFive", "SWK", DateTime{}},
        ManufactureCase{"empty", "", DateTime{}},
        ManufactureCase{"nonNumericTail", "SWK00AB12", DateTime{}},
        ManufactureCase{"digitsThenLetters", "SWK0012AB", DateTime{}},
        ManufactureCase{"cyrillicPrefixCountsCharacters", "ЗНМ0186400000",
                        MakeDateTime(2021, 1, 2)},
        ManufactureCase{"beyondTheCalendar", "SWK009223372036854775807", DateTime{}},
        ManufactureCase{"beyondSixtyFourBits", "SWK0099999999999999999999", DateTime{}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 2030 date in the input is not read; the value comes from vendor_id.
TEST(KKMObjectJson, manufactureDateInJson_isRecomputedNotRead) {
    const TKKMObject kkm = TKKMObject::FromJSON(
        R"({"manufacture_date":"2030-01-01T00:00:00.000","vendor_id":"SWK0086400000"})");
    EXPECT_EQ(kkm.manufacture_date(), MakeDateTime(2021, 1, 2));
}

// Member names match in any case, and members absent from the input keep the constructor's values,
// such as shift numbers of 1 and no reg_info.
TEST(KKMObjectJson, onlyOfdId_keepsConstructorDefaults_whateverTheCase) {
    for (const char* text : {R"({"ofd_id":5})", R"({"OFD_ID":5})"}) {
        const TKKMObject kkm = TKKMObject::FromJSON(text);
        EXPECT_EQ(kkm.ofd_id, 5u) << text;
        EXPECT_EQ(kkm.fr_shift_number, 1) << text;
        EXPECT_EQ(kkm.shift_document_number, 1) << text;
        EXPECT_FALSE(kkm.reg_info.has_value()) << text;
    }
}

// A null reg_info yields registration data with empty members, while a missing reg_info leaves the
// optional empty.
TEST(KKMObjectJson, regInfoNull_createsEmptyData_absentCreatesNone) {
    const TKKMObject withNull = TKKMObject::FromJSON(R"({"reg_info":null})");
    ASSERT_TRUE(withNull.reg_info.has_value());
    EXPECT_EQ(withNull.reg_info->kkm.fns_kkm_id, "");
    EXPECT_EQ(withNull.reg_info->org.taxation_type, 0u);
    EXPECT_FALSE(TKKMObject::FromJSON(R"({"id":3})").reg_info.has_value());
}

TEST(KKMObjectJson, customData_onlyFromAnObject) {
    EXPECT_FALSE(TKKMObject::FromJSON(R"({"custom_data":null})").custom_data.has_value());
    const TKKMObject kkm = TKKMObject::FromJSON(R"({"custom_data":{"AdvertisingText":"x"}})");
    ASSERT_TRUE(kkm.custom_data.has_value());
    EXPECT_EQ(kkm.custom_data->at("AdvertisingText"), "x");
    // Anything else is not taken: the record reads without it (see bad_input_test.cpp).
    EXPECT_FALSE(TKKMObject::FromJSON(R"({"custom_data":"x"})").custom_data.has_value());
}

TEST(KKMObjectJson, assignFromBadReply_leavesRecordUnchanged) {
    TKKMObject kkm;
    kkm.local_name = "Касса";
    kkm.ofd_id = 7;
    const TKKMObject before = kkm;
    // ofd_id -1 fails although local_name comes first in the text, yet local_name is not changed.
    // So the assignment applies nothing unless the whole reply reads. Truncated text fails
    // earlier, as a ParseError.
    EXPECT_THROW(kkm.AssignFromJSON(R"({"local_name":"new","ofd_id":-1})"), json::ReadError);
    EXPECT_EQ(kkm, before);
    EXPECT_THROW(kkm.AssignFromJSON(R"({"local_name":)"), json::ParseError);
    EXPECT_EQ(kkm, before);
}

// lrSeniorCashier writes as role 2, and the round trip compares the whole record.
TEST(KKMOperatorJson, writesOrderAndReadsBack) {
    TKKMOperator op;
    op.id = 2;
    op.name = "Ерлан";
    op.access_pin = "0042";
    op.role = TKKMOperatorRole::lrSeniorCashier;
    op.AddBinding(12);
    EXPECT_EQ(op.AsJSON(),
              R"({"id":2,"name":"\u0415\u0440\u043b\u0430\u043d","access_pin":"0042","role":2,)"
              R"("owner_id":0,"email":"","bindings":[12],"custom_data":null})");
    EXPECT_EQ(TKKMOperator::FromJSON(op.AsJSON()), op);
}

// AddBinding ignores an id already present and keeps the order of first insertion.
TEST(KKMOperatorJson, addingABindingTwice_keepsOne) {
    TKKMOperator op;
    op.AddBinding(12);
    op.AddBinding(3);
    op.AddBinding(12);
    EXPECT_EQ(op.bindings, (std::vector<std::int64_t>{12, 3}));
}

TEST(KKMOperatorJson, fixtureList_readsAndWritesBackUnchanged) {
    const Json list = tellary::testing::FixtureData("get_operator_list_reply.json");
    for (const Json& source : list)
        EXPECT_EQ(TKKMOperator::FromJSON(source).AsJSONObject(), source);
    EXPECT_EQ(TKKMOperator::FromJSON(list[0]).role, TKKMOperatorRole::lrAdministrator);
}

// OFD records use the free FromJson and ToJson functions rather than member methods, and each is
// read into a fresh default element.
TEST(OfdRecordJson, fixtureList_readsAndWritesBackUnchanged) {
    const Json list = tellary::testing::FixtureData("get_ofd_list_reply.json");
    std::vector<TOfdRecord> ofds;
    for (const Json& source : list) FromJson(source, ofds.emplace_back());
    ASSERT_EQ(ofds.size(), 2u);
    EXPECT_EQ(ofds[0].uid, "dala");
    EXPECT_EQ(ofds[1].proxy.port, 3128);
    for (std::size_t i = 0; i < ofds.size(); ++i) EXPECT_EQ(ToJson(ofds[i]), list[i]);
}

}  // namespace
