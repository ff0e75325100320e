#pragma once
// The IBM Plex packages that scripts/bootstrap installs into .fonts/ (which `make test` runs
// first). A test that needs them may skip only where nobody installed them: outside CI and
// without that folder. Once they are meant to be there, a missing face is a failure.

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace tellary::test {

inline bool RunningInCi() {
    const char* ci = std::getenv("CI");
    if (ci == nullptr) return false;
    const std::string_view value(ci);
    return !value.empty() && value != "false" && value != "0";
}

inline bool BundledFontsRequired() {
    if (RunningInCi()) return true;
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    return root != nullptr && std::filesystem::exists(std::filesystem::path(root) / ".fonts");
}

}  // namespace tellary::test

// In a test body: skips when the fonts were never installed, fails when they should be there.
#define TELLARY_REQUIRE_BUNDLED_FONTS(present)                                             \
    do {                                                                                   \
        if (!(present)) {                                                                  \
            if (::tellary::test::BundledFontsRequired())                                   \
                FAIL() << "the IBM Plex faces are missing where they must be (CI, or "     \
                          ".fonts/ made by scripts/bootstrap)";                            \
            GTEST_SKIP() << "the font packages are not installed (run scripts/bootstrap)"; \
        }                                                                                  \
    } while (false)
