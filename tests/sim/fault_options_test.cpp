// The --fault option: what it accepts and what it refuses before the core starts.

#include <gtest/gtest.h>

#include <stdexcept>

#include "sim/faults.h"
#include "sim/options.h"

namespace tellary::sim {
namespace {

// The call number defaults to 1 when omitted, and the delay is 0 for drop-reply. For delay-reply,
// the first number is the delay in milliseconds and the second, optional one is the call number.
// For example, "delay-reply=GetKKMList:10:2" delays the second call by 10 ms.
TEST(SimFaultOptions, ReadsEachForm) {
    struct Case {
        const char* option;
        Fault::Kind kind;
        const char* command;
        int call;
        int delayMs;
    } cases[] = {
        {"drop-reply=TradeOperation", Fault::Kind::DropReply, "TradeOperation", 1, 0},
        {"drop-reply=MoneyPlacement:3", Fault::Kind::DropReply, "MoneyPlacement", 3, 0},
        {"delay-reply=TradeOperation:25000", Fault::Kind::DelayReply, "TradeOperation", 1, 25000},
        {"delay-reply=GetKKMList:10:2", Fault::Kind::DelayReply, "GetKKMList", 2, 10},
        {"drop-reply=GetVersionInfo", Fault::Kind::DropReply, "GetVersionInfo", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const Fault f = ParseFault(c.option);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.command, c.command);
        EXPECT_EQ(f.call, c.call);
        EXPECT_EQ(f.delayMs, c.delayMs);
    }
}

TEST(SimFaultOptions, RefusesWhatWouldInjectNothingOrSomethingElse) {
    // Every form here is refused: a missing, empty, misspelt or lower-case command; a call number
    // of 0 or non-numeric; an extra field; a delay that is missing, empty or negative; an unknown
    // fault kind; and a bare command name.
    for (const char* option :
         {"drop-reply", "drop-reply=", "drop-reply=TradeOperaton", "drop-reply=tradeoperation",
          "drop-reply=TradeOperation:0", "drop-reply=TradeOperation:x",
          "drop-reply=TradeOperation:1:2", "delay-reply=TradeOperation",
          "delay-reply=TradeOperation:", "delay-reply=TradeOperation:-5",
          "delay-reply=TradeOperation:5:0", "delay-reply=TradeOperation:5:1:1",
          "lose-reply=TradeOperation", "TradeOperation"})
        EXPECT_THROW(ParseFault(option), std::invalid_argument) << option;
}

TEST(SimFaultOptions, SeveralFaultsKeepTheirOrderAndNoneIsTheDefault) {
    // No --fault option gives an empty list, repeated options are kept in the order given, and
    // --fault with nothing after it throws.
    EXPECT_TRUE(ParseOptions({}).faults.empty());
    const Options o = ParseOptions(
        {"--fault", "drop-reply=TradeOperation", "--fault", "delay-reply=MoneyPlacement:100"});
    ASSERT_EQ(o.faults.size(), 2u);
    EXPECT_EQ(o.faults[0].command, "TradeOperation");
    EXPECT_EQ(o.faults[1].kind, Fault::Kind::DelayReply);
    EXPECT_THROW(ParseOptions({"--fault"}), std::invalid_argument);
}

TEST(SimFaultOptions, OnlyTheNamedCallOfTheNamedCommandIsHit) {
    // take counts calls per command name. The MoneyPlacement calls do not advance the
    // TradeOperation count, so only the second TradeOperation call returns the fault, and the
    // third gets nothing.
    FaultPlan plan({ParseFault("drop-reply=TradeOperation:2")});
    EXPECT_FALSE(plan.take("MoneyPlacement"));
    EXPECT_FALSE(plan.take("TradeOperation"));
    EXPECT_FALSE(plan.take("MoneyPlacement"));
    const auto hit = plan.take("TradeOperation");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->describe(), "drop-reply (call 2)");
    EXPECT_FALSE(plan.take("TradeOperation"));
}

}  // namespace
}  // namespace tellary::sim
