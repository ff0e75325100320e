#pragma once
// A PostgreSQL server of the test's own: a cluster made by Debian's initdb in a temporary
// folder, listening on a free port of 127.0.0.1 only, removed with everything in it when the
// object goes. Run as root, the server runs as the `postgres` user (it refuses root).
//
// The superuser `tellary` signs in with a password over TCP (scram-sha-256), as a shop's server
// would ask; Uri() writes the address a till's settings would hold.
//
//   PrivatePostgres pg;
//   if (!pg.Start()) ...SkipOrFail(pg.why())   (fails under CI=true)
//   pg.CreateDatabase("shop");
//   std::string uri = pg.Uri("shop");
//   pg.Kill();  pg.Start();   // a server that died and came back, data kept

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tellary::test {

class PrivatePostgres {
public:
    static constexpr const char* kUser = "tellary";
    static constexpr const char* kPassword = "s3cret:/@pass";

    PrivatePostgres();
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // Makes the cluster on the first call, then starts the server; false with why() when it
    // cannot (no PostgreSQL installed, initdb failed).
    bool Start();
    // Stops the server at once, as a power cut or kill -9 would (no checkpoint).
    void Kill();
    bool running() const { return running_; }
    const std::string& why() const { return why_; }
    int port() const { return port_; }

    // Runs SQL as the superuser on `database`; throws std::runtime_error with the server's words.
    void Exec(const std::string& database, const std::string& sql) const;
    void CreateDatabase(const std::string& name) const;
    std::string Uri(const std::string& database, const std::string& password = kPassword) const;

private:
    bool Run(const std::string& command);

    std::filesystem::path folder_;
    std::string bin_;
    int port_ = 0;
    bool made_ = false;
    bool running_ = false;
    std::string why_;
};

// GTEST_SKIP with `why`, or a failure where nothing may skip (CI=true).
#define TELLARY_REQUIRE_POSTGRES(pg)                                                         \
    do {                                                                                     \
        if (!(pg).running() && !(pg).Start()) {                                              \
            const char* ci = std::getenv("CI");                                              \
            if (ci != nullptr && std::string(ci) == "true")                                  \
                FAIL() << "PostgreSQL must run here (CI): " << (pg).why();                   \
            GTEST_SKIP() << "no private PostgreSQL (run scripts/bootstrap): " << (pg).why(); \
        }                                                                                    \
    } while (false)

}  // namespace tellary::test
