// Command line and the Bearer check.

#include "sim/options.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sim/auth.h"

namespace tellary::sim {
namespace {

// An empty argument list must give these defaults, so changing any default in ParseOptions has to
// change this test too.
TEST(SimOptions, DefaultsAreLoopbackAndTheConfiguratorsToken) {
    const Options o = ParseOptions({});
    EXPECT_EQ(o.listen, "127.0.0.1");
    EXPECT_EQ(o.port, 8080);
    EXPECT_EQ(o.token, "kiwa");
    EXPECT_EQ(o.adminPin, "1234");
}

// Each option takes the next argument as its value, except "--offline", which is a bare flag;
// "demo" must map to Seed::Demo and a five-digit admin PIN is accepted.
TEST(SimOptions, ReadsEveryOption) {
    const Options o = ParseOptions({"--listen", "0.0.0.0", "--port", "0", "--db", "x.db", "--token",
                                    "t", "--admin-pin", "98765", "--seed", "demo", "--offline",
                                    "--tls-cert", "c.pem", "--tls-key", "k.pem"});
    EXPECT_EQ(o.listen, "0.0.0.0");
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.db, "x.db");
    EXPECT_EQ(o.token, "t");
    EXPECT_EQ(o.adminPin, "98765");
    EXPECT_EQ(o.seed, Seed::Demo);
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.tlsKey, "k.pem");
}

// Every list must make ParseOptions throw std::invalid_argument: a port beyond 65535 or with
// trailing letters, an option missing its value, a PIN of three digits or with a letter, an
// unknown seed, a certificate given without a key, an empty token, or an unknown option.
TEST(SimOptions, RefusesWhatCannotWork) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},     {"--port", "80x"},       {"--port"},
        {"--admin-pin", "123"},  {"--admin-pin", "12a4"}, {"--seed", "full"},
        {"--tls-cert", "c.pem"}, {"--token", ""},         {"--verbose"},
    };
    // args[0] is streamed so a failure names the case that did not throw.
    for (const auto& args : bad) EXPECT_THROW(ParseOptions(args), std::invalid_argument) << args[0];
}

// Only "Bearer", one space and the exact token match: lowercase scheme, a trailing space, a
// truncated token, a bare token or an empty header all fail.
TEST(SimAuth, BearerMustMatchExactly) {
    EXPECT_TRUE(BearerMatches("Bearer kiwa", "kiwa"));
    for (const char* header : {"", "Bearer", "Bearer kiw", "Bearer kiwa ", "bearer kiwa", "kiwa"})
        EXPECT_FALSE(BearerMatches(header, "kiwa")) << header;
}

}  // namespace
}  // namespace tellary::sim
