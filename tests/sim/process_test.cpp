// The life of the tellary-core-sim process: stop signals at every stage, requests in flight at
// SIGTERM, refusal of unusable TLS files, PINs printed only when the demo seed creates them, and
// the slowing down of PIN guessing.
//
// Where a test needs the server to be at a given point, it holds the database's write lock from
// the test (the server then waits inside start-up or inside a command) and reads the kernel's
// view of the process (/proc) instead of sleeping and hoping.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <thread>

#include "sim/database.h"
#include "sim/seed.h"
#include "sim/store.h"
#include "sim_process.h"
#include "support/test_certificate.h"
#include "ticket_fixtures.h"

namespace tellary::sim::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKkm = 11545;
constexpr int kExitWaitMs = 20000;

std::string SeededDb(const std::string& name) {
    const std::string path = TempPath(name);
    Database db(path);
    Store store(db);
    SeedDatabase(store, Seed::Demo, "1234");
    return path;
}

// Holds the database's write lock, as another writer would, until released.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) : db_(path) { db_.exec("BEGIN IMMEDIATE"); }
    ~WriteLock() { release(); }
    void release() {
        if (held_) db_.exec("ROLLBACK");
        held_ = false;
    }

private:
    Database db_;
    bool held_ = true;
};

template <typename Predicate>
bool WaitFor(Predicate done, int timeoutMs = kExitWaitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SimProcessLife, StopSignalEndsTheProcessCleanlyAtEveryStage) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        // During start-up: the server waits for the write lock while it checks the seed, so
        // the signal surely comes before it listens.
        const std::string db = SeededDb("startup.db");
        {
            WriteLock lock(db);
            StartingSim sim({"--db", db, "--port", "0"});
            ASSERT_TRUE(sim.waitUntilStopSignalsBlocked(kExitWaitMs)) << sim.stderrText();
            ::kill(sim.pid(), signal);
            lock.release();
            EXPECT_EQ(sim.waitExit(kExitWaitMs), 0) << sim.stderrText();
            EXPECT_EQ(sim.stdoutText().find("listening"), std::string::npos) << sim.stdoutText();
        }
        // While serving, and on the same database again.
        SimProcess sim({"--db", db});
        SimClient client(sim.port());
        ASSERT_EQ(client.post("GetOperatorList", {{"pin", "1234"}}).code(), 0);
        sim.signal(signal);
        EXPECT_EQ(sim.waitExit(kExitWaitMs), 0);
    }
}

TEST(SimProcessLife, SigtermFinishesTheRequestInFlight) {
    const std::string db = SeededDb("inflight.db");
    SimProcess sim({"--db", db});
    auto lock = std::make_unique<WriteLock>(db);

    const std::string body = json::Write(ToJson(CashSale("3333", kKkm, 250, 300)));
    RawRequest request(sim.port(), "TradeOperation", body);
    // Once the server has read every byte, its handler runs and waits for the lock we hold.
    ASSERT_TRUE(WaitFor(
        [&] { return LoopbackTcpState(sim.port(), request.localPort()).unreadBytes == 0; }));
    sim.signal(SIGTERM);
    // The listener closes at once; the process stays while the ticket is still to be written.
    ASSERT_TRUE(WaitFor([&] { return !LoopbackTcpState(sim.port(), 0).listening; }));
    EXPECT_EQ(::kill(sim.pid(), 0), 0) << "ended with a request in flight";
    lock.reset();

    const std::string reply = request.reply();
    ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    const json::Json envelope = json::Parse(reply.substr(reply.find("\r\n\r\n") + 4));
    EXPECT_EQ(envelope.at("response_code"), 0) << reply;
    EXPECT_EQ(sim.waitExit(kExitWaitMs), 0);

    Database database(db);
    Store store(database);
    EXPECT_EQ(store.ticketCount(store.cashBoxByOfdId(kKkm)->record.id), 1);
}

std::string EncryptedKey(const std::string& keyPem) {
    BIO* in = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO* out = BIO_new(BIO_s_mem());
    char passphrase[] = "secret";
    PEM_write_bio_PrivateKey(out, key, EVP_aes_256_cbc(), nullptr, 0, nullptr, passphrase);
    char* data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(out);
    EVP_PKEY_free(key);
    BIO_free(in);
    return pem;
}

TEST(SimProcessLife, RefusesToStartWithAnUnusableCertificateOrKey) {
    const tellary::test::TestCertificate mine = tellary::test::MakeSelfSignedCertificate();
    const tellary::test::TestCertificate other = tellary::test::MakeSelfSignedCertificate();
    const std::string cert = TempPath("cert.pem"), key = TempPath("key.pem");
    const std::string otherKey = TempPath("other_key.pem"), locked = TempPath("locked_key.pem");
    const std::string garbage = TempPath("garbage.pem"), missing = TempPath("missing.pem");
    tellary::test::WriteTextFile(cert, mine.certPem);
    tellary::test::WriteTextFile(key, mine.keyPem);
    tellary::test::WriteTextFile(otherKey, other.keyPem);
    tellary::test::WriteTextFile(locked, EncryptedKey(mine.keyPem));
    tellary::test::WriteTextFile(garbage, "not a PEM file\n");

    struct Case {
        const char* what;
        std::string cert, key;
        std::string says;
    } cases[] = {
        {"certificate missing", missing, key,
         "cannot read the TLS certificate " + missing + ": No such file or directory"},
        {"certificate not PEM", garbage, key, "cannot read the TLS certificate " + garbage},
        {"key missing", cert, missing, "cannot read the TLS key " + missing},
        {"key not PEM", cert, garbage, "cannot read the TLS key " + garbage},
        {"key with a passphrase", cert, locked,
         "the TLS key " + locked + " is protected by a passphrase"},
        {"key of another certificate", cert, otherKey,
         "the TLS key " + otherKey + " does not belong to the certificate " + cert},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunToExit({"--db", TempPath("tls.db"), "--port", "0", "--tls-cert", c.cert,
                             "--tls-key", c.key},
                            err),
                  1)
            << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    }
}

TEST(SimProcessLife, PrintsPinsOnlyWhenTheDemoSeedCreatesThem) {
    const std::string db = TempPath("pins.db");
    {
        SimProcess first({"--db", db, "--seed", "demo"});
        EXPECT_NE(first.stdoutText().find("PIN 2222"), std::string::npos) << first.stdoutText();
        EXPECT_NE(first.stdoutText().find("PIN 3333"), std::string::npos) << first.stdoutText();
    }
    SimProcess again({"--db", db, "--seed", "demo"});
    EXPECT_EQ(again.stdoutText().find("PIN"), std::string::npos) << again.stdoutText();
    SimProcess empty({"--db", TempPath("pins_empty.db"), "--seed", "empty"});
    EXPECT_EQ(empty.stdoutText().find("PIN"), std::string::npos) << empty.stdoutText();
}

// Only lower bounds of the delays are asserted (a loaded machine makes replies slower, never
// faster), and the right PIN is judged by order: it is sent while a wrong one waits its 2 s and
// must be answered first.
TEST(SimProcessLife, WrongPinsAreSlowedDownAndRightPinsAreNot) {
    SimProcess sim({"--db", TempPath("guessing.db"), "--seed", "demo"});
    SimClient client(sim.port());
    auto timed = [](SimClient& c, const char* pin) {
        const auto start = Clock::now();
        const Answer a = c.post("GetKKMList", {{"pin", pin}});
        return std::make_pair(a, Clock::now() - start);
    };
    for (int i = 1; i <= 5; ++i) {
        const Answer a = timed(client, "0000").first;
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.code(), 5);
    }
    for (const auto atLeast : {std::chrono::milliseconds(250), std::chrono::milliseconds(500),
                               std::chrono::milliseconds(1000)}) {
        const auto [answer, took] = timed(client, "0001");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.code(), 5);
        EXPECT_GE(took, atLeast);
    }

    auto slow = std::async(std::launch::async, [&] {
        SimClient other(sim.port());
        auto result = timed(other, "0002");
        return std::make_pair(result.first.code(), std::make_pair(result.second, Clock::now()));
    });
    const Answer right = client.post("GetKKMList", {{"pin", "3333"}});
    const auto rightDone = Clock::now();
    EXPECT_EQ(right.code(), 0);
    const auto [slowCode, slowTiming] = slow.get();
    EXPECT_EQ(slowCode, 5);
    EXPECT_GE(slowTiming.first, std::chrono::seconds(2));
    EXPECT_LT(rightDone, slowTiming.second) << "the right PIN waited behind a wrong one";
}

}  // namespace
}  // namespace tellary::sim::test
