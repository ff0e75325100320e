// The folders are layers: every #include "folder/..." of the program's sources must point to the
// same folder or to one the table below lets it use. A new folder must be placed in the table (a
// page: among the pages the top CMakeLists names) before its first include can pass, so the
// layering is decided, not drifted into.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Model folders from the bottom, then the window's layers, then the pages and the top.
const std::set<std::string> kModel = {"core", "records", "fiscal", "store", "escpos"};

std::set<std::string> Below(std::initializer_list<std::set<std::string>> parts) {
    std::set<std::string> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
}

const std::set<std::string> kBelowUi = Below({kModel, {"documents"}});
const std::set<std::string> kBelowPages = Below({kBelowUi, {"ui", "viewer"}});
// The cash-box folder also holds the pieces other pages show cash boxes with (the picker).
const std::set<std::string> kBelowOtherPages = Below({kBelowPages, {"cashboxes"}});

// The pages' folders, as the top CMakeLists names them.
std::set<std::string> PageFolders() {
    std::set<std::string> pages;
    std::stringstream names(TELLARY_PAGE_DIRS);
    for (std::string name; std::getline(names, name, ',');) pages.insert(name);
    return pages;
}

std::map<std::string, std::set<std::string>> MayUse() {
    std::map<std::string, std::set<std::string>> mayUse = {
        {"core", {}},
        {"records", {"core"}},
        {"fiscal", {"core", "records"}},
        {"store", {"core"}},
        {"escpos", {"core"}},
        {"documents", {"core", "records", "fiscal"}},
        {"sim", {"core", "records", "fiscal"}},
        {"ui", kBelowUi},
        {"viewer", Below({kBelowUi, {"ui"}})},
    };
    const std::set<std::string> pages = PageFolders();
    for (const std::string& page : pages)
        mayUse[page] = page == "cashboxes" ? kBelowPages : kBelowOtherPages;
    mayUse["app"] = Below({kBelowOtherPages, pages});
    return mayUse;
}

const std::map<std::string, std::set<std::string>> kMayUse = MayUse();

struct Violation {
    std::string file;
    std::string include;
};

std::vector<Violation> Violations(const fs::path& root) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
    std::vector<Violation> found;
    for (const auto& [folder, allowed] : kMayUse) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, kInclude)) continue;
                const std::string target = m[1];
                if (target == folder || !fs::is_directory(root / target)) continue;
                if (!allowed.contains(target))
                    found.push_back({fs::relative(entry.path(), root).string(), line});
            }
        }
    }
    return found;
}

TEST(Layers, everyIncludePointsDownOrSideways) {
    const char* source = std::getenv("TELLARY_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path root(source);
    EXPECT_TRUE(PageFolders().contains("cashboxes")) << "the pages are named by CMake";
    // Every program folder is placed in the table: a new one cannot slip past the check.
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory() || !fs::exists(entry.path() / "CMakeLists.txt")) continue;
        const std::string name = entry.path().filename().string();
        if (name == "tests" || name == "bench" || name == "fuzz" || name.starts_with("build"))
            continue;
        EXPECT_TRUE(kMayUse.contains(name)) << name << "/ has no place among the layers";
    }
    for (const Violation& v : Violations(root)) ADD_FAILURE() << v.file << ": " << v.include;
}

}  // namespace
