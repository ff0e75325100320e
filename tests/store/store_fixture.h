#pragma once
// A fresh folder per test with the local database opened in it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/local_database.h"

namespace tellary::test {

// Runs SQL on the file through a connection of its own, as another program would.
inline void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("tellary-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~StoreFixture() override {
        db_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path dbPath() const { return folder_ / "tellary.db"; }

    // The database of the test, opened on first use.
    std::shared_ptr<store::LocalDatabase> db() {
        if (!db_) {
            store::OpenResult r = store::LocalDatabase::Open(dbPath());
            EXPECT_EQ(r.status, store::OpenStatus::Opened) << r.error;
            db_ = r.database;
            if (!db_) throw std::runtime_error("cannot open the test database: " + r.error);
        }
        return db_;
    }
    // Closes and opens again, as a new start of the program does.
    void reopen() {
        db_.reset();
        db();
    }
    void close() { db_.reset(); }

public:
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::filesystem::path folder_;
    std::shared_ptr<store::LocalDatabase> db_;
};

}  // namespace tellary::test
