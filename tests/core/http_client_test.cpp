// The command client against a real server on 127.0.0.1. Runs with TZ=<+05>-5 (set by CMake).
#include "core/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/json.h"
#include "support/scripted_server.h"
#include "support/test_certificate.h"

using namespace tellary;
using json::Json;
using test::ScriptedReply;
using test::ScriptedServer;

namespace {

// Sends one exchange to the scripted server's GetKKMList path. The body is set as given and each
// name/value pair goes through AddParam in order; the reply of Send is returned unchanged.
TCustomHTTPResponse Post(const ScriptedServer& server, const std::string& body,
                         std::vector<std::pair<std::string, std::string>> params = {}) {
    TMyHTTPClient client(server.Url() + "GetKKMList");
    client.RequestBody = body;
    for (auto& [name, value] : params) client.AddParam(name, value);
    return client.Send();
}

// --- the request --------------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    std::string body;
    std::string expected;  // the body the server must receive, compact
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class ClientMergesParams : public ::testing::TestWithParam<MergeCase> {};

// Each case posts its body with one parameter, pin=1234, and checks what the server actually
// received rather than what the client holds.
TEST_P(ClientMergesParams, intoTheBodyObject) {
    ScriptedServer server;
    Post(server, GetParam().body, {{"pin", "1234"}});
    const std::string received = server.LastRequest().body;
    // The expectation is typed compact. Parsing it and writing it with the indent flag gives the
    // same two-space CRLF text the client posts, so only content and member order are compared.
    EXPECT_EQ(received, json::Write(Json::parse(GetParam().expected), true));
}

// The cases pin the merge rule. The parameter is appended after existing members. It replaces a
// member of the same name in place, keeping that member's spelling even when only the case
// matches. An empty, unparsable or non-object body is replaced by an object holding just the
// parameters.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ClientMergesParams,
    ::testing::Values(
        MergeCase{"oneMember", R"({"uid":"a"})", R"({"uid":"a","pin":"1234"})"},
        MergeCase{"empty", "", R"({"pin":"1234"})"},
        MergeCase{"paramOverridesInPlace", R"({"pin":"0000","n":1})", R"({"pin":"1234","n":1})"},
        MergeCase{"paramOverridesOtherCase", R"({"PIN":"0000"})", R"({"PIN":"1234"})"},
        MergeCase{"notJson", "{uid: 1", R"({"pin":"1234"})"},
        MergeCase{"notAnObject", "[1,2]", R"({"pin":"1234"})"},
        MergeCase{"cyrillicEscaped", R"({"name":"Касса"})", R"({"name":"Касса","pin":"1234"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Client, postsIndentedAsciiJsonWithHeaders) {
    ScriptedServer server;
    // The configurator always goes direct, whatever the environment says.
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    // The constructor's URL is never contacted; the URL passed to Send is the one used. The proxy
    // variable set above names another port, so the server below only sees the request if the
    // client bypasses that proxy.
    TMyHTTPClient client("http://unused.invalid/");
    client.RequestBody = R"({"name":"Сәлем"})";
    client.AddParam("pin", "1234");
    client.AddHeader("Authorization", "Bearer kiwa");
    const auto reply = client.Send(server.Url() + "GetKKMList");
    ::unsetenv("http_proxy");

    EXPECT_EQ(reply.Status_Code, 200);
    const auto r = server.LastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/GetKKMList");
    EXPECT_EQ(
        r.body,
        "{\r\n  \"name\": \"\\u0421\\u04d9\\u043b\\u0435\\u043c\",\r\n  \"pin\": \"1234\"\r\n}");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    EXPECT_EQ(r.Header("Authorization"), "Bearer kiwa");
    EXPECT_EQ(r.Header("Expect"), std::nullopt);
}

TEST(Client, lineBreaksCannotSmuggleHeaders) {
    ScriptedServer server;
    TMyHTTPClient client(server.Url() + "x");
    // The value holds a CR LF pair followed by what would be a second header line.
    client.AddHeader("Authorization", "Bearer a\r\nX-Injected: 1");
    EXPECT_EQ(client.Send().Status_Code, 200);
    const auto r = server.LastRequest();
    EXPECT_EQ(r.Header("X-Injected"), std::nullopt);
    // The CR and LF are dropped and the remaining characters kept, so the would-be header ends up
    // inside the Authorization value instead of standing as its own line.
    EXPECT_EQ(r.Header("Authorization"), "Bearer aX-Injected: 1");
}

// Only the members the record names as date-times are rewritten; everything else must reach
// the core exactly as the user typed it.
TEST(Client, rewritesOnlyNamedDateTimeMembersToLocalTime) {
    // Each row names a member, the text sent in it and the text the server must get. The process
    // runs at UTC+5 with no daylight shift, so a Z time gains five hours: 10:04:05.250Z becomes
    // 15:04:05.250, and 10:04:05+02:00, which is 08:04:05 UTC, becomes 13:04:05.000.
    const struct {
        const char* member;
        const char* sent;
        const char* received;
    } cases[] = {
        {"date_time", "2024-03-01T10:04:05.250Z", "2024-03-01T15:04:05.250"},
        {"d_offset", "2024-03-01T10:04:05+02:00", "2024-03-01T13:04:05.000"},
        {"d_local", "2024-03-01T10:04:05", "2024-03-01T10:04:05.000"},
        {"d_date", "2024-03-01", "2024-03-01"},
        {"d_time", "23:00:00Z", "04:00:00.000"},
        {"D_CASE", "2024-03-01T10:04:05.250Z", "2024-03-01T15:04:05.250"},
        {"d_long", "2024-03-01T10:04:05.250+02:00", "2024-03-01T10:04:05.250+02:00"},
        {"d_blanks", " 2024-03-01T10:04:05.250Z  ", " 2024-03-01T10:04:05.250Z  "},
        {"d_short", "10:00", "10:00"},
        {"d_text", "закрыть в 10:00:00", "закрыть в 10:00:00"},
        {"name", "10:00:00", "10:00:00"},
        {"ad_text", "2024-03-01T10:04:05.250Z", "2024-03-01T10:04:05.250Z"},
    };
    Json body = Json::object();
    for (const auto& c : cases) body[c.member] = c.sent;
    // The nested object checks that the rewrite reaches members inside arrays of objects, while an
    // unlisted member there keeps its time-like text.
    body["nested"] = {{"items", {{{"date_time", "2024-03-01T00:30:00Z"}, {"name", "00:30:00"}}}}};

    ScriptedServer server;
    TMyHTTPClient client(server.Url() + "TradeOperation");
    client.RequestBody = json::Write(body);
    // The list decides which members are rewritten. D_CASE matches d_case regardless of case,
    // while ad_text and name are not listed and pass untouched. Listed values that are not a plain
    // date, time or date-time stay as typed: d_long with both fraction and offset, d_blanks with
    // spaces, d_short without seconds, d_text with words.
    client.DateTimeMembers = {"date_time", "d_offset", "d_local",  "d_date",  "d_time",
                              "d_case",    "d_long",   "d_blanks", "d_short", "d_text"};
    ASSERT_EQ(client.Send().Status_Code, 200);

    const Json received = json::Parse(server.LastRequest().body);
    for (const auto& c : cases) EXPECT_EQ(received[c.member], c.received) << c.member;
    const Json& item = received["nested"]["items"][0];
    // 00:30:00Z plus five hours gives 05:30:00.000. A rewritten value always carries milliseconds,
    // .000 when none were sent, and d_time's 23:00:00Z wraps to 04:00:00.000 with no date to
    // carry.
    EXPECT_EQ(item["date_time"], "2024-03-01T05:30:00.000");
    EXPECT_EQ(item["name"], "00:30:00");
}

// --- the reply ----------------------------------------------------------------------------------

TEST(Client, errorStatusesAreOrdinaryReplies) {
    ScriptedServer server;
    server.Script("/GetKKMList", {500, R"({"response_code":4})"});
    const auto reply = Post(server, "");
    // A non-2xx status is not turned into a failure: status text, body and headers arrive as they
    // would with 200.
    EXPECT_EQ(reply.Status_Code, 500);
    EXPECT_EQ(reply.Status_Text, "Internal Server Error");
    EXPECT_EQ(reply.Response_Body, R"({"response_code":4})");
    // Content-Length must be present and equal the scripted body's 19 bytes. Each header name is
    // also checked not to begin with CR or LF.
    bool sawLength = false;
    for (const auto& [name, value] : reply.Headers) {
        if (name == "Content-Length") sawLength = value == "19";
        EXPECT_NE(name.find_first_of("\r\n"), 0u);
    }
    EXPECT_TRUE(sawLength);
}

TEST(Client, unreachablePortGivesStatusZero) {
    int port = 0;
    {
        // The server lives only in this block, so by the time the client connects nothing listens
        // on the port it held.
        ScriptedServer gone;
        port = gone.Port();
    }
    TMyHTTPClient client("http://127.0.0.1:" + std::to_string(port) + "/GetKKMList");
    const auto reply = client.Send();
    // A failed connection reports status 0 with a non-empty explanation, the placeholder body {}
    // and no headers.
    EXPECT_EQ(reply.Status_Code, 0);
    EXPECT_FALSE(reply.Status_Text.empty());
    EXPECT_EQ(reply.Response_Body, "{}");
    EXPECT_TRUE(reply.Headers.empty());
    EXPECT_FALSE(reply.Request_Sent) << "nothing can have reached a port nobody listens on";
}

TEST(Client, slowReplyTimesOut) {
    ScriptedServer server;
    // The scripted reply waits 1500 ms before answering, and the client's time-outs below are set
    // well under that.
    server.SetDefaultReply({200, "{}", "application/json", std::chrono::milliseconds(1500)});
    TMyHTTPClient client(server.Url() + "x");
    client.ConnectionTimeout = 100;
    client.ResponseTimeout = 200;
    const auto reply = client.Send();
    // A time-out also reports status 0 and body {}. Request_Sent stays true because the request
    // went out before the wait began, unlike the unreachable port above.
    EXPECT_EQ(reply.Status_Code, 0);
    EXPECT_EQ(reply.Response_Body, "{}");
    EXPECT_TRUE(reply.Request_Sent) << "the server got the request and may have acted on it";
}

// The body is read as UTF-8 whatever the reply says it is; each ill-formed byte becomes U+FFFD
// and the rest of the text is kept, so one bad byte does not cost the whole reply.
TEST(Client, replyBodyIsDecodedAsUtf8) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // The counts show the replacement unit. overlongSlash gives two U+FFFD, surrogate gives three
    // before the x, and cutSequence gives one and keeps the quote. declaredLatin1 keeps its valid
    // leading pair and replaces only the final byte, because the charset parameter is not
    // honoured.
    const struct {
        const char* name;
        std::string sent;
        std::string contentType;
        std::string expected;
    } cases[] = {
        {"wellFormed", "{\"name\":\"\xD0\x90\xD2\x9B \xE2\x82\xB8\"}", "application/json",
         "{\"name\":\"\xD0\x90\xD2\x9B \xE2\x82\xB8\"}"},
        {"replacementCharacterSent", "a" + r + "b", "application/json", "a" + r + "b"},
        {"strayByte", "{\"name\":\"\xFF\"}", "application/json", "{\"name\":\"" + r + "\"}"},
        {"cutSequence", "\xD0\"", "application/json", r + "\""},
        {"overlongSlash", "\xC0\xAF", "application/json", r + r},
        {"surrogate", "\xED\xA0\x80x", "application/json", r + r + r + "x"},
        {"declaredLatin1", "\xD0\x90\xE9", "application/json; charset=ISO-8859-1", "\xD0\x90" + r},
    };
    // One server serves all cases; SetDefaultReply swaps the answer before each Post.
    ScriptedServer server;
    for (const auto& c : cases) {
        server.SetDefaultReply({200, c.sent, c.contentType});
        const auto reply = Post(server, "");
        EXPECT_EQ(reply.Status_Code, 200) << c.name;
        EXPECT_EQ(reply.Response_Body, c.expected) << c.name;
    }
}

// A program that is ending does not wait for a core that does not answer: the exchange is
// dropped once the caller says so, long before the reply or the time-outs.
TEST(Client, abandonedExchangeEndsAtOnce) {
    ScriptedServer server;
    // The reply would take a minute and the response time-out is 120000, so only Abandoned can end
    // this Send early.
    server.SetDefaultReply({200, "{}", "application/json", std::chrono::minutes(1)});
    std::atomic<bool> abandoned{false};
    TMyHTTPClient client(server.Url() + "x");
    client.ResponseTimeout = 120000;
    client.Abandoned = [&abandoned] { return abandoned.load(); };
    // The caller thread waits until the server has the request, so the flag flips mid-exchange
    // rather than before sending.
    std::thread caller([&] {
        while (server.RequestCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        abandoned = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const auto reply = client.Send();
    const auto took = std::chrono::steady_clock::now() - started;
    caller.join();
    EXPECT_EQ(reply.Status_Code, 0);
    EXPECT_EQ(reply.Status_Text, "The request was abandoned");
    EXPECT_EQ(reply.Response_Body, "{}");
    // Far below the minute the reply would take; the poll itself is 50 ms.
    EXPECT_LT(took, std::chrono::seconds(10));

    // Abandoned before it starts: nothing is sent at all.
    TMyHTTPClient late(server.Url() + "x");
    // Abandoned is already true when Send starts; the count stays at the single earlier request,
    // so nothing reached the server.
    late.Abandoned = [] { return true; };
    EXPECT_EQ(late.Send().Status_Code, 0);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(Client, refusesRepliesOverTheCap) {
    // MaxReplyBytes is an inclusive cap. Exactly 1000 body bytes pass, 1001 is refused when the
    // length is announced, and a 20000-byte chunked body with no announced length is refused too.
    const struct {
        const char* name;
        std::size_t size;
        bool chunked;
        int status;
    } cases[] = {
        {"atTheCap", 1000, false, 200},
        {"overWithLength", 1001, false, 0},
        {"atTheCapChunked", 1000, true, 200},
        {"overChunked", 20000, true, 0},
    };
    ScriptedServer server;
    for (const auto& c : cases) {
        ScriptedReply reply;
        reply.body = std::string(c.size, 'x');
        reply.chunked = c.chunked;
        server.SetDefaultReply(reply);
        TMyHTTPClient client(server.Url() + "x");
        client.MaxReplyBytes = 1000;
        const auto result = client.Send();
        EXPECT_EQ(result.Status_Code, c.status) << c.name;
        // A refused reply reports status 0, body {} and a status text naming the cap.
        if (c.status == 0) {
            EXPECT_EQ(result.Response_Body, "{}") << c.name;
            EXPECT_NE(result.Status_Text.find("larger than 1000 bytes"), std::string::npos)
                << c.name << ": " << result.Status_Text;
        } else {
            EXPECT_EQ(result.Response_Body.size(), c.size) << c.name;
        }
    }
}

// Command calls run on worker threads, each with its own client.
TEST(Client, clientsOnSeveralThreadsShareNothing) {
    // Eight threads each send five requests with their own client. Each thread writes only its own
    // slot of ok, so the vector needs no lock, and the server must count 8 × 5 = 40 requests.
    ScriptedServer server;
    std::vector<std::thread> workers;
    std::vector<int> ok(8, 0);
    for (std::size_t t = 0; t < ok.size(); ++t) {
        workers.emplace_back([&server, &ok, t] {
            for (int i = 0; i < 5; ++i) {
                TMyHTTPClient client(server.Url() + "x");
                client.AddParam("pin", std::to_string(t));
                if (client.Send().Status_Code == 200) ++ok[t];
            }
        });
    }
    for (auto& w : workers) w.join();
    for (std::size_t t = 0; t < ok.size(); ++t) EXPECT_EQ(ok[t], 5) << "thread " << t;
    EXPECT_EQ(server.RequestCount(), 40u);
}

// --- TLS ----------------------------------------------------------------------------------------

class ClientTls : public ::testing::Test {
protected:
    // Each run writes its PEM files under a temp folder named with the process id; TearDown
    // removes the folder and everything in it.
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("tellary-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string WritePem(const std::string& name, const std::string& pem) {
        const std::string path = (folder_ / name).string();
        test::WriteTextFile(path, pem);
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(ClientTls, selfSignedIsRefusedUnlessTrusted) {
    // The two self-signed certificates are independent. The server presents cert, and other is
    // trusted in one case to show that trusting some certificate is not enough.
    const auto cert = test::MakeSelfSignedCertificate();
    const auto other = test::MakeSelfSignedCertificate();
    ScriptedServer server(test::TlsOptions{cert.certPem, cert.keyPem});
    // An empty path leaves only the system store, which does not hold the self-signed cert. A
    // missing or non-PEM file also ends in refusal.
    const struct {
        const char* name;
        std::string trusted;
        int status;
    } cases[] = {
        {"systemStoreOnly", "", 0},
        {"pinnedCertificate", WritePem("core.pem", cert.certPem), 200},
        {"anotherCertificate", WritePem("other.pem", other.certPem), 0},
        {"missingFile", (folder_ / "absent.pem").string(), 0},
        {"notPem", WritePem("junk.pem", "not a certificate"), 0},
    };
    for (const auto& c : cases) {
        TMyHTTPClient client(server.Url() + "GetKKMList");
        client.TrustedCertificate = c.trusted;
        const auto reply = client.Send();
        EXPECT_EQ(reply.Status_Code, c.status) << c.name << ": " << reply.Status_Text;
        // A refused handshake sends no byte of the request; an answered one has sent it all.
        EXPECT_EQ(reply.Request_Sent, c.status != 0) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(reply.Response_Body, "{}") << c.name;
        }
    }
    // Only the pinnedCertificate case completes a request; refused handshakes never reach the
    // server's handler.
    EXPECT_EQ(server.RequestCount(), 1u);
}

// The host name is checked, not only the chain: a certificate the client trusts but that was
// made for another host is refused, whether the core is asked for by address or by name.
TEST_F(ClientTls, trustedCertificateForAnotherHostIsRefused) {
    const struct {
        const char* name;
        const char* altNames;  // all the names the certificate is for
        const char* host;      // the host the client asks for
        int status;
    } cases[] = {
        {"address", "IP:127.0.0.1", "127.0.0.1", 200},
        {"name", "DNS:localhost", "localhost", 200},
        {"anotherName", "DNS:core.example", "127.0.0.1", 0},
        {"anotherNameAskedByName", "DNS:core.example", "localhost", 0},
        {"anotherAddress", "IP:127.0.0.2", "127.0.0.1", 0},
        {"addressAskedByName", "IP:127.0.0.1", "localhost", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a fresh certificate and server, so RequestCount reads 1 or 0 for that
        // case alone. An IP entry matches only a host given as that address, and a DNS entry only
        // a host given as that name. addressAskedByName fails because the certificate has no DNS
        // entry.
        const auto cert = test::MakeSelfSignedCertificateFor("tellary-core", c.altNames);
        ScriptedServer server(test::TlsOptions{cert.certPem, cert.keyPem});
        TMyHTTPClient client("https://" + std::string(c.host) + ":" +
                             std::to_string(server.Port()) + "/GetKKMList");
        client.TrustedCertificate = WritePem(std::string(c.name) + ".pem", cert.certPem);
        const auto reply = client.Send();
        EXPECT_EQ(reply.Status_Code, c.status) << reply.Status_Text;
        EXPECT_EQ(server.RequestCount(), c.status == 200 ? 1u : 0u);
        if (c.status == 0) {
            // Refused for the name, not for the chain (which is trusted here).
            EXPECT_NE(reply.Status_Text.find("subject name"), std::string::npos)
                << reply.Status_Text;
        }
    }
}

TEST_F(ClientTls, tls11OnlyServerIsRefused) {
    const auto cert = test::MakeSelfSignedCertificate();
    // The true in TlsOptions gives the TLS 1.1-only server this test is named for.
    ScriptedServer server(test::TlsOptions{cert.certPem, cert.keyPem, true});

    // The server really does speak TLS 1.1 to a client that allows it.
    httplib::SSLClient legacy("127.0.0.1", server.Port());
    legacy.enable_server_certificate_verification(false);
    SSL_CTX* ctx = legacy.ssl_context();
    // OpenSSL's security level must drop to 0, in the context and in the cipher string, before it
    // will negotiate TLS 1.1. The min and max calls pin the version so the control cannot succeed
    // on anything newer.
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_cipher_list(ctx, "DEFAULT:@SECLEVEL=0");
    SSL_CTX_set_min_proto_version(ctx, TLS1_1_VERSION);
    SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
    const auto control = legacy.Post("/x", "{}", "application/json");
    // If the control fails the test stops, since a refusal below would then prove nothing about
    // the client's version rule.
    ASSERT_TRUE(control) << httplib::to_string(control.error());
    EXPECT_EQ(control->status, 200);

    TMyHTTPClient client(server.Url() + "GetKKMList");
    client.TrustedCertificate = WritePem("core.pem", cert.certPem);
    const auto reply = client.Send();
    EXPECT_EQ(reply.Status_Code, 0);
    // Refused for the version, not for the certificate (which is trusted here).
    EXPECT_NE(reply.Status_Text.find("protocol version"), std::string::npos) << reply.Status_Text;
    // The one request counted is the control's; the client under test never got past the
    // handshake.
    EXPECT_EQ(server.RequestCount(), 1u);
}

}  // namespace
