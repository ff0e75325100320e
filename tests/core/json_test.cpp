#include <gtest/gtest.h>

#include "core/datetime.h"
#include "core/json.h"
#include "core/money.h"

using namespace tellary;

TEST(JsonWriter, smoke) {
    json::Json v = json::Json::object();
    v["name"] = "\xD0\x90\"";
    v["n"] = 32.142857142857146;
    v["i"] = 300.0;
    EXPECT_EQ(json::Write(v), "{\"name\":\"\\u0410\\\"\",\"n\":32.1428571428571,\"i\":300}");
}
