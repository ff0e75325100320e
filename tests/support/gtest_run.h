#pragma once
// Every suite ends through RunAllTests, so that CTest can tell a suite that skipped tests from
// one that ran them all: a suite that skipped anything and failed nothing exits with the skip
// code that tellary_add_test declares for it (TELLARY_TEST_SKIP_CODE in cmake/Tellary.cmake).
// A failure always wins over a skip.

namespace tellary::test {

// RUN_ALL_TESTS with that exit code. Call it from every main() of a test program.
int RunAllTests();

}  // namespace tellary::test
