// The drawer's openings on demand survive a new start of the program and read newest first,
// with who opened it and when, to the millisecond.

#include "store/drawer_log.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

class DrawerLogTest : public test::StoreFixture {};

TEST_F(DrawerLogTest, openingsAreKeptNewestFirstAcrossRestarts) {
    const DrawerOpening morning{.dateTime = DateTime{1796119200123},
                                .operatorName = "Айгүл",
                                .printerName = "Касса «1» %2"};
    const DrawerOpening evening{
        .dateTime = DateTime{1796155200000}, .operatorName = "Ерлан", .printerName = "Склад"};
    const std::int64_t first = DrawerLog(db()).Store(morning);
    const std::int64_t second = DrawerLog(db()).Store(evening);
    EXPECT_LT(first, second);
    reopen();

    std::vector<DrawerOpening> kept = DrawerLog(db()).Latest(10);
    ASSERT_EQ(kept.size(), 2u);
    DrawerOpening expectedEvening = evening;
    expectedEvening.id = second;
    DrawerOpening expectedMorning = morning;
    expectedMorning.id = first;
    EXPECT_EQ(kept[0], expectedEvening);
    EXPECT_EQ(kept[1], expectedMorning);
    EXPECT_EQ(DrawerLog(db()).Latest(1).size(), 1u);
}

}  // namespace
