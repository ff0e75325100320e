#include "core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tellary;
using json::Json;

namespace {

struct QuoteCase {
    const char* name;
    std::string utf8;
    std::string expected;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class JsonQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuote, writesPureAscii) {
    EXPECT_EQ(json::Write(json::Json(GetParam().utf8)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, JsonQuote,
    ::testing::Values(QuoteCase{"quoteAndBackslash", "a\"b\\c/", R"("a\"b\\c/")"},
                      QuoteCase{"namedControls", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
                      QuoteCase{"otherControls", std::string("\x00\x01\x1f", 3),
                                R"("\u0000\u0001\u001f")"},
                      QuoteCase{"delete", "\x7f", R"("\u007f")"},
                      QuoteCase{"cyrillic", "Касса", R"("\u041a\u0430\u0441\u0441\u0430")"},
                      QuoteCase{"lowerCaseHex", "₸", R"("\u20b8")"},
                      QuoteCase{"surrogatePair", "\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
                      QuoteCase{"strayByte",
                                "a\xff"
                                "b",
                                R"("a\ufffdb")"},
                      QuoteCase{"truncatedSequence", "\xD0", R"("\ufffd")"},
                      QuoteCase{"overlong", "\xC0\xAF", R"("\ufffd\ufffd")"},
                      QuoteCase{"encodedSurrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"}),
    [](const auto& info) { return std::string(info.param.name); });

// 32.142857142857146 keeps fifteen significant digits, 32.1428571428571, and the same rule rounds
// 0.1 + 0.2 to 0.3. Negative zero prints as 0, and integer kinds print all their digits, up to the
// uint64 maximum.
TEST(JsonWriter, numbersInGeneralFormWithFifteenDigits) {
    const struct {
        Json value;
        const char* expected;
    } cases[] = {
        {300.0, "300"},
        {0.5, "0.5"},
        {32.142857142857146, "32.1428571428571"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {-1500.25, "-1500.25"},
        {std::int64_t{-5}, "-5"},
        {std::uint64_t{18446744073709551615u}, "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::Write(c.value), c.expected) << c.expected;
}

TEST(JsonWriter, indentsTwoSpacesWithCrLfAndKeepsMemberOrder) {
    // The members z, b, c, d, a stay in parsed order rather than sorted, and empty containers stay
    // on one line as {} and [].
    const Json v = Json::parse(R"({"z":1,"b":[1,"x"],"c":{},"d":[],"a":{"k":null}})");
    EXPECT_EQ(json::Write(v, true),
              "{\r\n  \"z\": 1,\r\n  \"b\": [\r\n    1,\r\n    \"x\"\r\n  ],\r\n  \"c\": {},\r\n"
              "  \"d\": [],\r\n  \"a\": {\r\n    \"k\": null\r\n  }\r\n}");
    EXPECT_EQ(json::Write(v), R"({"z":1,"b":[1,"x"],"c":{},"d":[],"a":{"k":null}})");
}

TEST(JsonWriter, escapedTextReadsBackUnchanged) {
    const std::string text = "Сәлем \"мир\"\t😀 ₸";
    const Json v = {{"t", text}};
    // Text with escapes, a surrogate pair and Cyrillic must survive Write then Parse unchanged.
    EXPECT_EQ(json::Parse(json::Write(v))["t"], text);
}

TEST(JsonReader, findIgnoresCaseButPrefersExactCase) {
    // HOST and host both exist, and an exact match wins. Otherwise a member differing only in case
    // is found, and a non-object gives nullptr.
    const Json v = Json::parse(R"({"HOST":"loose","host":"exact","Port":1})");
    ASSERT_NE(json::Find(v, "host"), nullptr);
    EXPECT_EQ(*json::Find(v, "host"), "exact");
    EXPECT_EQ(*json::Find(v, "Host"), "loose");
    EXPECT_EQ(*json::Find(v, "PORT"), 1);
    EXPECT_EQ(json::Find(v, "scheme"), nullptr);
    EXPECT_EQ(json::Find(Json::array({1}), "host"), nullptr);
}

TEST(JsonReader, getKeepsDefaultForMissingOrNullMembers) {
    const Json v = Json::parse(R"({"port":null,"Name":"x"})");
    int port = 8080;
    std::string name, other = "keep";
    // A null member counts as missing, so port keeps 8080; name finds Name by ignoring case.
    json::Get(v, "port", port);
    json::Get(v, "name", name);
    json::Get(v, "other", other);
    EXPECT_EQ(port, 8080);
    EXPECT_EQ(name, "x");
    EXPECT_EQ(other, "keep");
}

TEST(JsonReader, parseErrorCarriesLineAndColumn) {
    const struct {
        const char* text;
        int line, column;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": x\n}", 3, 8},
        {"{\"a\": 1,}", 1, 9},
        {"", 1, 1},
        {"{\"a\":\n  1e400}", 2, 3},  // beyond double
    };
    for (const auto& c : cases) {
        try {
            json::Parse(c.text);
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const json::ParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.column(), c.column) << c.text;
        }
    }
}

TEST(JsonReader, nestingBeyondTheLimitIsAParseError) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Exactly kMaxDepth nested arrays parse; one more throws ParseError.
    EXPECT_NO_THROW(json::Parse(nested(json::kMaxDepth)));
    EXPECT_THROW(json::Parse(nested(json::kMaxDepth + 1)), json::ParseError);
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(json::Parse("\"" + std::string(1000, '[') + "\""));
}

// One row per fault of the reading policy: wrong kind or a number that does not fit.
TEST(JsonReader, asRefusesWhatDoesNotFit) {
    const Json v = Json::parse(
        R"({"neg":-1,"big":1099511627776,"half":1.5,"whole":5.0,"text":"5","flag":true,
            "u32max":4294967295,"u32over":4294967296})");
    // The field argument is taken by value only to pick the target type. The error's path joins
    // the context rec and the member name with a dot.
    const auto reads = [&](auto field, const char* name) {
        try {
            json::Get(v, name, field, "rec");
            return true;
        } catch (const json::ReadError& e) {
            EXPECT_EQ(e.path(), std::string("rec.") + name);
            return false;
        }
    };
    // 4294967295 is the uint32 maximum and reads, while 4294967296 does not. 1099511627776 needs
    // more than 32 bits but fits int64. 5.0 reads as an integer because it is whole, and 1.5 does
    // not.
    EXPECT_FALSE(reads(std::uint32_t{}, "neg"));
    EXPECT_FALSE(reads(std::int32_t{}, "big"));
    EXPECT_TRUE(reads(std::int64_t{}, "big"));
    EXPECT_FALSE(reads(std::int32_t{}, "half"));
    EXPECT_TRUE(reads(std::int32_t{}, "whole"));
    EXPECT_FALSE(reads(std::int32_t{}, "text"));
    EXPECT_FALSE(reads(double{}, "text"));
    EXPECT_FALSE(reads(std::int32_t{}, "flag"));
    EXPECT_FALSE(reads(std::string{}, "neg"));
    EXPECT_TRUE(reads(std::uint32_t{}, "u32max"));
    EXPECT_FALSE(reads(std::uint32_t{}, "u32over"));
    EXPECT_TRUE(reads(double{}, "half"));

    std::int32_t whole = 0;
    json::Get(v, "whole", whole);
    EXPECT_EQ(whole, 5);
}

TEST(JsonReader, readerNamesTheNestedPathInErrors) {
    const Json v = Json::parse(R"({"items":[{"qty":1},{"qty":"x"}]})");
    const json::Reader root(v, "ticket");
    try {
        // The callback's path names the element, so the second item's failing qty reports
        // ticket.items[1].qty.
        root.array("items", [](const Json& element, const std::string& path) {
            int qty = 0;
            json::Reader::Of(element, path).get("qty", qty);
        });
        ADD_FAILURE() << "no error";
    } catch (const json::ReadError& e) {
        EXPECT_EQ(e.path(), "ticket.items[1].qty");
    }
}

}  // namespace
