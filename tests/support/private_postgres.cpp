/*
 * Runs a throwaway PostgreSQL server for tests in a temporary folder belonging to each object.
 * Start finds an installed server, initializes a cluster once with a password file and a free
 * loopback port, and then starts it with pg_ctl. Kill stops it immediately, and the destructor
 * also removes the folder. Every shell command goes through Run, which appends its output to
 * log.txt, and the failure reasons in why_ point there. Exec, CreateDatabase and Uri use kUser,
 * kPassword and port_, so they are meaningful only after Start has succeeded.
 */
#include "support/private_postgres.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <pqxx/pqxx>
#include <stdexcept>

namespace tellary::test {

namespace {

// Binding port 0 makes the kernel choose a port, which is read back before the socket is closed.
// Returns 0 if bind or getsockname fails.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// The newest server Debian installed.
std::string ServerBin() {
    std::string best;
    std::error_code ec;
    // The error_code keeps a missing folder from throwing, and in that case `best` stays empty.
    // The greatest path string whose bin folder holds initdb wins.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::filesystem::path bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && bin.string() > best) best = bin.string();
    }
    return best;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Keeps letters, digits and - . _ ~, and turns every other byte into % followed by two uppercase
// hex digits, so "p@ss" becomes "p%40ss".
std::string PercentEncoded(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kDigits[b >> 4];
            out += kDigits[b & 0x0F];
        }
    }
    return out;
}

}  // namespace

PrivatePostgres::PrivatePostgres() {
    static std::atomic<int> counter{0};
    // The process id and a per-process counter keep the folder names apart between objects and
    // between test processes.
    folder_ = std::filesystem::temp_directory_path() /
              ("tellary-pg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

PrivatePostgres::~PrivatePostgres() {
    Kill();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

bool PrivatePostgres::Run(const std::string& command) {
    // The server refuses to run as root: as root, everything runs as the postgres user.
    std::string line = ::geteuid() == 0 ? "runuser -u postgres -- " + command : command;
    line += " >>" + Quoted((folder_ / "log.txt").string()) + " 2>&1";
    return std::system(line.c_str()) == 0;
}

bool PrivatePostgres::Start() {
    if (running_) return true;
    // made_ makes initdb and the choice of port happen once, so after a Kill, Start restarts the
    // same cluster on the same port.
    if (!made_) {
        bin_ = ServerBin();
        if (bin_.empty()) {
            why_ = "no PostgreSQL server in /usr/lib/postgresql";
            return false;
        }
        std::filesystem::create_directories(folder_);
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (pw == nullptr) {
                why_ = "no postgres user to run the server as";
                return false;
            }
            if (::chown(folder_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why_ = "cannot give the folder to postgres";
                return false;
            }
        }
        const std::filesystem::path pwfile = folder_ / "pw";
        std::ofstream(pwfile) << kPassword << "\n";
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            // The password file must also be readable by postgres, since initdb runs as that user.
            [[maybe_unused]] const int rc = ::chown(pwfile.c_str(), pw->pw_uid, pw->pw_gid);
        }
        if (!Run(bin_ + "/initdb -D " + Quoted((folder_ / "data").string()) + " -U " + kUser +
                 " --pwfile=" + Quoted(pwfile.string()) +
                 " --auth-host=scram-sha-256 --auth-local=trust -E UTF8 --no-locale -N")) {
            why_ = "initdb failed (see " + (folder_ / "log.txt").string() + ")";
            return false;
        }
        made_ = true;
        // The port is chosen once, so URIs built before a restart stay valid.
        port_ = FreePort();
    }
    // -k puts the Unix socket in the private folder, and fsync=off saves disk syncs the tests do
    // not need.
    const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                                " -k " + folder_.string() + " -c fsync=off";
    if (!Run(bin_ + "/pg_ctl -D " + Quoted((folder_ / "data").string()) + " -o " + Quoted(options) +
             " -w -t 30 start")) {
        why_ = "the server did not start (see " + (folder_ / "log.txt").string() + ")";
        return false;
    }
    running_ = true;
    return true;
}

void PrivatePostgres::Kill() {
    if (!running_) return;
    // Immediate mode stops without a clean shutdown. running_ is cleared whether pg_ctl succeeds
    // or not.
    Run(bin_ + "/pg_ctl -D " + Quoted((folder_ / "data").string()) + " -m immediate -w stop");
    running_ = false;
}

void PrivatePostgres::Exec(const std::string& database, const std::string& sql) const {
    pqxx::connection c("host=127.0.0.1 port=" + std::to_string(port_) + " user=" + kUser +
                       " password='" + std::string(kPassword) + "' dbname=" + database);
    // A nontransaction runs each statement outside a transaction block, which CREATE DATABASE
    // requires.
    pqxx::nontransaction tx(c);
    tx.exec(sql);
}

void PrivatePostgres::CreateDatabase(const std::string& name) const {
    Exec("postgres", "CREATE DATABASE " + name);
}

std::string PrivatePostgres::Uri(const std::string& database, const std::string& password) const {
    return "postgresql://" + std::string(kUser) + ":" + PercentEncoded(password) +
           "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

}  // namespace tellary::test
