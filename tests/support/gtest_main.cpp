// The main() of the suites that need nothing before their tests run.

#include <gtest/gtest.h>

#include "support/gtest_run.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return tellary::test::RunAllTests();
}
