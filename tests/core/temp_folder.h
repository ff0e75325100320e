/*
 * Gives each test a private folder under the system temp directory, with whole-file read and write
 * helpers. Folder names join the process id with a process-wide counter, so tests in one process
 * and parallel test processes do not collide. Both helpers use binary mode, so CRLF and other
 * bytes are compared exactly as written.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tellary::test {

class TempFolder {
public:
    // remove_all first clears a leftover from an earlier process that had the same id.
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tellary-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // Gives the owner full rights on the folder again before removing it; the error_code
        // overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing separator, as the program keeps its folders.
    std::string Path() const { return path_.string() + "/"; }
    // Plain string concatenation onto Path(), so a name like "tmp/" keeps its trailing separator.
    std::string operator/(const std::string& name) const { return Path() + name; }

private:
    std::filesystem::path path_;
};

// A missing or unreadable file yields an empty string, because the failed stream gives no
// characters.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace tellary::test
