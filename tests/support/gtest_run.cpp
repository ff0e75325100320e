#include "support/gtest_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tellary::test {
namespace {

bool reporting = false;

// A suite whose main forgot RunAllTests would show its skips as passes; this guard, linked into
// every test program, turns that into a failure that names the fix.
class SkipGuard : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        if (reporting || unit.skipped_test_count() == 0 || unit.failed_test_count() > 0) return;
        std::fprintf(stderr,
                     "\nThis suite skipped tests, but its main() does not end through "
                     "tellary::test::RunAllTests(), so CTest would count it as passed.\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
};

const bool kGuardInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipGuard);
    return true;
}();

}  // namespace

int RunAllTests() {
    reporting = kGuardInstalled;
    const int result = RUN_ALL_TESTS();
    if (result != 0) return result;
    return ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? TELLARY_TEST_SKIP_CODE
                                                                        : 0;
}

}  // namespace tellary::test
