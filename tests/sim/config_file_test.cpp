// --config: the installed service reads its token and administrator PIN from a file.

#include "sim/config_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "sim/options.h"

namespace tellary::sim {
namespace {

// Fixture whose only job is to put a given text into a temporary config file that the test then
// passes to ParseOptions.
class SimConfigFile : public ::testing::Test {
protected:
    // The path includes the running test's name, so each test gets its own file; within one test,
    // every call writes to the same path and std::ios::trunc replaces whatever the previous case
    // left there.
    std::string Write(const std::string& text) {
        const std::string path = ::testing::TempDir() + "tellary-core-sim-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 ".conf";
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the path is handed to ParseOptions.
        std::ofstream(path, std::ios::trunc) << text;
        return path;
    }
};

TEST_F(SimConfigFile, SuppliesTokenAndPinWhereItStandsOnTheCommandLine) {
    // The text mixes a comment line, a blank line, spaces around the name and the value, no spaces
    // around '=', and a CRLF ending; all of these must reduce to the bare values checked below.
    const std::string path =
        Write("# made on install\n\n  token =  3f9a0c  \nadmin-pin=20481357\r\n");
    const Options fromFile = ParseOptions({"--config", path});
    EXPECT_EQ(fromFile.token, "3f9a0c");
    EXPECT_EQ(fromFile.adminPin, "20481357");

    // What follows --config overrides the file; what precedes it is overridden.
    const Options later =
        ParseOptions({"--token", "early", "--config", path, "--admin-pin", "4321"});
    // "--token early" comes before --config, so the file's token replaces it; "--admin-pin 4321"
    // comes after, so it replaces the file's 20481357.
    EXPECT_EQ(later.token, "3f9a0c");
    EXPECT_EQ(later.adminPin, "4321");
}

TEST_F(SimConfigFile, RefusesAFileItCannotUse) {
    const struct {
        const char* name;
        const char* text;  // nullptr: the file does not exist
    } cases[] = {
        {"missing", nullptr},
        {"noEquals", "token 3f9a0c\n"},
        {"unknownName", "port = 9000\n"},
        {"emptyToken", "token =\n"},
        {"badPin", "admin-pin = 12a4\n"},
    };
    for (const auto& c : cases) {
        // The missing case points at a name that Write never creates, so ParseOptions must fail on
        // opening the file rather than on its content.
        const std::string path = c.text ? Write(c.text) : ::testing::TempDir() + "absent.conf";
        EXPECT_THROW(ParseOptions({"--config", path}), std::invalid_argument) << c.name;
    }
}

}  // namespace
}  // namespace tellary::sim
